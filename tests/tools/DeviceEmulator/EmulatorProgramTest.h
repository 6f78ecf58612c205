#pragma once

#include <QObject>

// The program device-emulator: its options and its control channel on standard input.
class EmulatorProgramTest : public QObject
{
    Q_OBJECT

private slots:
    void help();
    void searchOnAFreePort();
    void badOptions_data();
    void badOptions();
    void runsAndTakesCommands();
    void libraryReadsTheProgramsDevice_data();
    void libraryReadsTheProgramsDevice();
    void examplesLoad_data();
    void examplesLoad();
    void readmeCommandLines_data();
    void readmeCommandLines();
};

#pragma once

#include <QObject>

// The program decoder-emulator: its options, its log and its control channel.
class DecoderProgramTest : public QObject
{
    Q_OBJECT

private slots:
    void help();
    void badOptions_data();
    void badOptions();
    void logsLoginsSurvivesGarbageAndTakesCommands();
};

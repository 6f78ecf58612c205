#pragma once

#include <QObject>

// How the faults shape an answer's bytes, and the control channel that sets them.
class DecoderFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void plainAnswer();
    void silence();
    void heartbeatCode();
    void splitAndTrickle();
    void spoiltAnswers_data();
    void spoiltAnswers();
    void badUtf8BodiesDoNotParse_data();
    void badUtf8BodiesDoNotParse();
    void addressChangeClosesAfterTheAnswer();
    void controlCommands_data();
    void controlCommands();
    void helpListsEveryCommand();
};

#pragma once

#include <QObject>

// The emulator over real loopback sockets: framing, sessions, notifications,
// control calls, the preview over HTTP and the broadcast search.
class EmulatorServerTest : public QObject
{
    Q_OBJECT

private slots:
    void refusesNonLoopback();
    void badBytesCloseTheConnection_data();
    void badBytesCloseTheConnection();
    void badRequestIsAnsweredNotClosed();
    void requestBeforeLogin();
    void changesReachOtherClientsOnly();
    void deviceSideActionsReachEveryone();
    void failNextCall();
    void stalledAnswersNothing();
    void replyDelay();
    void dropConnections();
    void previewOverHttp_data();
    void previewOverHttp();
    void httpOtherPathAndOversizedHead();
    void previewKeptAliveAndNotAnnounced();
    void broadcastSearch();
    void controlChannel();
    void answersSayWhatACommandNeeds_data();
    void answersSayWhatACommandNeeds();
    void readmeLineCommands_data();
    void readmeLineCommands();
};

#pragma once

#include <QObject>

// What one client cannot do to the emulator and its other clients, over
// real loopback sockets: stay silent, crowd it, send big frames before the
// login, never read, flood it, guess passwords.
class EmulatorLimitsTest : public QObject
{
    Q_OBJECT

private slots:
    void silentConnectionsAreClosed();
    void bigFrameBeforeLogin();
    void connectionsBeyondTheBound();
    void clientThatNeverReadsIsNotRead();
    void notificationsForAClientThatNeverReads();
    void floodDoesNotHoldBackAnotherClient();
    void wrongPasswordsAreSlowedThenClosed();
    void guessesOverNewConnectionsAreRefused();
};

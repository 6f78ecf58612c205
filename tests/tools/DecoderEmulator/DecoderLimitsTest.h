#pragma once

#include <QObject>

// What the emulated decoder allows its clients, over real loopback
// connections: silent and crowding connections, large requests before the
// login, and a client that sends many requests at once.
class DecoderLimitsTest : public QObject
{
    Q_OBJECT

private slots:
    void silentConnectionsAreClosed();
    void connectionsBeyondTheBound();
    void bigRequestBeforeLogin();
    void pipelinedReaderIsServed();
};

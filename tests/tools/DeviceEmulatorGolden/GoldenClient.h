#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpSocket>

// A client that speaks raw frames to the emulator over loopback: it sends
// recorded bytes as they are and hands back each frame the device sends,
// whole and unparsed, so that it can be compared with a recorded one. The
// emulator may run on the same thread: the waits run its events.
class GoldenClient : public QObject
{
    Q_OBJECT

public:
    explicit GoldenClient(QObject *parent = nullptr);

    bool connectTo(quint16 port);
    void send(const QByteArray &frame);
    // The next frame from the device, length prefix included; empty when none
    // is complete within timeoutMs or the link ends first.
    QByteArray nextFrame(int timeoutMs = 5000);

private:
    QTcpSocket m_socket;
    QByteArray m_buffer;
};

#pragma once

#include "DecoderFrameReader.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QTcpSocket>

// A client that writes decoder frames by hand and reads the answers with
// the library's frame reader; every wait runs the event loop, so the
// emulator may live on the same thread.
class RawDecoderClient : public QObject
{
    Q_OBJECT

public:
    bool connectTo(const QString& host, quint16 port);
    void sendRaw(const QByteArray& bytes);
    // A request frame; returns its stamp.
    quint64 send(quint8 type, quint8 subtype, const QByteArray& body = QByteArray());
    bool login(const QString& user, const QString& password, int* code = nullptr);
    // The next frame; a frame with MSG_TYPE 0 and no stamp when none came.
    DecoderFrameReader::Frame waitFrame(int timeoutMs = 5000);
    bool waitClosed(int timeoutMs = 5000);
    // Every byte received so far.
    QByteArray rawReceived();

private:
    void take();
    void waitForActivity(const QDeadlineTimer& deadline);

    QTcpSocket m_socket;
    DecoderFrameReader m_reader;
    QByteArray m_raw;
    quint64 m_stamp = 1000;
};

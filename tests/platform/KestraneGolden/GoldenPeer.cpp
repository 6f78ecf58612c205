/*
 * Replays a script over one loopback connection. expect() queues pairs of request and reply;
 * incoming bytes are buffered, cut into frames by their 4-byte big-endian length and compared with
 * the head of the queue. Differences are collected as text instead of failing at once, so a test
 * has to look at mismatches() and waiting() afterwards. listen() comes first, then port() for the
 * client, and expect() before the request it describes.
 */
#include "GoldenPeer.h"

#include "DeviceLink.h"
#include "GoldenFixture.h"

#include <QCborValue>
#include <QHostAddress>
#include <QTcpSocket>
#include <QtEndian>

GoldenPeer::GoldenPeer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &GoldenPeer::onNewConnection);
}

bool GoldenPeer::listen()
{
    // Port 0 lets the system pick a free port, which port() reports once this has succeeded.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

quint16 GoldenPeer::port() const
{
    return m_server.serverPort();
}

void GoldenPeer::expect(const QByteArray &request, const QByteArray &reply)
{
    m_script.append(qMakePair(request, reply));
}

void GoldenPeer::push(const QByteArray &frame)
{
    if (m_socket)
        m_socket->write(frame);
    else
        m_mismatches.append(QStringLiteral("no client to send a notification to"));
}

void GoldenPeer::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        if (m_socket) {
            m_mismatches.append(QStringLiteral("a second connection"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setParent(this);
        m_socket = socket;
        connect(socket, &QTcpSocket::readyRead, this, &GoldenPeer::onReadyRead);
    }
}

void GoldenPeer::onReadyRead()
{
    m_buffer.append(m_socket->readAll());
    while (m_buffer.size() >= 4) {
        const quint32 length = qFromBigEndian<quint32>(m_buffer.constData());
        if (length > quint32(DeviceLink::MaxFrameSize)) {
            m_mismatches.append(QStringLiteral("frame length %1 above the limit").arg(length));
            m_buffer.clear();
            m_socket->abort();
            return;
        }
        // The length leaves out its own 4 bytes: a body of 10 needs 14 in the buffer. A partial
        // frame stays there until more arrives.
        if (quint32(m_buffer.size()) - 4 < length)
            return;
        const QByteArray frame = m_buffer.left(int(length) + 4);
        m_buffer.remove(0, frame.size());
        if (m_script.isEmpty()) {
            m_mismatches.append(QStringLiteral("unexpected frame %1")
                                    .arg(QCborValue::fromCbor(frame.mid(4)).toDiagnosticNotation()));
            continue;
        }
        const QPair<QByteArray, QByteArray> step = m_script.takeFirst();
        if (frame != step.first)
            m_mismatches.append(GoldenFixture::difference(frame, step.first));
        // Answered all the same, so that one wrong byte does not also end in a time-out.
        m_socket->write(step.second);
    }
}

/*
 * Gathers what the loopback socket delivers in one buffer and cuts length-prefixed frames off its
 * front. The handler connected in the constructor does the reading; nextFrame looks only at the
 * buffer and runs an event loop while no frame is complete. Bytes beyond a frame stay for the next
 * call.
 */
#include "GoldenClient.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QSignalSpy>
#include <QTimer>
#include <QtEndian>

GoldenClient::GoldenClient(QObject *parent)
    : QObject(parent)
{
    connect(&m_socket, &QTcpSocket::readyRead, this, [this] { m_buffer.append(m_socket.readAll()); });
}

bool GoldenClient::connectTo(quint16 port)
{
    QSignalSpy connected(&m_socket, &QTcpSocket::connected);
    m_socket.connectToHost(QHostAddress::LocalHost, port);
    // The spy's wait counts only signals still to come, so a link that is already up must be
    // noticed first.
    return m_socket.state() == QAbstractSocket::ConnectedState || connected.wait(5000);
}

void GoldenClient::send(const QByteArray &frame)
{
    m_socket.write(frame);
}

QByteArray GoldenClient::nextFrame(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (m_buffer.size() >= 4) {
            const quint32 length = qFromBigEndian<quint32>(m_buffer.constData());
            // Subtracting from a size known to be at least 4 cannot wrap, while adding 4 to a huge
            // length could.
            if (quint32(m_buffer.size()) - 4 >= length) {
                const QByteArray frame = m_buffer.left(int(length) + 4);
                m_buffer.remove(0, frame.size());
                return frame;
            }
        }
        if (m_socket.state() != QAbstractSocket::ConnectedState || deadline.hasExpired())
            return QByteArray();
        // Bytes arrive only while the event loop runs, so none can slip in
        // between the check above and this wait.
        QEventLoop loop;
        // The constructor's handler was connected earlier and so runs first: the bytes are
        // buffered before the loop quits.
        connect(&m_socket, &QTcpSocket::readyRead, &loop, &QEventLoop::quit);
        connect(&m_socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
        QTimer::singleShot(int(qMax<qint64>(1, deadline.remainingTime())), &loop, &QEventLoop::quit);
        loop.exec();
    }
}

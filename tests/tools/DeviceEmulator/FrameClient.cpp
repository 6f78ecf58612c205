/*
 * Speaks the emulator's framed protocol from the client side: a 4-byte big-endian length, then one
 * CBOR map. Incoming bytes are cut into messages as they arrive and sorted into replies and
 * notifications, from which the waiting methods take what they need. These waits run the event
 * loop, so an emulator on the same thread can answer meanwhile.
 */
#include "FrameClient.h"

#include <QCborValue>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QMessageAuthenticationCode>
#include <QtEndian>
#include <QtTest>

FrameClient::FrameClient(QObject* parent)
    : QObject(parent)
{
    connect(&m_socket, &QTcpSocket::readyRead, this, &FrameClient::onReadyRead);
}

bool FrameClient::connectTo(quint16 port)
{
    m_socket.connectToHost(QHostAddress::LocalHost, port);
    // Blocks without harm to an emulator on this thread, since the system completes the connection
    // before it is accepted.
    return m_socket.waitForConnected(3000);
}

QByteArray FrameClient::frame(const QByteArray& payload)
{
    // The length counts the payload without its own four bytes: 3 bytes of payload give 00 00 00
    // 03 in front.
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(payload.size()), bytes.data());
    return bytes + payload;
}

void FrameClient::sendRaw(const QByteArray& bytes)
{
    m_socket.write(bytes);
    m_socket.flush();
}

void FrameClient::sendMap(const QCborMap& message)
{
    sendRaw(frame(message.toCborValue().toCbor()));
}

qint64 FrameClient::request(const QString& op, const QCborMap& args)
{
    // The id ties the reply to this request, so several may be open at once.
    const qint64 id = m_nextId++;
    QCborMap message;
    message.insert(QStringLiteral("v"), 1);
    message.insert(QStringLiteral("t"), QStringLiteral("req"));
    message.insert(QStringLiteral("id"), id);
    message.insert(QStringLiteral("op"), op);
    message.insert(QStringLiteral("args"), args);
    sendMap(message);
    return id;
}

QCborMap FrameClient::waitReply(qint64 id, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Replies to other requests stay in the list for their own wait. The list is searched
        // before the clock is read, so one already there is found even with a timeout of 0.
        for (int i = 0; i < m_replies.size(); ++i) {
            if (m_replies.at(i).value(QStringLiteral("id")).toInteger() == id)
                return m_replies.takeAt(i);
        }
        if (clock.elapsed() >= timeoutMs)
            return QCborMap();
        QTest::qWait(5);
    }
}

QCborMap FrameClient::call(const QString& op, const QCborMap& args, int timeoutMs)
{
    return waitReply(request(op, args), timeoutMs);
}

QCborMap FrameClient::waitNotification(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (m_notifications.isEmpty() && clock.elapsed() < timeoutMs)
        QTest::qWait(5);
    return m_notifications.isEmpty() ? QCborMap() : m_notifications.takeFirst();
}

bool FrameClient::login(const QString& name, const QString& password)
{
    // The nonce has to be fetched first, because the proof is an HMAC-SHA256 over it with the
    // password as the key. The password itself is not sent.
    const QCborMap hello = call(QStringLiteral("hello"));
    const QByteArray nonce =
        hello.value(QStringLiteral("res")).toMap().value(QStringLiteral("nonce")).toByteArray();
    QCborMap args;
    args.insert(QStringLiteral("name"), name);
    args.insert(QStringLiteral("proof"),
                QMessageAuthenticationCode::hash(nonce, password.toUtf8(), QCryptographicHash::Sha256));
    return call(QStringLiteral("login"), args).value(QStringLiteral("ok")).toBool();
}

bool FrameClient::waitClosed(int timeoutMs)
{
    if (m_socket.state() == QAbstractSocket::UnconnectedState)
        return true;
    QElapsedTimer clock;
    clock.start();
    while (m_socket.state() != QAbstractSocket::UnconnectedState && clock.elapsed() < timeoutMs)
        QTest::qWait(5);
    return m_socket.state() == QAbstractSocket::UnconnectedState;
}

void FrameClient::setReading(bool reading)
{
    m_reading = reading;
    // Qt takes nothing more from the system once its buffer holds this much.
    m_socket.setReadBufferSize(reading ? 0 : 1);
    // Bytes that arrived during the pause may bring no new signal, so they are read now.
    if (reading)
        onReadyRead();
}

void FrameClient::onReadyRead()
{
    if (!m_reading)
        return;
    m_buffer.append(m_socket.readAll());
    // Frames are taken from the front with an offset: a long burst is not moved once per frame.
    int at = 0;
    while (m_buffer.size() - at >= 4) {
        const quint32 length = qFromBigEndian<quint32>(m_buffer.constData() + at);
        // An incomplete frame stays in the buffer until more bytes arrive.
        if (quint32(m_buffer.size() - at) < 4 + length)
            break;
        const QCborMap message = QCborValue::fromCbor(m_buffer.mid(at + 4, int(length))).toMap();
        at += int(4 + length);
        // Whatever is not marked as a notification is kept as a reply.
        if (message.value(QStringLiteral("t")).toString() == QLatin1String("ntf"))
            m_notifications.append(message);
        else
            m_replies.append(message);
    }
    m_buffer.remove(0, at);
}

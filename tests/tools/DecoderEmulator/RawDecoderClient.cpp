/*
 * Speaks the decoder's frame protocol over a QTcpSocket for tests. Bytes arrive in take(), which
 * feeds both the raw log and the frame reader, so the two views stay in step. The waiting methods
 * loop over waitForActivity(), which spins a local event loop until the socket signals or the
 * deadline passes.
 */
#include "RawDecoderClient.h"

#include "DecoderBodies.h"
#include "DecoderHeadCodec.h"
#include "LoginRequestProto.pb.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QtTest>

void RawDecoderClient::waitForActivity(const QDeadlineTimer& deadline)
{
    // Runs events until the socket reports something or the deadline passes.
    if (m_socket.bytesAvailable() > 0 || deadline.hasExpired())
        return;
    QEventLoop loop;
    connect(&m_socket, &QTcpSocket::readyRead, &loop, &QEventLoop::quit);
    connect(&m_socket, &QTcpSocket::stateChanged, &loop, &QEventLoop::quit);
    // At least 1 ms, in case the deadline ran out after the check above and remainingTime() is 0.
    QTimer::singleShot(int(qMax<qint64>(1, deadline.remainingTime())), &loop, &QEventLoop::quit);
    loop.exec();
}

bool RawDecoderClient::connectTo(const QString& host, quint16 port)
{
    m_socket.connectToHost(host, port);
    QDeadlineTimer deadline(5000);
    while (m_socket.state() != QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        // connectToHost() leaves this state at once, so meeting it here means that the attempt
        // failed, for example by a refusal.
        if (m_socket.state() == QAbstractSocket::UnconnectedState)
            return false;
        waitForActivity(deadline);
    }
    return m_socket.state() == QAbstractSocket::ConnectedState;
}

void RawDecoderClient::sendRaw(const QByteArray& bytes)
{
    m_socket.write(bytes);
    m_socket.flush();
}

quint64 RawDecoderClient::send(quint8 type, quint8 subtype, const QByteArray& body)
{
    _DECODER_MSG_HEAD_T head;
    // Incremented first: the first request carries 1001, the second 1002.
    head.MSG_STAMP = ++m_stamp;
    head.MSG_TYPE = type;
    head.MSG_SUBTYPE = subtype;
    head.MSG_SIZE = quint32(body.size());
    sendRaw(DecoderHeadCodec::encode(head) + body);
    return head.MSG_STAMP;
}

bool RawDecoderClient::login(const QString& user, const QString& password, int* code)
{
    com::qz::protobuf::LoginRequest request;
    request.set_username(user.toStdString());
    request.set_password(password.toStdString());
    QByteArray body;
    DecoderBodies::serialize(request, &body);
    send(1, 0, body);
    const DecoderFrameReader::Frame answer = waitFrame();
    if (code)
        *code = answer.head.MSG_RET_CODE;
    // When no answer came, the type is 0, so a timeout counts as a failed login.
    return answer.head.MSG_TYPE == 1 && answer.head.MSG_RET_CODE == 1;
}

void RawDecoderClient::take()
{
    const QByteArray bytes = m_socket.readAll();
    m_raw += bytes;
    m_reader.append(bytes);
}

DecoderFrameReader::Frame RawDecoderClient::waitFrame(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        take();
        DecoderFrameReader::Frame frame;
        if (m_reader.next(&frame) == DecoderFrameReader::Status::Frame)
            return frame;
        // Tested only after the reader was asked, so a frame already buffered is returned even
        // when the peer has closed.
        if (deadline.hasExpired() || m_socket.state() != QAbstractSocket::ConnectedState)
            return DecoderFrameReader::Frame{_DECODER_MSG_HEAD_T(), QByteArray(), QByteArray()};
        waitForActivity(deadline);
    }
}

bool RawDecoderClient::waitClosed(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (m_socket.state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired()) {
        // Emptying the socket first matters: with unread bytes waitForActivity() returns at once
        // and the loop would spin.
        take();
        waitForActivity(deadline);
    }
    take();
    return m_socket.state() == QAbstractSocket::UnconnectedState;
}

QByteArray RawDecoderClient::rawReceived()
{
    take();
    return m_raw;
}

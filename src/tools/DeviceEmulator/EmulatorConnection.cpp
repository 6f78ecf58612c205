#include "EmulatorConnection.h"

#include "DeviceEmulator.h"

#include <QCborStreamReader>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

EmulatorConnection::EmulatorConnection(DeviceEmulator* emulator, QTcpSocket* socket)
    : QObject(emulator)
    , m_emulator(emulator)
    , m_socket(socket)
    , m_delayTimer(new QTimer(this))
    , m_httpTimer(new QTimer(this))
{
    m_socket->setParent(this);
    m_peer = QStringLiteral("%1:%2").arg(socket->peerAddress().toString()).arg(socket->peerPort());
    m_clock.start();
    m_delayTimer->setSingleShot(true);
    m_httpTimer->setSingleShot(true);
    m_httpTimer->setInterval(HttpTimeoutMs);
    connect(m_delayTimer, &QTimer::timeout, this, &EmulatorConnection::runDue);
    connect(m_httpTimer, &QTimer::timeout, this,
            [this] { closeWithReason(QStringLiteral("HTTP request not complete in time")); });
    connect(m_socket, &QTcpSocket::readyRead, this, &EmulatorConnection::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        m_mode = Mode::Closing;
        if (!m_closedSignalled) {
            m_closedSignalled = true;
            emit closed(this);
        }
    });
}

EmulatorConnection::~EmulatorConnection() = default;

void EmulatorConnection::closeWithReason(const QString& reason)
{
    if (m_closedSignalled)
        return;
    m_mode = Mode::Closing;
    m_emulator->log(QStringLiteral("client %1 closed: %2").arg(m_peer, reason));
    m_closedSignalled = true;
    m_pending.clear();
    m_socket->abort();
    emit closed(this);
}

void EmulatorConnection::onReadyRead()
{
    while (m_mode != Mode::Closing && m_socket->bytesAvailable() > 0) {
        // Read a bounded chunk at a time so that the buffer never holds much more than one frame.
        m_buffer.append(m_socket->read(ReadChunk));
        if (m_mode == Mode::Unknown) {
            if (m_buffer.size() < 4)
                return;
            if (m_buffer.startsWith("GET ")) {
                m_mode = Mode::Http;
                m_httpTimer->start();
            } else {
                m_mode = Mode::Frames;
            }
        }
        if (m_mode == Mode::Frames)
            processFrames();
        else if (m_mode == Mode::Http)
            processHttp();
    }
}

void EmulatorConnection::processFrames()
{
    while (m_mode == Mode::Frames && m_buffer.size() >= 4) {
        const quint32 length = qFromBigEndian<quint32>(m_buffer.constData());
        if (length == 0 || length > quint32(MaxFrameSize)) {
            closeWithReason(QStringLiteral("frame length %1 out of range").arg(length));
            return;
        }
        if (quint32(m_buffer.size()) < 4 + length)
            return;
        const QByteArray payload = m_buffer.mid(4, int(length));
        m_buffer.remove(0, int(4 + length));
        handleMessage(payload);
    }
}

void EmulatorConnection::handleMessage(const QByteArray& payload)
{
    QCborStreamReader reader(payload);
    const QCborValue value = QCborValue::fromCbor(reader);
    if (reader.lastError() != QCborError::NoError) {
        closeWithReason(QStringLiteral("bad CBOR: %1").arg(reader.lastError().toString()));
        return;
    }
    if (reader.currentOffset() != payload.size()) {
        closeWithReason(QStringLiteral("bytes after the CBOR map"));
        return;
    }
    if (!value.isMap()) {
        closeWithReason(QStringLiteral("payload is not a CBOR map"));
        return;
    }
    const QCborMap message = value.toMap();
    const QCborValue version = message.value(QStringLiteral("v"));
    if (!version.isInteger() || version.toInteger() != 1) {
        closeWithReason(QStringLiteral("bad protocol version"));
        return;
    }
    if (message.value(QStringLiteral("t")).toString() != QLatin1String("req")) {
        closeWithReason(QStringLiteral("bad message type"));
        return;
    }
    const QCborValue id = message.value(QStringLiteral("id"));
    if (!id.isInteger() || id.toInteger() < 1 || id.toInteger() > 0x7fffffff) {
        closeWithReason(QStringLiteral("bad request id"));
        return;
    }
    Pending request;
    request.id = id.toInteger();
    const QCborValue op = message.value(QStringLiteral("op"));
    const QCborValue args = message.value(QStringLiteral("args"));
    if (op.isString() && op.toString().size() <= 64 && args.isMap()) {
        request.op = op.toString();
        request.args = args.toMap();
    }
    if (m_emulator->isStalled()) {
        m_emulator->log(QStringLiteral("stalled: %1 from %2 not answered").arg(request.op, m_peer));
        return;
    }
    request.due = m_clock.elapsed() + m_emulator->replyDelay();
    schedule(request);
}

void EmulatorConnection::schedule(Pending request)
{
    if (m_pending.isEmpty() && request.due <= m_clock.elapsed()) {
        answer(request);
        return;
    }
    if (m_pending.size() >= MaxPending) {
        closeWithReason(QStringLiteral("too many requests waiting"));
        return;
    }
    m_pending.append(request);
    if (!m_delayTimer->isActive())
        m_delayTimer->start(int(qMax<qint64>(0, m_pending.first().due - m_clock.elapsed())));
}

void EmulatorConnection::runDue()
{
    while (m_mode == Mode::Frames && !m_pending.isEmpty() && m_pending.first().due <= m_clock.elapsed())
        answer(m_pending.takeFirst());
    if (m_mode == Mode::Frames && !m_pending.isEmpty())
        m_delayTimer->start(int(qMax<qint64>(0, m_pending.first().due - m_clock.elapsed())));
}

void EmulatorConnection::answer(const Pending& request)
{
    if (m_emulator->isStalled())
        return;
    EmulatorRequestHandler::Reply reply;
    if (request.op.isEmpty()) {
        reply.error = QStringLiteral("bad arguments");
    } else if (m_emulator->takeFailure(request.op)) {
        reply.error = QStringLiteral("injected failure");
    } else {
        m_emulator->m_origin = this;
        reply = m_emulator->m_handler.handle(m_session, request.op, request.args);
        m_emulator->m_origin = nullptr;
    }
    QCborMap message;
    message.insert(QStringLiteral("v"), 1);
    message.insert(QStringLiteral("t"), QStringLiteral("rep"));
    message.insert(QStringLiteral("id"), request.id);
    message.insert(QStringLiteral("ok"), reply.ok);
    message.insert(QStringLiteral("err"), reply.ok ? QString() : reply.error);
    if (reply.ok && !reply.result.isUndefined())
        message.insert(QStringLiteral("res"), reply.result);
    sendMessage(message);
    if (!reply.ok)
        m_emulator->log(QStringLiteral("%1 from %2 refused: %3").arg(request.op, m_peer, reply.error));
    emit m_emulator->requestHandled(request.op, reply.ok);
}

void EmulatorConnection::sendMessage(const QCborMap& message)
{
    if (m_mode != Mode::Frames)
        return;
    const QByteArray payload = message.toCborValue().toCbor();
    QByteArray frame(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(payload.size()), frame.data());
    frame.append(payload);
    m_socket->write(frame);
}

void EmulatorConnection::sendNotification(const QString& event, const QCborMap& args)
{
    if (m_mode != Mode::Frames || !m_session.loggedIn)
        return;
    QCborMap message;
    message.insert(QStringLiteral("v"), 1);
    message.insert(QStringLiteral("t"), QStringLiteral("ntf"));
    message.insert(QStringLiteral("ev"), event);
    message.insert(QStringLiteral("args"), args);
    sendMessage(message);
}

void EmulatorConnection::processHttp()
{
    const int end = m_buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        if (m_buffer.size() > MaxHttpHead)
            closeWithReason(QStringLiteral("HTTP request head too long"));
        return;
    }
    if (end > MaxHttpHead) {
        closeWithReason(QStringLiteral("HTTP request head too long"));
        return;
    }
    if (m_emulator->isStalled())
        return; // the timer drops it
    const QByteArray requestLine = m_buffer.left(m_buffer.indexOf("\r\n"));
    const QList<QByteArray> parts = requestLine.split(' ');
    QByteArray path = parts.size() >= 2 ? parts.at(1) : QByteArray();
    const int query = path.indexOf('?');
    if (query >= 0)
        path.truncate(query);
    QByteArray body;
    QByteArray status = "404 Not Found";
    QByteArray type = "text/plain";
    if (parts.size() == 3 && parts.at(0) == "GET" && parts.at(2).startsWith("HTTP/1.")
        && path == "/PreviewPic.jpg") {
        body = m_emulator->previewJpeg();
        if (body.isEmpty()) {
            status = "503 Service Unavailable";
            body = "no picture\n";
        } else {
            status = "200 OK";
            type = "image/jpeg";
        }
    } else {
        body = "not found\n";
    }
    QByteArray response = "HTTP/1.1 " + status + "\r\nContent-Type: " + type
                          + "\r\nContent-Length: " + QByteArray::number(body.size())
                          + "\r\nCache-Control: no-cache\r\nConnection: close\r\n\r\n";
    response.append(body);
    m_httpTimer->stop();
    m_buffer.clear();
    m_mode = Mode::Closing;
    m_socket->write(response);
    m_socket->disconnectFromHost();
}

/*
 * Reads one client's bytes from its socket, tells from the first four whether they are framed
 * requests or HTTP, and answers them. Bytes gather in m_buffer; serve() cuts complete frames from
 * it, handleMessage() checks each one, schedule() gives it a due time, and answer() runs it and
 * writes the reply, at once or later through the delay timer and runDue(). m_mode gates these
 * steps: once it is Closing, serve() reads nothing more and sendMessage() writes nothing. A login
 * proof is booked with the emulator's throttle in schedule(), so whoever removes or answers such a
 * request has to settle it.
 */
#include "EmulatorConnection.h"

#include "DeviceEmulator.h"
#include "DeviceLink.h"

#include <QCborValue>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

namespace {
// One line per preview connection would bury the terminal's other lines
// while a client previews: off unless asked for.
Q_LOGGING_CATEGORY(lcEmulatorPreview, "kr.emulator.preview", QtInfoMsg)
} // namespace

EmulatorConnection::EmulatorConnection(DeviceEmulator* emulator, QTcpSocket* socket, quint64 serial)
    : QObject(emulator)
    , m_emulator(emulator)
    , m_socket(socket)
    , m_serial(serial)
    , m_delayTimer(new QTimer(this))
    , m_httpTimer(new QTimer(this))
    , m_loginTimer(new QTimer(this))
    , m_finishTimer(new QTimer(this))
{
    // Destroyed together with this object from here on, like the timers, which were created with
    // it as parent.
    m_socket->setParent(this);
    // Qt stops taking bytes from the system once this much waits unread, so a
    // client whose requests are not being served is held back by TCP itself.
    m_socket->setReadBufferSize(ReadChunk);
    // Taken now because the socket reports no peer address after it disconnects, and the log lines
    // of a close still need one.
    m_peer = QStringLiteral("%1:%2").arg(socket->peerAddress().toString()).arg(socket->peerPort());
    // Due times are milliseconds on this clock; where the platform has a monotonic clock, a change
    // of the system time does not shift a delayed answer.
    m_clock.start();
    const DeviceEmulator::Limits& limits = m_emulator->limits();
    for (QTimer* timer : {m_delayTimer, m_httpTimer, m_loginTimer, m_finishTimer})
        timer->setSingleShot(true);
    connect(m_delayTimer, &QTimer::timeout, this, &EmulatorConnection::runDue);
    // One timer covers a head that never completes, a request left unanswered by a stall, and an
    // idle kept-alive connection. The last is known by an empty buffer after at least one answered
    // picture.
    connect(m_httpTimer, &QTimer::timeout, this, [this] {
        // A kept-alive connection that asks for nothing more goes quietly.
        if (m_httpServed > 0 && m_buffer.isEmpty())
            finish(QString());
        else
            closeWithReason(QStringLiteral("HTTP request not complete in time"));
    });
    connect(m_loginTimer, &QTimer::timeout, this, [this] {
        closeWithReason(QStringLiteral("not logged in within %1 ms").arg(m_emulator->limits().loginDeadlineMs));
    });
    // Limits the wait that finish() starts; abort() in closeWithReason() then throws away what the
    // peer did not take.
    connect(m_finishTimer, &QTimer::timeout, this,
            [this] { closeWithReason(QStringLiteral("the last answer was not taken")); });
    // Runs from the connect, so a peer that sends nothing is closed too. It stops when the first
    // bytes are "GET ", when an answer finds the session logged in, or in finish().
    m_loginTimer->start(qMax(0, limits.loginDeadlineMs));
    connect(m_socket, &QTcpSocket::readyRead, this, &EmulatorConnection::serve);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &EmulatorConnection::onBytesWritten);
    // Reached when finish() has drained the socket or the peer hung up. After closeWithReason()
    // the flag is already set and closed() is not emitted a second time.
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        m_mode = Mode::Closing;
        if (!m_closedSignalled) {
            m_closedSignalled = true;
            emit closed(this);
        }
    });
}

EmulatorConnection::~EmulatorConnection() = default;

qint64 EmulatorConnection::unsentBytes() const
{
    return m_socket->bytesToWrite();
}

// A second call returns at once, so the first reason is the one logged. The flag has to be set
// before abort(), which emits disconnected while it runs.
void EmulatorConnection::closeWithReason(const QString& reason)
{
    if (m_closedSignalled)
        return;
    m_mode = Mode::Closing;
    m_emulator->log(QStringLiteral("client %1 closed: %2").arg(m_peer, reason));
    m_closedSignalled = true;
    dropPending();
    m_socket->abort();
    emit closed(this);
}

// Does not emit closed() itself: that follows from the socket's disconnected signal, or from the
// finish timer when the peer is too slow. An empty reason closes without a log line, as the HTTP
// side does.
void EmulatorConnection::finish(const QString& reason)
{
    m_mode = Mode::Closing;
    dropPending();
    m_delayTimer->stop();
    m_loginTimer->stop();
    m_httpTimer->stop();
    if (!reason.isEmpty())
        m_emulator->log(QStringLiteral("client %1 closed: %2").arg(m_peer, reason));
    // With nothing queued the socket may close inside disconnectFromHost(). If the timer still
    // fires after that, closeWithReason() finds m_closedSignalled set and returns.
    m_finishTimer->start(qMax(0, m_emulator->limits().httpRequestMs));
    m_socket->disconnectFromHost();
}

// Serves this client for one turn: at most requestsPerTurn requests, then the
// others get theirs and this one continues from the event loop.
void EmulatorConnection::serve()
{
    // Cleared on entry, whether this run came from the queue or from readyRead, so that a later
    // queueTurn() can post again.
    m_turnQueued = false;
    int budget = qMax(1, m_emulator->limits().requestsPerTurn);
    while (m_mode != Mode::Closing && !m_readingPaused) {
        // Frames already buffered go before any new read, which keeps the buffer to one unfinished
        // frame plus at most one chunk. With a limit of 3, three frames bring the budget to 0 and
        // only a fourth complete one makes the client wait for another turn.
        if (m_mode == Mode::Frames && hasCompleteFrame()) {
            if (budget == 0) {
                queueTurn();
                return;
            }
            --budget;
            // hasCompleteFrame() has checked that the length lies between 1 and MaxFrameSize, so
            // the casts to int below lose nothing.
            const quint32 length = qFromBigEndian<quint32>(m_buffer.constData());
            const QByteArray payload = m_buffer.mid(4, int(length));
            m_buffer.remove(0, int(4 + length));
            handleMessage(payload);
            continue;
        }
        // A kept-alive connection may hold the next request already.
        if (m_mode == Mode::Http && !m_emulator->isStalled() && m_buffer.contains("\r\n\r\n")) {
            if (budget == 0) {
                queueTurn();
                return;
            }
            --budget;
            processHttp();
            continue;
        }
        // hasCompleteFrame() may have closed the connection since the loop condition was tested,
        // so the mode is looked at again before reading.
        if (m_mode == Mode::Closing || m_socket->bytesAvailable() <= 0)
            return;
        m_buffer.append(m_socket->read(readRoom()));
        // The kind is settled once and kept. Read as a frame length, "GET " would be 0x47455420,
        // more than a billion and far above MaxFrameSize, so no valid frame can be mistaken for
        // HTTP.
        if (m_mode == Mode::Unknown && m_buffer.size() >= 4) {
            if (m_buffer.startsWith("GET ")) {
                m_mode = Mode::Http;
                // A picture client never logs in; its own time limits hold.
                m_loginTimer->stop();
                m_httpTimer->start(qMax(0, m_emulator->limits().httpRequestMs));
                qCDebug(lcEmulatorPreview).noquote() << "device-emulator: preview client" << m_peer << "connected";
            } else {
                m_mode = Mode::Frames;
                m_emulator->log(QStringLiteral("client %1 connected").arg(m_peer));
            }
        }
        // Called even while the head is incomplete, because processHttp() is also what closes a
        // head that grows too long.
        if (m_mode == Mode::Http)
            processHttp();
    }
}

// Calls repeated before the next serve() post one event between them. Qt discards the event if
// this object is destroyed first.
void EmulatorConnection::queueTurn()
{
    if (m_turnQueued)
        return;
    m_turnQueued = true;
    QMetaObject::invokeMethod(this, &EmulatorConnection::serve, Qt::QueuedConnection);
}

// How much to take from the socket: a chunk, and before the login never more
// than the largest frame allowed then (the buffer holds no complete frame here).
qint64 EmulatorConnection::readRoom() const
{
    if (m_session.loggedIn || m_mode == Mode::Http)
        return ReadChunk;
    // Were the limit 4096 with 100 bytes buffered, room would be 4 + 4096 - 100 = 4000. The lower
    // bound of 1 keeps a read from asking for nothing or for a negative size.
    const qint64 room = 4 + qint64(qMax(0, m_emulator->limits().maxFrameBeforeLogin)) - m_buffer.size();
    return qBound<qint64>(1, room, ReadChunk);
}

// Checks the length of the frame at the head of the buffer; closes on a bad one.
bool EmulatorConnection::hasCompleteFrame()
{
    // False means either "wait for more" or "closed just now"; serve() tells the two apart by
    // m_mode.
    if (m_buffer.size() < 4)
        return false;
    const quint32 length = qFromBigEndian<quint32>(m_buffer.constData());
    // Judged from the four length bytes alone, here and in the login check below, so an oversized
    // frame is refused without collecting its payload.
    if (length == 0 || length > quint32(MaxFrameSize)) {
        closeWithReason(QStringLiteral("frame length %1 out of range").arg(length));
        return false;
    }
    if (!m_session.loggedIn && length > quint32(qMax(0, m_emulator->limits().maxFrameBeforeLogin))) {
        closeWithReason(QStringLiteral("frame of %1 bytes before the login").arg(length));
        return false;
    }
    return quint32(m_buffer.size()) >= 4 + length;
}

// Errors in the envelope (the CBOR itself, v, t or id) end the connection. A bad op or args leaves
// request.op empty instead, which answer() turns into an error reply to that id.
void EmulatorConnection::handleMessage(const QByteArray& payload)
{
    QCborMap message;
    QString error;
    if (!DeviceLink::decodeMap(payload, message, &error)) {
        closeWithReason(QStringLiteral("bad payload: %1").arg(error));
        return;
    }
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
    // Dropped before schedule() could book a proof, so nothing is left to settle.
    if (m_emulator->isStalled()) {
        m_emulator->log(QStringLiteral("stalled: %1 from %2 not answered").arg(request.op, m_peer));
        return;
    }
    request.due = m_clock.elapsed() + m_emulator->replyDelay();
    request.checksProof = EmulatorRequestHandler::checksProof(request.op);
    if (request.checksProof)
        request.throttleKey = LoginThrottle::key(request.args.value(QStringLiteral("name")).toString(),
                                                 m_socket->peerAddress().toString());
    schedule(request);
}

void EmulatorConnection::schedule(Pending request)
{
    const DeviceEmulator::Limits& limits = m_emulator->limits();
    // After a few refused proofs for the account from this address every
    // further try waits, each behind the one before it on any connection.
    if (request.checksProof) {
        // Every proof is booked here, even if the wait comes back as 0, so each way out below owes
        // the throttle a settle().
        const qint64 wait = m_emulator->m_loginThrottle.book(request.throttleKey, limits.loginFailuresBeforeDelay,
                                                              limits.loginFailureDelayMs);
        if (wait > 0) {
            // With the clock at 1000, a wait of 2000 and the last queued request due at 5000, this
            // one becomes due at 5000; with an empty queue it would be 3000.
            const qint64 after = m_pending.isEmpty() ? request.due : qMax(request.due, m_pending.last().due);
            request.due = qMax(after, m_clock.elapsed() + wait);
            if (!m_slowedLogged) {
                m_slowedLogged = true;
                m_emulator->log(QStringLiteral("client %1: %2 refused passwords, answers slowed")
                                    .arg(m_peer)
                                    .arg(m_emulator->m_loginThrottle.failures(request.throttleKey)));
            }
        }
    }
    // Answered on the spot only when nothing is queued ahead of it; otherwise it joins the end, so
    // answers leave in the order the requests came.
    if (m_pending.isEmpty() && request.due <= m_clock.elapsed()) {
        answer(request);
        return;
    }
    // The new request is not in m_pending yet, so dropPending() would miss its booking; it is
    // settled here before the close.
    if (m_pending.size() >= MaxPending) {
        if (request.checksProof)
            m_emulator->m_loginThrottle.settle(request.throttleKey, LoginThrottle::Outcome::Unchecked);
        closeWithReason(QStringLiteral("too many requests waiting"));
        return;
    }
    m_pending.append(request);
    // A running timer is already set for the head of the queue, which an append does not change.
    if (!m_delayTimer->isActive())
        m_delayTimer->start(int(qMax<qint64>(0, m_pending.first().due - m_clock.elapsed())));
}

void EmulatorConnection::runDue()
{
    // The mode and the queue are tested again each round, since answer() may close the connection
    // and empty m_pending. Taking the request out first keeps dropPending() from settling its
    // proof a second time.
    while (m_mode == Mode::Frames && !m_pending.isEmpty() && m_pending.first().due <= m_clock.elapsed()) {
        const Pending request = m_pending.takeFirst();
        answer(request);
    }
    if (m_mode == Mode::Frames && !m_pending.isEmpty())
        m_delayTimer->start(int(qMax<qint64>(0, m_pending.first().due - m_clock.elapsed())));
}

void EmulatorConnection::dropPending()
{
    for (const Pending& request : qAsConst(m_pending)) {
        if (request.checksProof)
            m_emulator->m_loginThrottle.settle(request.throttleKey, LoginThrottle::Outcome::Unchecked);
    }
    m_pending.clear();
}

void EmulatorConnection::answer(const Pending& request)
{
    // A refused proof is recognised by this counter having grown during the handler call.
    const int failedBefore = m_session.failedProofs;
    LoginThrottle::Outcome proof = LoginThrottle::Outcome::Unchecked;
    bool settled = !request.checksProof;
    // Settles at most once: after the explicit call below, the guard's call at the end does
    // nothing. A request without a proof starts as settled and never reaches the throttle.
    auto settle = [&](LoginThrottle::Outcome outcome) {
        if (!settled) {
            settled = true;
            m_emulator->m_loginThrottle.settle(request.throttleKey, outcome);
        }
    };
    // Every booked proof is settled, whichever way this request ends.
    const auto unchecked = qScopeGuard([&] { settle(LoginThrottle::Outcome::Unchecked); });
    // A stall may have begun while the request waited in the queue.
    if (m_emulator->isStalled())
        return;
    const DeviceEmulator::Fault fault =
        request.op.isEmpty() ? DeviceEmulator::Fault::None : m_emulator->takeFault(request.op, request.args);
    if (fault == DeviceEmulator::Fault::Drop) {
        m_emulator->dropConnections();
        return;
    }
    if (fault == DeviceEmulator::Fault::Stall) {
        m_emulator->setStalled(true);
        return;
    }
    EmulatorRequestHandler::Reply reply;
    if (request.op.isEmpty()) {
        reply.error = QStringLiteral("bad arguments");
    } else if (fault == DeviceEmulator::Fault::Fail || m_emulator->takeFailure(request.op)) {
        reply.error = QStringLiteral("injected failure");
    } else {
        // Set only around the handler call, so that changes are credited to this client while it
        // runs and to nobody afterwards.
        m_emulator->m_origin = this;
        reply = m_emulator->m_handler.handle(m_session, request.op, request.args);
        m_emulator->m_origin = nullptr;
        if (request.checksProof) {
            // Only a proof that passed starts the count again, not a request refused for its arguments.
            if (m_session.failedProofs > failedBefore)
                proof = LoginThrottle::Outcome::Refused;
            else if (reply.ok)
                proof = LoginThrottle::Outcome::Accepted;
            settle(proof);
        }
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
    // Comes after sendMessage() so that a consequence of the operation, such as a restart, does
    // not overtake its own reply.
    if (reply.ok)
        m_emulator->afterReply(this, request.op);
    if (m_session.loggedIn)
        m_loginTimer->stop();
    if (!reply.ok)
        m_emulator->log(QStringLiteral("%1 from %2 refused: %3").arg(request.op, m_peer, reply.error));
    emit m_emulator->requestHandled(request.op, reply.ok);
    // Left to the end so that the refusal is already queued and finish() still sends it. The mode
    // test skips a connection that was closed on the way here.
    if (proof == LoginThrottle::Outcome::Refused && m_mode == Mode::Frames) {
        const int failures = m_emulator->m_loginThrottle.failures(request.throttleKey);
        if (failures >= m_emulator->limits().maxLoginFailures)
            finish(QStringLiteral("%1 refused passwords").arg(failures));
    }
}

void EmulatorConnection::sendMessage(const QCborMap& message)
{
    if (m_mode != Mode::Frames)
        return;
    const QByteArray payload = message.toCborValue().toCbor();
    // Four bytes of big-endian payload length, then the payload: 300 bytes of CBOR get the prefix
    // 00 00 01 2C.
    QByteArray frame(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(payload.size()), frame.data());
    frame.append(payload);
    m_socket->write(frame);
    checkOutput();
}

void EmulatorConnection::checkOutput()
{
    const DeviceEmulator::Limits& limits = m_emulator->limits();
    const qint64 unsent = m_socket->bytesToWrite();
    if (unsent > limits.outputCloseBytes) {
        closeWithReason(QStringLiteral("%1 bytes of output not taken").arg(unsent));
        return;
    }
    // The pause stops serve(), but notifications and answers already queued still add output, so
    // the close limit above can be reached while paused.
    if (!m_readingPaused && unsent > limits.outputPauseBytes) {
        m_readingPaused = true;
        m_emulator->log(QStringLiteral("client %1 does not read its answers: its requests wait").arg(m_peer));
        emit m_emulator->readingPaused(m_peer);
    }
}

void EmulatorConnection::onBytesWritten()
{
    // Resumes at half the pause limit rather than just below it, so a client near the limit does
    // not switch back and forth: a pause limit of 1,000,000 resumes at 500,000.
    if (!m_readingPaused || m_mode == Mode::Closing
        || m_socket->bytesToWrite() > m_emulator->limits().outputPauseBytes / 2)
        return;
    m_readingPaused = false;
    m_emulator->log(QStringLiteral("client %1 reads again").arg(m_peer));
    emit m_emulator->readingResumed(m_peer);
    // readyRead does not come again for bytes that already wait in the socket, so a turn has to be
    // queued to fetch them.
    queueTurn();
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
    // One read can bring up to 64 KiB, so a head may arrive complete and still be too long.
    if (end > MaxHttpHead) {
        closeWithReason(QStringLiteral("HTTP request head too long"));
        return;
    }
    if (m_emulator->isStalled())
        return; // the timer drops it
    const QByteArray requestLine = m_buffer.left(m_buffer.indexOf("\r\n"));
    const QList<QByteArray> parts = requestLine.split(' ');
    QByteArray path = parts.size() >= 2 ? parts.at(1) : QByteArray();
    // The query is cut off, so "/PreviewPic.jpg?x=1" still finds the picture.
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
    // HTTP/1.1 keeps the connection for the next picture unless the client
    // says otherwise, HTTP/1.0 only when it asks; other paths always close.
    const QByteArray head = m_buffer.left(end + 2).toLower();
    const bool http11 = parts.size() == 3 && parts.at(2) == "HTTP/1.1";
    // The searched text begins with a line break so that it matches only at the start of a header
    // line. A 404 or 503 closes whatever the client asked for.
    const bool keepAlive = status == "200 OK"
                           && (http11 ? !head.contains("\r\nconnection: close") : head.contains("\r\nconnection: keep-alive"));
    // Content-Length is what marks the end of the picture when the connection stays open.
    QByteArray response = "HTTP/1.1 " + status + "\r\nContent-Type: " + type
                          + "\r\nContent-Length: " + QByteArray::number(body.size())
                          + "\r\nCache-Control: no-cache\r\nConnection: " + (keepAlive ? "keep-alive" : "close")
                          + "\r\n\r\n";
    response.append(body);
    if (status == "200 OK")
        m_emulator->countPreviewRequest();
    if (!keepAlive) {
        m_buffer.clear();
        m_socket->write(response);
        finish(QString());
        return;
    }
    // Removes the head and its blank line; a next request sent early then stands at the front of
    // the buffer for serve().
    m_buffer.remove(0, end + 4);
    ++m_httpServed;
    m_socket->write(response);
    checkOutput(); // a client that asks for pictures but does not read them waits
    // The same limit for the next request (or for the connection to go idle).
    m_httpTimer->start(qMax(0, m_emulator->limits().httpRequestMs));
}

/*
 * Turns an asynchronous framed link into blocking calls. request() registers a stack record under
 * a fresh id, sends the frame and runs a local event loop until onReply() or failAllPending()
 * fills that record or a timer ends the wait. Heartbeats draw ids from the same counter, but are
 * tracked in their own set and block nothing. Incoming frames go through onFrame(), which ends the
 * link when it cannot interpret one. Attaching and dropping a link both raise a generation number,
 * by which a late closed() of an earlier link is recognised.
 */
#include "DeviceRequestChannel.h"

#include "NestedLoopCheck.h"

#include "DeviceLink.h"
#include "KestraneLogging.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QSerialPort>
#include <QTcpSocket>
#include <QTimer>

namespace {
constexpr qint64 MaxRequestId = 0x7fffffff;

QCborMap requestFrame(qint64 id, const QString &op, const QCborMap &args)
{
    QCborMap frame = DeviceLink::message(QStringLiteral("req"));
    frame.insert(QLatin1String("id"), id);
    frame.insert(QLatin1String("op"), op);
    frame.insert(QLatin1String("args"), args);
    return frame;
}
} // namespace

// Lives on the stack of the request() call that waits for it. m_pending holds only a pointer, so
// the entry must be removed before that call returns. Once done is set the outcome is fixed:
// onReply() and failAllPending() both skip a finished record.
struct DeviceRequestChannel::Pending {
    QEventLoop *loop = nullptr;
    bool done = false;
    bool ok = false;
    QCborValue result;
    QString error;
};

DeviceRequestChannel::DeviceRequestChannel(QObject *parent)
    : QObject(parent)
{
    m_heartTimer = new QTimer(this);
    connect(m_heartTimer, &QTimer::timeout, this, &DeviceRequestChannel::onHeartTimer);
}

DeviceRequestChannel::~DeviceRequestChannel()
{
    // Disconnecting first keeps whatever close() reports from reaching onLinkClosed(), which would
    // emit linkLost from an object being destroyed.
    if (m_link) {
        m_link->disconnect(this);
        m_link->close();
        delete m_link;
    }
    failAllPending(QStringLiteral("closed"));
}

// ---------------------------------------------------------------- link

bool DeviceRequestChannel::connectTcp(const QString &ip, int port)
{
    close();
    // Only a literal IP address is parsed; a host name gives a null address and is refused without
    // a lookup.
    const QHostAddress address(ip.trimmed());
    if (address.isNull() || port <= 0 || port > 65535) {
        m_lastError = QStringLiteral("bad address");
        qCWarning(lcKestrane).noquote() << "connectTcpServer: bad address" << ip << port;
        return false;
    }
    auto *socket = new QTcpSocket;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(socket, &QTcpSocket::connected, &loop, &QEventLoop::quit);
    connect(socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    socket->connectToHost(address, quint16(port));
    timer.start(m_requestTimeout);
    // A quit() issued before exec() has no effect, so a connect that has already succeeded or
    // failed must skip the loop, or it would wait for the whole timeout.
    if (socket->state() != QAbstractSocket::ConnectedState && socket->state() != QAbstractSocket::UnconnectedState)
        loop.exec();
    socket->disconnect(&loop);
    if (socket->state() != QAbstractSocket::ConnectedState) {
        m_lastError = socket->errorString();
        qCWarning(lcKestrane).noquote() << "connectTcpServer failed:" << m_lastError;
        socket->abort();
        delete socket;
        return false;
    }
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    attachLink(new DeviceLink(socket, this));
    return true;
}

bool DeviceRequestChannel::openSerial(const QString &portName)
{
    close();
    if (portName.trimmed().isEmpty()) {
        m_lastError = QStringLiteral("no serial port name");
        return false;
    }
    auto *serial = new QSerialPort;
    serial->setPortName(portName.trimmed());
    serial->setBaudRate(QSerialPort::Baud115200);
    serial->setDataBits(QSerialPort::Data8);
    serial->setParity(QSerialPort::NoParity);
    serial->setStopBits(QSerialPort::OneStop);
    serial->setFlowControl(QSerialPort::NoFlowControl);
    if (!serial->open(QIODevice::ReadWrite)) {
        m_lastError = serial->errorString();
        qCWarning(lcKestrane).noquote() << "openSerialPort failed:" << portName << m_lastError;
        delete serial;
        return false;
    }
    attachLink(new DeviceLink(serial, this));
    return true;
}

// Expects no current link; both callers run close() first. The heartbeat counters start afresh,
// but the timer stays stopped until startHeart() is called, since dropLink() stopped it with the
// previous link.
void DeviceRequestChannel::attachLink(DeviceLink *link)
{
    m_link = link;
    ++m_linkGeneration;
    m_heartMissed = 0;
    m_heartOutstanding = false;
    connect(link, &DeviceLink::frameReceived, this, &DeviceRequestChannel::onFrame);
    // A closed() of an earlier link, still on its way, is not this link's end.
    const quint32 generation = m_linkGeneration;
    connect(link, &DeviceLink::closed, this, [this, generation](const QString &reason) {
        if (generation == m_linkGeneration)
            onLinkClosed(reason);
    });
}

bool DeviceRequestChannel::isConnected() const
{
    return m_link && m_link->isOpen();
}

// Ends the link without telling anyone: the caller must run failAllPending() afterwards to wake
// the waiting requests. Raising the generation makes the lambda in attachLink() ignore a closed()
// that still arrives.
void DeviceRequestChannel::dropLink()
{
    stopHeart();
    if (m_link) {
        m_link->disconnect(this);
        m_link->close();
        m_link->deleteLater(); // may be inside its own read handler
    }
    m_link.clear();
    ++m_linkGeneration;
}

void DeviceRequestChannel::close()
{
    const bool had = m_link;
    dropLink();
    failAllPending(QStringLiteral("closed"));
    if (had)
        qCDebug(lcKestrane) << "DeviceConfigManage: connection closed";
}

void DeviceRequestChannel::onLinkClosed(const QString &reason)
{
    qCWarning(lcKestrane).noquote() << "DeviceConfigManage: link lost:" << reason;
    // The link goes first, so receivers of linkLost see isConnected() false. Failing the requests
    // only asks their loops to quit; the waiting request() calls return once this handler has
    // unwound, hence after linkLost was emitted.
    dropLink();
    failAllPending(QStringLiteral("link lost"));
    emit linkLost(reason);
}

// Marks the waiting records but removes none: each request() takes out its own entry, so the hash
// does not change during this loop.
void DeviceRequestChannel::failAllPending(const QString &reason)
{
    for (Pending *pending : qAsConst(m_pending)) {
        if (pending->done)
            continue;
        pending->done = true;
        pending->ok = false;
        pending->error = reason;
        if (pending->loop)
            pending->loop->quit();
    }
}

// ---------------------------------------------------------------- frames

void DeviceRequestChannel::onFrame(const QCborMap &frame)
{
    const QCborValue version = frame.value(QLatin1String("v"));
    const QString type = frame.value(QLatin1String("t")).toString();
    if (!version.isInteger() || version.toInteger() != DeviceLink::ProtocolVersion) {
        onLinkClosed(QStringLiteral("frame with unsupported protocol version"));
        return;
    }
    if (type == QLatin1String("rep")) {
        onReply(frame);
        return;
    }
    if (type == QLatin1String("ntf")) {
        const QCborValue event = frame.value(QLatin1String("ev"));
        const QCborValue args = frame.value(QLatin1String("args"));
        if (!event.isString() || !(args.isMap() || args.isUndefined())) {
            onLinkClosed(QStringLiteral("malformed notification"));
            return;
        }
        emit notificationReceived(event.toString(), args.toMap());
        return;
    }
    onLinkClosed(QStringLiteral("frame of unknown type"));
}

void DeviceRequestChannel::onReply(const QCborMap &frame)
{
    const QCborValue id = frame.value(QLatin1String("id"));
    const QCborValue ok = frame.value(QLatin1String("ok"));
    if (!id.isInteger() || !ok.isBool()) {
        onLinkClosed(QStringLiteral("malformed reply"));
        return;
    }
    // Heartbeats are looked up before requests, and the value of ok does not matter: a refusal
    // also proves that the device answers. With the whole set cleared, replies to older heartbeats
    // match nothing later and are dropped below.
    if (m_heartIds.contains(id.toInteger())) {
        // Any answered heartbeat, even a late one, shows the device lives.
        m_heartIds.clear();
        m_heartOutstanding = false;
        m_heartMissed = 0;
        return;
    }
    Pending *pending = m_pending.value(id.toInteger());
    if (!pending || pending->done)
        return; // late reply of a request that timed out
    pending->done = true;
    pending->ok = ok.toBool();
    pending->error = frame.value(QLatin1String("err")).toString();
    pending->result = frame.value(QLatin1String("res"));
    if (pending->loop)
        pending->loop->quit();
}

// ---------------------------------------------------------------- requests

qint64 DeviceRequestChannel::takeRequestId()
{
    // Ids stay positive and wrap.
    const qint64 id = m_nextId;
    // Requests and heartbeats share this counter. After 2147483647 comes 1, so 0 is not handed
    // out.
    m_nextId = m_nextId >= MaxRequestId ? 1 : m_nextId + 1;
    return id;
}

// Calls can nest, since timers and slots run inside the loop. An outer call returns only after the
// inner one has finished, even if its own reply came earlier; the reply waits in its record.
// result is written only on success, error only on failure.
bool DeviceRequestChannel::request(const QString &op, const QCborMap &args, QCborValue *result, QString *error)
{
    auto failWith = [&](const QString &reason) {
        m_lastError = reason;
        if (error)
            *error = reason;
        return false;
    };
    if (!isConnected())
        return failWith(QStringLiteral("not connected"));

    NestedLoopCheck::check(qUtf8Printable(op));
    const qint64 id = takeRequestId();
    Pending pending;
    QEventLoop loop;
    pending.loop = &loop;
    // Registered before sending, so a reply or a link loss handled during send() already finds the
    // record.
    m_pending.insert(id, &pending);
    if (!m_link->send(requestFrame(id, op, args))) {
        m_pending.remove(id);
        return failWith(QStringLiteral("send failed"));
    }
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(m_requestTimeout);
    // If the record was finished during send(), its quit() came before exec() and would be lost.
    if (!pending.done)
        loop.exec();
    m_pending.remove(id);

    // The timer only ends the loop; done tells a timeout from an outcome. A reply handled after
    // the timer fired but before the loop returned still counts.
    if (!pending.done) {
        qCWarning(lcKestrane).noquote() << "DeviceConfigManage:" << op << "timed out";
        return failWith(QStringLiteral("timeout"));
    }
    if (!pending.ok) {
        qCWarning(lcKestrane).noquote() << "DeviceConfigManage:" << op << "refused:" << pending.error;
        return failWith(pending.error.isEmpty() ? QStringLiteral("refused") : pending.error);
    }
    if (result)
        *result = pending.result;
    m_lastError.clear();
    return true;
}

QString DeviceRequestChannel::lastError() const
{
    return m_lastError;
}

void DeviceRequestChannel::setLastError(const QString &error)
{
    m_lastError = error;
}

void DeviceRequestChannel::setRequestTimeout(int ms)
{
    m_requestTimeout = qMax(1, ms);
}

int DeviceRequestChannel::requestTimeout() const
{
    return m_requestTimeout;
}

// ---------------------------------------------------------------- heartbeat

void DeviceRequestChannel::setHeartInterval(int ms)
{
    // Restarting an active timer begins a new countdown with the new interval; a stopped one uses
    // the value at the next startHeart().
    m_heartInterval = qMax(10, ms);
    if (m_heartTimer->isActive())
        m_heartTimer->start(m_heartInterval);
}

int DeviceRequestChannel::heartInterval() const
{
    return m_heartInterval;
}

void DeviceRequestChannel::setHeartMissLimit(int count)
{
    m_heartMissLimit = qMax(1, count);
}

int DeviceRequestChannel::heartMissLimit() const
{
    return m_heartMissLimit;
}

void DeviceRequestChannel::setAutoHeart(bool enable)
{
    m_autoHeart = enable;
    if (!enable)
        stopHeart();
}

bool DeviceRequestChannel::isAutoHeart() const
{
    return m_autoHeart;
}

void DeviceRequestChannel::startHeart()
{
    if (!isConnected())
        return;
    m_heartMissed = 0;
    m_heartOutstanding = false;
    m_heartTimer->start(m_heartInterval);
}

void DeviceRequestChannel::stopHeart()
{
    m_heartTimer->stop();
    m_heartOutstanding = false;
    m_heartIds.clear();
}

bool DeviceRequestChannel::isHeartRunning() const
{
    return m_heartTimer->isActive();
}

void DeviceRequestChannel::onHeartTimer()
{
    if (!isConnected()) {
        m_heartTimer->stop();
        return;
    }
    // A tick counts a miss only while a heartbeat is outstanding, and an answer resets the count.
    // With limit 3 and interval 1000 ms, the first tick sends, the second and third count 1 and 2
    // and send again, and the fourth reaches 3 and ends the link, about 4 s after the start.
    if (m_heartOutstanding && ++m_heartMissed >= m_heartMissLimit) {
        onLinkClosed(QStringLiteral("%1 heartbeats unanswered").arg(m_heartMissed));
        return;
    }
    // The heartbeat never waits: its reply is matched by id in onReply.
    const qint64 id = takeRequestId();
    m_heartIds.insert(id);
    m_heartOutstanding = true;
    m_link->send(requestFrame(id, QStringLiteral("heartbeat"), QCborMap()));
}

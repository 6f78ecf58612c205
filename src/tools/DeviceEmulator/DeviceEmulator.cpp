/*
 * Plays a device on loopback: a TCP server wraps each socket in an EmulatorConnection, a UDP
 * socket answers searches, and m_model holds the device state. Changes flow one way: a client
 * request or a device-side call alters m_model, its changed signal reaches onModelChanged(), and
 * that notifies the logged-in connections except m_origin, whose request caused the change. The
 * search port has to be chosen before start(), which opens the sockets; stop() undoes it. Loops
 * that may close connections walk a copy of m_connections, because connectionClosed() takes
 * entries out of the set.
 */
#include "DeviceEmulator.h"

#include "DeviceLink.h"
#include "EmulatorConnection.h"
#include "EmulatorLogging.h"
#include "EmulatorOperationTable.h"
#include "NetSdkCodec.h"
#include "PreviewPicture.h"

#include <QCborArray>
#include <QCborValue>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

namespace {
// onSearchDatagrams() reads one byte more than this, so that an oversized datagram can be told
// from one that just fits.
constexpr int MaxDatagram = 8192;
// 40 ms a frame gives at most 25 different pictures a second, however many clients ask.
constexpr int PreviewFrameMs = 40;
} // namespace

DeviceEmulator::DeviceEmulator(QObject* parent)
    : QObject(parent)
    , m_pollingTimer(new QTimer(this))
    , m_rebootTimer(new QTimer(this))
{
    // previewJpeg() works out the frame number from this clock, so it has to run before the first
    // picture is asked for.
    m_clock.start();
    // One shot per reboot: once it has fired the timer is inactive, which is what isRebooting()
    // reports.
    m_rebootTimer->setSingleShot(true);
    // Back from a reboot: the same address and port, the state kept.
    connect(m_rebootTimer, &QTimer::timeout, this, [this] {
        // moveListener() may have put a listening server in place while the reboot was under way;
        // listening twice on one server fails.
        if (!m_server || m_server->isListening())
            return;
        // The server object is the one that reboot() closed, so its newConnection signal is still
        // connected and needs no second connect.
        if (!m_server->listen(m_listenAddress, m_listenPort)) {
            m_error = m_server->errorString();
            log(QStringLiteral("cannot listen again after the reboot: %1").arg(m_error));
            return;
        }
        log(QStringLiteral("rebooted: taking connections again"));
    });
    // Sender and receiver live in one thread, so the slot runs inside the emit and m_origin still
    // names the connection whose request made the change.
    connect(&m_model, &DeviceModel::changed, this, &DeviceEmulator::onModelChanged);
    // The device plays a running scene plan itself; each step reaches every client.
    connect(m_pollingTimer, &QTimer::timeout, this, [this] {
        // A failed step means there is nothing left to play, so the timer ends instead of failing
        // again at every interval.
        if (!advancePolling())
            m_pollingTimer->stop();
    });
}

DeviceEmulator::~DeviceEmulator()
{
    // The servers are children of this object and would otherwise go only in the QObject
    // destructor, after m_model and m_connections are already destroyed.
    stop();
}

bool DeviceEmulator::start(const QHostAddress& address, quint16 port)
{
    // Runs before the address check, so a refused start also leaves the device stopped instead of
    // listening at its old place.
    stop();
    if (!address.isLoopback()) {
        m_error = QStringLiteral("%1 is not a loopback address").arg(address.toString());
        return false;
    }
    m_server = new QTcpServer(this);
    if (!m_server->listen(address, port)) {
        m_error = m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QTcpServer::newConnection, this, &DeviceEmulator::onNewConnection);
    // A flag of its own, because a wanted port of 0 can also mean that the system picks one.
    if (m_searchWanted) {
        m_search = new QUdpSocket(this);
        if (!m_search->bind(address, m_searchPortWanted)) {
            m_error = QStringLiteral("search port %1: %2").arg(m_searchPortWanted).arg(m_search->errorString());
            // A device without its wanted search counts as not started, so the TCP server goes
            // too. The error text survives, as stop() leaves m_error alone.
            stop();
            return false;
        }
        connect(m_search, &QUdpSocket::readyRead, this, &DeviceEmulator::onSearchDatagrams);
    }
    // Kept for the return from a reboot. The port is the bound one, not the argument: started with
    // port 0 and given 50123, the device comes back on 50123.
    m_listenAddress = address;
    m_listenPort = m_server->serverPort();
    // The network settings have to name the real place, since followNetworkSettings() compares
    // them with the server to decide whether to move.
    m_model.setListenAddress(address.toString(), m_server->serverPort());
    log(QStringLiteral("listening on %1:%2").arg(address.toString()).arg(m_server->serverPort()));
    if (m_search)
        log(QStringLiteral("answering the search on %1:%2 (UDP)").arg(address.toString()).arg(m_search->localPort()));
    return true;
}

// Also runs when nothing is open: the set is then empty and deleting a null pointer does nothing.
// start() and the destructor rely on that.
void DeviceEmulator::stop()
{
    m_rebootTimer->stop();
    const QSet<EmulatorConnection*> connections = m_connections;
    m_connections.clear();
    for (EmulatorConnection* c : connections) {
        // Cut before the delete, so closing does not lead back into connectionClosed(); clients
        // dropped by stop() therefore cause no clientDisconnected signal.
        c->disconnect(this);
        delete c;
    }
    delete m_server;
    m_server = nullptr;
    delete m_search;
    m_search = nullptr;
}

// False during a reboot too: the server object exists then, but it is closed.
bool DeviceEmulator::isListening() const
{
    return m_server && m_server->isListening();
}

quint16 DeviceEmulator::port() const
{
    // A reboot keeps the port it listens on again afterwards.
    return m_server ? m_listenPort : 0;
}

bool DeviceEmulator::isRebooting() const
{
    return m_rebootTimer->isActive();
}

// The operation's table row decides what follows its reply; an operation without a row has no
// after-effect. A restart comes first and ends the method, because it closes every connection and
// leaves nothing for the other two effects.
void DeviceEmulator::afterReply(EmulatorConnection* origin, const QString& op)
{
    const EmulatorOperationTable::Operation* operation = EmulatorOperationTable::find(op);
    if (!operation)
        return;
    if (operation->restartsDevice()) {
        reboot();
        return;
    }
    if (operation->movesDevice())
        followNetworkSettings(origin);
    if (operation->endsOtherSessions()) {
        const QSet<EmulatorConnection*> connections = m_connections;
        for (EmulatorConnection* c : connections) {
            // The requesting client keeps its link and the server goes on listening, so the others
            // can connect again at once, unlike after reboot().
            if (c != origin)
                c->closeAfterSending(QStringLiteral("the device restarts after %1").arg(op));
        }
    }
}

// Every client loses its link and no connection is taken for the reboot
// time; the accounts and the rest of the state stay.
void DeviceEmulator::reboot()
{
    ++m_reboots;
    log(QStringLiteral("rebooting for %1 ms").arg(m_rebootMs));
    const QSet<EmulatorConnection*> connections = m_connections;
    for (EmulatorConnection* c : connections)
        c->closeAfterSending(QStringLiteral("the device reboots"));
    // Closed, not deleted: the timer's handler listens again with the same object. A connection
    // attempt meanwhile finds no listener.
    if (m_server)
        m_server->close();
    // Starting an active timer begins its wait anew, so a second reboot during the first prolongs
    // the outage. With 0 ms the device returns on a later pass of the event loop.
    m_rebootTimer->start(m_rebootMs);
}

// Asks the server itself, which gives a null address while it is closed for a reboot.
QHostAddress DeviceEmulator::address() const
{
    return m_server ? m_server->serverAddress() : QHostAddress();
}

// Only noted here; start() binds the socket, so a call on a running device takes effect at the
// next start. Port 0 turns the search off.
void DeviceEmulator::setSearchPort(quint16 port)
{
    m_searchWanted = port != 0;
    m_searchPortWanted = port;
}

void DeviceEmulator::setFreeSearchPort()
{
    // Wanted together with port 0 makes bind() pick a free port, a pair that setSearchPort()
    // cannot produce.
    m_searchWanted = true;
    m_searchPortWanted = 0;
}

quint16 DeviceEmulator::searchPort() const
{
    return m_search ? m_search->localPort() : 0;
}

int DeviceEmulator::clientCount() const
{
    return m_connections.size();
}

qint64 DeviceEmulator::unsentBytes() const
{
    qint64 total = 0;
    for (const EmulatorConnection* c : m_connections)
        total += c->unsentBytes();
    return total;
}

// A full device still lets a real client in: it drops the oldest connection
// that has not logged in (one that stays silent, most likely). Logged-in
// clients are never dropped for a newcomer.
bool DeviceEmulator::makeRoom()
{
    // A limit of 0 or less counts as 1, so at least one client fits. With a limit of 64, the 65th
    // connection is the first to need room.
    if (m_connections.size() < qMax(1, m_limits.maxConnections))
        return true;
    EmulatorConnection* oldest = nullptr;
    for (EmulatorConnection* c : qAsConst(m_connections)) {
        // onNewConnection() hands out rising serials, so the smallest one belongs to the oldest
        // connection.
        if (!c->isLoggedIn() && (!oldest || c->serial() < oldest->serial()))
            oldest = c;
    }
    if (!oldest)
        return false;
    oldest->closeWithReason(QStringLiteral("room made for a new connection (%1 open)").arg(m_connections.size()));
    // Counted again, not assumed: the place is free only if the closed connection has already left
    // the set through connectionClosed().
    return m_connections.size() < qMax(1, m_limits.maxConnections);
}

void DeviceEmulator::onNewConnection()
{
    // One signal can stand for several waiting sockets, so all are taken. m_server is tested on
    // each round because a slot of clientConnected may call stop().
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket* socket = m_server->nextPendingConnection();
        if (!makeRoom()) {
            log(QStringLiteral("client %1:%2 refused: %3 connections open")
                    .arg(socket->peerAddress().toString())
                    .arg(socket->peerPort())
                    .arg(m_connections.size()));
            // abort() drops the socket without waiting for output. It is the server's child, so
            // without deleteLater() each refused socket would stay until the server goes.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* connection = new EmulatorConnection(this, socket, ++m_nextSerial);
        m_connections.insert(connection);
        connect(connection, &EmulatorConnection::closed, this, &DeviceEmulator::connectionClosed);
        // Announced once the connection shows what it is: a control client
        // gets a line, a preview client (many in a row) none.
        emit clientConnected();
    }
}

void DeviceEmulator::connectionClosed(EmulatorConnection* connection)
{
    // Only the first report for a connection counts, so a repeated one neither deletes it twice
    // nor announces a second departure.
    if (!m_connections.remove(connection))
        return;
    // Otherwise m_origin would point at a deleted object, and a new connection at the same address
    // could be passed over for notifications.
    if (m_origin == connection)
        m_origin = nullptr;
    // Deferred, because this slot runs inside a signal of the very object being deleted.
    connection->deleteLater();
    emit clientDisconnected();
}

void DeviceEmulator::onModelChanged(const QString& signal, const QCborMap& args)
{
    // These are the changes after which the polling interval is read again. This comes before the
    // stall check, so a stalled device goes on playing its plan.
    if (signal == QLatin1String("pollingStatus") || signal == QLatin1String("syncScenePollingPara")
        || signal == QLatin1String("syncDeleteScreen") || signal == QLatin1String("syncDeviceMode")) {
        const int seconds = m_model.pollingInterval();
        if (seconds > 0) {
            // Restarted only when it is idle or the interval differs: a change from 5 to 8 seconds
            // restarts it with 8000 ms, while a signal that leaves 5 seconds in place does not put
            // off the next step.
            if (!m_pollingTimer->isActive() || m_pollingTimer->interval() != seconds * 1000)
                m_pollingTimer->start(seconds * 1000);
        } else {
            m_pollingTimer->stop();
        }
    }
    // Notifications are dropped, not kept: after the stall, clients are not told what changed
    // during it.
    if (m_stalled)
        return;
    // A copy: a client that does not take its output is closed while it is sent to.
    const QSet<EmulatorConnection*> connections = m_connections;
    for (EmulatorConnection* c : connections) {
        // Membership is tested before the connection is used, since sending to an earlier client
        // may have closed this one.
        if (c != m_origin && m_connections.contains(c) && c->isLoggedIn())
            c->sendNotification(signal, args);
    }
}

void DeviceEmulator::log(const QString& line)
{
    qCInfo(lcEmulator).noquote() << "device-emulator:" << line;
    emit logMessage(line);
}

// Uses up one refusal queued by failNextCall(). After two such calls the count is 2: the next two
// requests return true, the second erases the entry, and the third returns false.
bool DeviceEmulator::takeFailure(const QString& op)
{
    auto it = m_failures.find(op);
    if (it == m_failures.end())
        return false;
    if (--it.value() <= 0)
        m_failures.erase(it);
    log(QStringLiteral("%1 fails as asked").arg(op));
    return true;
}

void DeviceEmulator::followNetworkSettings(EmulatorConnection* origin)
{
    if (!m_server)
        return;
    const NET_SDK::_NET_CFG cfg = m_model.netCfg();
    const QHostAddress address(cfg.ip);
    // A change to the other network fields, such as the mask or gateway, moves nothing.
    if (address == m_server->serverAddress() && cfg.port == int(m_server->serverPort()))
        return;
    // From the event loop, so the reply that took the change leaves first.
    QPointer<EmulatorConnection> keep(origin);
    // The connection may be gone by the time the queued call runs; the QPointer then yields null
    // and moveListener() does without an origin.
    QMetaObject::invokeMethod(
        this, [this, address, port = quint16(cfg.port), keep] { moveListener(address, port, keep.data()); },
        Qt::QueuedConnection);
}

void DeviceEmulator::moveListener(const QHostAddress& address, quint16 port, EmulatorConnection* origin)
{
    // Tested when the queued call runs, as stop() may have come in between. An address off
    // loopback is ignored and the device stays where it listens.
    if (!m_server || !address.isLoopback())
        return;
    // The new server listens before the old one is deleted, so a failed move leaves the device
    // reachable at its old place.
    auto* server = new QTcpServer(this);
    if (!server->listen(address, port)) {
        // The settings keep naming where the device really is.
        log(QStringLiteral("cannot move to %1:%2: %3").arg(address.toString()).arg(port).arg(server->errorString()));
        delete server;
        m_model.setListenAddress(m_server->serverAddress().toString(), m_server->serverPort());
        return;
    }
    delete m_server;
    m_server = server;
    // The signal was connected on the old server object, so the new one needs its own connection
    // or no client would be taken.
    connect(m_server, &QTcpServer::newConnection, this, &DeviceEmulator::onNewConnection);
    m_model.setListenAddress(address.toString(), m_server->serverPort());
    log(QStringLiteral("moved: listening on %1:%2").arg(address.toString()).arg(m_server->serverPort()));
    const QSet<EmulatorConnection*> connections = m_connections;
    for (EmulatorConnection* c : connections) {
        // Closing one connection can run slots that remove others, so each is looked up again
        // before it is used.
        if (c == origin || !m_connections.contains(c))
            continue;
        c->closeWithReason(QStringLiteral("the device moved to %1").arg(address.toString()));
    }
    if (origin && m_connections.contains(origin)) {
        QPointer<EmulatorConnection> keep(origin);
        // With the connection as context, the timer's call is dropped if that connection is
        // destroyed before the grace time ends.
        QTimer::singleShot(OriginGraceMs, origin, [keep] {
            if (keep)
                keep->closeWithReason(QStringLiteral("the device moved"));
        });
    }
}

// The server keeps listening, so clients can connect again immediately.
void DeviceEmulator::dropConnections()
{
    const QSet<EmulatorConnection*> connections = m_connections;
    for (EmulatorConnection* c : connections)
        c->closeWithReason(QStringLiteral("dropped on request"));
}

void DeviceEmulator::setStalled(bool stalled)
{
    m_stalled = stalled;
    log(stalled ? QStringLiteral("stalled: no answers") : QStringLiteral("answering again"));
}

void DeviceEmulator::setReplyDelay(int ms)
{
    // Between none and ten minutes: -5 becomes 0 and 900000 becomes 600000.
    m_replyDelay = qBound(0, ms, 600000);
}

void DeviceEmulator::setFault(const QString& op, int nth, Fault fault)
{
    // Faults for one operation add up, each with its own countdown: with nth 1 and nth 3 set, the
    // first and third requests are hit and the second is answered. An nth below 1 could never come
    // due and is ignored.
    if (nth >= 1 && fault != Fault::None)
        m_faults[op].append({nth, fault});
}

namespace {

// One argument in a few characters; secrets never shown.
QString summary(const QCborValue& value)
{
    if (value.isInteger())
        return QString::number(value.toInteger());
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isString()) {
        const QString text = value.toString();
        // A text of 30 characters becomes its first 24 and three dots, so one long argument cannot
        // swell the journal.
        return text.size() > 24 ? text.left(24) + QStringLiteral("...") : text;
    }
    if (value.isByteArray())
        return QStringLiteral("%1 bytes").arg(value.toByteArray().size());
    if (value.isArray())
        return QStringLiteral("[%1]").arg(value.toArray().size());
    if (value.isMap()) {
        // A map with an integer index of 5 reads {index 5}; its other members are never shown.
        const QCborValue index = value.toMap().value(QLatin1String("index"));
        return index.isInteger() ? QStringLiteral("{index %1}").arg(index.toInteger()) : QStringLiteral("{...}");
    }
    return QStringLiteral("?");
}

} // namespace

// Records the request, then advances the faults waiting for its operation. Each call counts as one
// request, so it must run exactly once per request or the faults strike at the wrong one.
DeviceEmulator::Fault DeviceEmulator::takeFault(const QString& op, const QCborMap& args)
{
    // Heartbeats stay out of the journal, yet they still count down the faults set for them.
    if (op != QLatin1String("heartbeat")) {
        QStringList parts{op};
        for (auto it = args.constBegin(); it != args.constEnd(); ++it) {
            const QString key = it.key().toString();
            if (key == QLatin1String("proof") || key == QLatin1String("old") || key == QLatin1String("new")
                || key == QLatin1String("password") || key == QLatin1String("user"))
                continue;
            parts << key + QLatin1Char('=') + summary(it.value());
        }
        m_journal.append(parts.join(QLatin1Char(' ')));
    }
    auto it = m_faults.find(op);
    if (it == m_faults.end())
        return Fault::None;
    Fault due = Fault::None;
    QList<PendingFault>& pending = it.value();
    // Backwards, so removing an entry does not shift those still to be visited. Every countdown
    // drops by one; when two come due together both are used up and the one set first wins, being
    // assigned last.
    for (int i = pending.size() - 1; i >= 0; --i) {
        if (--pending[i].countdown == 0) {
            due = pending[i].fault;
            pending.removeAt(i);
        }
    }
    if (pending.isEmpty())
        m_faults.erase(it);
    if (due != Fault::None)
        log(QStringLiteral("%1: fault played as asked").arg(op));
    return due;
}

void DeviceEmulator::failNextCall(const QString& op)
{
    // A missing entry starts at 0, so calls add up: two of them refuse the next two requests.
    ++m_failures[op];
}

// Like the other device-side actions below, this only changes the model; clients hear of it
// through onModelChanged().
DeviceModel::Result DeviceEmulator::openWindow(const NET_SDK::_WINDOW_INFO& window)
{
    return m_model.openWindow(window);
}

DeviceModel::Result DeviceEmulator::moveWindow(const NET_SDK::_WINDOW_INFO& window)
{
    return m_model.moveWindow(window);
}

DeviceModel::Result DeviceEmulator::closeWindow(int group, int id)
{
    NET_SDK::_WINDOW_INFO key;
    key.groupIndex = group;
    key.id = id;
    return m_model.closeWindow(key);
}

namespace {
NET_SDK::_WINDOW_INFO windowKey(int group, int id)
{
    NET_SDK::_WINDOW_INFO key;
    key.groupIndex = group;
    key.id = id;
    return key;
}
} // namespace

DeviceModel::Result DeviceEmulator::topWindow(int group, int id)
{
    return m_model.topWindow(windowKey(group, id));
}

DeviceModel::Result DeviceEmulator::bottomWindow(int group, int id)
{
    return m_model.bottomWindow(windowKey(group, id));
}

DeviceModel::Result DeviceEmulator::changeWindowSource(int group, int id, int input)
{
    NET_SDK::_WINDOW_INFO window = m_model.window(group, id);
    // An unknown window comes back with a negative id. The bare key is then passed on, so that the
    // model gives the verdict instead of this method.
    if (window.id < 0)
        window = windowKey(group, id);
    NET_SDK::_CARD_PORT_INFO port = m_model.inputPort(input);
    window.source = input;
    // The clip belonged to the previous input and is not carried over to the new one.
    window.clip = -1;
    window.name = port.portIndex >= 0 ? port.displayName() : QString("");
    return m_model.changeWindowSource(window);
}

DeviceModel::Result DeviceEmulator::lockWindow(int group, int id, bool locked)
{
    return m_model.setWindowAttribut(windowKey(group, id), QStringLiteral("lock"), locked);
}

DeviceModel::Result DeviceEmulator::clearWindow(int group)
{
    return m_model.clearWindow(group);
}

DeviceModel::Result DeviceEmulator::announceWindows(int group)
{
    return m_model.announceWindows(group);
}

DeviceModel::Result DeviceEmulator::switchScreen(int group)
{
    return m_model.setCurrentGroupIndex(group);
}

DeviceModel::Result DeviceEmulator::deleteScreen(int group)
{
    return m_model.deleteScreenGroup(group);
}

DeviceModel::Result DeviceEmulator::renameInput(int port, const QString& name)
{
    return m_model.renameInputPort(port, name);
}

DeviceModel::Result DeviceEmulator::renameGroup(int group, const QString& name)
{
    return m_model.renameScreenGroup(group, name);
}

DeviceModel::Result DeviceEmulator::setErrorPorts(const QList<int>& ports)
{
    return m_model.setErrorPortList(ports);
}

DeviceModel::Result DeviceEmulator::enterStandby()
{
    // Status 0 is standby and 1 is awake. Asking for the state already in force succeeds and
    // notifies nobody.
    return m_model.setDeviceStatus(0);
}

DeviceModel::Result DeviceEmulator::wakeUp()
{
    return m_model.setDeviceStatus(1);
}

DeviceModel::Result DeviceEmulator::setKind(DeviceModel::Kind kind)
{
    return m_model.setKind(kind);
}

// Shared by the timer and by callers who want the next scene now. The result is the step's own,
// even when the plan was ended afterwards, so the timer still sees the failure and stops.
DeviceModel::Result DeviceEmulator::advancePolling()
{
    // A step of the device's own: every client hears of it.
    m_origin = nullptr;
    const DeviceModel::Result step = m_model.advancePolling();
    // A plan none of whose scenes is left ends, and every client hears that
    // it stopped.
    if (!step && m_model.pollingGroup() >= 0)
        m_model.stopPollingScene();
    return step;
}

// Renders at most once per frame and serves the stored picture otherwise, so a model change shows
// from the next frame on.
QByteArray DeviceEmulator::previewJpeg()
{
    // At 95 ms the frame is 2, as for every request from 80 to 119 ms.
    const qint64 frame = m_clock.elapsed() / PreviewFrameMs;
    if (frame != m_previewFrame || m_previewCache.isEmpty()) {
        QVector<PreviewPicture::Tile> tiles;
        for (const NET_SDK::_CARD_PORT_INFO& port : m_model.inputPorts()) {
            if (tiles.size() >= PreviewPicture::TileCount)
                break;
            if (port.portIndex >= 0 && port.portIndex < PreviewPicture::TileCount) {
                // Tiles sit at their port's index, so the list grows to reach it: ports 0 and 3
                // give four entries, with default tiles at 1 and 2.
                tiles.resize(qMax(tiles.size(), port.portIndex + 1));
                tiles[port.portIndex] = PreviewPicture::Tile{port.portIndex, port.signalPresent};
            }
        }
        m_previewCache = PreviewPicture::renderJpeg(m_model.isMatrix(), tiles, frame);
        m_previewFrame = frame;
    }
    return m_previewCache;
}

void DeviceEmulator::onSearchDatagrams()
{
    while (m_search && m_search->hasPendingDatagrams()) {
        // A datagram longer than the limit arrives as 8193 bytes and is dropped below. Read with
        // the limit itself, it would be cut to 8192 and pass for a whole one.
        const QNetworkDatagram datagram = m_search->receiveDatagram(MaxDatagram + 1);
        const QByteArray data = datagram.data();
        if (data.isEmpty() || data.size() > MaxDatagram)
            continue;
        QCborMap message;
        if (!DeviceLink::decodeMap(data, message, nullptr))
            continue;
        const QCborValue version = message.value(QStringLiteral("v"));
        if (!version.isInteger() || version.toInteger() != 1)
            continue;
        const QString type = message.value(QStringLiteral("t")).toString();
        QCborMap answer;
        answer.insert(QStringLiteral("v"), 1);
        if (type == QLatin1String("search")) {
            answer.insert(QStringLiteral("t"), QStringLiteral("found"));
            answer.insert(QStringLiteral("cfg"), NetSdkCodec::toCbor(m_model.netCfg()));
        } else if (type == QLatin1String("setNetCfg")) {
            const QCborValue id = message.value(QStringLiteral("id"));
            NET_SDK::_NET_CFG cfg;
            // Checked before anything is changed: without an integer id, a cfg map and settings
            // that decode, the datagram gets no answer.
            if (!id.isInteger() || !message.value(QStringLiteral("cfg")).isMap()
                || !NetSdkCodec::fromCbor(message.value(QStringLiteral("cfg")), cfg))
                continue;
            // A broadcast reaches every device, so the MAC address, compared without regard to
            // case, tells whose settings these are.
            if (cfg.mac.compare(m_model.netCfg().mac, Qt::CaseInsensitive) != 0)
                continue; // another device's settings: stay silent
            const DeviceModel::Result result = m_model.setNetCfgBroadcast(cfg);
            log(QStringLiteral("network settings by broadcast: %1").arg(result ? QStringLiteral("applied") : result.error));
            answer.insert(QStringLiteral("t"), QStringLiteral("setNetCfgAck"));
            // The sender's id goes back unchanged, so it can match the answer to its request. A
            // refusal is answered too, with ok false; its reason goes only to the log.
            answer.insert(QStringLiteral("id"), id);
            answer.insert(QStringLiteral("ok"), result.ok);
        } else {
            continue;
        }
        // Tested only now: a stalled device still applies the settings and just withholds the
        // answer.
        if (m_stalled)
            continue;
        m_search->writeDatagram(answer.toCborValue().toCbor(), datagram.senderAddress(), datagram.senderPort());
    }
}

/*
 * Runs the emulator's TCP server on an IPv4 loopback address and keeps track of its client
 * connections. start() checks the address and calls listen(), onNewConnection() wraps each
 * accepted socket in a connection object, and connectionClosed() takes it out of m_connections
 * again. moveTo() replaces the server while running, and stop() tears everything down.
 * m_connections holds the live connections, so code that can close one while walking the set works
 * on a copy.
 */
#include "DecoderEmulator.h"

#include "DecoderEmulatorConnection.h"
#include "DecoderEmulatorLogging.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <google/protobuf/stubs/logging.h>

namespace {

// A request body that does not parse is the emulator's note, not a line of
// the runtime's on standard error.
void protobufToLog(google::protobuf::LogLevel level, const char* file, int line, const std::string& message)
{
    // qFatal() ends the process, so a fatal message does not go on to the debug log.
    if (level >= google::protobuf::LOGLEVEL_FATAL)
        qFatal("protobuf %s:%d: %s", file, line, message.c_str());
    qCDebug(lcDecoderEmulator).noquote() << "protobuf:" << QString::fromStdString(message);
}

} // namespace

DecoderEmulator::DecoderEmulator(QObject* parent)
    : QObject(parent)
{
    // The handler applies to the whole process and not only to this object.
    google::protobuf::SetLogHandler(protobufToLog);
}

DecoderEmulator::~DecoderEmulator()
{
    stop();
}

// Stops a running server first, so a refused address or a failed listen leaves the emulator
// stopped, with the reason in m_error. With port 0 the system picks a free one, which port() then
// reports.
bool DecoderEmulator::start(const QHostAddress& address, quint16 port)
{
    stop();
    if (address.protocol() != QAbstractSocket::IPv4Protocol || !address.isLoopback()) {
        m_error = QStringLiteral("%1 is not an IPv4 loopback address").arg(address.toString());
        return false;
    }
    return listen(address, port);
}

bool DecoderEmulator::listen(const QHostAddress& address, quint16 port)
{
    // The new server must be listening before the old one is deleted, so that a failure leaves the
    // old one at work. moveTo() relies on this.
    auto* server = new QTcpServer(this);
    if (!server->listen(address, port)) {
        m_error = QStringLiteral("%1:%2: %3").arg(address.toString()).arg(port).arg(server->errorString());
        delete server;
        return false;
    }
    delete m_server;
    m_server = server;
    connect(m_server, &QTcpServer::newConnection, this, &DecoderEmulator::onNewConnection);
    m_model.setListenAddress(address.toString(), m_server->serverPort());
    log(QStringLiteral("listening on %1:%2").arg(address.toString()).arg(m_server->serverPort()));
    return true;
}

void DecoderEmulator::stop()
{
    const QSet<DecoderEmulatorConnection*> connections = m_connections;
    // The set is emptied and the signals are cut before the deletions, so a connection that closes
    // while being destroyed cannot come back through connectionClosed() and be deleted twice. No
    // clientDisconnected is emitted for these.
    m_connections.clear();
    for (DecoderEmulatorConnection* connection : connections) {
        QObject::disconnect(connection, nullptr, this, nullptr);
        delete connection;
    }
    delete m_server;
    m_server = nullptr;
}

bool DecoderEmulator::isListening() const
{
    return m_server && m_server->isListening();
}

QHostAddress DecoderEmulator::address() const
{
    return m_server ? m_server->serverAddress() : QHostAddress();
}

quint16 DecoderEmulator::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

// A full decoder still lets a real client in: the oldest connection that has
// not logged in (one that stays silent, most likely) makes room. Logged-in
// clients are never dropped for a newcomer; a client that opens connections
// in a loop cannot use up the emulator's descriptors.
bool DecoderEmulator::makeRoom()
{
    // A limit of 0 or less counts as 1.
    const int bound = qMax(1, m_limits.maxConnections);
    if (m_connections.size() < bound)
        return true;
    DecoderEmulatorConnection* oldest = nullptr;
    for (DecoderEmulatorConnection* c : qAsConst(m_connections)) {
        if (!c->isLoggedIn() && (!oldest || c->serial() < oldest->serial()))
            oldest = c;
    }
    if (!oldest)
        return false;
    oldest->closeWithReason(QStringLiteral("room made for a new connection (%1 open)").arg(m_connections.size()));
    // Counted anew, because a place is free only once connectionClosed() has removed the old
    // connection. If the limit is 3 with 5 open, closing one leaves 4 and the newcomer is still
    // refused.
    return m_connections.size() < bound;
}

void DecoderEmulator::onNewConnection()
{
    // One signal can stand for several waiting clients, hence the loop. m_server is tested each
    // time because a receiver of clientConnected may have called stop().
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket* socket = m_server->nextPendingConnection();
        if (!makeRoom()) {
            log(QStringLiteral("client %1:%2 refused: %3 connections open")
                    .arg(socket->peerAddress().toString())
                    .arg(socket->peerPort())
                    .arg(m_connections.size()));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Serials grow with each connection, which is how makeRoom() finds the oldest.
        auto* connection = new DecoderEmulatorConnection(this, socket, ++m_nextSerial);
        m_connections.insert(connection);
        connect(connection, &DecoderEmulatorConnection::closed, this, &DecoderEmulator::connectionClosed);
        log(QStringLiteral("client %1 connected").arg(connection->peer()));
        emit clientConnected();
    }
}

void DecoderEmulator::connectionClosed(DecoderEmulatorConnection* connection)
{
    // A connection already removed is ignored, so a repeated signal neither schedules a second
    // deletion nor counts the client twice.
    if (!m_connections.remove(connection))
        return;
    // The connection is still inside its own signal here, so its deletion has to wait for the
    // event loop.
    connection->deleteLater();
    emit clientDisconnected();
}

void DecoderEmulator::moveTo(const QString& host)
{
    const QHostAddress address(host);
    const quint16 port = this->port();
    // The model took only a loopback address; this is the last guard.
    if (address.protocol() != QAbstractSocket::IPv4Protocol || !address.isLoopback()) {
        log(QStringLiteral("not moving to %1: not a loopback address").arg(host));
        return;
    }
    // The old server still holds this address and port, so listening there again would clash with
    // it.
    if (address == this->address())
        return;
    if (!listen(address, port)) {
        log(QStringLiteral("cannot move: %1; still on %2:%3").arg(m_error, this->address().toString()).arg(port));
        return;
    }
    emit moved(address.toString(), port);
}

void DecoderEmulator::sendUnsolicited(const QByteArray& bytes)
{
    for (DecoderEmulatorConnection* connection : qAsConst(m_connections))
        connection->sendRaw(bytes);
}

void DecoderEmulator::dropConnections()
{
    // Closing a connection can remove it from m_connections through connectionClosed(), which
    // would upset a loop over the set itself.
    const QSet<DecoderEmulatorConnection*> connections = m_connections;
    for (DecoderEmulatorConnection* connection : connections)
        connection->closeWithReason(QStringLiteral("dropped on request"));
}

void DecoderEmulator::log(const QString& line)
{
    qCInfo(lcDecoderEmulator).noquote() << "decoder-emulator:" << line;
    emit logMessage(line);
}

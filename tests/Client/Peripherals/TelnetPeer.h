#pragma once

// The server side of a telnet connection, played by the test: it listens on
// a free loopback port, takes one client connection at a time, sends the
// bytes it is given (in as many writes as the test likes) and records every
// byte the client writes.

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class TelnetPeer : public QObject
{
public:
    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }

    // Connects client to this peer and waits until both ends are open.
    bool accept(QTcpSocket &client)
    {
        delete m_connection;
        m_received.clear();
        client.connectToHost(QHostAddress::LocalHost, m_server.serverPort());
        if (!m_server.waitForNewConnection(30000))
            return false;
        m_connection = m_server.nextPendingConnection();
        connect(m_connection, &QTcpSocket::readyRead, this, [this] { m_received += m_connection->readAll(); });
        return client.waitForConnected(30000);
    }

    void send(const QByteArray &bytes)
    {
        m_connection->write(bytes);
        m_connection->flush();
    }

    void close() { m_connection->disconnectFromHost(); }

    QByteArray received() const { return m_received; }

private:
    QTcpServer m_server;
    QPointer<QTcpSocket> m_connection;
    QByteArray m_received;
};

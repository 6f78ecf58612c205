#pragma once

#include "DecoderFaults.h"
#include "DecoderJournal.h"
#include "DecoderModel.h"

#include <QHostAddress>
#include <QObject>
#include <QSet>
#include <QString>

class DecoderEmulatorConnection;
class QTcpServer;

// A network video decoder on a loopback address: the model behind a TCP
// server, the faults that shape its answers and the journal of what it
// received. Listens only on loopback; when a client writes new network
// settings it moves to their (loopback) address on the same port.
class DecoderEmulator : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 DefaultPort = 5000;
    static QHostAddress defaultAddress() { return QHostAddress(QStringLiteral("127.0.0.2")); }

    explicit DecoderEmulator(QObject* parent = nullptr);
    ~DecoderEmulator() override;

    // Port 0: a free port. False (with errorString()) for an address that is
    // not loopback or a port that cannot be bound.
    bool start(const QHostAddress& address, quint16 port = 0);
    void stop();
    bool isListening() const;
    QHostAddress address() const;
    quint16 port() const;
    QString errorString() const { return m_error; }
    int clientCount() const { return m_connections.size(); }

    DecoderModel& model() { return m_model; }
    DecoderFaults& faults() { return m_faults; }
    const DecoderJournal& journal() const { return m_journal; }
    void clearJournal() { m_journal.clear(); }

    // Written to every client at once, outside any answer.
    void sendUnsolicited(const QByteArray& bytes);
    void dropConnections();

signals:
    void clientConnected();
    void clientDisconnected();
    void framesReceived(int count);
    // The decoder listens at a new address now (network settings written).
    void moved(const QString& host, quint16 port);
    void logMessage(const QString& line);

private:
    friend class DecoderEmulatorConnection;

    void onNewConnection();
    void connectionClosed(DecoderEmulatorConnection* connection);
    void moveTo(const QString& host);
    void log(const QString& line);
    bool listen(const QHostAddress& address, quint16 port);

    DecoderModel m_model;
    DecoderFaults m_faults;
    DecoderJournal m_journal;
    QTcpServer* m_server = nullptr;
    QSet<DecoderEmulatorConnection*> m_connections;
    QString m_error;
};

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

    // What the decoder allows its clients; the defaults are the emulator's,
    // tests shorten them. A connection reads them when it needs them; the
    // login deadline starts when it opens.
    struct Limits
    {
        // A connection that has not logged in by then is closed.
        int loginDeadlineMs = 10000;
        // Open connections. A connection beyond it takes the place of the oldest
        // one not logged in, or is closed at once when every one has logged in.
        int maxConnections = 64;
        // The largest body a request may announce before the login.
        quint32 maxBodyBeforeLogin = 64 * 1024;
        // Unsent answers above which the decoder stops reading from that client
        // (it reads again once half of it is gone) ...
        qint64 outputPauseBytes = 1024 * 1024;
        // ... and above which it closes the connection.
        qint64 outputCloseBytes = 16 * 1024 * 1024;
        // Requests answered for one client before the others get their turn.
        int requestsPerTurn = 8;
    };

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
    const Limits& limits() const { return m_limits; }
    void setLimits(const Limits& limits) { m_limits = limits; }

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
    bool makeRoom();
    void connectionClosed(DecoderEmulatorConnection* connection);
    void moveTo(const QString& host);
    void log(const QString& line);
    bool listen(const QHostAddress& address, quint16 port);

    DecoderModel m_model;
    DecoderFaults m_faults;
    DecoderJournal m_journal;
    QTcpServer* m_server = nullptr;
    QSet<DecoderEmulatorConnection*> m_connections;
    quint64 m_nextSerial = 0;
    Limits m_limits;
    QString m_error;
};

#pragma once

#include "DeviceModel.h"
#include "EmulatorRequestHandler.h"
#include "LoginThrottle.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

class EmulatorConnection;
class QTcpServer;
class QTimer;
class QUdpSocket;

// A device on loopback: the control protocol and the preview picture on one
// TCP port, the broadcast search on UDP, and calls that play what happens on
// the device side. Listens only on the address given to start().
class DeviceEmulator : public QObject
{
    Q_OBJECT

public:
    // How long the connection that moved the device stays open at the old place.
    static constexpr int OriginGraceMs = 10000;

    // What the device allows its clients; the defaults are a device's, tests
    // shorten them. Set before the clients connect: a connection reads them
    // when it needs them, deadlines start when it opens.
    struct Limits
    {
        // A connection that has not logged in by then is closed.
        int loginDeadlineMs = 10000;
        // A preview request whose head is not complete by then is dropped.
        int httpRequestMs = 3000;
        // Open connections. A connection beyond it takes the place of the oldest
        // one not logged in, or is closed at once when every one has logged in.
        int maxConnections = 64;
        // The largest frame a connection may send before it has logged in.
        int maxFrameBeforeLogin = 64 * 1024;
        // Unsent output above which the device stops reading from that client
        // (it reads again once half of it is gone) ...
        int outputPauseBytes = 1024 * 1024;
        // ... and above which it closes the connection (notifications pile up
        // for a client that never reads).
        int outputCloseBytes = 16 * 1024 * 1024;
        // Requests served from one client before the others get their turn.
        int requestsPerTurn = 8;
        // Refused password proofs for one account from one address, over all
        // its connections: after this many each further proof waits
        // loginFailureDelayMs before it is checked ...
        int loginFailuresBeforeDelay = 3;
        int loginFailureDelayMs = 2000;
        // ... and from this many on every refusal closes the link.
        int maxLoginFailures = 6;
    };

    explicit DeviceEmulator(QObject* parent = nullptr);
    ~DeviceEmulator() override;

    // Listens for clients (port 0: a free port) and, when a search port is
    // set, answers the broadcast search on it. Only loopback addresses are
    // accepted. False when a socket cannot be bound.
    bool start(const QHostAddress& address, quint16 port = 0);
    void stop();
    bool isListening() const;
    quint16 port() const;
    QHostAddress address() const;
    QString errorString() const { return m_error; }

    // UDP port of the broadcast search; 0 (the default for tests) answers no
    // search. Set before start(). searchPort() is the bound port after start.
    void setSearchPort(quint16 port);
    // Answers the search on a free UDP port that start() picks (searchPort()
    // tells which), so that tests running side by side never share one.
    void setFreeSearchPort();
    quint16 searchPort() const;

    void setLimits(const Limits& limits) { m_limits = limits; }
    const Limits& limits() const { return m_limits; }
    // Output queued for all clients and not yet handed to the system.
    qint64 unsentBytes() const;

    DeviceModel& model() { return m_model; }
    const DeviceModel& model() const { return m_model; }
    int clientCount() const;

    // --- control: how the device behaves toward its clients ---
    void dropConnections();
    // A stalled device reads requests but answers none (heartbeat loss).
    void setStalled(bool stalled);
    bool isStalled() const { return m_stalled; }
    // Every reply waits this long (ms, 0 none).
    void setReplyDelay(int ms);
    int replyDelay() const { return m_replyDelay; }
    // The next request of that operation is refused with an error reply.
    void failNextCall(const QString& op);
    // The nth next request of op (1: the next one) is refused, drops the
    // link (every client's) or stalls the device, instead of being answered.
    enum class Fault { None, Fail, Drop, Stall };
    void setFault(const QString& op, int nth, Fault fault);
    // Requests in the order they came (heartbeats aside): the operation and
    // a short summary of its arguments, never a password or proof.
    QStringList journal() const { return m_journal; }
    void clearJournal() { m_journal.clear(); }
    // How long a reboot keeps the device from taking connections (ms).
    void setRebootMs(int ms) { m_rebootMs = qMax(0, ms); }
    int rebootMs() const { return m_rebootMs; }
    // Reboots since the emulator started; true while one is under way.
    int rebootCount() const { return m_reboots; }
    bool isRebooting() const;

    // --- device-side actions: change the model and notify every client ---
    DeviceModel::Result openWindow(const NET_SDK::_WINDOW_INFO& window);
    DeviceModel::Result moveWindow(const NET_SDK::_WINDOW_INFO& window);
    DeviceModel::Result closeWindow(int group, int id);
    DeviceModel::Result topWindow(int group, int id);
    DeviceModel::Result bottomWindow(int group, int id);
    // The input's display name becomes the window's name, as a client sets it.
    DeviceModel::Result changeWindowSource(int group, int id, int input);
    // The device's front panel is the only place a window gets locked.
    DeviceModel::Result lockWindow(int group, int id, bool locked);
    DeviceModel::Result clearWindow(int group);
    DeviceModel::Result announceWindows(int group);
    DeviceModel::Result switchScreen(int group);
    DeviceModel::Result deleteScreen(int group);
    DeviceModel::Result renameInput(int port, const QString& name);
    DeviceModel::Result renameGroup(int group, const QString& name);
    // Marks the listed outputs faulty and every other one usable.
    DeviceModel::Result setErrorPorts(const QList<int>& ports);
    DeviceModel::Result enterStandby();
    DeviceModel::Result wakeUp();
    DeviceModel::Result setKind(DeviceModel::Kind kind);
    // Scenes: the running plan's next scene now, as its timer does.
    DeviceModel::Result advancePolling();

    // The JPEG the device serves at /PreviewPic.jpg right now.
    QByteArray previewJpeg();
    // Preview pictures served so far: counted, not announced one by one.
    void countPreviewRequest() { ++m_previewRequests; }
    qint64 previewRequests() const { return m_previewRequests; }

signals:
    void clientConnected();
    void clientDisconnected();
    // One per request answered (or refused), after the reply was queued.
    void requestHandled(const QString& op, bool ok);
    // A client's unsent output passed the bound: its requests wait unread.
    void readingPaused(const QString& peer);
    void readingResumed(const QString& peer);
    void logMessage(const QString& line);

private:
    friend class EmulatorConnection;

    void onNewConnection();
    void onSearchDatagrams();
    void onModelChanged(const QString& signal, const QCborMap& args);
    void log(const QString& line);
    bool takeFailure(const QString& op);
    Fault takeFault(const QString& op, const QCborMap& args);
    // After a request of origin was answered: when the network settings now
    // name another address or port, the device moves there (see moveListener).
    void followNetworkSettings(EmulatorConnection* origin);
    // Listens at the new place, then closes every connection but origin's,
    // which is left to its client and closed after OriginGraceMs.
    void moveListener(const QHostAddress& address, quint16 port, EmulatorConnection* origin);
    void connectionClosed(EmulatorConnection* connection);
    bool makeRoom();
    // What an operation's row asks for once its reply is on its way.
    void afterReply(EmulatorConnection* origin, const QString& op);
    void reboot();

    DeviceModel m_model;
    EmulatorRequestHandler m_handler{m_model};
    QTcpServer* m_server = nullptr;
    QUdpSocket* m_search = nullptr;
    QSet<EmulatorConnection*> m_connections;
    quint64 m_nextSerial = 0;
    // The connection whose request is being handled: its own changes are not
    // sent back to it as notifications.
    EmulatorConnection* m_origin = nullptr;
    QHash<QString, int> m_failures;
    struct PendingFault
    {
        int countdown = 0;
        Fault fault = Fault::None;
    };
    QHash<QString, QList<PendingFault>> m_faults;
    QStringList m_journal;
    QString m_error;
    Limits m_limits;
    LoginThrottle m_loginThrottle;
    bool m_searchWanted = false;
    quint16 m_searchPortWanted = 0;
    bool m_stalled = false;
    int m_replyDelay = 0;
    QElapsedTimer m_clock;
    QTimer* m_pollingTimer;
    QByteArray m_previewCache;
    qint64 m_previewRequests = 0;
    qint64 m_previewFrame = -1;
    int m_rebootMs = 2000;
    int m_reboots = 0;
    QTimer* m_rebootTimer;
    QHostAddress m_listenAddress;
    quint16 m_listenPort = 0;
};

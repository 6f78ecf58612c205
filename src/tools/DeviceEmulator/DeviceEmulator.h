#pragma once

#include "DeviceModel.h"
#include "EmulatorRequestHandler.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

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
    void setSearchPort(quint16 port) { m_searchPortWanted = port; }
    quint16 searchPort() const;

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

    // --- device-side actions: change the model and notify every client ---
    DeviceModel::Result openWindow(const NET_SDK::_WINDOW_INFO& window);
    DeviceModel::Result moveWindow(const NET_SDK::_WINDOW_INFO& window);
    DeviceModel::Result closeWindow(int group, int id);
    DeviceModel::Result switchScreen(int group);
    DeviceModel::Result deleteScreen(int group);
    DeviceModel::Result renameInput(int port, const QString& name);
    DeviceModel::Result enterStandby();
    DeviceModel::Result wakeUp();
    DeviceModel::Result setKind(DeviceModel::Kind kind);

    // The JPEG the device serves at /PreviewPic.jpg right now.
    QByteArray previewJpeg();

signals:
    void clientConnected();
    void clientDisconnected();
    // One per request answered (or refused), after the reply was queued.
    void requestHandled(const QString& op, bool ok);
    void logMessage(const QString& line);

private:
    friend class EmulatorConnection;

    void onNewConnection();
    void onSearchDatagrams();
    void onModelChanged(const QString& signal, const QCborMap& args);
    void log(const QString& line);
    bool takeFailure(const QString& op);
    void connectionClosed(EmulatorConnection* connection);

    DeviceModel m_model;
    EmulatorRequestHandler m_handler{m_model};
    QTcpServer* m_server = nullptr;
    QUdpSocket* m_search = nullptr;
    QSet<EmulatorConnection*> m_connections;
    // The connection whose request is being handled: its own changes are not
    // sent back to it as notifications.
    EmulatorConnection* m_origin = nullptr;
    QHash<QString, int> m_failures;
    QString m_error;
    quint16 m_searchPortWanted = 0;
    bool m_stalled = false;
    int m_replyDelay = 0;
    QElapsedTimer m_clock;
    QTimer* m_pollingTimer;
    QByteArray m_previewCache;
    qint64 m_previewFrame = -1;
};

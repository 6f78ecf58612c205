#pragma once

#include <QCborMap>
#include <QCborValue>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class DeviceLink;
class QTimer;

// The request side of the device: one link (TCP or serial), request ids,
// requests that wait for their reply with a bound, and the heartbeat that
// watches the link. Replies are matched here. What else the device says comes
// out as notificationReceived, and the end of a link that close() did not
// cause as linkLost; both are emitted at once, from inside the link's read
// handler or the heartbeat timer, so the receiver must queue whatever it
// hands on to the application.
class DeviceRequestChannel : public QObject
{
    Q_OBJECT

public:
    explicit DeviceRequestChannel(QObject *parent = nullptr);
    ~DeviceRequestChannel() override;

    // Each first closes the current link; false with lastError() set.
    bool connectTcp(const QString &ip, int port);
    bool openSerial(const QString &portName);
    // Ends the link; emits nothing. Waiting requests give false ("closed").
    void close();
    bool isConnected() const;

    // Sends op with args and waits in a local event loop, at most
    // requestTimeout() ms, so timers and signals keep running meanwhile.
    // True on ok:true; result receives "res", error the device's "err" or
    // the reason ("timeout", "not connected", "link lost", "closed").
    bool request(const QString &op, const QCborMap &args, QCborValue *result, QString *error);
    QString lastError() const;
    // For a reply that came but cannot be used ("bad reply").
    void setLastError(const QString &error);

    void setRequestTimeout(int ms);
    int requestTimeout() const;
    void setHeartInterval(int ms);
    int heartInterval() const;
    void setHeartMissLimit(int count);
    int heartMissLimit() const;
    void setAutoHeart(bool enable);
    bool isAutoHeart() const;
    void startHeart();
    void stopHeart();
    bool isHeartRunning() const;

signals:
    void notificationReceived(const QString &event, const QCborMap &args);
    void linkLost(const QString &reason);

private:
    struct Pending;

    void attachLink(DeviceLink *link);
    void dropLink();
    void onFrame(const QCborMap &frame);
    void onReply(const QCborMap &frame);
    void onLinkClosed(const QString &reason);
    void failAllPending(const QString &reason);
    void onHeartTimer();
    qint64 takeRequestId();

    QPointer<DeviceLink> m_link;
    quint32 m_linkGeneration = 0;
    qint64 m_nextId = 1;
    QHash<qint64, Pending *> m_pending;
    QString m_lastError;
    int m_requestTimeout = 3000;

    QTimer *m_heartTimer = nullptr;
    int m_heartInterval = 1000;
    int m_heartMissLimit = 3;
    int m_heartMissed = 0;
    bool m_heartOutstanding = false;
    QSet<qint64> m_heartIds; // heartbeats not answered yet
    bool m_autoHeart = false;
};

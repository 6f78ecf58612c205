#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QList>
#include <QObject>
#include <QTcpSocket>

// A bare protocol client for the tests: frames, requests, replies and
// notifications over a real loopback socket, and raw bytes when wanted.
class FrameClient : public QObject
{
    Q_OBJECT

public:
    explicit FrameClient(QObject* parent = nullptr);

    bool connectTo(quint16 port);
    void sendRaw(const QByteArray& bytes);
    void sendMap(const QCborMap& message);
    qint64 request(const QString& op, const QCborMap& args = QCborMap());
    // Waits for the reply of that request; an empty map on time-out.
    QCborMap waitReply(qint64 id, int timeoutMs = 3000);
    // Sends and waits.
    QCborMap call(const QString& op, const QCborMap& args = QCborMap(), int timeoutMs = 3000);
    // Waits for the next notification; an empty map on time-out.
    QCborMap waitNotification(int timeoutMs = 3000);
    bool login(const QString& name, const QString& password);
    bool waitClosed(int timeoutMs = 3000);
    // A client that stops reading leaves the device's answers in TCP; reading
    // again takes them all.
    void setReading(bool reading);
    // Replies received and not yet taken by waitReply.
    int replyCount() const { return m_replies.size(); }
    QList<QCborMap> notifications() const { return m_notifications; }
    QTcpSocket& socket() { return m_socket; }

    static QByteArray frame(const QByteArray& payload);

private:
    void onReadyRead();

    QTcpSocket m_socket;
    QByteArray m_buffer;
    QList<QCborMap> m_replies;
    QList<QCborMap> m_notifications;
    qint64 m_nextId = 1;
    bool m_reading = true;
};

#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

// The device's side of a recorded session on a free loopback port: each frame
// the client sends must be the next expected request, byte for byte, and is
// answered with the reply recorded for it. Runs on the test's thread; the
// client's bounded waits keep its events going.
class GoldenPeer : public QObject
{
    Q_OBJECT

public:
    explicit GoldenPeer(QObject *parent = nullptr);

    bool listen();
    quint16 port() const;

    void expect(const QByteArray &request, const QByteArray &reply);
    // A frame the device sends unasked (a notification).
    void push(const QByteArray &frame);
    // Requests expected and not received yet.
    int waiting() const { return m_script.size(); }
    // Every frame that was not the expected one, described.
    QStringList mismatches() const { return m_mismatches; }

private:
    void onNewConnection();
    void onReadyRead();

    QTcpServer m_server;
    QPointer<QTcpSocket> m_socket;
    QByteArray m_buffer;
    QList<QPair<QByteArray, QByteArray>> m_script;
    QStringList m_mismatches;
};

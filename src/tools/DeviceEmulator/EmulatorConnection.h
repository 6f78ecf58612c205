#pragma once

#include "EmulatorRequestHandler.h"

#include <QByteArray>
#include <QCborMap>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>

class DeviceEmulator;
class QTcpSocket;
class QTimer;

// One client of the emulator: a framed control session or a single HTTP
// request for the preview picture, told apart by the first four bytes.
class EmulatorConnection : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxFrameSize = 8 * 1024 * 1024;
    static constexpr int MaxHttpHead = 8 * 1024;
    static constexpr int HttpTimeoutMs = 3000;
    static constexpr int ReadChunk = 64 * 1024;
    // Requests waiting for a delayed answer; a client that sends more is cut off.
    static constexpr int MaxPending = 1024;

    EmulatorConnection(DeviceEmulator* emulator, QTcpSocket* socket);
    ~EmulatorConnection() override;

    bool isLoggedIn() const { return m_session.loggedIn; }
    QString peer() const { return m_peer; }

    void sendNotification(const QString& event, const QCborMap& args);
    // Ends the connection at once; the reason goes to the log.
    void closeWithReason(const QString& reason);

signals:
    void closed(EmulatorConnection* connection);

private:
    enum class Mode { Unknown, Frames, Http, Closing };

    struct Pending
    {
        qint64 due = 0;
        qint64 id = 0;
        QString op;
        QCborMap args;
    };

    void onReadyRead();
    void processFrames();
    void processHttp();
    void handleMessage(const QByteArray& payload);
    void schedule(Pending request);
    void runDue();
    void answer(const Pending& request);
    void sendMessage(const QCborMap& message);

    DeviceEmulator* m_emulator;
    QTcpSocket* m_socket;
    QString m_peer;
    Mode m_mode = Mode::Unknown;
    QByteArray m_buffer;
    EmulatorRequestHandler::Session m_session;
    QList<Pending> m_pending;
    QTimer* m_delayTimer;
    QTimer* m_httpTimer;
    QElapsedTimer m_clock;
    bool m_closedSignalled = false;
};

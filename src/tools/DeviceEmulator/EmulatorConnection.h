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

// One client of the emulator: a framed control session or HTTP requests for
// the preview picture (kept alive as a device's web server does), told apart
// by the first four bytes.
//
// Nothing a client does makes the emulator hold much for it: input is read
// a chunk at a time and never more than one frame is kept; a client that
// does not read its answers is not read from until it does; a client that
// does not log in in time, or keeps guessing passwords (counted per account
// and address over all connections), is closed. The bounds are the
// emulator's limits().
class EmulatorConnection : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxFrameSize = 8 * 1024 * 1024;
    static constexpr int MaxHttpHead = 8 * 1024;
    static constexpr int ReadChunk = 64 * 1024;
    // Requests waiting for a delayed answer; a client that sends more is cut off.
    static constexpr int MaxPending = 1024;

    // serial orders the connections by age.
    EmulatorConnection(DeviceEmulator* emulator, QTcpSocket* socket, quint64 serial);
    ~EmulatorConnection() override;

    bool isLoggedIn() const { return m_session.loggedIn; }
    QString peer() const { return m_peer; }
    quint64 serial() const { return m_serial; }
    qint64 unsentBytes() const;

    void sendNotification(const QString& event, const QCborMap& args);
    // Ends the connection at once; the reason goes to the log.
    void closeWithReason(const QString& reason);
    // Ends the connection once what is queued has been sent.
    void closeAfterSending(const QString& reason) { finish(reason); }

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
        bool checksProof = false;
        // The account and address the proof counts for.
        QString throttleKey;
    };

    void serve();
    void queueTurn();
    qint64 readRoom() const;
    bool hasCompleteFrame();
    void processHttp();
    void handleMessage(const QByteArray& payload);
    void schedule(Pending request);
    // Drops the requests not answered yet; their proofs were never checked.
    void dropPending();
    void runDue();
    void answer(const Pending& request);
    void sendMessage(const QCborMap& message);
    void checkOutput();
    void onBytesWritten();
    // Sends what is queued, then closes; a peer that does not take it is cut off.
    void finish(const QString& reason);

    DeviceEmulator* m_emulator;
    QTcpSocket* m_socket;
    QString m_peer;
    quint64 m_serial;
    Mode m_mode = Mode::Unknown;
    QByteArray m_buffer;
    EmulatorRequestHandler::Session m_session;
    QList<Pending> m_pending;
    QTimer* m_delayTimer;
    QTimer* m_httpTimer;
    QTimer* m_loginTimer;
    QTimer* m_finishTimer;
    QElapsedTimer m_clock;
    bool m_turnQueued = false;
    bool m_readingPaused = false;
    bool m_slowedLogged = false;
    bool m_closedSignalled = false;
    // Preview answers on this connection so far (HTTP keep-alive).
    int m_httpServed = 0;
};

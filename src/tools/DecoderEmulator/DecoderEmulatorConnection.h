#pragma once

#include "DecoderFaults.h"
#include "DecoderRequestReader.h"

#include <QList>
#include <QObject>
#include <QString>

class DecoderEmulator;
class QTcpSocket;
class QTimer;

// One client of the emulated decoder: reads its requests a chunk at a time
// and plays the answers' steps in order, each after its pause.
//
// Nothing a client does makes the emulator hold much for it, and nothing it
// sends ends the emulator: a few requests are answered per turn, so that
// others get theirs; a client that does not take its answers is not read
// from until it does, and closed when they pile up; one that does not log in
// in time, or announces a large request before its login, is closed. The
// bounds are the emulator's limits().
class DecoderEmulatorConnection : public QObject
{
    Q_OBJECT

public:
    static constexpr int ReadChunk = 64 * 1024;
    // Answers waiting for their pause (a delay fault); the client is not read
    // from while this many wait.
    static constexpr int MaxPendingSteps = 4096;
    static constexpr int FinishTimeoutMs = 10000;

    // serial orders the connections by age.
    DecoderEmulatorConnection(DecoderEmulator* emulator, QTcpSocket* socket, quint64 serial);
    ~DecoderEmulatorConnection() override;

    QString peer() const { return m_peer; }
    quint64 serial() const { return m_serial; }
    bool isLoggedIn() const { return m_reader.session().loggedIn; }
    // Written at once, ahead of any answer still waiting for its pause.
    void sendRaw(const QByteArray& bytes);
    void closeWithReason(const QString& reason);

signals:
    void closed(DecoderEmulatorConnection* connection);

private:
    // Answers this client for one turn: at most requestsPerTurn requests.
    void serve();
    void queueTurn();
    bool mayRead() const;
    void advance();
    // Closes a client whose answers pile up, stops reading one that lags.
    void checkOutput();
    void onBytesWritten();
    // Sends what is written, then closes; moveTo is where the decoder listens next.
    void finish(const QString& reason, const QString& moveTo);
    void onDisconnected();

    DecoderEmulator* m_emulator;
    QTcpSocket* m_socket;
    QString m_peer;
    quint64 m_serial;
    DecoderRequestReader m_reader;
    QList<DecoderFaults::Step> m_steps;
    QTimer* m_stepTimer;
    QTimer* m_loginTimer;
    bool m_turnQueued = false;
    bool m_readingPaused = false;
    bool m_finishing = false;
    bool m_closedSignalled = false;
};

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
// and plays the answers' steps in order, each after its pause. A client that
// sends a frame too large, or stops taking its answers, is closed; nothing
// it sends ends the emulator.
class DecoderEmulatorConnection : public QObject
{
    Q_OBJECT

public:
    static constexpr int ReadChunk = 64 * 1024;
    // Unsent answers above which the client counts as not reading.
    static constexpr qint64 MaxUnsentBytes = 16 * 1024 * 1024;
    static constexpr int MaxPendingSteps = 4096;
    static constexpr int FinishTimeoutMs = 10000;

    DecoderEmulatorConnection(DecoderEmulator* emulator, QTcpSocket* socket);
    ~DecoderEmulatorConnection() override;

    QString peer() const { return m_peer; }
    bool isLoggedIn() const { return m_reader.session().loggedIn; }
    // Written at once, ahead of any answer still waiting for its pause.
    void sendRaw(const QByteArray& bytes);
    void closeWithReason(const QString& reason);

signals:
    void closed(DecoderEmulatorConnection* connection);

private:
    void onReadyRead();
    void advance();
    // Sends what is written, then closes; moveTo is where the decoder listens next.
    void finish(const QString& reason, const QString& moveTo);
    void onDisconnected();

    DecoderEmulator* m_emulator;
    QTcpSocket* m_socket;
    QString m_peer;
    DecoderRequestReader m_reader;
    QList<DecoderFaults::Step> m_steps;
    QTimer* m_stepTimer;
    bool m_finishing = false;
    bool m_closedSignalled = false;
};

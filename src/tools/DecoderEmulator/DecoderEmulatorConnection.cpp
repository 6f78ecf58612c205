/*
 * Turns one client's bytes into requests and its answers into timed writes. serve() feeds the
 * reader within a budget and appends the steps it returns; advance() writes them in order and
 * queues another turn when input is left. Unsent output and waiting steps both hold the reading
 * back. A connection is ended gently by finish(), which lets the written bytes out, or at once by
 * closeWithReason(); both lead to onDisconnected(), which emits closed() a single time.
 */
#include "DecoderEmulatorConnection.h"

#include "DecoderEmulator.h"

#include <QMetaObject>
#include <QTcpSocket>
#include <QTimer>

DecoderEmulatorConnection::DecoderEmulatorConnection(DecoderEmulator* emulator, QTcpSocket* socket, quint64 serial)
    : QObject(emulator)
    , m_emulator(emulator)
    , m_socket(socket)
    , m_peer(QStringLiteral("%1:%2").arg(socket->peerAddress().toString()).arg(socket->peerPort()))
    , m_serial(serial)
    , m_reader(emulator->model(), emulator->faults(), emulator->m_journal)
    , m_stepTimer(new QTimer(this))
    , m_loginTimer(new QTimer(this))
{
    m_socket->setParent(this);
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Qt stops taking bytes from the system once this much waits unread, so a
    // client whose requests are not being served is held back by TCP itself.
    m_socket->setReadBufferSize(ReadChunk);
    const DecoderEmulator::Limits& limits = m_emulator->limits();
    m_reader.setMaxBodyBeforeLogin(limits.maxBodyBeforeLogin);
    m_stepTimer->setSingleShot(true);
    m_stepTimer->setTimerType(Qt::PreciseTimer);
    connect(m_stepTimer, &QTimer::timeout, this, &DecoderEmulatorConnection::advance);
    m_loginTimer->setSingleShot(true);
    connect(m_loginTimer, &QTimer::timeout, this, [this] {
        closeWithReason(QStringLiteral("not logged in within %1 ms").arg(m_emulator->limits().loginDeadlineMs));
    });
    // A limit of 0 or less does not turn the deadline off: the timer then fires as soon as the
    // event loop runs.
    m_loginTimer->start(qMax(0, limits.loginDeadlineMs));
    connect(m_socket, &QIODevice::readyRead, this, &DecoderEmulatorConnection::serve);
    connect(m_socket, &QIODevice::bytesWritten, this, &DecoderEmulatorConnection::onBytesWritten);
    connect(m_socket, &QAbstractSocket::disconnected, this, &DecoderEmulatorConnection::onDisconnected);
    // Bytes that came with the connection itself.
    queueTurn();
}

DecoderEmulatorConnection::~DecoderEmulatorConnection()
{
    // abort() can emit disconnected() at once, which would run onDisconnected() and emit closed()
    // for an object already being destroyed.
    QObject::disconnect(m_socket, nullptr, this, nullptr);
    m_socket->abort();
}

bool DecoderEmulatorConnection::mayRead() const
{
    return !m_finishing && !m_readingPaused && m_steps.size() < MaxPendingSteps;
}

void DecoderEmulatorConnection::serve()
{
    m_turnQueued = false;
    // At least 1: with a budget of 0 each turn would only queue the next one and answer nothing.
    int budget = qMax(1, m_emulator->limits().requestsPerTurn);
    while (mayRead()) {
        if (!m_reader.hasFrame()) {
            if (m_socket->bytesAvailable() <= 0)
                break;
            m_reader.append(m_socket->read(ReadChunk));
        }
        // Reached only when input is left, so an idle client gets no further turn. With a limit of
        // 8, 20 waiting requests are answered in turns of 8, 8 and 4.
        if (budget == 0) {
            queueTurn();
            break;
        }
        const DecoderRequestReader::Outcome outcome = m_reader.take(budget);
        budget -= outcome.frames;
        for (const QString& note : outcome.notes)
            m_emulator->log(QStringLiteral("%1: %2").arg(m_peer, note));
        if (outcome.frames > 0)
            emit m_emulator->framesReceived(outcome.frames);
        if (m_reader.session().loggedIn)
            m_loginTimer->stop();
        m_steps.append(outcome.steps);
        if (outcome.close) {
            closeWithReason(outcome.closeReason);
            return;
        }
        // A part of a frame is held: before the login never more than the
        // largest frame allowed then plus one chunk.
        if (outcome.frames == 0 && m_socket->bytesAvailable() <= 0)
            break;
    }
    advance();
}

// Runs serve() from the event loop, behind events already posted there; the flag keeps at most one
// turn waiting per connection.
void DecoderEmulatorConnection::queueTurn()
{
    if (m_turnQueued)
        return;
    m_turnQueued = true;
    QMetaObject::invokeMethod(this, &DecoderEmulatorConnection::serve, Qt::QueuedConnection);
}

void DecoderEmulatorConnection::advance()
{
    // While a pause runs, calls from serve() fall through here, so later answers cannot overtake
    // the waiting one.
    while (!m_finishing && !m_steps.isEmpty() && !m_stepTimer->isActive()) {
        DecoderFaults::Step& front = m_steps.first();
        if (front.pauseMs > 0) {
            m_stepTimer->start(front.pauseMs);
            // Zeroed so that the step is written, not delayed again, when the timer calls back.
            front.pauseMs = 0;
            return;
        }
        // Taken out as a copy, because checkOutput() may close the connection and clear m_steps.
        const DecoderFaults::Step step = m_steps.takeFirst();
        m_socket->write(step.bytes);
        checkOutput();
        if (m_closedSignalled)
            return;
        if (step.close) {
            finish(step.moveTo.isEmpty() ? QStringLiteral("closed in the middle of an answer, as asked")
                                         : QStringLiteral("closed after the network settings were written"),
                   step.moveTo);
            return;
        }
    }
    // Answers waiting for their pause held the reading back.
    if (!m_finishing && m_steps.size() < MaxPendingSteps / 2 && !m_readingPaused
        && (m_reader.hasFrame() || m_socket->bytesAvailable() > 0))
        queueTurn();
}

void DecoderEmulatorConnection::checkOutput()
{
    const DecoderEmulator::Limits& limits = m_emulator->limits();
    const qint64 unsent = m_socket->bytesToWrite();
    if (unsent > limits.outputCloseBytes) {
        closeWithReason(QStringLiteral("the client takes no answers (%1 bytes unsent)").arg(unsent));
        return;
    }
    if (!m_readingPaused && unsent > limits.outputPauseBytes) {
        m_readingPaused = true;
        m_emulator->log(QStringLiteral("client %1 does not read its answers: its requests wait").arg(m_peer));
    }
}

void DecoderEmulatorConnection::onBytesWritten()
{
    // By default reading stops above 1 MiB unsent and resumes at 512 KiB; the gap keeps it from
    // flipping with each write.
    if (!m_readingPaused || m_finishing || m_socket->bytesToWrite() > m_emulator->limits().outputPauseBytes / 2)
        return;
    m_readingPaused = false;
    m_emulator->log(QStringLiteral("client %1 reads again").arg(m_peer));
    queueTurn();
}

void DecoderEmulatorConnection::sendRaw(const QByteArray& bytes)
{
    if (m_finishing)
        return;
    m_socket->write(bytes);
    checkOutput();
}

void DecoderEmulatorConnection::finish(const QString& reason, const QString& moveTo)
{
    m_finishing = true;
    m_steps.clear();
    m_stepTimer->stop();
    m_loginTimer->stop();
    m_emulator->log(QStringLiteral("client %1 closed: %2").arg(m_peer, reason));
    // Qt closes the socket only after the written bytes are out. With none left it may be closed
    // on return, hence the state check below.
    m_socket->disconnectFromHost();
    // A client that never takes the rest is cut off.
    QTimer::singleShot(FinishTimeoutMs, this, [this] {
        m_socket->abort();
        onDisconnected();
    });
    if (!moveTo.isEmpty())
        m_emulator->moveTo(moveTo);
    if (m_socket->state() == QAbstractSocket::UnconnectedState)
        onDisconnected();
}

void DecoderEmulatorConnection::closeWithReason(const QString& reason)
{
    // Tests for the end of closing, not m_finishing, so that a connection still sending its last
    // bytes can be cut off.
    if (m_closedSignalled)
        return;
    m_finishing = true;
    m_steps.clear();
    m_stepTimer->stop();
    m_loginTimer->stop();
    m_emulator->log(QStringLiteral("client %1 closed: %2").arg(m_peer, reason));
    m_socket->abort();
    onDisconnected();
}

void DecoderEmulatorConnection::onDisconnected()
{
    if (m_closedSignalled)
        return;
    // Set before the signal, since a slot may call back into this object.
    m_closedSignalled = true;
    emit closed(this);
}

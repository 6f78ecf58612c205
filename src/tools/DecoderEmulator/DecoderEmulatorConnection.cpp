#include "DecoderEmulatorConnection.h"

#include "DecoderEmulator.h"

#include <QTcpSocket>
#include <QTimer>

DecoderEmulatorConnection::DecoderEmulatorConnection(DecoderEmulator* emulator, QTcpSocket* socket)
    : QObject(emulator)
    , m_emulator(emulator)
    , m_socket(socket)
    , m_peer(QStringLiteral("%1:%2").arg(socket->peerAddress().toString()).arg(socket->peerPort()))
    , m_reader(emulator->model(), emulator->faults(), emulator->m_journal)
    , m_stepTimer(new QTimer(this))
{
    m_socket->setParent(this);
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_stepTimer->setSingleShot(true);
    m_stepTimer->setTimerType(Qt::PreciseTimer);
    connect(m_stepTimer, &QTimer::timeout, this, &DecoderEmulatorConnection::advance);
    connect(m_socket, &QIODevice::readyRead, this, &DecoderEmulatorConnection::onReadyRead);
    connect(m_socket, &QAbstractSocket::disconnected, this, &DecoderEmulatorConnection::onDisconnected);
    // Bytes that came with the connection itself.
    QTimer::singleShot(0, this, &DecoderEmulatorConnection::onReadyRead);
}

DecoderEmulatorConnection::~DecoderEmulatorConnection()
{
    QObject::disconnect(m_socket, nullptr, this, nullptr);
    m_socket->abort();
}

void DecoderEmulatorConnection::onReadyRead()
{
    while (!m_finishing && m_socket->bytesAvailable() > 0) {
        const DecoderRequestReader::Outcome outcome = m_reader.feed(m_socket->read(ReadChunk));
        for (const QString& note : outcome.notes)
            m_emulator->log(QStringLiteral("%1: %2").arg(m_peer, note));
        if (outcome.frames > 0)
            emit m_emulator->framesReceived(outcome.frames);
        m_steps.append(outcome.steps);
        if (outcome.close) {
            closeWithReason(outcome.closeReason);
            return;
        }
        if (m_steps.size() > MaxPendingSteps) {
            closeWithReason(QStringLiteral("%1 answers wait to be sent").arg(m_steps.size()));
            return;
        }
    }
    advance();
}

void DecoderEmulatorConnection::advance()
{
    while (!m_finishing && !m_steps.isEmpty() && !m_stepTimer->isActive()) {
        DecoderFaults::Step& front = m_steps.first();
        if (front.pauseMs > 0) {
            m_stepTimer->start(front.pauseMs);
            front.pauseMs = 0;
            return;
        }
        const DecoderFaults::Step step = m_steps.takeFirst();
        m_socket->write(step.bytes);
        if (m_socket->bytesToWrite() > MaxUnsentBytes) {
            closeWithReason(QStringLiteral("the client takes no answers (%1 bytes unsent)").arg(m_socket->bytesToWrite()));
            return;
        }
        if (step.close) {
            finish(step.moveTo.isEmpty() ? QStringLiteral("closed in the middle of an answer, as asked")
                                         : QStringLiteral("closed after the network settings were written"),
                   step.moveTo);
            return;
        }
    }
}

void DecoderEmulatorConnection::sendRaw(const QByteArray& bytes)
{
    if (!m_finishing)
        m_socket->write(bytes);
}

void DecoderEmulatorConnection::finish(const QString& reason, const QString& moveTo)
{
    m_finishing = true;
    m_steps.clear();
    m_stepTimer->stop();
    m_emulator->log(QStringLiteral("client %1 closed: %2").arg(m_peer, reason));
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
    if (m_closedSignalled)
        return;
    m_finishing = true;
    m_steps.clear();
    m_stepTimer->stop();
    m_emulator->log(QStringLiteral("client %1 closed: %2").arg(m_peer, reason));
    m_socket->abort();
    onDisconnected();
}

void DecoderEmulatorConnection::onDisconnected()
{
    if (m_closedSignalled)
        return;
    m_closedSignalled = true;
    emit closed(this);
}

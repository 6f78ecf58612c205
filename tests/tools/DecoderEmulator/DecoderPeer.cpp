/*
 * Owns a DecoderEmulator that lives on a worker thread and gives the calling thread a blocking
 * view of it. The constructor starts the thread and moves the emulator there; call() then posts a
 * function to it and waits for the return, so the accessors can let a lambda fill a local by
 * reference and hand that value back. The destructor takes this down in order: emulator first,
 * thread last.
 */
#include "DecoderPeer.h"

#include "DecoderControlChannel.h"
#include "LoopbackHost.h"

#include <QMetaObject>

DecoderPeer::DecoderPeer()
{
    m_thread.setObjectName(QStringLiteral("decoder-peer"));
    m_thread.start();
    m_emulator = new DecoderEmulator;
    m_emulator->moveToThread(&m_thread);
}

DecoderPeer::~DecoderPeer()
{
    // The emulator is deleted on its own thread and before quit(), which ends the event loop that
    // has to run this functor.
    QMetaObject::invokeMethod(
        m_emulator, [this] { delete m_emulator; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

bool DecoderPeer::start(const QString& host)
{
    m_host = host.isEmpty() ? LoopbackHost::next() : host;
    bool started = false;
    call([&](DecoderEmulator& emulator) {
        started = emulator.start(QHostAddress(m_host), 0);
        // Port 0 lets the system pick one; m_port holds the pick from this start.
        m_port = emulator.port();
        if (!started)
            qWarning("decoder peer: %s", qPrintable(emulator.errorString()));
    });
    return started;
}

void DecoderPeer::call(const std::function<void(DecoderEmulator&)>& work)
{
    // Calling this from the emulator's own thread would deadlock, since that thread would wait for
    // itself.
    QMetaObject::invokeMethod(
        m_emulator, [this, &work] { work(*m_emulator); }, Qt::BlockingQueuedConnection);
}

bool DecoderPeer::command(const QStringList& lines)
{
    bool allOk = true;
    call([&](DecoderEmulator& emulator) {
        DecoderControlChannel channel(&emulator);
        for (const QString& line : lines) {
            const QString answer = channel.execute(line);
            if (answer != QLatin1String("ok")) {
                qWarning("decoder peer: \"%s\" answered \"%s\"", qPrintable(line), qPrintable(answer));
                allOk = false;
            }
        }
    });
    return allOk;
}

QList<DecoderJournal::Entry> DecoderPeer::journal()
{
    QList<DecoderJournal::Entry> entries;
    call([&](DecoderEmulator& emulator) { entries = emulator.journal().entries(); });
    return entries;
}

QList<DecoderJournal::Entry> DecoderPeer::journal(quint8 type, quint8 subtype)
{
    QList<DecoderJournal::Entry> entries;
    call([&](DecoderEmulator& emulator) { entries = emulator.journal().entries(type, subtype); });
    return entries;
}

int DecoderPeer::heartbeats()
{
    int count = 0;
    call([&](DecoderEmulator& emulator) { count = emulator.journal().heartbeatCount(); });
    return count;
}

int DecoderPeer::clientCount()
{
    int count = 0;
    call([&](DecoderEmulator& emulator) { count = emulator.clientCount(); });
    return count;
}

QString DecoderPeer::listeningHost()
{
    QString host;
    call([&](DecoderEmulator& emulator) { host = emulator.address().toString(); });
    return host;
}

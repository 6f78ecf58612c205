#pragma once

#include "DecoderEmulator.h"

#include <QList>
#include <QString>
#include <QThread>

#include <functional>

// The decoder emulator on a thread of its own, so that a test may block its
// own thread in the library while the decoder answers. Every access to the
// emulator goes through call(), which runs on the emulator's thread.
class DecoderPeer
{
public:
    DecoderPeer();
    ~DecoderPeer();
    DecoderPeer(const DecoderPeer&) = delete;
    DecoderPeer& operator=(const DecoderPeer&) = delete;

    // Listens on host (a fresh loopback host when empty) at a free port.
    bool start(const QString& host = QString());
    QString host() const { return m_host; }
    quint16 port() const { return m_port; }

    void call(const std::function<void(DecoderEmulator&)>& work);
    // Runs control channel commands; each must answer "ok".
    bool command(const QStringList& lines);
    QList<DecoderJournal::Entry> journal();
    QList<DecoderJournal::Entry> journal(quint8 type, quint8 subtype);
    int heartbeats();
    int clientCount();
    // The host and port the emulator listens on now (it moves when told to).
    QString listeningHost();

private:
    QThread m_thread;
    DecoderEmulator* m_emulator = nullptr;
    QString m_host;
    quint16 m_port = 0;
};

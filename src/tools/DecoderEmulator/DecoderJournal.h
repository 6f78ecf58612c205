#pragma once

#include "Mirandel/DecoderMessageHead.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Every frame the emulated decoder received, heartbeats included, as it came:
// the tests compare the bytes, the control channel prints them. It keeps the
// newest entries within a bound, so a flooding client cannot fill the memory.
class DecoderJournal
{
public:
    static constexpr int MaxEntries = 4096;
    static constexpr qint64 MaxBodyBytes = 32 * 1024 * 1024;

    struct Entry
    {
        // Local clock in ms since the epoch when the frame was complete.
        qint64 receivedMs = 0;
        QByteArray headBytes;
        _DECODER_MSG_HEAD_T head;
        QByteArray body;
    };

    void record(const Entry& entry);
    void clear();

    QList<Entry> entries() const { return m_entries; }
    // Entries of one type and subtype, oldest first.
    QList<Entry> entries(quint8 type, quint8 subtype) const;
    int heartbeatCount() const { return m_heartbeats; }
    // Frames recorded since the start (or the last clear), dropped ones included.
    int frameCount() const { return m_frames; }

    // One line: number, type/subtype, size, stamp and the body in hex.
    static QString describe(int number, const Entry& entry, int maxBodyBytes = 64);

private:
    QList<Entry> m_entries;
    qint64 m_bodyBytes = 0;
    int m_heartbeats = 0;
    int m_frames = 0;
};

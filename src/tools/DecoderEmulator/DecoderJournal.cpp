/*
 * Records received frames in order and forgets the oldest when too many entries or body bytes pile
 * up. The counters go on including what was dropped until clear() resets them.
 */
#include "DecoderJournal.h"

#include "DecoderMessageTypes.h"

void DecoderJournal::record(const Entry& entry)
{
    ++m_frames;
    if (entry.head.MSG_TYPE == DecoderMessageTypes::Heartbeat)
        ++m_heartbeats;
    m_entries.append(entry);
    m_bodyBytes += entry.body.size();
    // The newest entry stays even when its body alone exceeds MaxBodyBytes. Dropping from the
    // front keeps the rest in order of arrival.
    while (m_entries.size() > MaxEntries || (m_bodyBytes > MaxBodyBytes && m_entries.size() > 1)) {
        m_bodyBytes -= m_entries.first().body.size();
        m_entries.removeFirst();
    }
}

void DecoderJournal::clear()
{
    m_entries.clear();
    m_bodyBytes = 0;
    m_heartbeats = 0;
    m_frames = 0;
}

QList<DecoderJournal::Entry> DecoderJournal::entries(quint8 type, quint8 subtype) const
{
    QList<Entry> found;
    for (const Entry& entry : m_entries) {
        if (entry.head.MSG_TYPE == type && entry.head.MSG_SUBTYPE == subtype)
            found.append(entry);
    }
    return found;
}

QString DecoderJournal::describe(int number, const Entry& entry, int maxBodyBytes)
{
    QString line = QStringLiteral("#%1 %2/%3 size %4 stamp %5")
                       .arg(number)
                       .arg(entry.head.MSG_TYPE)
                       .arg(entry.head.MSG_SUBTYPE)
                       .arg(entry.head.MSG_SIZE)
                       .arg(entry.head.MSG_STAMP);
    if (!entry.body.isEmpty()) {
        // Cut before the conversion, so the limit counts body bytes: 100 bytes with the default of
        // 64 print 64 hex pairs and an ellipsis.
        line += QStringLiteral(" body ") + QString::fromLatin1(entry.body.left(maxBodyBytes).toHex(' '));
        if (entry.body.size() > maxBodyBytes)
            line += QStringLiteral(" ...");
    }
    return line;
}

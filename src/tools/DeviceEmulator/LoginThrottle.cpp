/*
 * Spaces out password checks by booking each one before it happens. book() returns the wait and
 * counts the proof as pending; settle() turns that booking into a refusal, a reset or nothing.
 * Both work on one record per key(), and forgetOld() runs before a new record goes in.
 */
#include "LoginThrottle.h"

LoginThrottle::LoginThrottle()
{
    m_clock.start();
}

QString LoginThrottle::key(const QString& account, const QString& peerAddress)
{
    return peerAddress + QLatin1Char('\n') + account;
}

qint64 LoginThrottle::book(const QString& key, int failuresBeforeDelay, int delayMs)
{
    const qint64 now = m_clock.elapsed();
    if (!m_records.contains(key))
        forgetOld(now);
    Record& record = m_records[key];
    record.lastMs = now;
    qint64 wait = 0;
    // With bound 3, delay 1000 and three refusals, a booking at 5000 waits 1000 (check at 6000);
    // another at 5200 queues behind it, at 7000, and waits 1800.
    if (record.failures + record.booked >= failuresBeforeDelay) {
        const qint64 check = qMax(now, record.nextCheckMs) + qMax(0, delayMs);
        record.nextCheckMs = check;
        wait = check - now;
    }
    ++record.booked;
    return wait;
}

void LoginThrottle::settle(const QString& key, Outcome outcome)
{
    const auto it = m_records.find(key);
    if (it == m_records.end())
        return;
    it->booked = qMax(0, it->booked - 1);
    if (outcome == Outcome::Accepted) {
        // The right password: the count starts again.
        it->failures = 0;
        // Other bookings still need the record, so it goes only with the last one.
        if (it->booked == 0)
            m_records.erase(it);
        return;
    }
    if (outcome == Outcome::Refused) {
        ++it->failures;
        it->lastMs = m_clock.elapsed();
    }
}

int LoginThrottle::failures(const QString& key) const
{
    const auto it = m_records.constFind(key);
    return it == m_records.constEnd() ? 0 : it->failures;
}

// Makes room for one more record: the stale ones go, and when none is stale
// the oldest that waits for no check.
void LoginThrottle::forgetOld(qint64 now)
{
    for (auto it = m_records.begin(); it != m_records.end();) {
        if (it->booked == 0 && now - it->lastMs > ForgetMs)
            it = m_records.erase(it);
        else
            ++it;
    }
    if (m_records.size() < MaxRecords)
        return;
    auto oldest = m_records.end();
    for (auto it = m_records.begin(); it != m_records.end(); ++it) {
        // Records with a booking are passed over, so the table can exceed MaxRecords while all of
        // them have one.
        if (it->booked == 0 && (oldest == m_records.end() || it->lastMs < oldest->lastMs))
            oldest = it;
    }
    if (oldest != m_records.end())
        m_records.erase(oldest);
}

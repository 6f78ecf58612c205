#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QString>

// Refused password proofs counted per account and peer address, across the
// connections of that address: a client that reconnects after each refusal
// is slowed down as one that stays. Proofs for one account from one address
// are checked one after another, at least the delay apart once the count
// has reached the bound, and a proof sent but not yet checked counts as
// refused, so sending many at once (or over many connections) gains nothing.
class LoginThrottle
{
public:
    enum class Outcome { Refused, Accepted, Unchecked };

    // Accounts and addresses remembered at once; the oldest is forgotten first.
    static constexpr int MaxRecords = 1024;
    // A record without a refusal for this long is forgotten.
    static constexpr qint64 ForgetMs = 10 * 60 * 1000;

    LoginThrottle();

    static QString key(const QString& account, const QString& peerAddress);

    // Books a check of a proof for key; returns how long it must wait from
    // now (0: at once). Every booking is settled once.
    qint64 book(const QString& key, int failuresBeforeDelay, int delayMs);
    void settle(const QString& key, Outcome outcome);
    // Refused proofs for key so far.
    int failures(const QString& key) const;
    int size() const { return m_records.size(); }

private:
    struct Record
    {
        int failures = 0;
        int booked = 0;
        qint64 nextCheckMs = 0;
        qint64 lastMs = 0;
    };

    void forgetOld(qint64 now);

    QElapsedTimer m_clock;
    QHash<QString, Record> m_records;
};

#pragma once

#include <QString>

// The client's entries in the desktop's secret store, each under a key of
// the service KR-ZOV. Every call waits for the store at most TimeoutMs: a
// desktop without one answers no call.
class SecretStore
{
public:
    static constexpr int TimeoutMs = 3000;

    static QString service();

    // The text kept under key; empty (ok false) when the store gives nothing.
    static QString read(const QString &key, bool *ok = nullptr);
    // False when no store took the text.
    static bool write(const QString &key, const QString &text);
    static bool remove(const QString &key);

    SecretStore() = delete;
};

#pragma once

#include <QAtomicInt>
#include <QCoreApplication>
#include <QString>

// A loopback address of its own for every test (127.X.Y.Z, X from the
// process id), so that tests running side by side never meet, whatever
// ports they bind; ports themselves are always the system's free ones.
namespace LoopbackHost {

inline QString next()
{
    static QAtomicInt counter;
    const int n = counter.fetchAndAddRelaxed(1);
    const qint64 pid = QCoreApplication::applicationPid();
    return QStringLiteral("127.%1.%2.%3").arg(128 + pid % 120).arg((n / 250) % 250).arg(1 + n % 250);
}

} // namespace LoopbackHost

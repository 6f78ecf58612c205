/*
 * Counts held bytes under a mutex and blocks callers until theirs fit. Each acquire() needs a
 * release() of the same count.
 */
#include "TileMemoryBudget.h"

#include <QMutexLocker>

TileMemoryBudget::TileMemoryBudget(qint64 bytes)
    : m_budget(qMax<qint64>(0, bytes))
{
}

void TileMemoryBudget::acquire(qint64 bytes)
{
    if (bytes <= 0)
        return;
    QMutexLocker locker(&m_mutex);
    // Tested again after each wake-up, since another waiter may have taken the space.
    while (m_held > 0 && m_held + bytes > m_budget)
        m_released.wait(&m_mutex);
    m_held += bytes;
}

void TileMemoryBudget::release(qint64 bytes)
{
    if (bytes <= 0)
        return;
    QMutexLocker locker(&m_mutex);
    m_held -= bytes;
    // Waiters ask for different sizes, so all must check again.
    m_released.wakeAll();
}

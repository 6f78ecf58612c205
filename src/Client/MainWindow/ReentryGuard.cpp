/*
 * Two flags hold the state: one call runs, and later ones collapse into a single note.
 */
#include "MainWindow/ReentryGuard.h"

#include <utility>

bool ReentryGuard::enter()
{
    if (m_active) {
        m_pending = true;
        return false;
    }
    m_active = true;
    return true;
}

bool ReentryGuard::leave()
{
    m_active = false;
    return takePending();
}

bool ReentryGuard::takePending()
{
    return std::exchange(m_pending, false);
}

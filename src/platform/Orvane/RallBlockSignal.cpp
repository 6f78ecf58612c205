/*
 * Blocks an object's signals on construction and restores the earlier state on destruction, so an
 * outer blocker stays in force after an inner one ends.
 */
#include "RallBlockSignal.h"

#include <QObject>

RallBlockSignal::RallBlockSignal(QObject *object)
    : m_object(object)
{
    if (m_object)
        m_wasBlocked = m_object->blockSignals(true);
}

RallBlockSignal::~RallBlockSignal()
{
    if (m_object)
        m_object->blockSignals(m_wasBlocked);
}

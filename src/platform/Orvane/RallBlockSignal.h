#pragma once

#include "OrvaneGlobal.h"

#include <QPointer>

class QObject;

// Blocks the signals of one object for the blocker's lifetime; the object's
// earlier blocking state comes back afterwards. An object deleted meanwhile is
// left alone.
class ORVANE_EXPORT RallBlockSignal
{
public:
    explicit RallBlockSignal(QObject *object);
    ~RallBlockSignal();

    RallBlockSignal(const RallBlockSignal &) = delete;
    RallBlockSignal &operator=(const RallBlockSignal &) = delete;

private:
    QPointer<QObject> m_object;
    bool m_wasBlocked = false;
};

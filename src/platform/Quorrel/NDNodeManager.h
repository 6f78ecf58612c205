#pragma once

#include "QuorrelGlobal.h"

#include <QObject>
#include <QVariant>

class NDAttributeBase;

// Process-wide announcer of attribute edits that want an undo step.
class QUORREL_EXPORT NDNodeManager : public QObject
{
    Q_OBJECT

public:
    static NDNodeManager *getInstance();

signals:
    // Raised by NDAttributeBase::setValue(value, true) before the value is stored.
    void signalAttrValueChanged(NDAttributeBase *attribute, const QVariant &value, bool cmd);

private:
    NDNodeManager() = default;
};

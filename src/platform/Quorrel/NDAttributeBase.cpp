/*
 * Holds the name, enabled state and value of a node attribute and reports real changes. setValue
 * drops a value equal to the stored one; otherwise it announces the edit through NDNodeManager if
 * cmd is set, stores the value and emits valueChanged.
 */
#include "NDAttributeBase.h"

#include "NDNodeBase.h"
#include "NDNodeManager.h"

// The node is only referred to here, not made the QObject parent; ownership comes with
// NDNodeBase::addAttribute.
NDAttributeBase::NDAttributeBase(NDNodeBase *parentNode)
    : QObject(nullptr)
    , m_parentNode(parentNode)
{
}

NDAttributeBase::~NDAttributeBase() = default;

void NDAttributeBase::setName(const QString &name)
{
    m_name = name;
}

QString NDAttributeBase::getName() const
{
    return m_name;
}

void NDAttributeBase::setDisplayName(const QString &displayName)
{
    m_displayName = displayName;
}

QString NDAttributeBase::getDisplayName() const
{
    return m_displayName;
}

QString NDAttributeBase::getFullName() const
{
    if (!m_parentNode)
        return m_name;
    return m_parentNode->getNodeName() + QLatin1Char('.') + m_name;
}

void NDAttributeBase::setEnable(bool enable)
{
    if (m_enable == enable)
        return;
    m_enable = enable;
    emit enableChanged(enable);
}

bool NDAttributeBase::isEnable() const
{
    return m_enable;
}

NDNodeBase *NDAttributeBase::getParentNode() const
{
    return m_parentNode;
}

void NDAttributeBase::setParentNode(NDNodeBase *node)
{
    m_parentNode = node;
}

QVariant NDAttributeBase::getValue() const
{
    return m_value;
}

namespace {
bool isNumber(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// 1 and 1.0 are the same value; "1" and 1 are not.
bool sameValue(const QVariant &a, const QVariant &b)
{
    // Two unset values are equal, and an unset one differs from any set one, so a first
    // setValue(0) counts as a change.
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    if (a.userType() == b.userType())
        return a == b;
    if (isNumber(a) && isNumber(b))
        return a.toDouble() == b.toDouble();
    return false;
}
} // namespace

void NDAttributeBase::setValue(const QVariant &value, bool cmd)
{
    // On equality the old variant stays, type included: setting 1.0 over a stored int 1 leaves the
    // int.
    if (sameValue(m_value, value))
        return;
    if (cmd)
        emit NDNodeManager::getInstance()->signalAttrValueChanged(this, value, true);
    // Stored between the two signals: slots of the first still read the old value through
    // getValue, those of valueChanged read the new one.
    m_value = value;
    emit valueChanged(value, cmd);
}

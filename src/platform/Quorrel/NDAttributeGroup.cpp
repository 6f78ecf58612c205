/*
 * Lists attributes under a group name without owning them. The weak pointers turn null when an
 * attribute is destroyed, and getAttributes leaves those out.
 */
#include "NDAttributeGroup.h"

#include "NDAttributeBase.h"

NDAttributeGroup::NDAttributeGroup(const QString &name, const QString &displayName, QObject *parent)
    : QObject(parent)
    , m_name(name)
    , m_displayName(displayName)
{
}

QString NDAttributeGroup::getName() const
{
    return m_name;
}

QString NDAttributeGroup::getDisplayName() const
{
    return m_displayName;
}

void NDAttributeGroup::setDisplayName(const QString &displayName)
{
    m_displayName = displayName;
}

void NDAttributeGroup::addAttribute(NDAttributeBase *attribute)
{
    // Null is ignored, but duplicates are not checked: an attribute added twice is listed twice.
    if (attribute)
        m_attributes.append(attribute);
}

void NDAttributeGroup::getAttributes(QList<NDAttributeBase *> &attributes) const
{
    // Whatever the caller's list held before is discarded.
    attributes.clear();
    for (const QPointer<NDAttributeBase> &attribute : m_attributes) {
        if (attribute)
            attributes.append(attribute.data());
    }
}

/*
 * Builds a node from attributes and named groups. The node's own list holds each added attribute
 * once, while groups refer to some of the same objects. Adding makes the node the QObject parent,
 * so attributes and groups are deleted with it. Both lists use weak pointers, so an object
 * destroyed earlier is skipped by lookups and listings.
 */
#include "NDNodeBase.h"

#include "NDAttributeBase.h"
#include "NDAttributeGroup.h"

NDNodeBase::NDNodeBase(QObject *parent)
    : QObject(parent)
{
}

NDNodeBase::~NDNodeBase() = default;

void NDNodeBase::setNodeName(const QString &name)
{
    if (m_nodeName == name)
        return;
    m_nodeName = name;
    emit nodeNameChanged(name);
}

QString NDNodeBase::getNodeName() const
{
    return m_nodeName;
}

void NDNodeBase::setNodeType(int type)
{
    m_nodeType = type;
}

int NDNodeBase::getNodeType() const
{
    return m_nodeType;
}

NDAttributeGroup *NDNodeBase::addAttributeGroup(const QString &name, const QString &displayName)
{
    // An existing group keeps its display name; the one passed in is then ignored.
    if (NDAttributeGroup *group = getAttributeGroup(name))
        return group;
    auto *group = new NDAttributeGroup(name, displayName, this);
    m_groups.append(group);
    return group;
}

NDAttributeGroup *NDNodeBase::addAttributeGroup(const QString &name)
{
    return addAttributeGroup(name, name);
}

NDAttributeGroup *NDNodeBase::getAttributeGroup(const QString &name) const
{
    for (const QPointer<NDAttributeGroup> &group : m_groups) {
        if (group && group->getName() == name)
            return group.data();
    }
    return nullptr;
}

bool NDNodeBase::addAttribute(NDAttributeGroup *group, NDAttributeBase *attribute)
{
    // Both are checked before the node is touched, so a failed call changes nothing.
    if (!group || !attribute)
        return false;
    if (!addAttribute(attribute))
        return false;
    group->addAttribute(attribute);
    return true;
}

bool NDNodeBase::addAttribute(const QString &groupName, NDAttributeBase *attribute)
{
    // An unknown name yields a null group, which the overload above refuses.
    return addAttribute(getAttributeGroup(groupName), attribute);
}

bool NDNodeBase::addAttribute(NDAttributeBase *attribute)
{
    if (!attribute)
        return false;
    // An attribute already in the node still counts as success, which lets the group overload put
    // it into a second group.
    if (!m_attributes.contains(attribute)) {
        // setParent hands over ownership; setParentNode supplies the node name used by
        // getFullName. Both are needed.
        attribute->setParent(this);
        attribute->setParentNode(this);
        m_attributes.append(attribute);
    }
    return true;
}

void NDNodeBase::getAllAttributeGroups(QList<NDAttributeGroup *> &groups) const
{
    groups.clear();
    for (const QPointer<NDAttributeGroup> &group : m_groups) {
        if (group)
            groups.append(group.data());
    }
}

void NDNodeBase::getAllAttributes(QList<NDAttributeBase *> &attributes) const
{
    attributes.clear();
    for (const QPointer<NDAttributeBase> &attribute : m_attributes) {
        if (attribute)
            attributes.append(attribute.data());
    }
}

NDAttributeBase *NDNodeBase::getAttribute(const QString &name) const
{
    // Names are not checked for uniqueness when adding, so among equal names the earliest added
    // wins.
    for (const QPointer<NDAttributeBase> &attribute : m_attributes) {
        if (attribute && attribute->getName() == name)
            return attribute.data();
    }
    return nullptr;
}

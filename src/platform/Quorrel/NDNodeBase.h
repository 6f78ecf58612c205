#pragma once

#include "QuorrelGlobal.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class NDAttributeBase;
class NDAttributeGroup;

// A named, typed set of attributes, some of them in groups. The node owns
// the groups and the attributes added to it (as child objects).
class QUORREL_EXPORT NDNodeBase : public QObject
{
    Q_OBJECT

public:
    explicit NDNodeBase(QObject *parent = nullptr);
    ~NDNodeBase() override;

    void setNodeName(const QString &name);
    QString getNodeName() const;
    void setNodeType(int type);
    int getNodeType() const;

    // An existing group of that name is returned as it is.
    NDAttributeGroup *addAttributeGroup(const QString &name, const QString &displayName);
    NDAttributeGroup *addAttributeGroup(const QString &name);
    NDAttributeGroup *getAttributeGroup(const QString &name) const;

    // Adds the attribute to the node and to the group; false for a null
    // attribute or group, or an unknown group name.
    bool addAttribute(NDAttributeGroup *group, NDAttributeBase *attribute);
    bool addAttribute(const QString &groupName, NDAttributeBase *attribute);
    // Adds the attribute to the node only (in no group).
    bool addAttribute(NDAttributeBase *attribute);

    void getAllAttributeGroups(QList<NDAttributeGroup *> &groups) const;
    // Every attribute of the node, grouped or not, in the order added.
    void getAllAttributes(QList<NDAttributeBase *> &attributes) const;
    // The first attribute of that name, or null.
    NDAttributeBase *getAttribute(const QString &name) const;

signals:
    void nodeNameChanged(const QString &name);

private:
    QString m_nodeName;
    int m_nodeType = 0;
    QList<QPointer<NDAttributeGroup>> m_groups;
    QList<QPointer<NDAttributeBase>> m_attributes;
};

#pragma once

#include "QuorrelGlobal.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class NDAttributeBase;

// A named, ordered list of attributes of one node (not owning them).
class QUORREL_EXPORT NDAttributeGroup : public QObject
{
    Q_OBJECT

public:
    explicit NDAttributeGroup(const QString &name, const QString &displayName, QObject *parent = nullptr);

    QString getName() const;
    QString getDisplayName() const;
    void setDisplayName(const QString &displayName);

    void addAttribute(NDAttributeBase *attribute);
    // The living attributes, in the order added.
    void getAttributes(QList<NDAttributeBase *> &attributes) const;

private:
    QString m_name;
    QString m_displayName;
    QList<QPointer<NDAttributeBase>> m_attributes;
};

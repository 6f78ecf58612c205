#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// Makes the node attributes that items keep for themselves (not in a node
// group): owned by `owner`, named, with a display text and a first value.
class UICanvasAttributeFactory
{
public:
    template<typename Attribute>
    static Attribute *make(QObject *owner, const QString &name, const QString &displayName, const QVariant &value)
    {
        auto *attribute = new Attribute;
        attribute->setParent(owner);
        attribute->setName(name);
        attribute->setDisplayName(displayName);
        attribute->setValue(value);
        return attribute;
    }
};

#pragma once

#include "QuorrelGlobal.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class NDNodeBase;

// One typed, named value of a node. setValue stores what it is given (value
// ranges of the typed attributes are hints for editors) and emits
// valueChanged only when the stored value really changes.
class QUORREL_EXPORT NDAttributeBase : public QObject
{
    Q_OBJECT

public:
    enum AttributeType {
        IntType,
        RealType,
        BoolType,
        ColorType,
        StringType,
    };

    explicit NDAttributeBase(NDNodeBase *parentNode = nullptr);
    ~NDAttributeBase() override;

    virtual AttributeType getType() const = 0;

    void setName(const QString &name);
    QString getName() const;
    void setDisplayName(const QString &displayName);
    QString getDisplayName() const;
    // "node.attribute"; the attribute name alone while it belongs to no node.
    QString getFullName() const;

    void setEnable(bool enable);
    bool isEnable() const;

    // The node the attribute was added to (null until then).
    NDNodeBase *getParentNode() const;
    void setParentNode(NDNodeBase *node);

    QVariant getValue() const;
    // cmd true (attribute editors): NDNodeManager's signalAttrValueChanged is
    // raised before the value is stored, so that an undo step can record the
    // previous value. The canvas passes false.
    void setValue(const QVariant &value, bool cmd = false);

signals:
    void valueChanged(const QVariant &value, bool cmd);
    void enableChanged(bool enable);

private:
    QString m_name;
    QString m_displayName;
    bool m_enable = true;
    QPointer<NDNodeBase> m_parentNode;
    QVariant m_value;
};

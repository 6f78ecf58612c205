#pragma once

#include <QList>
#include <QPointer>
#include <QUndoCommand>
#include <QVariant>
#include <QVector>

class NDAttributeBase;

// Old values are recorded at the first redo, one per attribute position, so
// every value goes back to the attribute it came from even when another
// attribute of the command has died meanwhile.
class ItemAttributeChangedCmd : public QUndoCommand
{
public:
    ItemAttributeChangedCmd(const QList<NDAttributeBase *> &attributes, const QVector<QVariant> &values, bool apply);
    ItemAttributeChangedCmd(const QList<NDAttributeBase *> &attributes, const QVariant &value, bool apply);
    ~ItemAttributeChangedCmd() override;

    void undo() override;
    void redo() override;

private:
    QVariant newValueAt(int index) const;

    QList<QPointer<NDAttributeBase>> m_attributes;
    QVector<QVariant> m_oldValues;
    QVector<QVariant> m_newValues;
    bool m_apply = false;
    bool m_singleValue = false;
    bool m_recorded = false;
};

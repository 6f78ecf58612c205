#pragma once

#include <QSharedPointer>
#include <QString>
#include <QUndoCommand>

class UICanvasItemBase;

class ItemChangeNameCmd : public QUndoCommand
{
public:
    ItemChangeNameCmd(const QSharedPointer<UICanvasItemBase> &item, const QString &newName);
    ~ItemChangeNameCmd() override;

    void undo() override;
    void redo() override;

private:
    QSharedPointer<UICanvasItemBase> m_item;
    QString m_newName;
    QString m_oldName;
};

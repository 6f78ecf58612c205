#pragma once

#include <QList>
#include <QSharedPointer>
#include <QUndoCommand>

class UICanvasItemBase;

class ItemDeleteCmd : public QUndoCommand
{
public:
    explicit ItemDeleteCmd(const QList<QSharedPointer<UICanvasItemBase>> &items);
    ~ItemDeleteCmd() override;

    void undo() override;
    void redo() override;

private:
    QList<QSharedPointer<UICanvasItemBase>> m_items;
};

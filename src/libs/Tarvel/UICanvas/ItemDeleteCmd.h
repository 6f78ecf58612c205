/*
 * Keeps the deleted items themselves, not a description of them, so that undo() has something to
 * put back.
 */
#pragma once

#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QUndoCommand>

class UICanvasItemBase;
class UICanvasItemManager;

class ItemDeleteCmd : public QUndoCommand
{
public:
    ItemDeleteCmd(UICanvasItemManager *manager, const QList<QSharedPointer<UICanvasItemBase>> &items);
    ~ItemDeleteCmd() override;

    void undo() override;
    void redo() override;

private:
    QPointer<UICanvasItemManager> m_manager;
    /* Shared ownership is what keeps these alive between redo() and undo(). */
    QList<QSharedPointer<UICanvasItemBase>> m_items;
};

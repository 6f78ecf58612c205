/*
 * Holds a node type until the first redo() turns it into an item, which is then reused.
 */
#pragma once

#include <QPointer>
#include <QSharedPointer>
#include <QUndoCommand>

class UICanvasItemBase;
class UICanvasItemManager;

class ItemCreateCmd : public QUndoCommand
{
public:
    ItemCreateCmd(UICanvasItemManager *manager, int nodeType);
    ~ItemCreateCmd() override;

    void undo() override;
    void redo() override;

private:
    QPointer<UICanvasItemManager> m_manager;
    int m_nodeType = 0;
    /* Empty until an item has been created; keeps it alive while undone. */
    QSharedPointer<UICanvasItemBase> m_item;
};

/*
 * Remembers what the first paste produced so that a redo returns the same items.
 */
#pragma once

#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QUndoCommand>

class UICanvasItemBase;
class UICanvasItemManager;

class ItemPasteCmd : public QUndoCommand
{
public:
    explicit ItemPasteCmd(UICanvasItemManager *manager);
    ~ItemPasteCmd() override;

    void undo() override;
    void redo() override;

private:
    QPointer<UICanvasItemManager> m_manager;
    /* Filled by redo(); shares ownership of the items while they are undone. */
    QList<QSharedPointer<UICanvasItemBase>> m_items;
};

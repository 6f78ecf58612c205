/*
 * Keeps a rename as two strings and leaves the work to the manager, which is only observed.
 */
#pragma once

#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QUndoCommand>

class UICanvasItemBase;
class UICanvasItemManager;

class ItemChangeNameCmd : public QUndoCommand
{
public:
    ItemChangeNameCmd(UICanvasItemManager *manager, const QSharedPointer<UICanvasItemBase> &item,
                      const QString &newName);
    ~ItemChangeNameCmd() override;

    void undo() override;
    void redo() override;

private:
    QPointer<UICanvasItemManager> m_manager;
    /* Shares ownership, so the item lives at least as long as this command; undo() and redo() use
       the names alone. */
    QSharedPointer<UICanvasItemBase> m_item;
    QString m_newName;
    QString m_oldName;
};

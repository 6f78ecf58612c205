#pragma once

#include <QList>
#include <QSharedPointer>
#include <QUndoCommand>

class UICanvasItemBase;

class ItemPasteCmd : public QUndoCommand
{
public:
    ItemPasteCmd();
    ~ItemPasteCmd() override;

    void undo() override;
    void redo() override;

private:
    QList<QSharedPointer<UICanvasItemBase>> m_items;
};

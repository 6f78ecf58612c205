#pragma once

#include <QSharedPointer>
#include <QUndoCommand>

class UICanvasItemBase;

class ItemCreateCmd : public QUndoCommand
{
public:
    explicit ItemCreateCmd(int nodeType);
    ~ItemCreateCmd() override;

    void undo() override;
    void redo() override;

private:
    int m_nodeType = 0;
    QSharedPointer<UICanvasItemBase> m_item;
};

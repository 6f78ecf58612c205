#include "ItemPasteCmd.h"

#include "UICanvasItemBase.h"
#include "UICanvasItemManager.h"

ItemPasteCmd::ItemPasteCmd()
{
    setText(QStringLiteral("Paste Cmd"));
}

ItemPasteCmd::~ItemPasteCmd() = default;

void ItemPasteCmd::undo()
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager)
        return;
    for (const auto &item : qAsConst(m_items))
        manager->deleteCanvasItem(item->getCurrentNode());
}

void ItemPasteCmd::redo()
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager)
        return;
    if (m_items.isEmpty()) {
        m_items = manager->paste();
        return;
    }
    for (const auto &item : qAsConst(m_items))
        manager->addCanvasItem(item);
}

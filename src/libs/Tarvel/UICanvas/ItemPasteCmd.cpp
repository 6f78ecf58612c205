/*
 * Pastes once through the manager, then removes and re-adds the resulting items on later steps.
 */
#include "ItemPasteCmd.h"

#include "UICanvasItemBase.h"
#include "UICanvasItemManager.h"

ItemPasteCmd::ItemPasteCmd(UICanvasItemManager *manager)
    : m_manager(manager)
{
    setText(QStringLiteral("Paste Cmd"));
}

ItemPasteCmd::~ItemPasteCmd() = default;

void ItemPasteCmd::undo()
{
    if (!m_manager)
        return;
    for (const auto &item : qAsConst(m_items))
        m_manager->deleteCanvasItem(item->getCurrentNode());
}

void ItemPasteCmd::redo()
{
    if (!m_manager)
        return;
    // An empty list means no paste has yielded items yet, so paste() is called; later redos leave
    // the paste source alone.
    if (m_items.isEmpty()) {
        m_items = m_manager->paste();
        return;
    }
    for (const auto &item : qAsConst(m_items))
        m_manager->addCanvasItem(item);
}

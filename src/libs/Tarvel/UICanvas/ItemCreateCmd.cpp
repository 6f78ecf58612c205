/*
 * Creates an item on the first redo() and afterwards takes that same object out of the manager and
 * puts it back. Since the command shares ownership, an undone item stays alive and returns with
 * its identity intact.
 */
#include "ItemCreateCmd.h"

#include "UICanvasItemBase.h"
#include "UICanvasItemManager.h"

ItemCreateCmd::ItemCreateCmd(UICanvasItemManager *manager, int nodeType)
    : m_manager(manager)
    , m_nodeType(nodeType)
{
    const QString typeName = manager && UICanvasItemManager::isNodeType(nodeType)
        ? manager->getNodeTypeDisplayName(UICanvasItemManager::CanvasItemType(nodeType))
        : QString();
    setText(QStringLiteral("Create Node %1").arg(typeName));
}

ItemCreateCmd::~ItemCreateCmd() = default;

void ItemCreateCmd::undo()
{
    if (m_manager && m_item)
        m_manager->deleteCanvasItem(m_item->getCurrentNode());
}

void ItemCreateCmd::redo()
{
    if (!m_manager)
        return;
    // A kept item is added again rather than recreated; creation is tried only while none is held.
    if (m_item)
        m_manager->addCanvasItem(m_item);
    else if (UICanvasItemManager::isItemType(m_nodeType))
        m_item = m_manager->createCanvasItem(UICanvasItemManager::CanvasItemType(m_nodeType), QString(), true);
}

#include "ItemCreateCmd.h"

#include "UICanvasItemBase.h"
#include "UICanvasItemManager.h"

ItemCreateCmd::ItemCreateCmd(int nodeType)
    : m_nodeType(nodeType)
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    const QString typeName =
        manager ? manager->getNodeTypeDisplayName(UICanvasItemManager::CanvasItemType(nodeType)) : QString();
    setText(QStringLiteral("Create Node %1").arg(typeName));
}

ItemCreateCmd::~ItemCreateCmd() = default;

void ItemCreateCmd::undo()
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (manager && m_item)
        manager->deleteCanvasItem(m_item->getCurrentNode());
}

void ItemCreateCmd::redo()
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager)
        return;
    if (!m_item)
        m_item = manager->createCanvasItem(UICanvasItemManager::CanvasItemType(m_nodeType), QString(), true);
    else
        manager->addCanvasItem(m_item);
}

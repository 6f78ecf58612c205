#include "ItemChangeNameCmd.h"

#include "UICanvasItemBase.h"
#include "UICanvasItemManager.h"

#include "NDNodeBase.h"

ItemChangeNameCmd::ItemChangeNameCmd(const QSharedPointer<UICanvasItemBase> &item, const QString &newName)
    : m_item(item)
    , m_newName(newName)
    , m_oldName(item ? item->getCurrentNode()->getNodeName() : QString())
{
    setText(QStringLiteral("Changed Node Name %1 To %2").arg(m_oldName, m_newName));
}

ItemChangeNameCmd::~ItemChangeNameCmd() = default;

void ItemChangeNameCmd::undo()
{
    if (UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager())
        manager->changedNodeName(m_newName, m_oldName);
}

void ItemChangeNameCmd::redo()
{
    if (UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager())
        manager->changedNodeName(m_oldName, m_newName);
}

#include "ItemDeleteCmd.h"

#include "UICanvasItemBase.h"
#include "UICanvasItemManager.h"

#include "NDNodeBase.h"

#include <QStringList>

ItemDeleteCmd::ItemDeleteCmd(const QList<QSharedPointer<UICanvasItemBase>> &items)
    : m_items(items)
{
    QStringList names;
    for (const auto &item : m_items)
        names.append(item->getCurrentNode()->getNodeName());
    setText(QStringLiteral("Delete Node [%1]").arg(names.join(QLatin1Char(','))));
}

ItemDeleteCmd::~ItemDeleteCmd() = default;

void ItemDeleteCmd::undo()
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager)
        return;
    for (const auto &item : qAsConst(m_items))
        manager->addCanvasItem(item);
}

void ItemDeleteCmd::redo()
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager)
        return;
    QStringList names;
    for (const auto &item : qAsConst(m_items))
        names.append(item->getCurrentNode()->getNodeName());
    manager->deleteCanvasItems(names);
}

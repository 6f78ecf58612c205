/*
 * Removes a group of items in one step and brings the same objects back on undo(), in list order.
 * The command shares ownership of them, so they survive while deleted. The items must not be null,
 * as their nodes are read unchecked.
 */
#include "ItemDeleteCmd.h"

#include "UICanvasItemBase.h"
#include "UICanvasItemManager.h"

#include "NDNodeBase.h"

#include <QStringList>

ItemDeleteCmd::ItemDeleteCmd(UICanvasItemManager *manager, const QList<QSharedPointer<UICanvasItemBase>> &items)
    : m_manager(manager)
    , m_items(items)
{
    QStringList names;
    for (const auto &item : m_items)
        names.append(item->getCurrentNode()->getNodeName());
    setText(QStringLiteral("Delete Node [%1]").arg(names.join(QLatin1Char(','))));
}

ItemDeleteCmd::~ItemDeleteCmd() = default;

void ItemDeleteCmd::undo()
{
    if (!m_manager)
        return;
    for (const auto &item : qAsConst(m_items))
        m_manager->addCanvasItem(item);
}

void ItemDeleteCmd::redo()
{
    if (!m_manager)
        return;
    // Names are collected at the moment of deletion, so they match what the nodes are called now.
    QStringList names;
    for (const auto &item : qAsConst(m_items))
        names.append(item->getCurrentNode()->getNodeName());
    m_manager->deleteCanvasItems(names);
}

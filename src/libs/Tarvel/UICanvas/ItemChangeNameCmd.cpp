/*
 * Renames a node by passing the manager the old and new names, swapped for undo(). The old name is
 * read once, at construction, so each step relies on the node still carrying the name the previous
 * step left.
 */
#include "ItemChangeNameCmd.h"

#include "UICanvasItemBase.h"
#include "UICanvasItemManager.h"

#include "NDNodeBase.h"

ItemChangeNameCmd::ItemChangeNameCmd(UICanvasItemManager *manager, const QSharedPointer<UICanvasItemBase> &item,
                                     const QString &newName)
    : m_manager(manager)
    , m_item(item)
    , m_newName(newName)
    , m_oldName(item ? item->getCurrentNode()->getNodeName() : QString())
{
    setText(QStringLiteral("Changed Node Name %1 To %2").arg(m_oldName, m_newName));
}

ItemChangeNameCmd::~ItemChangeNameCmd() = default;

void ItemChangeNameCmd::undo()
{
    // The undo stack may outlive the manager; the step then does nothing.
    if (m_manager)
        m_manager->changedNodeName(m_newName, m_oldName);
}

void ItemChangeNameCmd::redo()
{
    if (m_manager)
        m_manager->changedNodeName(m_oldName, m_newName);
}

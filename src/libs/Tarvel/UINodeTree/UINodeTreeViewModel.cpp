/*
 * Presents the canvas items to the tree view as three levels: root, type groups, items. The groups
 * are made once in the constructor; item rows then follow the manager's signals for added, deleted
 * and renamed nodes. A valid index carries its UINodeItem as internal pointer, which
 * itemFromIndex() reads back and parent() climbs from. An edit goes the other way: setData() asks
 * the manager for a rename command, whose signal comes back to onChangeNodeItemName(). Row numbers
 * must match the order in UINodeItem, so insertions and removals sit between the begin and end
 * calls.
 */
#include "UINodeTreeViewModel.h"

#include "TarvelLogging.h"
#include "UICanvasItemManager.h"
#include "UINodeItem.h"
#include "UINodeTreeView.h"

#include <QIcon>

UINodeTreeViewModel::UINodeTreeViewModel(UINodeTreeView *view)
    : QAbstractItemModel(view)
    , m_manager(UICanvasItemManager::getCurrentCanvasManager())
    , m_view(view)
{
    m_rootItem = new UINodeItem(tr("CanvasNode"), false, 0);
    // The root has no parent item, so the model becomes its QObject parent and frees the whole
    // tree with it.
    m_rootItem->setParent(this);
    // Without a manager the eight groups are still built, with names from the static
    // getTypeName(), so the tree has its shape but gets no signals that would add items.
    const int groups = m_manager ? m_manager->getNodeCounts() : 8;
    for (int i = 0; i < groups; ++i) {
        // Group row i stands for type RectNode + i; groupItem() relies on this order when it turns
        // a type back into a row.
        const int type = i + UICanvasItemManager::RectNode;
        const QString name = m_manager ? m_manager->getNodeTypeDisplayName(UICanvasItemManager::CanvasItemType(type))
                                       : UICanvasItemManager::getTypeName(UICanvasItemManager::CanvasItemType(type));
        m_rootItem->appendChild(new UINodeItem(name, false, 0));
    }
    if (m_manager) {
        connect(m_manager, &UICanvasItemManager::addedNode, this, &UINodeTreeViewModel::onAddedNodeItem);
        connect(m_manager, &UICanvasItemManager::deletedNode, this, &UINodeTreeViewModel::onDeleteNodeItem);
        connect(m_manager, &UICanvasItemManager::changeNodeName, this, &UINodeTreeViewModel::onChangeNodeItemName);
    }
}

UINodeItem *UINodeTreeViewModel::itemFromIndex(const QModelIndex &index) const
{
    // An index of the proxy would carry a foreign internal pointer, so the pointer is read from
    // this model's own indexes alone.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<UINodeItem *>(index.internalPointer());
}

QModelIndex UINodeTreeViewModel::index(int row, int column, const QModelIndex &parent) const
{
    // hasIndex() checks against rowCount(), so an invalid parent admits row 0 alone: the root.
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    if (!parent.isValid())
        return createIndex(row, column, m_rootItem);
    UINodeItem *parentItem = itemFromIndex(parent);
    UINodeItem *child = parentItem ? parentItem->child(row) : nullptr;
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex UINodeTreeViewModel::parent(const QModelIndex &index) const
{
    UINodeItem *item = itemFromIndex(index);
    if (!item || item == m_rootItem)
        return QModelIndex();
    UINodeItem *parentItem = item->getParentItem();
    if (!parentItem)
        return QModelIndex();
    // An index is placed by its own row, so the parent's position among its siblings is needed
    // here; for a group the parent is the root, at row 0.
    return createIndex(parentItem->row(), 0, parentItem);
}

int UINodeTreeViewModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return 1;
    if (parent.column() != 0)
        return 0;
    UINodeItem *item = itemFromIndex(parent);
    return item ? item->childCount() : 0;
}

int UINodeTreeViewModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant UINodeTreeViewModel::data(const QModelIndex &index, int role) const
{
    UINodeItem *item = itemFromIndex(index);
    if (!item)
        return QVariant();
    if (role == Qt::DisplayRole)
        return item->getName();
    if (role == Qt::DecorationRole && item->isNode() && m_manager)
        return m_manager->getNodeTypeDisplayIcon(UICanvasItemManager::CanvasItemType(item->getNodeType()));
    return QVariant();
}

bool UINodeTreeViewModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    UINodeItem *item = itemFromIndex(index);
    if (!item || role != Qt::EditRole || !item->isNode())
        return false;
    const QString oldName = item->getName();
    const QString newName = value.toString();
    // An empty name would make the item unreachable by name.
    if (newName.isEmpty() || !m_manager || !m_manager->isCanChangedName(oldName, newName)) {
        qCDebug(lcTarvel).noquote() << QStringLiteral("Has Finded Node ") + oldName;
        return false;
    }
    // The command's first run renames the item; its changeNodeName renames the row.
    m_manager->changedNodeNameCmd(oldName, newName);
    const QModelIndex current = indexOfItem(item);
    if (current.isValid()) {
        item->setName(newName);
        emit dataChanged(current, current, {Qt::DisplayRole});
    }
    return true;
}

Qt::ItemFlags UINodeTreeViewModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractItemModel::flags(index);
    UINodeItem *item = itemFromIndex(index);
    if (!item)
        return result;
    if (item->isNode())
        return result | Qt::ItemIsEditable;
    // Root and groups cannot be selected, so the names the view passes to the canvas are item
    // names.
    return result & ~Qt::ItemIsSelectable;
}

UINodeItem *UINodeTreeViewModel::groupItem(int nodeType) const
{
    // Type 5 with RectNode at 2 gives row 3; a type outside the groups gives a row that child()
    // answers with null.
    return m_rootItem->child(nodeType - UICanvasItemManager::RectNode);
}

QModelIndex UINodeTreeViewModel::indexOfItem(UINodeItem *item) const
{
    if (!item)
        return QModelIndex();
    if (item == m_rootItem)
        return createIndex(0, 0, m_rootItem);
    UINodeItem *parentItem = item->getParentItem();
    if (!parentItem)
        return QModelIndex();
    const int row = item->row();
    // row() answers 0 for an unlisted item too, so the match is checked before an index is built.
    if (parentItem->child(row) != item)
        return QModelIndex();
    return createIndex(row, 0, item);
}

// Searches the groups in order and returns the first item of that name; the names of the groups
// themselves are not compared.
QModelIndex UINodeTreeViewModel::indexOfNode(const QString &name) const
{
    for (int g = 0; g < m_rootItem->childCount(); ++g) {
        UINodeItem *group = m_rootItem->child(g);
        const int row = group->indexOfChild(name);
        if (row >= 0)
            return createIndex(row, 0, group->child(row));
    }
    return QModelIndex();
}

void UINodeTreeViewModel::resetModel()
{
    beginResetModel();
    endResetModel();
}

void UINodeTreeViewModel::onAddedNodeItem(int nodeType, QString name)
{
    UINodeItem *group = groupItem(nodeType);
    if (!group)
        return;
    const int row = group->childCount();
    beginInsertRows(indexOfItem(group), row, row);
    group->appendChild(new UINodeItem(name, true, nodeType));
    endInsertRows();
    if (m_view)
        m_view->updateView();
}

void UINodeTreeViewModel::onDeleteNodeItem(int nodeType, QString name)
{
    UINodeItem *group = groupItem(nodeType);
    if (!group)
        return;
    const int row = group->indexOfChild(name);
    if (row < 0)
        return;
    beginRemoveRows(indexOfItem(group), row, row);
    UINodeItem *item = group->takeChild(row);
    endRemoveRows();
    // Freed after endRemoveRows(), when the views have let go of their indexes to it.
    delete item;
    if (m_view) {
        m_view->clearSelection();
        m_view->updateView();
    }
}

void UINodeTreeViewModel::onChangeNodeItemName(int nodeType, QString srcName, QString destName)
{
    UINodeItem *group = groupItem(nodeType);
    if (!group)
        return;
    const int row = group->indexOfChild(srcName);
    if (row < 0)
        return;
    group->child(row)->setName(destName);
    const QModelIndex changed = createIndex(row, 0, group->child(row));
    emit dataChanged(changed, changed, {Qt::DisplayRole});
    if (m_view)
        m_view->doItemsLayout();
}

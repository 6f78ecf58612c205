/*
 * Filters the node tree by name: setFilterString() stores the text and makes the base class filter
 * again, which calls filterAcceptsRow(). With a text set, that method accepts matching item rows
 * alone, and recursive filtering brings back their group and the root.
 */
#include "UINodeSortFilterProxyModel.h"

#include "UINodeItem.h"
#include "UINodeTreeViewModel.h"

UINodeSortFilterProxyModel::UINodeSortFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
    setRecursiveFilteringEnabled(true);
}

void UINodeSortFilterProxyModel::setFilterString(const QString &text)
{
    // Stored first, because the filtering that the next call starts reads m_filterString.
    m_filterString = text;
    setFilterFixedString(text);
}

QString UINodeSortFilterProxyModel::getFilterString() const
{
    return m_filterString;
}

bool UINodeSortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_filterString.isEmpty())
        return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
    auto *model = qobject_cast<UINodeTreeViewModel *>(sourceModel());
    if (!model)
        return false;
    const QModelIndex source = model->index(sourceRow, 0, sourceParent);
    UINodeItem *item = model->itemFromIndex(source);
    if (!item || !item->isNode())
        return false;
    return source.data(Qt::DisplayRole).toString().contains(m_filterString, Qt::CaseInsensitive);
}

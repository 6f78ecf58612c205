/*
 * Answers the view straight from the scheme store singleton, so a row number is simply a position
 * in the store's list. An edit goes to the store first, and views are notified only after the
 * store has accepted the new name.
 */
#include "SchemeManagerModel.h"

#include "CanvasSchemeManager.h"

SchemeManagerModel::SchemeManagerModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int SchemeManagerModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return int(CanvasSchemeManager::getInstance()->getSchemeInfoList().size());
}

QVariant SchemeManagerModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= rowCount())
        return QVariant();
    return CanvasSchemeManager::getInstance()->getSchemeName(index.row());
}

bool SchemeManagerModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= rowCount())
        return false;
    CanvasSchemeManager *store = CanvasSchemeManager::getInstance();
    // The store renames by scheme id, so the row is translated before the call.
    int id = store->getSchemeInfo(index.row()).id;
    if (!store->changedSchemeName(id, value.toString()))
        return false;
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags SchemeManagerModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractListModel::flags(index);
    if (index.isValid())
        result |= Qt::ItemIsEditable;
    return result;
}

void SchemeManagerModel::reload()
{
    // An empty reset is enough because no rows are cached here; the views simply ask the store
    // again.
    beginResetModel();
    endResetModel();
}

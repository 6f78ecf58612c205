/*
 * Declares the delegate that gives item rows a name editor, with sourceItem() as the shared step
 * from a view index to its UINodeItem. It works on the proxy passed to setProxy().
 */
#pragma once

#include "TarvelGlobal.h"

#include <QPointer>
#include <QStyledItemDelegate>

class QSortFilterProxyModel;
class UINodeItem;

// Renames item rows of the node tree in place; rows are 30 pixels high.
class TARVEL_EXPORT UINodeTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit UINodeTreeDelegate(QObject *parent = nullptr);

    void setProxy(QSortFilterProxyModel *proxy);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    UINodeItem *sourceItem(const QModelIndex &index) const;

    // QPointer turns null when the proxy is destroyed, and sourceItem() then finds no item.
    QPointer<QSortFilterProxyModel> m_proxy;
};

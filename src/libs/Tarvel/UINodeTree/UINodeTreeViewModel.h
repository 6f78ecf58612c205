#pragma once

#include "TarvelGlobal.h"

#include <QAbstractItemModel>
#include <QPointer>

class UICanvasItemManager;
class UINodeItem;
class UINodeTreeView;

// The canvas items as a tree: the root, one group per item type 2..9, and
// one row per item added while the model exists.
class TARVEL_EXPORT UINodeTreeViewModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit UINodeTreeViewModel(UINodeTreeView *view);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QModelIndex indexOfNode(const QString &name) const;
    UINodeItem *itemFromIndex(const QModelIndex &index) const;

    // Tells the views that everything may have changed.
    void resetModel();

public slots:
    void onAddedNodeItem(int nodeType, QString name);
    void onDeleteNodeItem(int nodeType, QString name);
    void onChangeNodeItemName(int nodeType, QString srcName, QString destName);

private:
    UINodeItem *groupItem(int nodeType) const;
    QModelIndex indexOfItem(UINodeItem *item) const;

    QPointer<UICanvasItemManager> m_manager;
    UINodeItem *m_rootItem = nullptr;
    UINodeTreeView *m_view = nullptr;
};

/*
 * The data side of the navigation list: it holds the nodes, exposes them through roles, and has
 * slots that load a new tree or toggle a parent.
 */
#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QVector>

#include <memory>

// A two-level list (parent rows with child rows below them) shown as one flat list;
// collapsed parents hide their children.
class QtNavListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    struct TreeNode
    {
        QString text;
        // 1 for a parent row, 2 for a child row.
        int level = 1;
        // Affects the visible rows for parents only; the loaders leave it false for children.
        bool collapse = false;
        bool last = false;
        QString info;
        QVector<std::shared_ptr<TreeNode>> children;
    };

    // Starts above Qt::UserRole to stay clear of Qt's own roles.
    enum Role { LevelRole = Qt::UserRole + 1, CollapseRole, LastRole, InfoRole, ChildCountRole };

    explicit QtNavListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    const QVector<std::shared_ptr<TreeNode>> &treeNodes() const;
    const QVector<std::shared_ptr<TreeNode>> &listNodes() const;

public slots:
    void readData(QString xmlFileName);
    void setItems(QStringList listItem);
    void collapse(QModelIndex index);

private:
    void refreshList();

    QVector<std::shared_ptr<TreeNode>> m_treeNodes;
    // The visible rows, rebuilt from m_treeNodes by refreshList; the nodes are shared, not copied.
    QVector<std::shared_ptr<TreeNode>> m_listNodes;
};

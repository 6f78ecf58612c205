#pragma once

#include "TarvelGlobal.h"

#include <QItemSelection>
#include <QTreeView>

class UINodeTreeViewModel;
class UINodeTreeDelegate;
class UINodeSortFilterProxyModel;

// The node tree; keeps its selection and the canvas selection in step.
class TARVEL_EXPORT UINodeTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit UINodeTreeView(QWidget *parent = nullptr);

    void setFilterString(const QString &text);
    void updateView();

    UINodeTreeViewModel *nodeModel() const;
    UINodeSortFilterProxyModel *proxyModel() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

public slots:
    void onItemSelectedChanged();
    void onSelectionChanged(QItemSelection selected, QItemSelection deselected);

private:
    QStringList selectedNames() const;

    UINodeTreeViewModel *m_model = nullptr;
    UINodeTreeDelegate *m_delegate = nullptr;
    UINodeSortFilterProxyModel *m_proxy = nullptr;
    // Set while one side follows the other, so the answer does not come back.
    bool m_followingCanvas = false;
    bool m_followingTree = false;
};

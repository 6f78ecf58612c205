/*
 * Shows the node tree through a filter proxy and mirrors its selection to the current canvas and
 * back. A click reaches onSelectionChanged(), which passes the names to the manager; a canvas
 * change reaches onItemSelectedChanged(), which selects the matching rows. The two flags break the
 * loop between them. Names are the link between both sides, and updateView() lays the tree out
 * again after the model has changed.
 */
#include "UINodeTreeView.h"

#include "NDNodeBase.h"
#include "UICanvasItemManager.h"
#include "UICanvasView.h"
#include "UINodeSortFilterProxyModel.h"
#include "UINodeTreeDelegate.h"
#include "UINodeTreeViewModel.h"

#include <QKeyEvent>

UINodeTreeView::UINodeTreeView(QWidget *parent)
    : QTreeView(parent)
{
    m_model = new UINodeTreeViewModel(this);
    m_proxy = new UINodeSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    setModel(m_proxy);
    m_delegate = new UINodeTreeDelegate(this);
    m_delegate->setProxy(m_proxy);
    setItemDelegate(m_delegate);

    expandAll();
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);

    // The manager current at construction is the one whose selection signal is followed.
    if (UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager())
        connect(manager, &UICanvasItemManager::itemSelectedChanged, this, &UINodeTreeView::onItemSelectedChanged);
    // Connected after setModel(), which creates the selection model used here.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &UINodeTreeView::onSelectionChanged);
}

UINodeTreeViewModel *UINodeTreeView::nodeModel() const
{
    return m_model;
}

UINodeSortFilterProxyModel *UINodeTreeView::proxyModel() const
{
    return m_proxy;
}

void UINodeTreeView::setFilterString(const QString &text)
{
    m_proxy->invalidate();
    m_proxy->setFilterString(text);
    // Rows that come back through the filter start collapsed, so the tree is opened again.
    expandAll();
}

void UINodeTreeView::updateView()
{
    // The reset makes the view forget its expanded rows.
    m_model->resetModel();
    expandAll();
    doItemsLayout();
}

QStringList UINodeTreeView::selectedNames() const
{
    QStringList names;
    const QModelIndexList indexes = selectionModel()->selectedIndexes();
    for (const QModelIndex &index : indexes)
        names << index.data(Qt::DisplayRole).toString();
    return names;
}

void UINodeTreeView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete) {
        // Taken before the deletion, which removes rows and clears the selection.
        const QStringList names = selectedNames();
        if (UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager())
            manager->deleteCanvasItems(names);
    }
    QTreeView::keyPressEvent(event);
}

void UINodeTreeView::onSelectionChanged(QItemSelection, QItemSelection)
{
    if (m_followingCanvas)
        return;
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager)
        return;
    m_followingTree = true;
    manager->setSelectedNodes(selectedNames());
    m_followingTree = false;
}

void UINodeTreeView::onItemSelectedChanged()
{
    if (m_followingTree)
        return;
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    UICanvasView *view = manager ? manager->getCurrentCanvasView() : nullptr;
    m_followingCanvas = true;
    // Clearing can emit selectionChanged; m_followingCanvas, set just before, keeps that from
    // emptying the canvas selection.
    clearSelection();
    if (view) {
        const auto nodes = view->getCurrentSelectedNodes();
        for (NDNodeBase *node : nodes) {
            if (!node)
                continue;
            const QModelIndex source = m_model->indexOfNode(node->getNodeName());
            // A row hidden by the filter has no proxy index and stays unselected.
            const QModelIndex index = source.isValid() ? m_proxy->mapFromSource(source) : QModelIndex();
            if (index.isValid())
                selectionModel()->select(index, QItemSelectionModel::Select);
        }
    }
    m_followingCanvas = false;
}

/*
 * Builds the list items that stand for scenes, moves them between lists and switches a list
 * between rows and snapshot tiles. An item is identified by the scene number in its
 * SourceIndexRole, not by its text, which may be shortened. The mode functions restyle the items
 * present at the time of the call, so a list has to be filled before its mode is set.
 */
#include "Scene/SceneListItems.h"

#include "Scene/SceneSnapshot.h"

#include "Helper.h"
#include "SourceItemRole.h"

#include <QListWidget>
#include <QScrollBar>

QListWidgetItem *SceneListItems::make(int index, const QString &name, const QFont &font)
{
    auto *item = new QListWidgetItem;
    item->setData(SourceIndexRole, index);
    item->setData(SourceKindRole, QStringLiteral("scene"));
    item->setSizeHint(QSize(ItemWidth, RowHeight));
    item->setIcon(QIcon());
    item->setTextAlignment(Qt::AlignCenter);
    setName(item, name, font);
    return item;
}

void SceneListItems::setName(QListWidgetItem *item, const QString &name, const QFont &font)
{
    item->setToolTip(name);
    // Both view modes use the same item width, so the shortened text stays valid when the mode
    // changes.
    item->setText(Helper::getElidedText(name, font, ItemWidth));
}

int SceneListItems::sceneIndex(const QListWidgetItem *item)
{
    // A null item gives -1, but an item without the role would give 0, since an empty QVariant
    // converts to 0.
    return item ? item->data(SourceIndexRole).toInt() : -1;
}

void SceneListItems::setIconMode(QListWidget *list, int group, bool dragging)
{
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::LeftToRight);
    list->setIconSize(QSize(176, 100));
    list->setAcceptDrops(false);
    list->setDragEnabled(dragging);
    list->verticalScrollBar()->setSingleStep(124);
    list->verticalScrollBar()->setPageStep(124);
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem *item = list->item(row);
        item->setSizeHint(QSize(ItemWidth, TileHeight));
        item->setTextAlignment(Qt::AlignBottom | Qt::AlignHCenter);
    }
    setThumbnails(list, group);
}

void SceneListItems::setListMode(QListWidget *list, bool dragging)
{
    list->setViewMode(QListView::ListMode);
    list->setFlow(QListView::TopToBottom);
    list->setIconSize(QSize(0, 0));
    list->setAcceptDrops(false);
    list->setDragEnabled(dragging);
    list->verticalScrollBar()->setSingleStep(25);
    list->verticalScrollBar()->setPageStep(50);
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem *item = list->item(row);
        item->setSizeHint(QSize(ItemWidth, RowHeight));
        // Icons are dropped here, so returning to icon mode fetches them again through
        // setThumbnails().
        item->setIcon(QIcon());
        item->setTextAlignment(Qt::AlignCenter);
    }
}

void SceneListItems::setThumbnails(QListWidget *list, int group)
{
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem *item = list->item(row);
        item->setIcon(SceneSnapshot::thumbnail(group, sceneIndex(item)));
    }
}

void SceneListItems::selectScene(QListWidget *list, int index)
{
    // Stops at the first match, so a scene listed twice is selected in its upper row.
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem *item = list->item(row);
        if (sceneIndex(item) == index) {
            list->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
            return;
        }
    }
}

void SceneListItems::markScene(QListWidget *list, int index)
{
    // Runs to the end without returning, so a scene listed twice is reached in each of its rows.
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem *item = list->item(row);
        if (sceneIndex(item) == index)
            item->setSelected(true);
    }
}

QListWidgetItem *SceneListItems::planItem(int index, const QString &name)
{
    // Unlike make(), this keeps the full name as text and sets neither a tool tip nor the kind
    // role.
    auto *item = new QListWidgetItem(name);
    item->setData(SourceIndexRole, index);
    item->setSizeHint(QSize(ItemWidth, RowHeight));
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

QList<int> SceneListItems::sceneIndexes(const QListWidget *list)
{
    QList<int> out;
    for (int row = 0; row < list->count(); ++row)
        out.append(sceneIndex(list->item(row)));
    return out;
}

void SceneListItems::moveCurrent(QListWidget *from, QListWidget *to)
{
    const int row = from->currentRow();
    if (row < 0)
        return;
    // takeItem() gives up the list's ownership and addItem() passes it to the other list, so the
    // item is neither copied nor deleted and keeps its scene number.
    QListWidgetItem *item = from->takeItem(row);
    to->addItem(item);
    to->setCurrentItem(item);
}

void SceneListItems::moveAll(QListWidget *from, QListWidget *to)
{
    while (from->count() > 0) {
        // Row 0 is made current on each pass because moveCurrent() does nothing without a current
        // item, and the loop would then never end. Moving A, B to a list holding C gives C, A, B.
        from->setCurrentRow(0);
        moveCurrent(from, to);
    }
}

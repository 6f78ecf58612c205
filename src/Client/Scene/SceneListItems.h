#pragma once

#include <QList>
#include <QString>

class QFont;
class QListWidget;
class QListWidgetItem;

// Items of the scene lists (the scene list and the plan list): one scene each,
// its number in role 256 and "scene" in role 257, shown as a row (list mode)
// or as its snapshot (icon mode).
class SceneListItems
{
public:
    static constexpr int ItemWidth = 212;
    static constexpr int RowHeight = 48;
    static constexpr int TileHeight = 122;

    // A list-mode item of scene index named name.
    static QListWidgetItem *make(int index, const QString &name, const QFont &font);
    // The full name as tool tip, the name elided to the item width as text.
    static void setName(QListWidgetItem *item, const QString &name, const QFont &font);
    static int sceneIndex(const QListWidgetItem *item);

    // The view modes; dragging says whether items can be dragged out.
    static void setIconMode(QListWidget *list, int group, bool dragging);
    static void setListMode(QListWidget *list, bool dragging);
    // Every item's icon read again from its snapshot file of group.
    static void setThumbnails(QListWidget *list, int group);
    // The item of scene index becomes the one selected item; nothing when
    // the list has none.
    static void selectScene(QListWidget *list, int index);
    // The items of scene index selected; the others keep their state.
    static void markScene(QListWidget *list, int index);

    // Items of the plan settings lists: the name as text, the number in role 256.
    static QListWidgetItem *planItem(int index, const QString &name);
    // The scene numbers of the items, top to bottom.
    static QList<int> sceneIndexes(const QListWidget *list);
    // The current item of from appended to to and made current there;
    // nothing without a current item.
    static void moveCurrent(QListWidget *from, QListWidget *to);
    // Every item of from, first to last, to the end of to; each current in turn.
    static void moveAll(QListWidget *from, QListWidget *to);
};

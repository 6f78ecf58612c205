#pragma once

#include "TarvelGlobal.h"

#include <QHash>
#include <QIcon>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSharedPointer>
#include <QStringList>
#include <QVariant>
#include <QVector>

class NDAttributeBase;
class NDNodeBase;
class UICanvasItemBase;
class UICanvasScreenItem;
class UICanvasView;
class UICanvasVirtualScreenItem;
class UICanvasWindowItem;
class UndoCmdCore;

// Controller of one canvas: creates, names (type name + "_" + running
// number), registers, deletes, renames, copies and pastes items, routes
// undoable work through its undo stack and tells the pages what happens on
// the canvas through its signals (direct connections, GUI thread).
class TARVEL_EXPORT UICanvasItemManager : public QObject
{
    Q_OBJECT

public:
    enum CanvasItemType {
        CanvasNode = 1,
        RectNode = 2,
        ScreenNode = 3,
        VirtualScreenNode = 4,
        WindowNode = 5,
        TextNode = 6,
        EllipseNode = 7,
        ImageNode = 8,
        PathNode = 9,
    };

    using ItemPointer = QSharedPointer<UICanvasItemBase>;

    explicit UICanvasItemManager(QObject *parent = nullptr);
    ~UICanvasItemManager() override;

    // Appends a new manager without parent to the list and returns it; its
    // creator frees it (a view hands it to the scene it made).
    static UICanvasItemManager *createCanvasManager();
    // Null before the first view exists (or for an index outside the list).
    static UICanvasItemManager *getCurrentCanvasManager();
    static int getCurrentIndex();
    static void setCurrentIndex(int index);
    // Makes manager current by its place in the list (-1, none, when it is not listed).
    static void setCurrentCanvasManager(UICanvasItemManager *manager);
    static QString getTypeName(CanvasItemType type);
    static CanvasItemType getTypeByName(const QString &name);
    // A number read from a file, a clipboard or a caller is checked with these
    // before it is turned into a CanvasItemType: any type (1 to 9), an item type (2 to 9).
    static bool isNodeType(int type);
    static bool isItemType(int type);

    UICanvasView *getCurrentCanvasView() const;
    void setCurrentCanvasView(UICanvasView *view);
    UndoCmdCore *getCurrentUndoCmdCore() const;
    void setCurrentMaxId(int id);

    ItemPointer createCanvasItem(CanvasItemType type, const QString &name = QString(), bool add = true);
    ItemPointer createCanvasItemByCmd(CanvasItemType type);
    void addCanvasItem(const ItemPointer &item);

    void deleteCanvasItem(const QString &nodeName);
    void deleteCanvasItem(NDNodeBase *node);
    void deleteCanvasItems(const QStringList &nodeNames);
    void deleteCanvasItemByCmd(const QStringList &nodeNames);

    ItemPointer getCanvasItem(const QString &nodeName) const;
    NDNodeBase *getNode(const QString &nodeName) const;

    // Sorted numerically and case-insensitively (WindowNode_2 before WindowNode_10).
    QStringList getAllNodeNames() const;
    QStringList getSelectedNodes() const;
    void setSelectedNodes(const QStringList &nodeNames);

    void changedAttributeValues(const QList<NDAttributeBase *> &attributes, const QVector<QVariant> &values, bool cmd);

    bool changedNodeName(const QString &srcName, const QString &destName);
    void changedNodeNameCmd(const QString &srcName, const QString &destName);
    bool isCanChangedName(const QString &srcName, const QString &destName) const;

    void cleanAll();

    void copySelectNodes();
    QList<ItemPointer> paste();
    void pasteCmd();
    void undo();
    void redo();

    QJsonObject getNodeStoreJson(NDNodeBase *node) const;
    void fillNodeJsonInfo(NDNodeBase *node, const QJsonObject &json);

    int getNodeCounts(CanvasItemType type);
    int getNodeCounts() const;

    QString getNodeTypeDisplayName(CanvasItemType type) const;
    QIcon getNodeTypeDisplayIcon(CanvasItemType type) const;

    // The manager's clipboard text (compact JSON of the copied items).
    QString getCopyBuffer() const;

signals:
    void itemSelectedChanged();
    void addedNode(int type, QString nodeName);
    void deletedNode(int type, QString nodeName);
    void changeNodeName(int type, QString srcName, QString destName);
    void preOpenWindow(QRectF rect);
    void preCloseWindow(UICanvasWindowItem *item);
    void preMaximizeWindow(UICanvasWindowItem *item);
    void preMoveWindow(UICanvasWindowItem *item);
    void preResizeWindow(UICanvasWindowItem *item);
    void droppedScreen(UICanvasScreenItem *item, int index1, int index2);
    void droppedScreen(UICanvasScreenItem *item, QVariant data);
    void topWindow(UICanvasWindowItem *item);
    void bottomWindow(UICanvasWindowItem *item);
    void droppedWindow(UICanvasWindowItem *item, int index, int clip);
    void droppedScene(int index);
    void doubleClickScreen(UICanvasScreenItem *item);
    void doubleClickWindow(UICanvasWindowItem *item);
    void lockWindow(UICanvasWindowItem *item);
    void mousePressScreen(UICanvasScreenItem *item);
    void mousePressWindow(UICanvasWindowItem *item);
    void droppedVirtualScreen(UICanvasVirtualScreenItem *item, int index1, int index2);

private slots:
    void onAttributeValueChanged(NDAttributeBase *pAttribute, QVariant value, bool cmd);

private:
    QString uniqueName(int type, const QString &wanted);
    QIcon getTypeIcon(CanvasItemType type) const;
    // Keeps a removed item alive until control is back in the event loop, so
    // that an item removed from inside its own event handler is not freed
    // under Qt's feet.
    void releaseLater(const ItemPointer &item);

    // Every living manager in creation order; a manager leaves it when it is destroyed.
    static QVector<UICanvasItemManager *> m_canvasList;
    static int m_nCurrentIndex;

    int m_nCurrentMaxId = 1;
    QHash<QString, ItemPointer> m_canvasItems;
    QMap<int, QPair<qint64, QIcon>> m_typeInfos;
    UICanvasView *m_pCanvasView = nullptr;
    UndoCmdCore *m_pUndoCmdCore = nullptr;
    ItemPointer m_lastCreatedItem;
    QString m_copyBuffer;
    QList<ItemPointer> m_releasing;
    bool m_releaseQueued = false;
};

/*
 * Keeps the items of one canvas in a table keyed by node name and runs the changes to that set.
 * Creation picks a free name, puts the item into the scene and the table and then signals it;
 * deletion takes it out of both, signals, and drops the manager's reference later from the event
 * loop. The methods ending in Cmd hand their work to the undo core, while the plain counterparts
 * act directly. A static list and index, shared by all managers, tell which canvas is current, and
 * only that one records attribute edits. The table key and the node's own name must stay equal,
 * because deletion by node and the selection list go through the name.
 */
#include "UICanvasItemManager.h"

#include "UICanvasEllipseItem.h"
#include "UICanvasImageItem.h"
#include "UICanvasItemBase.h"
#include "UICanvasPathItem.h"
#include "UICanvasRectItem.h"
#include "UICanvasScene.h"
#include "UICanvasScreenItem.h"
#include "UICanvasTextItem.h"
#include "UICanvasView.h"
#include "UICanvasVirtualScreenItem.h"
#include "UICanvasWindowItem.h"
#include "UndoCmdCore.h"

#include "TarvelLogging.h"

#include "NDAttributeBase.h"
#include "NDAttributeGroup.h"
#include "NDNodeBase.h"
#include "NDNodeManager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

#include <algorithm>

QVector<UICanvasItemManager *> UICanvasItemManager::m_canvasList;
int UICanvasItemManager::m_nCurrentIndex = -1;

namespace {
// Indexed by the CanvasItemType value, so the order must follow the enum; slot 0 is a filler
// because the enum starts at 1. The names also become the prefix of generated node names.
const char *const kTypeNames[] = {"",          "CanvasNode", "RectNode",    "ScreenNode", "VirtualScreenNode",
                                  "WindowNode", "TextNode",   "EllipseNode", "ImageNode",  "PathNode"};

// Natural order: digit runs compare by value, the rest case-insensitively.
bool naturalLess(const QString &a, const QString &b)
{
    int i = 0;
    int j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            int si = i;
            int sj = j;
            // Leading zeros are skipped so that the length of what is left decides first: "007"
            // against "12" becomes "7" against "12", one digit against two, and is less. Numbers
            // too long for an integer type therefore compare correctly as well.
            while (si < a.size() && a.at(si) == QLatin1Char('0'))
                ++si;
            while (sj < b.size() && b.at(sj) == QLatin1Char('0'))
                ++sj;
            int ei = si;
            int ej = sj;
            while (ei < a.size() && a.at(ei).isDigit())
                ++ei;
            while (ej < b.size() && b.at(ej).isDigit())
                ++ej;
            const int li = ei - si;
            const int lj = ej - sj;
            if (li != lj)
                return li < lj;
            // With equal length and no leading zeros, text order is the order of the values.
            const int c = QStringRef(&a, si, li).compare(QStringRef(&b, sj, lj));
            if (c != 0)
                return c < 0;
            // Equal numbers do not end the comparison; both indexes jump behind their runs, which
            // may differ in length through the zeros.
            i = ei;
            j = ej;
            continue;
        }
        const QChar ca = a.at(i).toCaseFolded();
        const QChar cb = b.at(j).toCaseFolded();
        if (ca != cb)
            return ca < cb;
        ++i;
        ++j;
    }
    // At least one name is used up here, so the one with nothing left is a prefix of the other and
    // sorts first.
    if ((a.size() - i) != (b.size() - j))
        return (a.size() - i) < (b.size() - j);
    // Names that tie so far, such as "a_1", "A_1" and "a_01", are still different keys. The plain
    // comparison gives them a fixed order, which matters because the keys come out of a hash in
    // arbitrary order.
    return a < b;
}

void sortNatural(QStringList &names)
{
    std::sort(names.begin(), names.end(), naturalLess);
}
} // namespace

UICanvasItemManager::UICanvasItemManager(QObject *parent)
    : QObject(parent)
{
    // Each item type starts with running number 0 and its icon. CanvasNode gets no entry, since no
    // item is created for it.
    for (int type = RectNode; type <= PathNode; ++type)
        m_typeInfos.insert(type, qMakePair(qint64(0), getTypeIcon(CanvasItemType(type))));
    m_pUndoCmdCore = new UndoCmdCore(this);
    // The node manager is shared by all canvases, so its signal reaches every UICanvasItemManager;
    // the slot sorts out which one reacts.
    connect(NDNodeManager::getInstance(), &NDNodeManager::signalAttrValueChanged, this,
            &UICanvasItemManager::onAttributeValueChanged);
}

UICanvasItemManager::~UICanvasItemManager()
{
    // The managers after this one move up a place; the current one stays
    // current, and when this one was current none is.
    const int index = m_canvasList.indexOf(this);
    // Only createCanvasManager() puts a manager into the list, so one constructed directly has
    // nothing to take out.
    if (index < 0)
        return;
    m_canvasList.remove(index);
    // For example, with three managers and index 2 current, destroying the first one makes the
    // index 1, which is the same manager in its new place.
    if (index < m_nCurrentIndex)
        --m_nCurrentIndex;
    else if (index == m_nCurrentIndex)
        m_nCurrentIndex = -1;
}

UICanvasItemManager *UICanvasItemManager::createCanvasManager()
{
    auto *manager = new UICanvasItemManager;
    m_canvasList.append(manager);
    return manager;
}

UICanvasItemManager *UICanvasItemManager::getCurrentCanvasManager()
{
    if (m_nCurrentIndex < 0 || m_nCurrentIndex >= m_canvasList.size())
        return nullptr;
    return m_canvasList.at(m_nCurrentIndex);
}

int UICanvasItemManager::getCurrentIndex()
{
    return m_nCurrentIndex;
}

void UICanvasItemManager::setCurrentIndex(int index)
{
    // The index is stored unchecked; getCurrentCanvasManager() tests the range at each read and
    // returns null outside the list.
    m_nCurrentIndex = index;
}

void UICanvasItemManager::setCurrentCanvasManager(UICanvasItemManager *manager)
{
    m_nCurrentIndex = manager ? m_canvasList.indexOf(manager) : -1;
}

QString UICanvasItemManager::getTypeName(CanvasItemType type)
{
    if (!isNodeType(type))
        return QString("");
    return QString::fromLatin1(kTypeNames[type]);
}

bool UICanvasItemManager::isNodeType(int type)
{
    return type >= CanvasNode && type <= PathNode;
}

bool UICanvasItemManager::isItemType(int type)
{
    return type >= RectNode && type <= PathNode;
}

UICanvasItemManager::CanvasItemType UICanvasItemManager::getTypeByName(const QString &name)
{
    // The search starts at CanvasNode, so an empty name does not match the filler in slot 0. The 0
    // returned for an unknown name is no enumerator, and isNodeType() and isItemType() both reject
    // it.
    for (int type = CanvasNode; type <= PathNode; ++type) {
        if (name == QLatin1String(kTypeNames[type]))
            return CanvasItemType(type);
    }
    return CanvasItemType(0);
}

UICanvasView *UICanvasItemManager::getCurrentCanvasView() const
{
    return m_pCanvasView;
}

void UICanvasItemManager::setCurrentCanvasView(UICanvasView *view)
{
    m_pCanvasView = view;
}

UndoCmdCore *UICanvasItemManager::getCurrentUndoCmdCore() const
{
    return m_pUndoCmdCore;
}

void UICanvasItemManager::setCurrentMaxId(int id)
{
    // This is the index the next added item receives; createCanvasItem() counts up from it.
    m_nCurrentMaxId = id;
}

QString UICanvasItemManager::uniqueName(int type, const QString &wanted)
{
    // A wanted name is kept only if it is free. A taken one is dropped altogether, not extended,
    // and a type name with a number replaces it.
    if (!wanted.isEmpty() && !m_canvasItems.contains(wanted))
        return wanted;
    if (!m_typeInfos.contains(type))
        m_typeInfos.insert(type, qMakePair(qint64(0), QIcon()));
    const QString typeName = isNodeType(type) ? getTypeName(CanvasItemType(type)) : QString();
    for (;;) {
        // The counter moves on even when the candidate is taken, so the loop ends at the first
        // gap. With RectNode_0 and RectNode_1 present and the counter at 0, it returns RectNode_2
        // and leaves the counter at 3. Numbers of deleted items are not handed out again until
        // cleanAll() resets the counters.
        const qint64 number = m_typeInfos[type].first++;
        const QString candidate = QStringLiteral("%1_%2").arg(typeName).arg(number);
        if (!m_canvasItems.contains(candidate))
            return candidate;
    }
}

UICanvasItemManager::ItemPointer UICanvasItemManager::createCanvasItem(CanvasItemType type, const QString &name,
                                                                       bool add)
{
    // Cleared first, so that an unsupported type does not leave the previous item behind as the
    // result.
    m_lastCreatedItem.reset();
    UICanvasItemBase *item = nullptr;
    switch (type) {
    case RectNode:
        item = new UICanvasRectItem;
        break;
    case ScreenNode:
        item = new UICanvasScreenItem;
        break;
    case VirtualScreenNode:
        item = new UICanvasVirtualScreenItem;
        break;
    case WindowNode:
        item = new UICanvasWindowItem;
        break;
    case TextNode:
        item = new UICanvasTextItem;
        break;
    case EllipseNode:
        item = new UICanvasEllipseItem;
        break;
    case ImageNode:
        item = new UICanvasImageItem;
        break;
    case PathNode:
        item = new UICanvasPathItem;
        break;
    default:
        return ItemPointer();
    }
    m_lastCreatedItem = ItemPointer(item);
    // Without add the caller gets a bare item: no index, no generated name, not in the scene or
    // the table, and no signal. addCanvasItem() can register it afterwards.
    if (!add)
        return m_lastCreatedItem;

    // The local reference keeps the item alive to the end of the method. A slot reacting to the
    // selection or to addedNode may delete the item, which resets m_lastCreatedItem.
    ItemPointer created = m_lastCreatedItem;
    if (m_pCanvasView)
        m_pCanvasView->cleanAllSelected();
    item->setCurrentIndex(m_nCurrentMaxId++);
    const QString nodeName = uniqueName(type, name);
    item->getCurrentNode()->setNodeName(nodeName);
    item->getCurrentNode()->setNodeType(type);
    if (m_pCanvasView)
        m_pCanvasView->addToScene(item);
    // Registered before it is selected and announced, so that slots called from there can already
    // find the item by its name.
    m_canvasItems.insert(nodeName, created);
    item->setSelected(true);
    emit addedNode(type, nodeName);
    return created;
}

UICanvasItemManager::ItemPointer UICanvasItemManager::createCanvasItemByCmd(CanvasItemType type)
{
    // The command creates nothing for a type that names no item.
    m_lastCreatedItem.reset();
    // The result comes back through m_lastCreatedItem, which createCanvasItem() fills; after the
    // reset above it stays null if nothing was created.
    m_pUndoCmdCore->runCreateCmd(type);
    return m_lastCreatedItem;
}

void UICanvasItemManager::addCanvasItem(const ItemPointer &item)
{
    if (!item)
        return;
    NDNodeBase *node = item->getCurrentNode();
    const int type = node->getNodeType();
    // If the node's name has been taken in the meantime, the item gets a generated one. It is
    // written back to the node so that node, table key and signal agree. Unlike
    // createCanvasItem(), this gives no new index and does not select the item.
    const QString nodeName = uniqueName(type, node->getNodeName());
    node->setNodeName(nodeName);
    if (m_pCanvasView)
        m_pCanvasView->addToScene(item.data());
    m_canvasItems.insert(nodeName, item);
    emit addedNode(type, nodeName);
}

void UICanvasItemManager::releaseLater(const ItemPointer &item)
{
    if (!item)
        return;
    // This gives up only the manager's reference; the item lives on while anyone else holds a
    // pointer to it.
    m_releasing.append(item);
    if (m_releaseQueued)
        return;
    // One timer serves all items queued before control returns to the event loop, so deleting many
    // items at once starts a single one.
    m_releaseQueued = true;
    QTimer::singleShot(0, this, [this]() {
        // The flag and the list are reset before the items are freed at the end of the lambda. A
        // release requested from an item's destructor then goes into a fresh list with its own
        // timer.
        m_releaseQueued = false;
        const QList<ItemPointer> releasing = std::move(m_releasing);
        m_releasing.clear();
        Q_UNUSED(releasing)
    });
}

void UICanvasItemManager::deleteCanvasItem(const QString &nodeName)
{
    // The copy of the shared pointer keeps the item valid after its table entry is gone. An
    // unknown name yields null and does nothing, so deleting the same name twice signals once.
    const ItemPointer item = m_canvasItems.value(nodeName);
    if (!item)
        return;
    const int type = item->getCurrentNode()->getNodeType();
    if (m_pCanvasView)
        m_pCanvasView->removeFromScene(item.data());
    else if (item->scene())
        item->scene()->removeItem(item.data());
    m_canvasItems.remove(nodeName);
    if (m_lastCreatedItem == item)
        m_lastCreatedItem.reset();
    // Sent after the entry is removed, so a slot that looks the name up no longer finds it.
    emit deletedNode(type, nodeName);
    releaseLater(item);
}

void UICanvasItemManager::deleteCanvasItem(NDNodeBase *node)
{
    if (!node)
        return;
    deleteCanvasItem(node->getNodeName());
}

void UICanvasItemManager::deleteCanvasItems(const QStringList &nodeNames)
{
    for (const QString &name : nodeNames)
        deleteCanvasItem(name);
}

void UICanvasItemManager::deleteCanvasItemByCmd(const QStringList &nodeNames)
{
    m_pUndoCmdCore->runDeleteCmd(nodeNames);
}

UICanvasItemManager::ItemPointer UICanvasItemManager::getCanvasItem(const QString &nodeName) const
{
    return m_canvasItems.value(nodeName);
}

NDNodeBase *UICanvasItemManager::getNode(const QString &nodeName) const
{
    const ItemPointer item = m_canvasItems.value(nodeName);
    return item ? item->getCurrentNode() : nullptr;
}

QStringList UICanvasItemManager::getAllNodeNames() const
{
    QStringList names = m_canvasItems.keys();
    sortNatural(names);
    return names;
}

QStringList UICanvasItemManager::getSelectedNodes() const
{
    QStringList names;
    if (m_pCanvasView) {
        const QList<UICanvasItemBase *> items = m_pCanvasView->getCurrentSelectedItems();
        for (UICanvasItemBase *item : items)
            names.append(item->getCurrentNode()->getNodeName());
    }
    // The order is that of the names, not the order in which the items were selected.
    sortNatural(names);
    return names;
}

void UICanvasItemManager::setSelectedNodes(const QStringList &nodeNames)
{
    if (m_pCanvasView)
        m_pCanvasView->cleanAllSelected();
    // Names without an item are skipped; the previous selection is dropped even if none of the
    // names matches.
    for (const QString &name : nodeNames) {
        if (const ItemPointer item = m_canvasItems.value(name))
            item->setSelected(true);
    }
}

void UICanvasItemManager::changedAttributeValues(const QList<NDAttributeBase *> &attributes,
                                                 const QVector<QVariant> &values, bool cmd)
{
    if (cmd) {
        m_pUndoCmdCore->runChangedAttrCmd(attributes, values, true);
        return;
    }
    // Attributes and values pair up by position; the surplus of the longer list is ignored, and
    // null attributes are skipped. The false passed on keeps these changes out of the undo
    // history.
    for (int i = 0; i < attributes.size() && i < values.size(); ++i) {
        if (attributes.at(i))
            attributes.at(i)->setValue(values.at(i), false);
    }
}

void UICanvasItemManager::onAttributeValueChanged(NDAttributeBase *pAttribute, QVariant value, bool cmd)
{
    // Only the manager of the shown canvas records edits.
    if (!cmd || !pAttribute || getCurrentCanvasManager() != this)
        return;
    m_pUndoCmdCore->runChangedAttrCmd(QList<NDAttributeBase *>{pAttribute}, value, false);
}

bool UICanvasItemManager::changedNodeName(const QString &srcName, const QString &destName)
{
    // This also refuses a rename to the same name, because the item itself already holds it.
    if (m_canvasItems.contains(destName)) {
        qCDebug(lcTarvel) << "Node Name is Existed";
        return false;
    }
    const ItemPointer item = m_canvasItems.value(srcName);
    if (!item)
        return false;
    item->getCurrentNode()->setNodeName(destName);
    // The item stays in the scene and keeps its identity; only its key moves. The signal follows
    // once the new name can be looked up.
    m_canvasItems.remove(srcName);
    m_canvasItems.insert(destName, item);
    emit changeNodeName(item->getCurrentNode()->getNodeType(), srcName, destName);
    return true;
}

void UICanvasItemManager::changedNodeNameCmd(const QString &srcName, const QString &destName)
{
    m_pUndoCmdCore->runChangeNameCmd(srcName, destName);
}

bool UICanvasItemManager::isCanChangedName(const QString &srcName, const QString &destName) const
{
    // The same two conditions as in changedNodeName(), tested without changing anything.
    if (m_canvasItems.contains(destName))
        return false;
    return m_canvasItems.contains(srcName);
}

void UICanvasItemManager::cleanAll()
{
    if (m_pCanvasView)
        m_pCanvasView->resetSceneNode();
    // An empty buffer is not valid JSON, so paste() creates nothing until something is copied
    // again.
    m_copyBuffer.clear();
    m_nCurrentMaxId = 1;

    // A page's handler may delete items itself meanwhile; walk a copy.
    const QHash<QString, ItemPointer> items = m_canvasItems;
    for (auto it = items.constBegin(); it != items.constEnd(); ++it) {
        // Skips an item that a slot has deleted during this loop, or whose name now belongs to
        // another item; otherwise its deletion would be signalled twice.
        if (m_canvasItems.value(it.key()) != it.value())
            continue;
        const ItemPointer &item = it.value();
        if (item->scene())
            item->scene()->removeItem(item.data());
        emit deletedNode(item->getCurrentNode()->getNodeType(), it.key());
    }
    m_pUndoCmdCore->cleanUndoStack();
    for (const ItemPointer &item : items)
        releaseLater(item);
    // Slots may have added items during the loop that the copy does not contain, so the live table
    // is released too.
    for (const ItemPointer &item : qAsConst(m_canvasItems))
        releaseLater(item);
    m_canvasItems.clear();
    // Only the running numbers restart, so the next rectangle can be RectNode_0 again; the icons
    // stay.
    for (auto it = m_typeInfos.begin(); it != m_typeInfos.end(); ++it)
        it->first = 0;
    m_lastCreatedItem.reset();
}

void UICanvasItemManager::copySelectNodes()
{
    QJsonArray array;
    if (m_pCanvasView) {
        const QList<UICanvasItemBase *> items = m_pCanvasView->getCurrentSelectedItems();
        for (UICanvasItemBase *item : items)
            array.append(item->getStoreJson(30));
    }
    // With nothing selected, the buffer becomes an empty array, replacing what was copied before,
    // and paste() then returns an empty list.
    m_copyBuffer = QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QList<UICanvasItemManager::ItemPointer> UICanvasItemManager::paste()
{
    QList<ItemPointer> result;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(m_copyBuffer.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return result;
    const QJsonArray array = document.array();
    for (const QJsonValue &value : array) {
        const QJsonObject json = value.toObject();
        // An entry that is no object or has no numeric type reads as 0, which isItemType() turns
        // down.
        const int type = json.value(QStringLiteral("type")).toInt();
        // An unknown type creates nothing and is skipped.
        if (!isItemType(type))
            continue;
        // The empty name forces a newly generated one, so the copy is registered without colliding
        // with its source, which may still be on the canvas.
        const ItemPointer item = createCanvasItem(CanvasItemType(type), QString(), true);
        if (!item)
            continue;
        item->fillJsonInfo(json);
        result.append(item);
    }
    return result;
}

void UICanvasItemManager::pasteCmd()
{
    m_pUndoCmdCore->runPasteCmd();
}

void UICanvasItemManager::undo()
{
    m_pUndoCmdCore->undo();
}

void UICanvasItemManager::redo()
{
    m_pUndoCmdCore->redo();
}

QJsonObject UICanvasItemManager::getNodeStoreJson(NDNodeBase *node) const
{
    if (!node)
        return QJsonObject();
    // The scene's own node belongs to no item, so its JSON is built here. The attributes of all
    // groups go into one flat object, where a name used in two groups keeps the later value.
    if (m_pCanvasView && node == m_pCanvasView->getCurrentSceneNode()) {
        QJsonObject json;
        json.insert(QStringLiteral("name"), node->getNodeName());
        json.insert(QStringLiteral("type"), node->getNodeType());
        QJsonObject attributes;
        QList<NDAttributeGroup *> groups;
        node->getAllAttributeGroups(groups);
        for (NDAttributeGroup *group : qAsConst(groups)) {
            QList<NDAttributeBase *> list;
            group->getAttributes(list);
            for (NDAttributeBase *attribute : qAsConst(list))
                attributes.insert(attribute->getName(), QJsonValue::fromVariant(attribute->getValue()));
        }
        json.insert(QStringLiteral("attribute"), attributes);
        return json;
    }
    // An item's node has the item as its QObject parent; a node with any other parent, or none,
    // gives an empty object.
    if (auto *item = qobject_cast<UICanvasItemBase *>(node->parent()))
        return item->getStoreJson(0);
    return QJsonObject();
}

void UICanvasItemManager::fillNodeJsonInfo(NDNodeBase *node, const QJsonObject &json)
{
    if (!node)
        return;
    if (m_pCanvasView && node == m_pCanvasView->getCurrentSceneNode()) {
        const QJsonObject attributes = json.value(QStringLiteral("attribute")).toObject();
        // For the scene node only attributes it already has are written, and names it does not
        // know are ignored. The "name" and "type" entries of the JSON are not applied.
        for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it) {
            if (NDAttributeBase *attribute = node->getAttribute(it.key()))
                attribute->setValue(it.value().toVariant(), false);
        }
        return;
    }
    if (auto *item = qobject_cast<UICanvasItemBase *>(node->parent()))
        item->fillJsonInfo(json);
}

int UICanvasItemManager::getNodeCounts(CanvasItemType type)
{
    if (type == CanvasNode)
        return 8;
    if (!m_typeInfos.contains(type))
        m_typeInfos.insert(type, qMakePair(qint64(0), QIcon()));
    // This is the next running number, not the count of items present: after creating two
    // rectangles from a fresh start and deleting one, it still returns 2.
    return int(m_typeInfos.value(type).first);
}

int UICanvasItemManager::getNodeCounts() const
{
    return 8;
}

QString UICanvasItemManager::getNodeTypeDisplayName(CanvasItemType type) const
{
    return getTypeName(type);
}

QIcon UICanvasItemManager::getNodeTypeDisplayIcon(CanvasItemType type) const
{
    return m_typeInfos.value(type).second;
}

QString UICanvasItemManager::getCopyBuffer() const
{
    return m_copyBuffer;
}

QIcon UICanvasItemManager::getTypeIcon(CanvasItemType type) const
{
    switch (type) {
    case RectNode:
    case ScreenNode:
    case VirtualScreenNode:
    case WindowNode:
        return QIcon(QStringLiteral(":/images/resource/rectItem.png"));
    case TextNode:
        return QIcon(QStringLiteral(":/images/resource/textItem.png"));
    case EllipseNode:
        return QIcon(QStringLiteral(":/images/resource/ellipseItem.png"));
    case ImageNode:
        return QIcon(QStringLiteral(":/images/resource/imageItem.png"));
    case PathNode:
        return QIcon(QStringLiteral(":/images/resource/freeDrawItem.png"));
    default:
        return QIcon();
    }
}

/*
 * Keeps a graphics scene in step with the attributes of its canvas node. Width and height changes
 * resize the scene rect, and zoom changes set the transform of a view. Drags that carry a scene
 * are handled here before any item sees them and end in the manager's droppedScene signal; other
 * drags take Qt's usual way. On destruction the managers go before the items.
 */
#include "UICanvasScene.h"

#include "UICanvasDropPayload.h"
#include "UICanvasItemManager.h"
#include "UICanvasView.h"

#include "NDIntAttribute.h"
#include "NDNodeBase.h"
#include "NDRealAttribute.h"

#include <QGraphicsSceneDragDropEvent>
#include <QPainter>

namespace {
// Leaves *index alone unless the data decodes and its kind is "scene"; callers that only want the
// answer pass no pointer.
bool isSceneDrag(const QMimeData *mimeData, int *index = nullptr)
{
    int value = -1;
    QString kind;
    QVariant extra;
    if (!UICanvasDropPayload::decodeSource(mimeData, value, kind, extra) || kind != QLatin1String("scene"))
        return false;
    if (index)
        *index = value;
    return true;
}
} // namespace

UICanvasScene::UICanvasScene(QObject *parent)
    : QGraphicsScene(parent)
{
    m_pSceneNode = new NDNodeBase(this);
    m_pSceneNode->setNodeName(QStringLiteral("canvas"));
    m_pSceneNode->setNodeType(UICanvasItemManager::CanvasNode);

    m_widthAttribute = new NDIntAttribute;
    m_widthAttribute->setName(QStringLiteral("width"));
    m_widthAttribute->setDisplayName(tr("Width: "));
    m_widthAttribute->setValueRange(0, 80800);
    m_widthAttribute->setValue(1920);
    m_heightAttribute = new NDIntAttribute;
    m_heightAttribute->setName(QStringLiteral("height"));
    m_heightAttribute->setDisplayName(tr("Height: "));
    m_heightAttribute->setValueRange(0, 80800);
    m_heightAttribute->setValue(1080);
    m_zoomXAttribute = new NDRealAttribute;
    m_zoomXAttribute->setName(QStringLiteral("zoomx"));
    m_zoomXAttribute->setDisplayName(tr("X Zoom: "));
    // A range that starts above zero keeps the view's transform invertible, which mapping from
    // view to scene needs.
    m_zoomXAttribute->setValueRange(0.01, 3.0);
    m_zoomXAttribute->setValue(1.0);
    m_zoomYAttribute = new NDRealAttribute;
    m_zoomYAttribute->setName(QStringLiteral("zoomy"));
    m_zoomYAttribute->setDisplayName(tr("Y Zoom: "));
    m_zoomYAttribute->setValueRange(0.01, 3.0);
    m_zoomYAttribute->setValue(1.0);
    m_pSceneNode->addAttribute(m_widthAttribute);
    m_pSceneNode->addAttribute(m_heightAttribute);
    m_pSceneNode->addAttribute(m_zoomXAttribute);
    m_pSceneNode->addAttribute(m_zoomYAttribute);

    connect(m_widthAttribute, &NDAttributeBase::valueChanged, this, &UICanvasScene::onWidthAttributeValueChanged);
    connect(m_heightAttribute, &NDAttributeBase::valueChanged, this, &UICanvasScene::onHeightAttributeValueChanged);
    connect(m_zoomXAttribute, &NDAttributeBase::valueChanged, this, &UICanvasScene::onZoomAttributeValueChanged);
    connect(m_zoomYAttribute, &NDAttributeBase::valueChanged, this, &UICanvasScene::onZoomAttributeValueChanged);

    // The attributes got their values before the slots were connected, so the matching scene rect
    // has to be set here.
    setSceneRect(0, 0, 1920, 1080);
}

UICanvasScene::~UICanvasScene()
{
    // The managers given to this scene hold its items by shared pointer: they
    // go first, before the base scene would delete those items itself. The
    // selection empties on the way, which no one is to hear from a dying scene.
    disconnect(this, &QGraphicsScene::selectionChanged, nullptr, nullptr);
    // Only direct children belong to this scene. The list is a copy, so deleting a manager, which
    // removes it from the children, does not disturb the loop.
    const QList<UICanvasItemManager *> managers =
        findChildren<UICanvasItemManager *>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(managers);
}

NDNodeBase *UICanvasScene::getSceneNode() const
{
    return m_pSceneNode;
}

NDIntAttribute *UICanvasScene::getWidthAttribute() const
{
    return m_widthAttribute;
}

NDIntAttribute *UICanvasScene::getHeightAttribute() const
{
    return m_heightAttribute;
}

NDRealAttribute *UICanvasScene::getZoomXAttribute() const
{
    return m_zoomXAttribute;
}

NDRealAttribute *UICanvasScene::getZoomYAttribute() const
{
    return m_zoomYAttribute;
}

void UICanvasScene::onWidthAttributeValueChanged(const QVariant &value)
{
    // Origin and height are kept: going from 1920 to 1280 turns (0,0,1920,1080) into
    // (0,0,1280,1080). If width and height are both 0 the rect is null, and Qt then goes by the
    // bounds of the items instead.
    QRectF rect = sceneRect();
    rect.setWidth(value.toInt());
    setSceneRect(rect);
}

void UICanvasScene::onHeightAttributeValueChanged(const QVariant &value)
{
    QRectF rect = sceneRect();
    rect.setHeight(value.toInt());
    setSceneRect(rect);
}

// Serves both zoom attributes, so it ignores the value passed in and reads the two of them afresh.
void UICanvasScene::onZoomAttributeValueChanged(const QVariant &)
{
    const double x = m_zoomXAttribute->getValue().toDouble();
    const double y = m_zoomYAttribute->getValue().toDouble();
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    QGraphicsView *view = manager ? manager->getCurrentCanvasView() : nullptr;
    // The manager's current view may show another scene; then the first view of this one is used,
    // or null if it has none.
    if (!view || view->scene() != this)
        view = views().value(0);
    if (!view)
        return;
    const QTransform old = view->transform();
    // Built from identity so that zooms replace each other: 0.5 followed by 2.0 ends at 2.0, not
    // 1.0. Translating before scaling keeps the old offset as it is; with an offset of 100 and
    // zoom 2 the reverse order would give 200.
    QTransform transform;
    transform.translate(old.dx(), old.dy());
    transform.scale(x, y);
    view->setTransform(transform);
}

void UICanvasScene::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    QGraphicsScene::dragEnterEvent(event);
}

void UICanvasScene::dragMoveEvent(QGraphicsSceneDragDropEvent *event)
{
    // Scenes are taken anywhere, also over items (which refuse them).
    if (isSceneDrag(event->mimeData())) {
        event->setDropAction(event->proposedAction());
        event->accept();
        // Returning before the base call keeps the items under the pointer from getting the event
        // and refusing it.
        return;
    }
    QGraphicsScene::dragMoveEvent(event);
}

void UICanvasScene::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    int index = -1;
    if (isSceneDrag(event->mimeData(), &index)) {
        if (UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager())
            emit manager->droppedScene(index);
        // Accepted even when there is no manager to tell, and not passed on to the items below.
        event->acceptProposedAction();
        return;
    }
    QGraphicsScene::dropEvent(event);
}

void UICanvasScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    // The rect is the exposed area in scene coordinates and can reach beyond the scene rect, so
    // the brush also fills the surroundings.
    painter->fillRect(rect, Qt::transparent);
    painter->fillRect(rect, backgroundBrush());
}

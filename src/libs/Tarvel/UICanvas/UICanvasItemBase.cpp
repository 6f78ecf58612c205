/*
 * Supplies the common behaviour of canvas items: geometry, selection marks, mouse gestures, drop
 * handling and snapping. Position and size live both in the item and in attribute objects, and
 * changes run both ways: a moved item updates its attributes through itemChange, and an edited
 * attribute moves or resizes the item through the value slots. A gesture records its start on
 * press, changes the item on move and replays old and new values through the manager on release.
 * While m_itemOperator is not idle, the slots send no window requests. Subclasses put their
 * content into customPaint.
 */
#include "UICanvasItemBase.h"

#include "UICanvasDropPayload.h"
#include "UICanvasItemManager.h"
#include "UICanvasScreenItem.h"
#include "UICanvasView.h"
#include "UICanvasWindowItem.h"
#include "UndoCmdCore.h"

#include "DeviceConfigManage.h"
#include "NDAttributeGroup.h"
#include "NDIntAttribute.h"
#include "NDNodeBase.h"
#include "NetSdkRules.h"
#include "RallBlockSignal.h"
#include "Utils.h"

#include <QApplication>
#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QHash>
#include <QJsonValue>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QCoreApplication>
#include <QtMath>

#include <algorithm>
#include <cmath>

// These start null and are filled by the first constructor that runs. A static QImage can exist
// before the application object, which a QPixmap cannot, so the pixmaps are converted from these
// later.
QImage UICanvasItemBase::m_resizeIcon;
QImage UICanvasItemBase::m_closeIconNormal;
QImage UICanvasItemBase::m_maximizeIconNormal;
QImage UICanvasItemBase::m_restoreIconNormal;
QImage UICanvasItemBase::m_closeIconHover;
QImage UICanvasItemBase::m_maximizeIconHover;
QImage UICanvasItemBase::m_restoreIconHover;

namespace {
// A picture that fails to load stays null, so the next item constructed tries again.
void loadOnce(QImage &image, const char *path)
{
    if (image.isNull())
        image.load(QString::fromLatin1(path));
}

// The pixmaps of the handle pictures, made once: every item shares them
// (a wall of hundreds of windows would convert seven pictures per item).
struct HandlePixmaps
{
    QPixmap resize, closeNormal, maximizeNormal, restoreNormal, closeHover, maximizeHover, restoreHover;
};

HandlePixmaps &handlePixmaps()
{
    static HandlePixmaps pixmaps;
    // Pixmaps go with the application, not after it.
    static const bool cleared = [] {
        // The static initialiser registers this routine once. The inner lambda runs from the
        // QCoreApplication destructor, and assigning an empty HandlePixmaps releases the shared
        // pixmaps while the static object itself lives on.
        qAddPostRoutine([] { handlePixmaps() = HandlePixmaps(); });
        return true;
    }();
    Q_UNUSED(cleared)
    return pixmaps;
}

NDIntAttribute *makeIntAttribute(const QString &name, const QString &displayName, int minValue, int maxValue)
{
    auto *attribute = new NDIntAttribute;
    attribute->setName(name);
    attribute->setDisplayName(displayName);
    attribute->setValueRange(minValue, maxValue);
    return attribute;
}
} // namespace

UICanvasItemBase::UICanvasItemBase(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    // ItemIsMovable is not set here: mouseMoveEvent moves the item itself, so that m_moveable and
    // the drag threshold decide whether it moves.
    setFlag(ItemIsSelectable, true);
    // Without this flag Qt sends no ItemPositionHasChanged, and itemChange could not copy a move
    // into the x and y attributes.
    setFlag(ItemSendsGeometryChanges, true);

    loadOnce(m_resizeIcon, ":/images/resize");
    loadOnce(m_closeIconNormal, ":/images/close_normal");
    loadOnce(m_maximizeIconNormal, ":/images/maximize_normal");
    loadOnce(m_restoreIconNormal, ":/images/restore_normal");
    loadOnce(m_closeIconHover, ":/images/close_hover");
    loadOnce(m_maximizeIconHover, ":/images/maximize_hover");
    loadOnce(m_restoreIconHover, ":/images/restore_hover");
    HandlePixmaps &shared = handlePixmaps();
    // The resize picture stands for the whole set: all seven are converted together, and only once
    // it has loaded. Later items find it filled and skip the conversion.
    if (shared.resize.isNull() && !m_resizeIcon.isNull()) {
        shared.resize = QPixmap::fromImage(m_resizeIcon);
        shared.closeNormal = QPixmap::fromImage(m_closeIconNormal);
        shared.maximizeNormal = QPixmap::fromImage(m_maximizeIconNormal);
        shared.restoreNormal = QPixmap::fromImage(m_restoreIconNormal);
        shared.closeHover = QPixmap::fromImage(m_closeIconHover);
        shared.maximizeHover = QPixmap::fromImage(m_maximizeIconHover);
        shared.restoreHover = QPixmap::fromImage(m_restoreIconHover);
    }
    // QPixmap is implicitly shared, so these members are cheap references to the same picture
    // data.
    m_resizePixmap = shared.resize;
    m_closeNormalPixmap = shared.closeNormal;
    m_maximizeNormalPixmap = shared.maximizeNormal;
    m_restoreNormalPixmap = shared.restoreNormal;
    m_closeHoverPixmap = shared.closeHover;
    m_maximizeHoverPixmap = shared.maximizeHover;
    m_restoreHoverPixmap = shared.restoreHover;

    m_pCurrentNode = new NDNodeBase(this);
    NDAttributeGroup *group = m_pCurrentNode->addAttributeGroup(QStringLiteral("BaseAttr"), tr("Base Attribute"));
    m_xAttribute = makeIntAttribute(QStringLiteral("xPt"), tr("X Postion: "), -32768, 32766);
    m_yAttribute = makeIntAttribute(QStringLiteral("yPt"), tr("Y Postion: "), -32768, 32767);
    m_zAttribute = makeIntAttribute(QStringLiteral("zPt"), tr("Z Postion: "), 0, 1000);
    m_widthAttribute = makeIntAttribute(QStringLiteral("width"), tr("Width: "), m_minWidth, 80800);
    m_heightAttribute = makeIntAttribute(QStringLiteral("height"), tr("Height: "), m_minHeight, 80800);
    m_pCurrentNode->addAttribute(group, m_xAttribute);
    m_pCurrentNode->addAttribute(group, m_yAttribute);
    m_pCurrentNode->addAttribute(m_zAttribute);
    m_pCurrentNode->addAttribute(group, m_widthAttribute);
    m_pCurrentNode->addAttribute(group, m_heightAttribute);

    m_size = QSize(100, 100);
    // Runs before the connections below, so the starting values do not come back through the slots
    // while the item is still being set up.
    updateAttribute();

    connect(m_xAttribute, &NDAttributeBase::valueChanged, this, &UICanvasItemBase::onXPostionAttributeValueChanged);
    connect(m_yAttribute, &NDAttributeBase::valueChanged, this, &UICanvasItemBase::onYPostionAttributeValueChanged);
    connect(m_zAttribute, &NDAttributeBase::valueChanged, this, &UICanvasItemBase::onZPostionAttributeValueChanged);
    connect(m_widthAttribute, &NDAttributeBase::valueChanged, this, &UICanvasItemBase::onWidthAttributeValueChanged);
    connect(m_heightAttribute, &NDAttributeBase::valueChanged, this, &UICanvasItemBase::onHeightAttributeValueChanged);

    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    // Comes after the connections and the attributes, because setPos leads through itemChange to
    // updateAttribute, which writes to all five attributes. With no current view the item stays at
    // the origin.
    if (manager && manager->getCurrentCanvasView())
        setPos(manager->getCurrentCanvasView()->getCenterPos());
}

UICanvasItemBase::~UICanvasItemBase() = default;

NDNodeBase *UICanvasItemBase::getCurrentNode() const
{
    return m_pCurrentNode;
}

int UICanvasItemBase::getCurrentIndex() const
{
    return m_nItemId;
}

void UICanvasItemBase::setCurrentIndex(int index)
{
    m_nItemId = index;
}

UICanvasItemBase::ItemOperator UICanvasItemBase::getItemOperator() const
{
    return m_itemOperator;
}

void UICanvasItemBase::setItemOperator(ItemOperator itemOperator)
{
    m_itemOperator = itemOperator;
}

void UICanvasItemBase::setItemMoveable(bool moveable)
{
    m_moveable = moveable;
}

bool UICanvasItemBase::isItemMoveable() const
{
    return m_moveable;
}

void UICanvasItemBase::setItemResizeable(bool resizeable)
{
    m_resizeable = resizeable;
    update();
}

bool UICanvasItemBase::isItemResizeable() const
{
    return m_resizeable;
}

// The ratio is width divided by height. Zero, negative and NaN values all become 1.0, which keeps
// the later divisions by m_resizeRatio valid.
void UICanvasItemBase::setItemResizeRatio(bool keepRatio, double ratio)
{
    m_keepRatio = keepRatio;
    m_resizeRatio = ratio > 0.0 ? ratio : 1.0;
}

bool UICanvasItemBase::isKeepRatio() const
{
    return m_keepRatio;
}

double UICanvasItemBase::getResizeRatio() const
{
    return m_resizeRatio;
}

// m_size is changed before the attributes. On an item that cannot be resized, the width and height
// slots write m_size back into the attribute, so an old m_size would undo the new value there.
void UICanvasItemBase::setSize(int width, int height)
{
    prepareGeometryChange();
    m_size = QSize(width, height);
    m_widthAttribute->setValue(width, false);
    m_heightAttribute->setValue(height, false);
    update();
}

void UICanvasItemBase::setSize(const QSize &size)
{
    setSize(size.width(), size.height());
}

QSize UICanvasItemBase::size() const
{
    return m_size;
}

NDIntAttribute *UICanvasItemBase::getXAttribute() const
{
    return m_xAttribute;
}

NDIntAttribute *UICanvasItemBase::getYAttribute() const
{
    return m_yAttribute;
}

NDIntAttribute *UICanvasItemBase::getZAttribute() const
{
    return m_zAttribute;
}

NDIntAttribute *UICanvasItemBase::getWidthAttribute() const
{
    return m_widthAttribute;
}

NDIntAttribute *UICanvasItemBase::getHeightAttribute() const
{
    return m_heightAttribute;
}

int UICanvasItemBase::getHandleSize() const
{
    return m_handleSize;
}

int UICanvasItemBase::getFramePenWidth() const
{
    return m_framePenWidth;
}

// Copies the item's geometry into the attributes. The slots answer changed values by setting the
// same geometry on the item.
void UICanvasItemBase::updateAttribute()
{
    // Rounded as the slots read values, so a fractional position ends at
    // the nearest whole one.
    m_xAttribute->setValue(qRound(x()), false);
    m_yAttribute->setValue(qRound(y()), false);
    m_zAttribute->setValue(qRound(zValue()), false);
    m_widthAttribute->setValue(m_size.width(), false);
    m_heightAttribute->setValue(m_size.height(), false);
}

// Flattens the attributes of all groups into one object keyed by name, so a name used in two
// groups keeps the value inserted last. The offset shifts only the position: with 20, an xPt of
// 100 is stored as 120 while the width stays as it is.
QJsonObject UICanvasItemBase::getStoreJson(int offset)
{
    QJsonObject json;
    json.insert(QStringLiteral("name"), m_pCurrentNode->getNodeName());
    json.insert(QStringLiteral("type"), m_pCurrentNode->getNodeType());
    QJsonObject attributes;
    QList<NDAttributeGroup *> groups;
    m_pCurrentNode->getAllAttributeGroups(groups);
    for (NDAttributeGroup *group : qAsConst(groups)) {
        QList<NDAttributeBase *> list;
        group->getAttributes(list);
        for (NDAttributeBase *attribute : qAsConst(list)) {
            const QString name = attribute->getName();
            if (name == QLatin1String("xPt") || name == QLatin1String("yPt"))
                attributes.insert(name, attribute->getValue().toInt() + offset);
            else
                attributes.insert(name, QJsonValue::fromVariant(attribute->getValue()));
        }
    }
    json.insert(QStringLiteral("attribute"), attributes);
    return json;
}

// The counterpart of getStoreJson, matching attributes by name. Keys the node does not know are
// skipped, and a missing attribute object gives an empty loop. The values go through setValue, so
// the change slots, with their checks for moveable and resizeable, apply here as well.
void UICanvasItemBase::fillJsonInfo(const QJsonObject &json)
{
    const QJsonObject attributes = json.value(QStringLiteral("attribute")).toObject();
    for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it) {
        if (NDAttributeBase *attribute = m_pCurrentNode->getAttribute(it.key()))
            attribute->setValue(it.value().toVariant(), false);
    }
}

QRectF UICanvasItemBase::boundingRect() const
{
    return getCustomRect();
}

QPainterPath UICanvasItemBase::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void UICanvasItemBase::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);

    // The save and restore pair keeps pens, brushes and transforms set by a subclass from leaking
    // into the frame drawn below.
    painter->save();
    customPaint(painter, option, widget);
    painter->restore();

    if (!isSelected() && !m_dragHover)
        return;

    // Marks keep their screen size: lengths in screen pixels times s.
    const qreal s = 1.0 / painterScale(painter);
    const QRectF rect = getCustomRect();
    painter->save();
    // The drag colour wins when the item is both selected and hovered by a drag.
    m_frameColor = m_dragHover ? QColor(Qt::green) : QColor(253, 135, 50, 255);
    QPen pen(m_frameColor);
    pen.setStyle(Qt::SolidLine);
    pen.setWidthF(m_framePenWidth * s);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    const qreal margin = m_frameMargin * s;
    painter->drawRect(rect.adjusted(-margin, -margin, margin, margin));

    if (isSelected() && m_resizeable) {
        const qreal h = m_handleSize * s;
        const QPointF corner = rect.adjusted(-margin, -margin, margin, margin).bottomRight();
        painter->setPen(Qt::NoPen);
        painter->setBrush(QBrush(m_handleColor, Qt::SolidPattern));
        painter->drawEllipse(corner - QPointF(h / 4, h / 4), h / 2, h / 2);
        if (!m_resizePixmap.isNull())
            painter->drawPixmap(QRectF(corner.x() - h / 2, corner.y() - h / 2, h / 2, h / 2), m_resizePixmap,
                                QRectF(m_resizePixmap.rect()));
    }
    painter->restore();
}

void UICanvasItemBase::customPaint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
}

QRectF UICanvasItemBase::getCustomRect() const
{
    return QRectF(0, 0, m_size.width(), m_size.height());
}

// Hook for subclasses. Returning true claims the press, and mousePressEvent then skips Qt's own
// handling, including selection; the default claims nothing.
bool UICanvasItemBase::mousePressOperator(const QPointF &, const QPointF &)
{
    return false;
}

// The position is worked out from the press, not from the previous step, so the rounding done
// through the attributes cannot add up. Pressed at (50, 50) with the item at (10, 20), a pointer
// at (80, 60) puts the item at (40, 30).
void UICanvasItemBase::mouseMoveMoveOperator(const QPointF &scenePos, const QPointF &)
{
    setCursor(Qt::ClosedHandCursor);
    setPos(scenePos - m_pressScenePos + m_pressItemPos);
    update();
}

// The item's origin is its top left corner, so the pointer in item coordinates is directly the
// wanted width and height. With a kept ratio the pointer's y is ignored and the height follows
// from the width.
void UICanvasItemBase::mouseMoveResizeOperator(const QPointF &, const QPointF &pos)
{
    qreal w = std::max<qreal>(0, pos.x());
    qreal h = std::max<qreal>(0, pos.y());
    if (m_keepRatio)
        h = w / m_resizeRatio;
    // The handle's size in scene units, used as a lower limit so that the item does not shrink
    // below its handle on the screen. At a view scale of 0.5, a handle size of 16 would give 32.
    const int m = int(m_handleSize / viewScale());
    w = std::max<qreal>(w, std::max(m, m_minWidth));
    h = std::max<qreal>(h, std::max(m, m_minHeight));
    prepareGeometryChange();
    m_size = QSize(int(w), int(h));
    m_widthAttribute->setValue(m_size.width(), false);
    m_heightAttribute->setValue(m_size.height(), false);
    update();
}

void UICanvasItemBase::mouseReleaseMoveOperator(const QPointF &, const QPointF &)
{
    setCursor(Qt::ArrowCursor);
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager)
        return;
    const QList<NDAttributeBase *> attributes{m_xAttribute, m_yAttribute};
    // Read before the first call, because putting the start values back can move the item.
    const QPointF now = pos();
    // First the start values with false, then the final ones with true, so that the second call
    // sees the change of the whole gesture and not just its last step.
    manager->changedAttributeValues(attributes, {int(m_pressItemPos.x()), int(m_pressItemPos.y())}, false);
    manager->changedAttributeValues(attributes, {int(now.x()), int(now.y())}, true);
}

void UICanvasItemBase::mouseReleaseResizeOperator(const QPointF &, const QPointF &)
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    // A default-constructed QSize is invalid, so a release without a recorded size changes
    // nothing.
    if (!manager || !m_pressSize.isValid())
        return;
    const QList<NDAttributeBase *> attributes{m_widthAttribute, m_heightAttribute};
    // Copied for the same reason as in the move: the next call can set m_size back to the pressed
    // size.
    const QSize now = m_size;
    manager->changedAttributeValues(attributes, {m_pressSize.width(), m_pressSize.height()}, false);
    manager->changedAttributeValues(attributes, {now.width(), now.height()}, true);
}

void UICanvasItemBase::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QGraphicsObject::mousePressEvent(event);
        return;
    }
    const qreal margin = m_frameMargin;
    const QRectF rect = getCustomRect().adjusted(-margin, -margin, margin, margin);
    // Dividing by the view scale gives the handle a grab radius of constant size on the screen:
    // twice the zoom halves it in item units.
    const qreal h = m_handleSize / viewScale();
    // The anchors are stored before the corner test and the hook, since the move, resize and
    // snapping code all measure from them.
    m_pressPos = event->pos();
    m_pressScenePos = event->scenePos();
    m_pressItemPos = pos();
    m_pressSize = m_size;
    if (Utils::getInstance()->getDistance(event->pos(), rect.bottomRight()) <= h) {
        m_itemOperator = OperatorResize;
        QGraphicsObject::mousePressEvent(event);
        return;
    }
    // The hook may emit a request whose handler deletes this item.
    QPointer<UICanvasItemBase> self(this);
    const bool taken = mousePressOperator(event->scenePos(), event->pos());
    // This branch uses only the local result and the event, so it needs no check that the item
    // still exists.
    if (taken) {
        event->accept();
        return;
    }
    if (!self)
        return;
    QGraphicsObject::mousePressEvent(event);
}

void UICanvasItemBase::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    const bool selectable = flags() & ItemIsSelectable;
    if (m_itemOperator == OperatorResize) {
        if (!selectable || !m_resizeable)
            return;
        mouseMoveResizeOperator(event->scenePos(), event->pos());
    } else {
        if (!selectable || !m_moveable)
            return;
        // Small movements during a click do not start a move. Once the state is OperatorMove the
        // distance is no longer tested, so the item can also be dragged back close to its start.
        if (m_itemOperator != OperatorMove) {
            // Both positions in scene coordinates.
            if ((event->scenePos() - m_pressScenePos).manhattanLength() < QApplication::startDragDistance())
                return;
            m_itemOperator = OperatorMove;
        }
        mouseMoveMoveOperator(event->scenePos(), event->pos());
    }
    // The marks are worked out anew on each step, as the geometry just changed; the release of the
    // gesture clears them.
    markResourceLimitedScreens(scene(), 10, true);
    QGraphicsObject::mouseMoveEvent(event);
}

void UICanvasItemBase::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    const ItemOperator was = m_itemOperator;
    QPointer<UICanvasItemBase> self(this);
    if (was == OperatorMove)
        mouseReleaseMoveOperator(event->scenePos(), event->pos());
    else if (was == OperatorResize)
        mouseReleaseResizeOperator(event->scenePos(), event->pos());
    // A request of the hook may have removed or deleted the item.
    if (!self)
        return;
    if (was == OperatorMove || was == OperatorResize)
        clearResourceLimitedScreens(scene());
    // Reset only after the release hooks: while they replay values the slots still see a running
    // gesture and therefore send no preMoveWindow or preResizeWindow.
    m_itemOperator = OperatorIdle;
    // The item may still exist but have been taken out of its scene; Qt's release handling is then
    // skipped.
    if (!scene())
        return;
    QGraphicsObject::mouseReleaseEvent(event);
}

QVariant UICanvasItemBase::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // ItemSelectedChange arrives before the flag flips, which is when prepareGeometryChange has to
    // be called if the bounds depend on the selection. The position and z notices arrive
    // afterwards, so updateAttribute reads the new values.
    if (change == ItemSelectedChange)
        prepareGeometryChange();
    else if (change == ItemPositionHasChanged || change == ItemZValueHasChanged)
        updateAttribute();
    return QGraphicsObject::itemChange(change, value);
}

void UICanvasItemBase::dragEnterEvent(QGraphicsSceneDragDropEvent *)
{
}

void UICanvasItemBase::dragLeaveEvent(QGraphicsSceneDragDropEvent *)
{
}

void UICanvasItemBase::dropEvent(QGraphicsSceneDragDropEvent *)
{
}

// Horizontal scale of the current view. The absolute value covers a mirrored view, and a missing
// view or a zero scale gives 1.0, so callers can divide by the result.
qreal UICanvasItemBase::viewScale()
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager || !manager->getCurrentCanvasView())
        return 1.0;
    const qreal scale = manager->getCurrentCanvasView()->transform().m11();
    return qFuzzyIsNull(scale) ? 1.0 : std::abs(scale);
}

// Reads the scale from the painter in use, not from the current view, so marks also fit when the
// scene is painted to another target.
qreal UICanvasItemBase::painterScale(const QPainter *painter)
{
    const qreal scale = painter ? painter->transform().m11() : 1.0;
    return qFuzzyIsNull(scale) ? 1.0 : std::abs(scale);
}

// A QFont carries either a point size or a pixel size and reports -1 for the other, so only the
// one in use is scaled. A 12 point font at scale 2 becomes 6 points. The lower limits are there
// because Qt rejects sizes of zero or less.
QFont UICanvasItemBase::scaledFont(const QFont &font, qreal scale)
{
    QFont scaled = font;
    if (font.pointSizeF() > 0)
        scaled.setPointSizeF(std::max<qreal>(0.01, font.pointSizeF() / scale));
    else if (font.pixelSize() > 0)
        scaled.setPixelSize(std::max(1, qRound(font.pixelSize() / scale)));
    return scaled;
}

// Takes over the width of basePen but forces a solid white line. The pen and the font stay set on
// the painter, so a caller that needs the old ones must save and restore it.
void UICanvasItemBase::setLabelPen(QPainter *painter, const QPen &basePen, qreal scale)
{
    QPen textPen = basePen;
    textPen.setStyle(Qt::SolidLine);
    textPen.setColor(Qt::white);
    painter->setPen(textPen);
    painter->setFont(scaledFont(painter->font(), scale));
}

void UICanvasItemBase::keepOnHorizontalGrid(NDIntAttribute *attribute)
{
    attribute->setSingleStep(NET_SDK::HorizontalGrid);
    QPointer<NDIntAttribute> guard(attribute);
    // Setting the corrected value fires this handler again; the comparison with onGrid ends the
    // recursion once the value lies on the grid. The cmd flag is passed on, so the correction is
    // made in the same mode as the edit. With the attribute as context, the connection ends when
    // the attribute is destroyed.
    connect(attribute, &NDAttributeBase::valueChanged, attribute, [guard](const QVariant &value, bool cmd) {
        const int v = value.toInt();
        const int onGrid = NET_SDK::onHorizontalGrid(v);
        if (guard && v != onGrid)
            guard->setValue(onGrid, cmd);
    });
}

// Each list starts with the two corners of this item's own edge and collects the corners of other
// items lying on the same line. A list with more than two points has found a partner, and after
// sorting, its first and last points span the guide. An edge from y 0 to 100 and an aligned one
// from 150 to 200 give a line from 0 to 200.
void UICanvasItemBase::drawAlignmentGuides(QPainter *painter, const QList<UICanvasItemBase *> &others, qreal penWidth)
{
    const QRectF R(0, 0, m_size.width(), m_size.height());
    QVector<QPointF> leftList{R.topLeft(), R.bottomLeft()};
    QVector<QPointF> topList{R.topLeft(), R.topRight()};
    QVector<QPointF> rightList{R.topRight(), R.bottomRight()};
    QVector<QPointF> bottomList{R.bottomLeft(), R.bottomRight()};
    for (UICanvasItemBase *other : others) {
        // Brought into this item's coordinates, where its own rectangle starts at the origin and
        // the painter draws.
        const QRectF O = mapRectFromScene(other->sceneBoundingRect());
        if (R.left() == O.left())
            leftList << O.topLeft() << O.bottomLeft();
        else if (R.left() == O.right())
            leftList << O.topRight() << O.bottomRight();
        if (R.top() == O.top())
            topList << O.topLeft() << O.topRight();
        else if (R.top() == O.bottom())
            topList << O.bottomLeft() << O.bottomRight();
        if (R.right() == O.right())
            rightList << O.topRight() << O.bottomRight();
        else if (R.right() == O.left())
            rightList << O.topLeft() << O.bottomLeft();
        if (R.bottom() == O.bottom())
            bottomList << O.bottomLeft() << O.bottomRight();
        else if (R.bottom() == O.top())
            bottomList << O.topLeft() << O.topRight();
    }
    auto byY = [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); };
    auto byX = [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); };
    std::sort(leftList.begin(), leftList.end(), byY);
    std::sort(rightList.begin(), rightList.end(), byY);
    std::sort(topList.begin(), topList.end(), byX);
    std::sort(bottomList.begin(), bottomList.end(), byX);
    QPen pen(Qt::green);
    pen.setWidthF(penWidth);
    pen.setStyle(Qt::DashLine);
    painter->setPen(pen);
    for (const QVector<QPointF> *list : {&leftList, &topList, &rightList, &bottomList}) {
        if (list->size() > 2)
            painter->drawLine(list->first(), list->last());
    }
}

// Where the item would be without snapping. It starts from the press and not from the current
// position, which an earlier snap may have shifted.
QRectF UICanvasItemBase::dragTarget(const QPointF &scenePos) const
{
    QRectF target = sceneBoundingRect();
    target.moveTopLeft(m_pressItemPos + (scenePos - m_pressScenePos));
    return target;
}

// Keeps the distance with the smaller absolute value; zero in running means that none has been
// taken yet. From 0, the candidates 8, -3 and 5 leave 8, then -3, then -3 again.
void UICanvasItemBase::takeCloser(qreal &running, qreal candidate)
{
    if (running == 0 || std::abs(candidate) < std::abs(running))
        running = candidate;
}

// On each axis the nearer edge decides, provided its distance is within the threshold. With dl 4,
// dr -6 and threshold 5, a left edge at 104 moves to 100. A zero distance on either side leaves
// that axis where the drag put it. target is passed by value, so the caller's rectangle stays
// unchanged.
void UICanvasItemBase::placeSnapped(QRectF target, qreal dl, qreal dt, qreal dr, qreal db, qreal threshold)
{
    if (0 < std::abs(dl) && std::abs(dl) <= std::abs(dr) && std::abs(dl) <= threshold)
        target.moveLeft(target.left() - dl);
    else if (0 < std::abs(dr) && std::abs(dr) <= std::abs(dl) && std::abs(dr) <= threshold)
        target.moveRight(target.right() - dr);
    if (0 < std::abs(dt) && std::abs(dt) <= std::abs(db) && std::abs(dt) <= threshold)
        target.moveTop(target.top() - dt);
    else if (0 < std::abs(db) && std::abs(db) <= std::abs(dt) && std::abs(db) <= threshold)
        target.moveBottom(target.bottom() - db);
    setPos(target.topLeft());
    update();
}

// Accepts a drag only if its payload decodes and its kind is in the list; an empty list refuses
// all. Accepting turns on the hover frame that paint draws, and it stays on until endDragHover is
// called.
void UICanvasItemBase::acceptSourceDrag(QGraphicsSceneDragDropEvent *event, const QStringList &kinds)
{
    int index = -1;
    QString kind;
    QVariant extra;
    if (!kinds.isEmpty() && UICanvasDropPayload::decodeSource(event->mimeData(), index, kind, extra)
        && kinds.contains(kind)) {
        event->accept();
        m_dragHover = true;
        update();
        return;
    }
    event->ignore();
    QGraphicsItem::dragEnterEvent(event);
}

void UICanvasItemBase::endDragHover()
{
    m_dragHover = false;
    update();
}

// Returns false with the event untouched when the payload format is absent, so the caller can
// still handle the drop in another way. index may have been written even when the result is false;
// use index and clip only after true.
bool UICanvasItemBase::takeInputDrop(QGraphicsSceneDragDropEvent *event, int &index, int &clip)
{
    endDragHover();
    if (!event->mimeData() || !event->mimeData()->hasFormat(UICanvasDropPayload::mimeType()))
        return false;
    QString kind;
    QVariant extra;
    const bool decoded = UICanvasDropPayload::decodeSource(event->mimeData(), index, kind, extra);
    event->accept();
    if (!decoded || kind != QLatin1String("input")) {
        // The format is ours but the content is not an input: the event stays accepted, while the
        // ignore action tells the drag source that nothing was taken.
        event->setDropAction(Qt::IgnoreAction);
        return false;
    }
    clip = extra.toInt();
    return true;
}

// Leaves the width and height attributes alone, so their slots do not run; they show the old size
// until something writes them, for example updateAttribute.
void UICanvasItemBase::setSizeOnly(int width, int height)
{
    prepareGeometryChange();
    m_size = QSize(width, height);
}

// Rounded means a locked ratio of 1 with the height taken from the width: 120 x 80 becomes 120 x
// 120. Turning it off only releases the ratio. The attributes are not updated here.
void UICanvasItemBase::applyRoundedSizeOnly(bool rounded)
{
    setItemResizeable(true);
    setItemResizeRatio(rounded, 1.0);
    if (rounded) {
        prepareGeometryChange();
        m_size.setHeight(m_size.width());
    }
}

// Collects screens and windows in one pass over the scene, has the units added up per output port
// and marks each screen whose port reaches the threshold. Windows with a negative id or an unknown
// input port do not count. A screen on an unknown output port keeps the mark it had.
void UICanvasItemBase::markResourceLimitedScreens(QGraphicsScene *scene, int threshold, bool countBackground)
{
    if (!scene)
        return;
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    QList<UICanvasScreenItem *> screens;
    QVector<NET_SDK::ResourceWindow> windows;
    const QList<QGraphicsItem *> items = scene->items();
    for (QGraphicsItem *item : items) {
        // The casts rest on the type number alone, so no other item class may return the same
        // Type.
        if (item->type() == UICanvasScreenItem::Type) {
            screens.append(static_cast<UICanvasScreenItem *>(item));
        } else if (item->type() == UICanvasWindowItem::Type) {
            auto *window = static_cast<UICanvasWindowItem *>(item);
            const NET_SDK::_WINDOW_INFO info = window->getWindowInfo();
            if (info.id < 0)
                continue;
            const NET_SDK::_CARD_PORT_INFO input = device->getInputCardPortInfo(info.source);
            if (input.portIndex < 0)
                continue;
            NET_SDK::ResourceWindow resource;
            resource.rect = window->sceneBoundingRect();
            resource.units = NET_SDK::layerUnits(input.cardType);
            windows.append(resource);
        }
    }

    // Only screens on a known output port take part, and only they are marked.
    QVector<NET_SDK::ResourceScreen> ports;
    // Runs parallel to ports: entry i in both belongs to the same screen, so the two must be
    // appended to together.
    QVector<UICanvasScreenItem *> marked;
    for (UICanvasScreenItem *screen : qAsConst(screens)) {
        const int port = screen->getScreenMapInfo().outputPort;
        if (device->getOutputCardPortInfo(port).portIndex < 0)
            continue;
        NET_SDK::ResourceScreen resource;
        resource.outputPort = port;
        resource.rect = screen->sceneBoundingRect();
        resource.background = countBackground && !screen->pixmap().isNull();
        ports.append(resource);
        marked.append(screen);
    }
    const QHash<int, int> units = NET_SDK::resourceUnitsPerPort(ports, windows);
    // Also takes the mark away from screens that have dropped below the threshold. A port missing
    // from the hash counts as 0.
    for (int i = 0; i < marked.size(); ++i)
        marked.at(i)->setResourceLimited(units.value(ports.at(i).outputPort) >= threshold);
}

// Resets all screens of the scene, including those on unknown ports that
// markResourceLimitedScreens passes over.
void UICanvasItemBase::clearResourceLimitedScreens(QGraphicsScene *scene)
{
    if (!scene)
        return;
    const QList<QGraphicsItem *> items = scene->items();
    for (QGraphicsItem *item : items) {
        if (item->type() == UICanvasScreenItem::Type)
            static_cast<UICanvasScreenItem *>(item)->setResourceLimited(false);
    }
}

namespace {
// Pre-signals are requests of the operator; a command that runs (a rollback
// by the page, or the push of a gesture's own step) asks nothing.
bool requestsAllowed(UICanvasItemBase *item)
{
    // The type test also justifies the casts to UICanvasWindowItem in the slots below.
    return item->getItemOperator() == UICanvasItemBase::OperatorIdle && item->type() == UICanvasWindowItem::Type
        && !UndoCmdCore::isRunningCommand();
}
} // namespace

void UICanvasItemBase::onXPostionAttributeValueChanged(const QVariant &value)
{
    // A fixed item refuses the edit by writing its real position back. The signal is blocked
    // meanwhile, or the write would call this slot again.
    if (!m_moveable) {
        RallBlockSignal blocker(m_xAttribute);
        m_xAttribute->setValue(int(x()), false);
        return;
    }
    setPos(value.toInt(), y());
    if (requestsAllowed(this)) {
        if (UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager())
            emit manager->preMoveWindow(static_cast<UICanvasWindowItem *>(this));
    }
}

void UICanvasItemBase::onYPostionAttributeValueChanged(const QVariant &value)
{
    if (!m_moveable) {
        RallBlockSignal blocker(m_yAttribute);
        m_yAttribute->setValue(int(y()), false);
        return;
    }
    setPos(x(), value.toInt());
    if (requestsAllowed(this)) {
        if (UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager())
            emit manager->preMoveWindow(static_cast<UICanvasWindowItem *>(this));
    }
}

void UICanvasItemBase::onZPostionAttributeValueChanged(const QVariant &value)
{
    setZValue(value.toInt());
}

// m_syncingSize is set while applyWidthHeight adjusts the other axis; without this test a kept
// ratio would send width and height changes back and forth.
void UICanvasItemBase::onWidthAttributeValueChanged(const QVariant &value)
{
    if (m_syncingSize)
        return;
    if (!m_resizeable) {
        RallBlockSignal blocker(m_widthAttribute);
        m_widthAttribute->setValue(m_size.width(), false);
        return;
    }
    applyWidthHeight(value.toInt(), 0, true);
}

void UICanvasItemBase::onHeightAttributeValueChanged(const QVariant &value)
{
    if (m_syncingSize)
        return;
    if (!m_resizeable) {
        RallBlockSignal blocker(m_heightAttribute);
        m_heightAttribute->setValue(m_size.height(), false);
        return;
    }
    applyWidthHeight(0, value.toInt(), false);
}

// Only the dimension named by fromWidth is used; the other is derived from the ratio or kept from
// m_size. With ratio 2, a width of 300 gives 300 x 150; without a ratio, a height of 80 on a 120
// wide item gives 120 x 80.
void UICanvasItemBase::applyWidthHeight(int width, int height, bool fromWidth)
{
    double newWidth = width;
    double newHeight = height;
    if (fromWidth)
        newHeight = m_keepRatio ? width / m_resizeRatio : m_size.height();
    else
        newWidth = m_keepRatio ? height * m_resizeRatio : m_size.width();
    // Either side can cause the refusal: with ratio 4, a width of 36 would give a height of 9. The
    // edited attribute then returns to the current size with its signal blocked, and the item is
    // not touched.
    if (newWidth < 10 || newHeight < 10) {
        NDIntAttribute *attribute = fromWidth ? m_widthAttribute : m_heightAttribute;
        RallBlockSignal blocker(attribute);
        attribute->setValue(fromWidth ? m_size.width() : m_size.height(), false);
        return;
    }
    prepareGeometryChange();
    m_size = QSize(int(newWidth), int(newHeight));
    // The other axis follows without coming back through its own slot.
    m_syncingSize = true;
    if (fromWidth)
        m_heightAttribute->setValue(m_size.height(), false);
    else
        m_widthAttribute->setValue(m_size.width(), false);
    // Cleared before the renderer and the request, so a size change made by a handler passes
    // through the slots normally.
    m_syncingSize = false;
    update();
    // During a gesture the size changes with each mouse move, so the renderer and the request wait
    // until the operator is idle.
    if (m_itemOperator != OperatorIdle || type() != UICanvasWindowItem::Type)
        return;
    // The preview follows also a command's change (a rollback); only the
    // request is held back while a command runs.
    auto *window = static_cast<UICanvasWindowItem *>(this);
    window->resizeRenderer();
    if (requestsAllowed(this)) {
        if (UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager())
            emit manager->preResizeWindow(window);
    }
}

/*
 * Shows an output screen on the canvas and handles the mouse and drops on it. Setters store state
 * and ask for a repaint; customPaint then layers pixmap, limit colour, outline, grid, labels and
 * selection marks. During a move the item's edges are compared with those of the other screens so
 * that it can snap to them. Presses, double clicks and drops are passed on as signals of the
 * current manager, whose handlers may rebuild the canvas, so little is done with the item after a
 * signal.
 */
#include "UICanvasScreenItem.h"

#include "UICanvasDropPayload.h"
#include "UICanvasItemManager.h"
#include "UICanvasView.h"

#include "DeviceConfigManage.h"
#include "NDBoolAttribute.h"
#include "NDIntAttribute.h"
#include "NDNodeBase.h"

#include <QCursor>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMimeData>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace {
// Picks by node type, so windows and shapes are left out; without a current manager the list is
// empty. The pointers are plain and own nothing, so do not keep them across a signal that may
// rebuild the canvas.
QList<UICanvasItemBase *> otherScreens(const UICanvasItemBase *self)
{
    QList<UICanvasItemBase *> screens;
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager)
        return screens;
    const QStringList names = manager->getAllNodeNames();
    for (const QString &name : names) {
        const auto item = manager->getCanvasItem(name);
        if (item && item.data() != self && item->getCurrentNode()->getNodeType() == UICanvasItemManager::ScreenNode)
            screens.append(item.data());
    }
    return screens;
}
} // namespace

UICanvasScreenItem::UICanvasScreenItem(QGraphicsItem *parent)
    : UICanvasItemBase(parent)
{
    setAcceptDrops(true);
    // Presses of other buttons are not delivered to this item, so Qt offers them to whatever lies
    // beneath.
    setAcceptedMouseButtons(Qt::LeftButton);

    m_shape.createScreenLook(this, {tr("Is Rounded: "), tr("Is Fill Color: "), tr("Fill Color: "),
                                    tr("Show OutLine: "), tr("OutLine Width: "), tr("OutLine Color: ")});
    for (NDAttributeBase *attribute : m_shape.repaintAttributes())
        connect(attribute, &NDAttributeBase::valueChanged, this, &UICanvasScreenItem::onValueChanged);
    connect(m_shape.m_roundedAttribute, &NDAttributeBase::valueChanged, this, &UICanvasScreenItem::onRoundValueChanged);

    keepOnHorizontalGrid(m_xAttribute);
    keepOnHorizontalGrid(m_widthAttribute);
    m_widthAttribute->setValueRange(64, 1920);
    m_heightAttribute->setValueRange(64, 1080);

    // Screens start out fixed. The group move also skips them as long as they are not moveable.
    setItemResizeable(false);
    setItemMoveable(false);
}

UICanvasScreenItem::~UICanvasScreenItem() = default;

int UICanvasScreenItem::type() const
{
    return Type;
}

// Only stores the record; the item is neither moved nor resized to match it.
void UICanvasScreenItem::setScreenMapInfo(const NET_SDK::_SCREEN_MAP_INFO &info)
{
    m_screenMapInfo = info;
    update();
}

// Not const, because it first writes the item's real geometry into the record: coordinates passed
// to setScreenMapInfo are replaced by those of the item. Positions are cut to whole numbers, so
// 100.7 becomes 100.
const NET_SDK::_SCREEN_MAP_INFO UICanvasScreenItem::getScreenMapInfo()
{
    m_screenMapInfo.x = int(x());
    m_screenMapInfo.y = int(y());
    m_screenMapInfo.width = m_size.width();
    m_screenMapInfo.height = m_size.height();
    return m_screenMapInfo;
}

void UICanvasScreenItem::setScreenGroupInfo(NET_SDK::_SCREEN_GROUP_INFO info)
{
    m_screenGroupInfo = info;
    update();
}

NET_SDK::_SCREEN_GROUP_INFO UICanvasScreenItem::getScreenGroupInfo() const
{
    return m_screenGroupInfo;
}

// Zero is harmless here: the grid loops draw nothing for it, and the matrix labels count at least
// one row and one column.
void UICanvasScreenItem::setRowCount(int rows)
{
    m_rowCount = rows;
    update();
}

int UICanvasScreenItem::rowCount() const
{
    return m_rowCount;
}

void UICanvasScreenItem::setColumnCount(int columns)
{
    m_columnCount = columns;
    update();
}

int UICanvasScreenItem::columnCount() const
{
    return m_columnCount;
}

void UICanvasScreenItem::setCustomPaintFlag(bool flag)
{
    m_customPaint = flag;
    update();
}

bool UICanvasScreenItem::customPaintFlag() const
{
    return m_customPaint;
}

// Only switches the flag on. It fixes the screen again in case it was made moveable or resizeable
// before.
void UICanvasScreenItem::setMatrixFlag()
{
    m_matrix = true;
    setItemResizeable(false);
    setItemMoveable(false);
    update();
}

bool UICanvasScreenItem::isMatrix() const
{
    return m_matrix;
}

void UICanvasScreenItem::setPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    update();
}

QPixmap UICanvasScreenItem::pixmap() const
{
    return m_pixmap;
}

void UICanvasScreenItem::setResourceLimited(bool limited)
{
    // An unchanged flag costs no repaint, so this can be called repeatedly.
    if (m_resourceLimited == limited)
        return;
    m_resourceLimited = limited;
    update();
}

bool UICanvasScreenItem::isResourceLimited() const
{
    return m_resourceLimited;
}

void UICanvasScreenItem::setText(const QString &text)
{
    m_text = text;
    update();
}

QString UICanvasScreenItem::text() const
{
    return m_text;
}

void UICanvasScreenItem::setSize(int width, int height)
{
    setSizeOnly(width, height);
}

void UICanvasScreenItem::onValueChanged()
{
    update();
}

void UICanvasScreenItem::onRoundValueChanged(const QVariant &value)
{
    applyRoundedSizeOnly(value.toBool());
}

void UICanvasScreenItem::customPaint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // The local origin is the top left corner, not the centre.
    const QRectF rect(0, 0, m_size.width(), m_size.height());
    const qreal s = painterScale(painter);
    // One screen pixel in item units: at a scale of 0.25 it is 4, so lengths multiplied by f look
    // the same at any zoom.
    const qreal f = 1.0 / s;

    // Stretched to the whole rect, whatever the proportions of the pixmap.
    if (!m_pixmap.isNull())
        painter->drawPixmap(rect.toRect(), m_pixmap);
    // The colour is opaque and hides the pixmap; grid and labels are drawn later and stay visible
    // on top.
    if (m_resourceLimited)
        painter->fillRect(rect, QColor(Qt::darkRed));
    if (!m_customPaint)
        return;

    const QPen pen = m_shape.applyTo(painter, f);
    painter->drawRect(rect);

    // Without an outline the grid still keeps one screen pixel at any zoom.
    QPen gridPen = pen.style() == Qt::NoPen ? QPen(QColor(98, 95, 94, 255), f) : pen;
    // Dash style and colour are replaced, so the grid follows the outline's width but not its
    // colour.
    gridPen.setStyle(Qt::DashLine);
    gridPen.setColor(QColor(98, 95, 94, 255));
    painter->setPen(gridPen);
    // Only inner lines are drawn: 3 rows on a height of 1080 give lines at 360 and 720. Counts of
    // 0 or 1 skip the loop, so there is no division by zero.
    for (int i = 1; i < m_rowCount; ++i) {
        const qreal y = rect.height() * i / m_rowCount;
        painter->drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
    }
    for (int j = 1; j < m_columnCount; ++j) {
        const qreal x = rect.width() * j / m_columnCount;
        painter->drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
    }

    const QRectF textRect = rect.adjusted(m_handleSize, m_handleSize, -m_handleSize, -m_handleSize);
    setLabelPen(painter, gridPen, s);
    // The index counts from zero, the label from one.
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop, QString::number(m_screenMapInfo.index + 1));

    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    // A text that was set takes precedence over the port names, in a matrix as well.
    if (!m_text.isEmpty()) {
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignBottom, m_text);
    } else if (m_matrix) {
        // At least one cell, so the divisions below are valid and a matrix without counts still
        // shows its first port.
        const int rows = std::max(1, m_rowCount);
        const int columns = std::max(1, m_columnCount);
        const qreal cellWidth = textRect.width() / columns;
        const qreal cellHeight = textRect.height() / rows;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                // Ports run on row by row from the first one: with outputPort 4 and 2 rows of 3
                // columns, the cell at r 1, c 2 shows port 4 + 3 + 2 = 9.
                NET_SDK::_CARD_PORT_INFO port = device->getOutputCardPortInfo(m_screenMapInfo.outputPort + r * columns + c);
                const QRectF cell(textRect.left() + c * cellWidth, textRect.top() + r * cellHeight, cellWidth, cellHeight);
                painter->drawText(cell, Qt::AlignLeft | Qt::AlignBottom, port.displayName());
            }
        }
    } else {
        NET_SDK::_CARD_PORT_INFO port = device->getOutputCardPortInfo(m_screenMapInfo.outputPort);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignBottom, port.displayName());
    }

    // Drawn last so that the marks lie on top. A matrix gets neither guides nor axis marks.
    if (isSelected() && !m_matrix) {
        if (m_itemOperator == OperatorMove)
            drawAlignmentGuides(painter, otherScreens(this), m_shape.outlineWidth() * f);
        drawAxisMarks(painter, f);
    }
}

// Draws a red arrow upwards and a green one to the left from the top left corner. Both lie at
// negative coordinates, outside the screen's own rect, so the item's bounding rect has to leave
// room for them.
void UICanvasScreenItem::drawAxisMarks(QPainter *painter, qreal f)
{
    const qreal x0 = 0;
    const qreal y0 = 0;
    // Twenty screen pixels: at scale 2, f is 0.5 and L is 10 item units.
    const qreal L = 20 * f;
    const qreal a = (m_handleSize / 4) * f;
    // Lengths and widths stay fractional: truncated, the arrows would vanish
    // when zoomed in.
    QPen pen(Qt::red);
    pen.setWidthF(2 * f);
    pen.setStyle(Qt::SolidLine);
    painter->setPen(pen);
    painter->drawLine(QPointF(x0, y0), QPointF(x0, y0 - L - a));
    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(Qt::red, Qt::SolidPattern));
    // A notched arrowhead with its notch at L + a / 2 and its tip at L + 2a. The shaft ends
    // between them at L + a, so no gap shows.
    const QPointF up[] = {QPointF(x0 - a, y0 - L), QPointF(x0, y0 - L - a / 2), QPointF(x0 + a, y0 - L),
                          QPointF(x0, y0 - L - 2 * a)};
    painter->drawPolygon(up, 4);

    pen.setColor(Qt::green);
    painter->setPen(pen);
    painter->drawLine(QPointF(x0 - L - a, y0), QPointF(x0, y0));
    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(Qt::green, Qt::SolidPattern));
    const QPointF left[] = {QPointF(x0 - L, y0 - a), QPointF(x0 - L - a / 2, y0), QPointF(x0 - L, y0 + a),
                            QPointF(x0 - L - 2 * a, y0)};
    painter->drawPolygon(left, 4);
}

bool UICanvasScreenItem::mousePressOperator(const QPointF &, const QPointF &)
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager)
        return false;
    const QList<UICanvasItemBase *> screens = otherScreens(this);
    for (UICanvasItemBase *other : screens) {
        // Puts the other screens behind this one. Qt orders only siblings this way, so those in a
        // different scene are skipped first.
        if (other->scene() == scene())
            other->stackBefore(this);
    }
    emit manager->mousePressScreen(this);
    return false;
}

void UICanvasScreenItem::mouseMoveMoveOperator(const QPointF &scenePos, const QPointF &)
{
    setCursor(Qt::ClosedHandCursor);
    const QRectF Q = dragTarget(scenePos);
    // The snap distance is given in scene units, so it feels the same at any zoom: at a scale of
    // 0.5 it is twice the handle size.
    const qreal t = m_handleSize / viewScale();
    qreal dl = 0, dt = 0, dr = 0, db = 0;
    const QList<UICanvasItemBase *> screens = otherScreens(this);
    for (UICanvasItemBase *other : screens) {
        // Each side is measured against two edges of every other screen, the one it could line up
        // with and the one it could touch. With the left side at 1930 and a neighbour from 0 to
        // 1920, the differences are 1930 and 10, and the 10 stands for placing the two side by
        // side. With no other screens all four offsets stay 0.
        const QRectF O = other->sceneBoundingRect();
        takeCloser(dl, Q.left() - O.left());
        takeCloser(dl, Q.left() - O.right());
        takeCloser(dt, Q.top() - O.top());
        takeCloser(dt, Q.top() - O.bottom());
        takeCloser(dr, Q.right() - O.right());
        takeCloser(dr, Q.right() - O.left());
        takeCloser(db, Q.bottom() - O.bottom());
        takeCloser(db, Q.bottom() - O.top());
    }
    placeSnapped(Q, dl, dt, dr, db, t);
}



void UICanvasScreenItem::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    // Without its own painting the screen leaves every drag to the default.
    acceptSourceDrag(event, m_customPaint ? QStringList{QStringLiteral("input"), QStringLiteral("output"),
                                                        QStringLiteral("ipc")}
                                          : QStringList());
}

void UICanvasScreenItem::dragLeaveEvent(QGraphicsSceneDragDropEvent *event)
{
    if (m_customPaint)
        endDragHover();
    else
        QGraphicsItem::dragLeaveEvent(event);
}

void UICanvasScreenItem::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    if (!m_customPaint) {
        QGraphicsItem::dropEvent(event);
        return;
    }
    // The hover ends whatever was dropped; each way out below also asks for a repaint.
    m_dragHover = false;
    if (!event->mimeData() || !event->mimeData()->hasFormat(UICanvasDropPayload::mimeType())) {
        update();
        return;
    }
    int index = -1;
    QString kind;
    QVariant extra;
    if (!UICanvasDropPayload::decodeSource(event->mimeData(), index, kind, extra)) {
        // Data that cannot be read is taken off the stack of items but reported as no action, so
        // the drag source learns that nothing was done with it.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        update();
        return;
    }
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    // Repaint first: a page's handler may rebuild the canvas.
    update();
    if (kind == QLatin1String("output")) {
        // The stored port changes before the signal, so a handler that reads the screen's record
        // finds the new port; the previous one reaches it only as an argument.
        const int old = m_screenMapInfo.outputPort;
        m_screenMapInfo.outputPort = index;
        event->setDropAction(Qt::LinkAction);
        event->accept();
        if (manager)
            emit manager->droppedScreen(this, old, index);
    } else if (kind == QLatin1String("input")) {
        // Inputs leave the screen's own record unchanged; acting on them is up to the handler.
        event->accept();
        if (manager)
            emit manager->droppedScreen(this, index, extra.toInt());
    } else if (kind == QLatin1String("ipc")) {
        event->accept();
        if (manager)
            emit manager->droppedScreen(this, extra);
    } else {
        // Any other kind, such as a scene, ends here without a signal.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
    }
}

void UICanvasScreenItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    // A page's handler may rebuild its scene and delete this item.
    QPointer<UICanvasScreenItem> self(this);
    if (UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager())
        emit manager->doubleClickScreen(this);
    if (self)
        QGraphicsItem::mouseDoubleClickEvent(event);
}

/*
 * Paints a numbered rectangle and turns a source dropped on it into a signal. Its look lives in
 * the attributes of m_shape: the constructor connects them so that a change schedules a repaint,
 * and customPaint reads them back through applyTo. Drops pass through helpers of the base class
 * and end as droppedVirtualScreen on the current manager, which leaves it to the receiver to act
 * on the source.
 */
#include "UICanvasVirtualScreenItem.h"

#include "UICanvasItemManager.h"

#include "NDBoolAttribute.h"

#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

UICanvasVirtualScreenItem::UICanvasVirtualScreenItem(QGraphicsItem *parent)
    : UICanvasItemBase(parent)
{
    setAcceptDrops(true);
    // Presses of other buttons go on to whatever lies beneath this item.
    setAcceptedMouseButtons(Qt::LeftButton);

    m_shape.createScreenLook(this, {tr("Is Rounded: "), tr("Is Fill Color: "), tr("Fill Color: "),
                                    tr("Show OutLine: "), tr("OutLine Width: "), tr("OutLine Color: ")});
    for (NDAttributeBase *attribute : m_shape.repaintAttributes())
        connect(attribute, &NDAttributeBase::valueChanged, this, &UICanvasVirtualScreenItem::onValueChanged);
    // Rounding has a slot of its own because that change needs the new value, not just a repaint.
    connect(m_shape.m_roundedAttribute, &NDAttributeBase::valueChanged, this,
            &UICanvasVirtualScreenItem::onRoundValueChanged);

    keepOnHorizontalGrid(m_xAttribute);
    keepOnHorizontalGrid(m_widthAttribute);

    setItemResizeable(false);
    setItemMoveable(false);
}

UICanvasVirtualScreenItem::~UICanvasVirtualScreenItem() = default;

int UICanvasVirtualScreenItem::type() const
{
    return Type;
}

void UICanvasVirtualScreenItem::setIndex(int index)
{
    m_index = index;
    update();
}

int UICanvasVirtualScreenItem::getIndex() const
{
    return m_index;
}

void UICanvasVirtualScreenItem::setTextVisible(bool visible)
{
    m_textVisible = visible;
    update();
}

bool UICanvasVirtualScreenItem::isTextVisible() const
{
    return m_textVisible;
}

void UICanvasVirtualScreenItem::setSize(int width, int height)
{
    setSizeOnly(width, height);
}

void UICanvasVirtualScreenItem::onValueChanged()
{
    update();
}

void UICanvasVirtualScreenItem::onRoundValueChanged(const QVariant &value)
{
    applyRoundedSizeOnly(value.toBool());
}

void UICanvasVirtualScreenItem::customPaint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF rect(0, 0, m_size.width(), m_size.height());
    const qreal s = painterScale(painter);
    const QPen pen = m_shape.applyTo(painter, 1.0 / s);
    painter->drawRect(rect);

    if (!m_textVisible)
        return;
    // Qt draws no text with a Qt::NoPen pen, so the number falls back to white in that case.
    setLabelPen(painter, pen.style() == Qt::NoPen ? QPen(Qt::white) : pen, s);
    // The index counts from 0: index 0 is drawn as 1, and the initial -1 would show as 0.
    painter->drawText(rect.adjusted(m_handleSize, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(m_index + 1));
}




void UICanvasVirtualScreenItem::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    acceptSourceDrag(event, {QStringLiteral("input"), QStringLiteral("output"), QStringLiteral("ipc")});
}

void UICanvasVirtualScreenItem::dragLeaveEvent(QGraphicsSceneDragDropEvent *)
{
    endDragHover();
}

void UICanvasVirtualScreenItem::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    int index = -1;
    int clip = -1;
    if (!takeInputDrop(event, index, clip))
        return;
    if (UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager())
        emit manager->droppedVirtualScreen(this, index, clip);
}

// Left empty on purpose of behaviour: QGraphicsItem would treat the double click as one more
// press.
void UICanvasVirtualScreenItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *)
{
}

#include "UICanvasVirtualScreenItem.h"

#include "UICanvasDropPayload.h"
#include "UICanvasItemManager.h"

#include "NDBoolAttribute.h"
#include "NDColorAttribute.h"
#include "NDIntAttribute.h"

#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMimeData>
#include <QPainter>

#include <algorithm>

namespace {
template<typename Attribute>
Attribute *makeAttribute(QObject *owner, const QString &name, const QString &displayName, const QVariant &value)
{
    auto *attribute = new Attribute;
    attribute->setParent(owner);
    attribute->setName(name);
    attribute->setDisplayName(displayName);
    attribute->setValue(value);
    return attribute;
}
} // namespace

UICanvasVirtualScreenItem::UICanvasVirtualScreenItem(QGraphicsItem *parent)
    : UICanvasItemBase(parent)
{
    setAcceptDrops(true);
    setAcceptedMouseButtons(Qt::LeftButton);

    m_roundedAttribute = makeAttribute<NDBoolAttribute>(this, QStringLiteral("bRounded"), tr("Is Rounded: "), false);
    m_fillColorEnableAttribute =
        makeAttribute<NDBoolAttribute>(this, QStringLiteral("bFillColor"), tr("Is Fill Color: "), false);
    m_fillColorAttribute =
        makeAttribute<NDColorAttribute>(this, QStringLiteral("fillColor"), tr("Fill Color: "), QColor(43, 43, 48, 204));
    m_fillColorAttribute->setEnable(false);
    m_outlineAttribute = makeAttribute<NDBoolAttribute>(this, QStringLiteral("bOutline"), tr("Show OutLine: "), true);
    m_outlineWidthAttribute =
        makeAttribute<NDIntAttribute>(this, QStringLiteral("outlineWidth"), tr("OutLine Width: "), 2);
    m_outlineWidthAttribute->setValueRange(1, 20);
    m_outlineColorAttribute = makeAttribute<NDColorAttribute>(this, QStringLiteral("outlineColor"),
                                                              tr("OutLine Color: "), QColor(255, 255, 255, 255));
    for (NDAttributeBase *attribute : std::initializer_list<NDAttributeBase *>{
             m_fillColorEnableAttribute, m_fillColorAttribute, m_outlineAttribute, m_outlineWidthAttribute,
             m_outlineColorAttribute})
        connect(attribute, &NDAttributeBase::valueChanged, this, &UICanvasVirtualScreenItem::onValueChanged);
    connect(m_roundedAttribute, &NDAttributeBase::valueChanged, this, &UICanvasVirtualScreenItem::onRoundValueChanged);

    keepOn64Grid(m_xAttribute);
    keepOn64Grid(m_widthAttribute);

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
    prepareGeometryChange();
    m_size = QSize(width, height);
}

void UICanvasVirtualScreenItem::onValueChanged()
{
    update();
}

void UICanvasVirtualScreenItem::onRoundValueChanged(const QVariant &value)
{
    const bool rounded = value.toBool();
    setItemResizeable(true);
    setItemResizeRatio(rounded, 1.0);
    if (rounded) {
        prepareGeometryChange();
        m_size.setHeight(m_size.width());
    }
}

void UICanvasVirtualScreenItem::customPaint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF rect(0, 0, m_size.width(), m_size.height());
    const qreal s = painterScale(painter);
    QPen pen(Qt::NoPen);
    if (m_outlineAttribute->getValue().toBool()) {
        pen = QPen(m_outlineColorAttribute->getValue().value<QColor>());
        pen.setWidthF(m_outlineWidthAttribute->getValue().toInt() / s);
        pen.setStyle(Qt::SolidLine);
    }
    painter->setPen(pen);
    if (m_fillColorEnableAttribute->getValue().toBool())
        painter->setBrush(QBrush(m_fillColorAttribute->getValue().value<QColor>(), Qt::SolidPattern));
    else
        painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);

    if (!m_textVisible)
        return;
    QPen textPen = pen.style() == Qt::NoPen ? QPen(Qt::white) : pen;
    textPen.setStyle(Qt::SolidLine);
    textPen.setColor(Qt::white);
    painter->setPen(textPen);
    const QFont font = scaledFont(painter->font(), s);
    painter->setFont(font);
    painter->drawText(rect.adjusted(m_handleSize, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(m_index + 1));
}

bool UICanvasVirtualScreenItem::mousePressOperator(const QPointF &scenePos, const QPointF &pos)
{
    return UICanvasItemBase::mousePressOperator(scenePos, pos);
}

void UICanvasVirtualScreenItem::mouseMoveMoveOperator(const QPointF &scenePos, const QPointF &pos)
{
    UICanvasItemBase::mouseMoveMoveOperator(scenePos, pos);
}

void UICanvasVirtualScreenItem::mouseMoveResizeOperator(const QPointF &scenePos, const QPointF &pos)
{
    UICanvasItemBase::mouseMoveResizeOperator(scenePos, pos);
}

void UICanvasVirtualScreenItem::mouseReleaseMoveOperator(const QPointF &scenePos, const QPointF &pos)
{
    UICanvasItemBase::mouseReleaseMoveOperator(scenePos, pos);
}

void UICanvasVirtualScreenItem::mouseReleaseResizeOperator(const QPointF &scenePos, const QPointF &pos)
{
    UICanvasItemBase::mouseReleaseResizeOperator(scenePos, pos);
}

void UICanvasVirtualScreenItem::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    int index = -1;
    QString kind;
    QVariant extra;
    if (UICanvasDropPayload::decodeSource(event->mimeData(), index, kind, extra)
        && (kind == QLatin1String("input") || kind == QLatin1String("output") || kind == QLatin1String("ipc"))) {
        event->accept();
        m_dragHover = true;
        update();
        return;
    }
    event->ignore();
    QGraphicsItem::dragEnterEvent(event);
}

void UICanvasVirtualScreenItem::dragLeaveEvent(QGraphicsSceneDragDropEvent *)
{
    m_dragHover = false;
    update();
}

void UICanvasVirtualScreenItem::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    m_dragHover = false;
    update();
    if (!event->mimeData() || !event->mimeData()->hasFormat(UICanvasDropPayload::mimeType()))
        return;
    int index = -1;
    QString kind;
    QVariant extra;
    const bool decoded = UICanvasDropPayload::decodeSource(event->mimeData(), index, kind, extra);
    event->accept();
    if (!decoded || kind != QLatin1String("input")) {
        event->setDropAction(Qt::IgnoreAction);
        return;
    }
    if (UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager())
        emit manager->droppedVirtualScreen(this, index, extra.toInt());
}

void UICanvasVirtualScreenItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *)
{
}

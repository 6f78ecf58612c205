/*
 * Puts the shared drawing attributes into the item's node and paints a shape with them. Five of
 * the attributes only trigger a repaint, while the rounded switch also changes the geometry, so it
 * has its own slot. Painting sets pen and brush first and then lets drawShape() use them.
 */
#include "UICanvasShapeItem.h"

#include "NDAttributeGroup.h"
#include "NDBoolAttribute.h"
#include "NDNodeBase.h"

#include <QPainter>

UICanvasShapeItem::UICanvasShapeItem(const QString &groupDisplayName,
                                     const UICanvasShapeAttributes::DisplayNames &names, QGraphicsItem *parent)
    : UICanvasItemBase(parent)
{
    NDAttributeGroup *group = m_pCurrentNode->addAttributeGroup(QStringLiteral("ItemAttr"), groupDisplayName);
    m_shape.create(this, names, QColor(150, 150, 150, 255), 1, QColor(10, 10, 10, 255));
    for (NDAttributeBase *attribute : m_shape.all())
        m_pCurrentNode->addAttribute(group, attribute);
    connect(m_shape.m_roundedAttribute, &NDAttributeBase::valueChanged, this, &UICanvasShapeItem::onRoundValueChanged);
    for (NDAttributeBase *attribute : m_shape.repaintAttributes())
        connect(attribute, &NDAttributeBase::valueChanged, this, &UICanvasShapeItem::onValueChanged);
}

UICanvasShapeItem::~UICanvasShapeItem() = default;

void UICanvasShapeItem::onValueChanged()
{
    update();
}

void UICanvasShapeItem::onRoundValueChanged(const QVariant &value)
{
    const bool rounded = value.toBool();
    setItemResizeable(true);
    setItemResizeRatio(rounded, 1.0);
    if (rounded) {
        prepareGeometryChange();
        // The width decides the side of the square: 300 x 200 becomes 300 x 300. Switching rounded
        // off again leaves that size as it is.
        setSize(m_size.width(), m_size.width());
    }
}

void UICanvasShapeItem::customPaint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    m_shape.applyTo(painter, 1.0);
    drawShape(painter, getCustomRect());
    painter->restore();
}

/*
 * A rectangle on the canvas: the constructor passes the translated attribute labels to the shape
 * base, and drawShape adds the outline with the painter's current pen and brush.
 */
#include "UICanvasRectItem.h"

#include <QPainter>

UICanvasRectItem::UICanvasRectItem(QGraphicsItem *parent)
    : UICanvasShapeItem(tr("Item Attribute"),
                        {tr("Is Rounded: "), tr("Is Fill Color: "), tr("Fill Color: "), tr("Show OutLine: "),
                         tr("OutLine Width: "), tr("OutLine Color: ")},
                        parent)
{
}

UICanvasRectItem::~UICanvasRectItem() = default;

void UICanvasRectItem::drawShape(QPainter *painter, const QRectF &rect)
{
    painter->drawRect(rect);
}

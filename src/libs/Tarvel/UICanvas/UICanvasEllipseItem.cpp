/*
 * Draws an ellipse as the picture of a shape item: the constructor passes translated captions to
 * the base class, and drawShape fills the rectangle it is given.
 */
#include "UICanvasEllipseItem.h"

#include <QPainter>

UICanvasEllipseItem::UICanvasEllipseItem(QGraphicsItem *parent)
    : UICanvasShapeItem(tr("Item Attribute"),
                        {tr("Is Rounded: "), tr("Is Fill Color: "), tr("Fill Color: "), tr("Show OutLine: "),
                         tr("OutLine Width: "), tr("OutLine Color: ")},
                        parent)
{
}

UICanvasEllipseItem::~UICanvasEllipseItem() = default;

void UICanvasEllipseItem::drawShape(QPainter *painter, const QRectF &rect)
{
    painter->drawEllipse(rect);
}

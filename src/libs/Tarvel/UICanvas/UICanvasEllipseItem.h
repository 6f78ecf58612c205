/*
 * Declares a shape item that draws an ellipse and leaves its attributes to the base class.
 */
#pragma once

#include "UICanvasShapeItem.h"

class TARVEL_EXPORT UICanvasEllipseItem : public UICanvasShapeItem
{
    Q_OBJECT

public:
    explicit UICanvasEllipseItem(QGraphicsItem *parent = nullptr);
    ~UICanvasEllipseItem() override;

protected:
    void drawShape(QPainter *painter, const QRectF &rect) override;
};

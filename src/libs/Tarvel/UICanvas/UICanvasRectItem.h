/*
 * Declares the rectangular shape item, which differs from its base in labels and drawShape.
 */
#pragma once

#include "UICanvasShapeItem.h"

class TARVEL_EXPORT UICanvasRectItem : public UICanvasShapeItem
{
    Q_OBJECT

public:
    explicit UICanvasRectItem(QGraphicsItem *parent = nullptr);
    ~UICanvasRectItem() override;

protected:
    void drawShape(QPainter *painter, const QRectF &rect) override;
};

#pragma once

#include "UICanvasItemBase.h"
#include "UICanvasShapeAttributes.h"

// Common part of the rectangle and the ellipse: the "Item Attribute" group of
// the six drawing attributes, the rounded switch (kept square) and painting
// with their pen and brush. Subclasses draw the outline of their shape.
class TARVEL_EXPORT UICanvasShapeItem : public UICanvasItemBase
{
    Q_OBJECT

public:
    ~UICanvasShapeItem() override;

public slots:
    void onValueChanged();
    void onRoundValueChanged(const QVariant &value);

protected:
    // The texts come from the subclass, so they keep its own tr() context.
    UICanvasShapeItem(const QString &groupDisplayName, const UICanvasShapeAttributes::DisplayNames &names,
                      QGraphicsItem *parent);

    void customPaint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    virtual void drawShape(QPainter *painter, const QRectF &rect) = 0;

private:
    UICanvasShapeAttributes m_shape;
};

#pragma once

#include "UICanvasItemBase.h"

class NDBoolAttribute;
class NDColorAttribute;
class NDIntAttribute;

class TARVEL_EXPORT UICanvasEllipseItem : public UICanvasItemBase
{
    Q_OBJECT

public:
    explicit UICanvasEllipseItem(QGraphicsItem *parent = nullptr);
    ~UICanvasEllipseItem() override;

public slots:
    void onValueChanged();
    void onRoundValueChanged(const QVariant &value);

protected:
    void customPaint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    NDBoolAttribute *m_roundedAttribute = nullptr;
    NDBoolAttribute *m_fillColorEnableAttribute = nullptr;
    NDColorAttribute *m_fillColorAttribute = nullptr;
    NDBoolAttribute *m_outlineAttribute = nullptr;
    NDIntAttribute *m_outlineWidthAttribute = nullptr;
    NDColorAttribute *m_outlineColorAttribute = nullptr;
};

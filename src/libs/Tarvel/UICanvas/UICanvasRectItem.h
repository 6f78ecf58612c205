#pragma once

#include "UICanvasItemBase.h"

class NDBoolAttribute;
class NDColorAttribute;
class NDIntAttribute;

class TARVEL_EXPORT UICanvasRectItem : public UICanvasItemBase
{
    Q_OBJECT

public:
    explicit UICanvasRectItem(QGraphicsItem *parent = nullptr);
    ~UICanvasRectItem() override;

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

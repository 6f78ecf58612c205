#pragma once

#include "SolluxGlobal.h"

#include <QWidget>

class QPainter;

// A widget that takes the "DefaultWidget" style and draws its style sheet
// background; subclasses paint on top through customPaint().
class SOLLUX_EXPORT CustomWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CustomWidget(QWidget *parent = nullptr);
    ~CustomWidget() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    virtual void customPaint(QPainter *painter);
};

#pragma once

#include "UICanvasOperBase.h"

#include <QPoint>
#include <QPointF>

// Rubber band on the empty canvas; a band of at least 64 x 64 inside the
// scene asks to open a window there (preOpenWindow).
class TARVEL_EXPORT UICanvasRectSelectOper : public UICanvasOperBase
{
public:
    explicit UICanvasRectSelectOper(UICanvasView *view);

    bool mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPoint m_startPos;
    QPointF m_startScenePos;
};

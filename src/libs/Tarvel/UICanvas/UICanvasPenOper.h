/*
 * Declares the operator that feeds mouse positions to a path item.
 */
#pragma once

#include "UICanvasOperBase.h"

#include <QPointer>

#include "UICanvasPathItem.h"

// Free-hand drawing: one path item per press.
class TARVEL_EXPORT UICanvasPenOper : public UICanvasOperBase
{
public:
    explicit UICanvasPenOper(UICanvasView *view);

    bool mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Null when no item could be made, and also once the item is deleted.
    QPointer<UICanvasPathItem> m_pPathItem;
};

#pragma once

#include "UICanvasOperBase.h"

// Chooses at each left press between item handling, rubber band, group move
// and drawing; handles Delete, arrow nudges, Ctrl+C and Ctrl+V.
class TARVEL_EXPORT UICanvasDefaultOper : public UICanvasOperBase
{
public:
    explicit UICanvasDefaultOper(UICanvasView *view);

    bool mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void nudgeSelection(int dx, int dy);
};

#pragma once

#include "TarvelGlobal.h"

class QKeyEvent;
class QMouseEvent;
class UICanvasView;

// Strategy that handles the view's mouse and key events for one gesture.
class TARVEL_EXPORT UICanvasOperBase
{
public:
    explicit UICanvasOperBase(UICanvasView *view);
    virtual ~UICanvasOperBase();

    // true: the base view sees the press too.
    virtual bool mousePressEvent(QMouseEvent *event);
    virtual void mouseMoveEvent(QMouseEvent *event);
    // Makes a new default operator current.
    virtual void mouseReleaseEvent(QMouseEvent *event);
    virtual void keyPressEvent(QKeyEvent *event);

protected:
    UICanvasView *m_pView = nullptr;
};

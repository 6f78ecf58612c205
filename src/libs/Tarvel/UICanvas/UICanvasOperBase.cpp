/*
 * Gives a gesture its defaults: press, move and key events do nothing, and a release installs the
 * default operator, which the overrides here leave to their last step.
 */
#include "UICanvasOperBase.h"

#include "UICanvasDefaultOper.h"
#include "UICanvasView.h"

UICanvasOperBase::UICanvasOperBase(UICanvasView *view)
    : m_pView(view)
{
}

UICanvasOperBase::~UICanvasOperBase() = default;

bool UICanvasOperBase::mousePressEvent(QMouseEvent *)
{
    return false;
}

void UICanvasOperBase::mouseMoveEvent(QMouseEvent *)
{
}

void UICanvasOperBase::mouseReleaseEvent(QMouseEvent *)
{
    // Deletes this operator once the view's handler returns.
    m_pView->setCurrentOperator(new UICanvasDefaultOper(m_pView));
}

void UICanvasOperBase::keyPressEvent(QKeyEvent *)
{
}

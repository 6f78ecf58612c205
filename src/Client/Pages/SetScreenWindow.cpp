/*
 * Lends its margin-free layout to the canvas view; refreshing the screen groups has no effect.
 */
#include "Pages/SetScreenWindow.h"

#include "UICanvasView.h"

#include <QVBoxLayout>

SetScreenWindow::SetScreenWindow(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("SetScreenWindow"));
    // The view then reaches the edges of the page.
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void SetScreenWindow::setCanvasView(UICanvasView *view)
{
    if (view && view != m_view)
        m_layout->addWidget(view);
    // Null only forgets the view, which remains a child here.
    m_view = view;
}

UICanvasView *SetScreenWindow::canvasView() const
{
    return m_view.data();
}

void SetScreenWindow::refreshScreenGroups()
{
}

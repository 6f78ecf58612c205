/*
 * Shows the canvas view in a layout without margins and keeps a static pointer to the newest page.
 */
#include "Pages/MatrixWindow.h"

#include "UICanvasView.h"

#include <QVBoxLayout>

MatrixWindow *MatrixWindow::s_instance = nullptr;

MatrixWindow::MatrixWindow(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("MatrixWindow"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    s_instance = this;
}

MatrixWindow::~MatrixWindow()
{
    // A newer page may have taken the pointer over, and the end of an older one must not clear it.
    if (s_instance == this)
        s_instance = nullptr;
}

MatrixWindow *MatrixWindow::instance()
{
    return s_instance;
}

void MatrixWindow::setCanvasView(UICanvasView *view)
{
    // Null is ignored here, unlike in EditWindow, so m_view stays until another view replaces it
    // or the view is destroyed.
    if (!view || view == m_view)
        return;
    m_layout->addWidget(view);
    m_view = view;
}

UICanvasView *MatrixWindow::canvasView() const
{
    return m_view.data();
}

void MatrixWindow::refreshPreview()
{
}

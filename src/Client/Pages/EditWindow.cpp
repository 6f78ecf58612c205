/*
 * Shows the canvas view in a layout without margins; the refresh and clear calls have no effect.
 */
#include "Pages/EditWindow.h"

#include "UICanvasView.h"

#include <QVBoxLayout>

EditWindow::EditWindow(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("EditWindow"));
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void EditWindow::setCanvasView(UICanvasView *view)
{
    // addWidget reparents the view, which takes it out of the page that showed it before.
    if (view && view != m_view)
        m_layout->addWidget(view);
    m_view = view;
}

UICanvasView *EditWindow::canvasView() const
{
    return m_view.data();
}

void EditWindow::refreshScreenGroups()
{
}

void EditWindow::clearWindow(bool tellDevice)
{
    Q_UNUSED(tellDevice)
}

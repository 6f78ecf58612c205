/*
 * Shows video in a plain widget. Qt's paint event leads to VideoRenderer::paintFrame over the full
 * widget area, and scheduleUpdate turns new frames and changed settings into such paint events.
 */
#include <QtAV/WidgetRenderer.h>

#include <QPainter>
#include <QThread>

namespace QtAV {

WidgetRenderer::WidgetRenderer(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    // The whole area is painted each time: no background erase needed.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

WidgetRenderer::~WidgetRenderer() = default;

QWidget *WidgetRenderer::widget()
{
    return this;
}

void WidgetRenderer::resizeRenderer(int width, int height)
{
    // Negative sizes become 0.
    resize(qMax(0, width), qMax(0, height));
}

QSize WidgetRenderer::rendererSize() const
{
    return size();
}

QSize WidgetRenderer::sizeHint() const
{
    return QSize(176, 100);
}

void WidgetRenderer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintFrame(&painter, rect());
}

void WidgetRenderer::scheduleUpdate()
{
    // Widgets may be updated only in their own thread, so a call from another one is queued there.
    // The queued call is dropped if the widget is destroyed first.
    if (QThread::currentThread() == thread())
        update();
    else
        QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
}

} // namespace QtAV

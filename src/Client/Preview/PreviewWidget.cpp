/*
 * Holds a preview renderer's widget in a layout and, shortly after the mouse enters, paints that
 * widget into the icon of a list item. setRenderer and setItem supply the two ends; takeStill does
 * nothing while either is absent.
 */
#include "Preview/PreviewWidget.h"

#include <QtAV/VideoRenderer.h>

#include <QIcon>
#include <QListWidgetItem>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

const QSize PreviewWidget::StillSize(176, 100);

PreviewWidget::PreviewWidget(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(2, 2, 2, 0);
}

void PreviewWidget::setRenderer(QtAV::VideoRenderer *renderer)
{
    m_renderer = renderer;
    // The renderer's widget is watched rather than the renderer itself: QPointer turns null when
    // the widget is deleted, and renderer() then stops handing out the raw pointer.
    m_rendererWidget = renderer ? renderer->widget() : nullptr;
    if (m_rendererWidget)
        m_layout->insertWidget(0, m_rendererWidget);
}

void PreviewWidget::setItem(QListWidgetItem *item)
{
    m_item = item;
    m_layout->setContentsMargins(2, 2, 2, 0);
}

QtAV::VideoRenderer *PreviewWidget::renderer() const
{
    return m_rendererWidget ? m_renderer : nullptr;
}

void PreviewWidget::takeStill()
{
    QWidget *widget = m_rendererWidget.data();
    if (!widget || !m_item)
        return;
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        widget->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    // The still is stretched to exactly StillSize, whatever the widget's proportions.
    const QImage still = image.scaled(StillSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    m_item->setIcon(QIcon(QPixmap::fromImage(still)));
}

void PreviewWidget::enterEvent(QEvent *event)
{
    // With this widget as context, the timer does not fire into it once it is deleted.
    QTimer::singleShot(StillDelayMs, this, &PreviewWidget::takeStill);
    QWidget::enterEvent(event);
}

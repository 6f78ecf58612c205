/*
 * Shows video as an item of a graphics scene. One stored size serves both the bounding rectangle
 * and painting, which is handed to VideoRenderer::paintFrame. New frames and changed settings
 * arrive through scheduleUpdate, which requests the repaint in the item's own thread.
 */
#include <QtAV/GraphicsItemRenderer.h>

#include <QPainter>
#include <QThread>

namespace QtAV {

GraphicsItemRenderer::GraphicsItemRenderer(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    setFlag(QGraphicsItem::ItemIsSelectable, false);
    setFlag(QGraphicsItem::ItemIsMovable, false);
    setAcceptedMouseButtons(Qt::NoButton);
}

GraphicsItemRenderer::~GraphicsItemRenderer() = default;

QGraphicsItem *GraphicsItemRenderer::graphicsItem()
{
    return this;
}

void GraphicsItemRenderer::setSize(const QSizeF &size)
{
    if (size == m_size)
        return;
    // Must come before m_size changes: the scene still needs the old boundingRect to keep its
    // index right.
    prepareGeometryChange();
    m_size = size;
    update();
}

QSizeF GraphicsItemRenderer::size() const
{
    return m_size;
}

void GraphicsItemRenderer::resizeRenderer(int width, int height)
{
    setSize(QSizeF(qMax(0, width), qMax(0, height)));
}

QSize GraphicsItemRenderer::rendererSize() const
{
    return m_size.toSize();
}

QRectF GraphicsItemRenderer::boundingRect() const
{
    return QRectF(QPointF(0, 0), m_size);
}

void GraphicsItemRenderer::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::SmoothPixmapTransform, quality() != QualityFast);
    paintFrame(painter, QRect(QPoint(0, 0), m_size.toSize()));
}

void GraphicsItemRenderer::scheduleUpdate()
{
    // A call from another thread is posted to the item's thread; the post is dropped if the item
    // is destroyed first.
    if (QThread::currentThread() == thread())
        update();
    else
        QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
}

} // namespace QtAV

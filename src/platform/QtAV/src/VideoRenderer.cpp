/*
 * Keeps the latest video frame and paints it, scaled, with the installed filters on top. receive
 * stores a frame and calls scheduleUpdate, which the widget and graphics item renderers turn into
 * a repaint; that repaint comes back to paintFrame. The mutex guards the frame and its counter, so
 * a frame can arrive from another thread while painting goes on. The scaled picture is cached
 * between repaints, while filters run anew each time.
 */
#include <QtAV/VideoRenderer.h>

#include <QtAV/VideoFilter.h>

#include <QMutexLocker>
#include <QPainter>

namespace QtAV {

VideoRenderer::VideoRenderer() = default;

VideoRenderer::~VideoRenderer() = default;

bool VideoRenderer::receive(const VideoFrame &frame)
{
    {
        // The lock ends with this block, so scheduleUpdate runs without it. An invalid frame is
        // stored and counted too; it makes the next paint black.
        QMutexLocker locker(&m_mutex);
        m_frame = frame;
        ++m_received;
    }
    scheduleUpdate();
    return frame.isValid();
}

VideoFrame VideoRenderer::currentFrame() const
{
    QMutexLocker locker(&m_mutex);
    return m_frame;
}

quint64 VideoRenderer::receivedFrames() const
{
    QMutexLocker locker(&m_mutex);
    return m_received;
}

void VideoRenderer::setOutAspectRatioMode(OutAspectRatioMode mode)
{
    m_mode = mode;
    scheduleUpdate();
}

VideoRenderer::OutAspectRatioMode VideoRenderer::outAspectRatioMode() const
{
    return m_mode;
}

void VideoRenderer::setQuality(Quality quality)
{
    m_quality = quality;
    scheduleUpdate();
}

VideoRenderer::Quality VideoRenderer::quality() const
{
    return m_quality;
}

bool VideoRenderer::installFilter(VideoFilter *filter)
{
    // A null filter or one already installed is refused, so no filter runs twice per paint.
    if (!filter || m_filters.contains(filter))
        return false;
    m_filters.append(filter);
    scheduleUpdate();
    return true;
}

bool VideoRenderer::uninstallFilter(VideoFilter *filter)
{
    const bool removed = m_filters.removeAll(filter) > 0;
    if (removed)
        scheduleUpdate();
    return removed;
}

QList<VideoFilter *> VideoRenderer::filters() const
{
    QList<VideoFilter *> list;
    for (const QPointer<VideoFilter> &filter : m_filters) {
        if (filter)
            list.append(filter.data());
    }
    return list;
}

QWidget *VideoRenderer::widget()
{
    return nullptr;
}

QGraphicsItem *VideoRenderer::graphicsItem()
{
    return nullptr;
}

void VideoRenderer::resizeRenderer(const QSize &size)
{
    resizeRenderer(size.width(), size.height());
}

void VideoRenderer::paintFrame(QPainter *painter, const QRect &rect)
{
    if (rect.isEmpty())
        return;
    // Painting works on its own copy, so receive need not wait while the picture is scaled and
    // drawn.
    const VideoFrame frame = currentFrame();
    if (!frame.isValid()) {
        painter->fillRect(rect, Qt::black);
    } else {
        QRect target = rect;
        // Fits the picture inside rect and centres it on black. A 1920x1080 frame in an 800x600
        // area becomes 800x450, with 75 pixel bars above and below. In other modes the picture is
        // stretched over the whole of rect.
        if (m_mode == VideoAspectRatio) {
            QSize fitted = frame.size();
            fitted.scale(rect.size(), Qt::KeepAspectRatio);
            target = QRect(QPoint(), fitted);
            target.moveCenter(rect.center());
            painter->fillRect(rect, Qt::black);
        }
        // Scaling is costly, so it is redone only when something that shapes the result differs. A
        // new setting that affects the scaled picture must be added to this test and stored below.
        if (m_cache.isNull() || m_cacheSerial != frame.serial() || m_cacheSize != target.size()
            || m_cacheMode != m_mode || m_cacheQuality != m_quality) {
            const Qt::TransformationMode transform
                = m_quality == QualityFast ? Qt::FastTransformation : Qt::SmoothTransformation;
            const QImage image = frame.toImage();
            m_cache = QPixmap::fromImage(
                image.size() == target.size() ? image : image.scaled(target.size(), Qt::IgnoreAspectRatio, transform));
            m_cacheSerial = frame.serial();
            m_cacheSize = target.size();
            m_cacheMode = m_mode;
            m_cacheQuality = m_quality;
        }
        painter->drawPixmap(target.topLeft(), m_cache);
    }

    for (const QPointer<VideoFilter> &filter : m_filters) {
        if (filter && filter->isEnabled()) {
            // Painter changes made by one filter must not reach the next one. Filters run in the
            // order installed, and a destroyed filter reads as null and is skipped.
            painter->save();
            filter->process(painter, QRectF(rect));
            painter->restore();
        }
    }
}

} // namespace QtAV

#pragma once

#include "QtAVGlobal.h"
#include "VideoFrame.h"

#include <QList>
#include <QMutex>
#include <QPixmap>
#include <QPointer>

class QGraphicsItem;
class QPainter;
class QWidget;

namespace QtAV {

class VideoFilter;

// Receives frames and shows the last one. receive() may be called from any
// thread; the picture is painted on the GUI thread, and it is rescaled only
// when the frame or the output size changes, not on every repaint.
class QTAV_EXPORT VideoRenderer
{
public:
    enum OutAspectRatioMode {
        RendererAspectRatio = 0, // stretch the frame over the whole output
        VideoAspectRatio = 1     // keep the frame's aspect ratio, centred
    };
    enum Quality {
        QualityDefault = 0, // smooth scaling
        QualityHigh = 1,    // smooth scaling
        QualityFast = 2     // fast scaling, no filtering
    };

    VideoRenderer();
    virtual ~VideoRenderer();

    VideoRenderer(const VideoRenderer &) = delete;
    VideoRenderer &operator=(const VideoRenderer &) = delete;

    bool receive(const VideoFrame &frame);
    VideoFrame currentFrame() const;
    quint64 receivedFrames() const;

    void setOutAspectRatioMode(OutAspectRatioMode mode);
    OutAspectRatioMode outAspectRatioMode() const;
    void setQuality(Quality quality);
    Quality quality() const;

    // The filters are not owned; a deleted filter drops out.
    bool installFilter(VideoFilter *filter);
    bool uninstallFilter(VideoFilter *filter);
    QList<VideoFilter *> filters() const;

    // The renderer as a widget or as a graphics item (null for the other kind).
    virtual QWidget *widget();
    virtual QGraphicsItem *graphicsItem();

    virtual void resizeRenderer(int width, int height) = 0;
    void resizeRenderer(const QSize &size);
    virtual QSize rendererSize() const = 0;

protected:
    // Asks for a repaint on the GUI thread; called after each frame.
    virtual void scheduleUpdate() = 0;
    // Draws the picture (or black when there is none) and the filters into rect.
    void paintFrame(QPainter *painter, const QRect &rect);

private:
    mutable QMutex m_mutex;
    VideoFrame m_frame;
    quint64 m_received = 0;
    OutAspectRatioMode m_mode = RendererAspectRatio;
    Quality m_quality = QualityDefault;
    QList<QPointer<VideoFilter>> m_filters;
    // Cache of the scaled picture, touched on the GUI thread only.
    QPixmap m_cache;
    quint64 m_cacheSerial = 0;
    QSize m_cacheSize;
    OutAspectRatioMode m_cacheMode = RendererAspectRatio;
    Quality m_cacheQuality = QualityDefault;
};

} // namespace QtAV

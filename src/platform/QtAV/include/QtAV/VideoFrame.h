#pragma once

#include "QtAVGlobal.h"

#include <QImage>

namespace QtAV {

// One picture handed to renderers. Copies share the image data.
class QTAV_EXPORT VideoFrame
{
public:
    VideoFrame();
    explicit VideoFrame(const QImage &image);

    bool isValid() const;
    int width() const;
    int height() const;
    QSize size() const;
    QImage toImage() const;

    // Changes on every new frame, so renderers can tell new pictures from repaints.
    quint64 serial() const;

private:
    QImage m_image;
    quint64 m_serial = 0;
};

} // namespace QtAV

/*
 * Wraps an image together with a serial number drawn from a process-wide atomic counter.
 * VideoRenderer compares serials to tell a new picture from the one it has already scaled, without
 * comparing pixels.
 */
#include <QtAV/VideoFrame.h>

#include <atomic>

namespace QtAV {

namespace {

std::atomic<quint64> g_nextSerial{1};

} // namespace

VideoFrame::VideoFrame() = default;

VideoFrame::VideoFrame(const QImage &image)
    : m_image(image)
    , m_serial(g_nextSerial++)
{
}

bool VideoFrame::isValid() const
{
    return !m_image.isNull();
}

int VideoFrame::width() const
{
    return m_image.width();
}

int VideoFrame::height() const
{
    return m_image.height();
}

QSize VideoFrame::size() const
{
    return m_image.size();
}

QImage VideoFrame::toImage() const
{
    return m_image;
}

quint64 VideoFrame::serial() const
{
    return m_serial;
}

} // namespace QtAV

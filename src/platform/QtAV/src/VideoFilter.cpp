/*
 * Base of the filters that VideoRenderer::paintFrame runs over the picture; process draws nothing
 * here, and disabled filters are skipped.
 */
#include <QtAV/VideoFilter.h>

namespace QtAV {

VideoFilter::VideoFilter(QObject *parent)
    : QObject(parent)
{
}

VideoFilter::~VideoFilter() = default;

void VideoFilter::setEnabled(bool enabled)
{
    m_enabled = enabled;
}

bool VideoFilter::isEnabled() const
{
    return m_enabled;
}

void VideoFilter::process(QPainter *, const QRectF &)
{
}

} // namespace QtAV

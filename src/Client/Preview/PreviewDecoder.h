#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// Decodes the device's JPEG preview pictures with libjpeg-turbo, optionally
// reduced by 2, 4 or 8 in the DCT itself: a small tile costs a fraction of a
// full-size decode. One decoder per thread (the library's handle is not
// shared).
class PreviewDecoder
{
public:
    PreviewDecoder();
    ~PreviewDecoder();

    // The reductions the DCT scaling offers, smallest picture last.
    static constexpr int Reductions[] = {1, 2, 4, 8};

    // The largest reduction that still gives at least `needed` pixels from a
    // side of `full` pixels (1 when even the full side is not enough).
    static int reductionFor(double needed, int full);

    // The picture reduced by `reduction` (1, 2, 4 or 8; anything else counts
    // as 1), in QImage::Format_RGB32; a null image for anything but a JPEG
    // whose sides are at most maxSide. A JPEG with damaged data still gives
    // what could be decoded.
    QImage decode(const QByteArray &jpeg, int reduction, int maxSide);
    // The size stored in a JPEG header, invalid when the bytes are none.
    QSize headerSize(const QByteArray &jpeg);

private:
    Q_DISABLE_COPY(PreviewDecoder)

    void *m_handle = nullptr;
};

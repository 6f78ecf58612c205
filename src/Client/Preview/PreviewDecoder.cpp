/*
 * Turns JPEG bytes into an RGB32 image through one TurboJPEG handle, made in the constructor and
 * freed in the destructor. decode reads the header first, so that the side limit is checked before
 * a pixel buffer is allocated, then decompresses at the scaled size straight into the image.
 * Without a handle headerSize gives an invalid size, which decode turns into a null image.
 */
#include "Preview/PreviewDecoder.h"

#include <turbojpeg.h>

#include <QtGlobal>

#include <limits>

PreviewDecoder::PreviewDecoder()
    : m_handle(tjInitDecompress())
{
}

PreviewDecoder::~PreviewDecoder()
{
    if (m_handle)
        tjDestroy(m_handle);
}

int PreviewDecoder::reductionFor(double needed, int full)
{
    int best = 1;
    // The reductions rise, so the last one that fits wins: for 300 needed of 640 the sides are
    // 640, 320, 160 and 80, which gives 2.
    for (const int reduction : Reductions) {
        if (full > 0 && double(TJSCALED(full, (tjscalingfactor{1, reduction}))) >= needed)
            best = reduction;
    }
    return best;
}

QSize PreviewDecoder::headerSize(const QByteArray &jpeg)
{
    if (!m_handle || jpeg.isEmpty() || jpeg.size() > std::numeric_limits<int>::max())
        return QSize();
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    if (tjDecompressHeader3(m_handle, reinterpret_cast<const unsigned char *>(jpeg.constData()),
                            static_cast<unsigned long>(jpeg.size()), &width, &height, &subsampling, &colorspace)
        != 0)
        return QSize();
    return QSize(width, height);
}

QImage PreviewDecoder::decode(const QByteArray &jpeg, int reduction, int maxSide)
{
    const QSize full = headerSize(jpeg);
    if (!full.isValid() || full.isEmpty() || full.width() > maxSide || full.height() > maxSide)
        return QImage();
    if (reduction != 2 && reduction != 4 && reduction != 8)
        reduction = 1;
    const tjscalingfactor factor{1, reduction};
    // TJSCALED rounds up: a side of 135 reduced by 8 gives 17.
    const int width = TJSCALED(full.width(), factor);
    const int height = TJSCALED(full.height(), factor);
    QImage picture(width, height, QImage::Format_RGB32);
    if (picture.isNull())
        return QImage();
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // RGB32 is a native 32-bit word with blue in its lowest byte, so blue comes first in memory on
    // a little-endian machine.
    const int format = TJPF_BGRX;
#else
    const int format = TJPF_XRGB;
#endif
    // A progressive picture of endless scans is a device fault, not a picture.
    // A live thumbnail needs no exact DCT or smooth chroma upsampling: the
    // fast ones cost less for a difference no one sees at that size.
    const int result = tjDecompress2(m_handle, reinterpret_cast<const unsigned char *>(jpeg.constData()),
                                     static_cast<unsigned long>(jpeg.size()), picture.bits(), width,
                                     int(picture.bytesPerLine()), height, format,
                                     TJFLAG_LIMITSCANS | TJFLAG_FASTDCT | TJFLAG_FASTUPSAMPLE);
    if (result != 0 && tjGetErrorCode(m_handle) != TJERR_WARNING)
        return QImage();
    return picture;
}

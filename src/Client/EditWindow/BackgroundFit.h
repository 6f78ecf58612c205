#pragma once

#include "NetSdkRules.h"

#include <QImage>
#include <QSize>
#include <QString>

// What the device takes as its background picture: at most 3840 x 2160, a
// width on the device's horizontal grid, at most 3 MiB encoded; and the
// bounds of the file the operator picks, read before anything is decoded.
class BackgroundFit
{
public:
    static constexpr int MaxWidth = 3840;
    static constexpr int MaxHeight = 2160;
    static constexpr int WidthStep = NET_SDK::HorizontalGrid;
    static constexpr int MaxBytes = 3145728;
    // The file picked: larger files and pictures are refused unread.
    static constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;
    static constexpr int MaxSourceSide = 16384;
    static constexpr qint64 MaxSourcePixels = qint64(8192) * 8192;

    // The size the picture is sent at: the width cut to 3840, the height to
    // 2160, then the width down onto a multiple of 64.
    static QSize fittedSize(const QSize &size);
    // The picture scaled to exactly fittedSize (aspect ratio ignored, fast),
    // or the picture itself when it fits already.
    static QImage fitted(const QImage &picture);

    // Decodes the file when it is within the bounds; false with a null
    // picture for a file that cannot be read, is too large, or is no picture.
    static bool readFile(const QString &path, QImage *picture, qint64 *fileBytes = nullptr);
    // False for JPEG bytes cut off before the end of their last scan.
    static bool isWholeJpeg(const QByteArray &bytes);
    // False for PNG bytes with a chunk that announces more bytes than follow:
    // the image library allocates the announced size before it reads, so a
    // few hundred bytes could ask for gigabytes. True for bytes of other kinds.
    static bool pngChunksFit(const QByteArray &bytes);
};

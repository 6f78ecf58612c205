/*
 * Cuts a rectangle out of a picture, either as a view into its pixels or as a zero-filled copy of
 * the overlap. isShared() makes that choice for both public functions, so the announced byte count
 * agrees with what cutTile() allocates.
 */
#include "CutTile.h"

#include <QtGlobal>

#include <cstring>

namespace {

// A part wholly inside whose rows are 32-bit aligned, as the image library
// asks of a shared part. 64 bits: the rectangle may lie anywhere in the int range.
bool isShared(const QImage &picture, const ScreenRect &rect)
{
    const qint64 left = rect.x;
    const qint64 top = rect.y;
    // At 8 bits per pixel a left of 6 starts at byte 6, not a multiple of 4, so the part is
    // copied; at 32 bits every left passes.
    const qint64 bytesPerPixel = picture.depth() / 8;
    return left >= 0 && top >= 0 && left + rect.w <= picture.width() && top + rect.h <= picture.height()
        && (left * bytesPerPixel) % 4 == 0;
}

} // namespace

qint64 cutTileBytes(const QImage &picture, const ScreenRect &rect)
{
    if (isShared(picture, rect) || rect.w <= 0 || rect.h <= 0)
        return 0;
    // Rows are padded to 32 bits.
    const qint64 rowBytes = (qint64(rect.w) * picture.depth() + 31) / 32 * 4;
    // Width 5 at 8 bits gives (40 + 31) / 32 * 4 = 8 bytes a row.
    return rowBytes * rect.h;
}

QImage cutTile(const QImage &picture, const ScreenRect &rect)
{
    const qint64 left = rect.x;
    const qint64 top = rect.y;
    const qint64 right = left + rect.w;
    const qint64 bottom = top + rect.h;
    const qint64 bytesPerPixel = picture.depth() / 8;

    if (isShared(picture, rect))
        return QImage(picture.constScanLine(int(top)) + left * bytesPerPixel, rect.w, rect.h, picture.bytesPerLine(),
                      picture.format());

    QImage tile(rect.w, rect.h, picture.format());
    if (tile.isNull())
        return tile;
    // A new QImage holds undefined pixels; they are cleared before the return for a rectangle that
    // misses the picture.
    tile.fill(0);
    const qint64 fromX = qMax<qint64>(left, 0);
    const qint64 toX = qMin<qint64>(right, picture.width());
    const qint64 fromY = qMax<qint64>(top, 0);
    const qint64 toY = qMin<qint64>(bottom, picture.height());
    if (fromX >= toX || fromY >= toY)
        return tile;
    // Only the overlap is copied: left -10 and width 100 put 90 pixels at tile column 10.
    const size_t rowBytes = size_t((toX - fromX) * bytesPerPixel);
    for (qint64 y = fromY; y < toY; ++y)
        std::memcpy(tile.scanLine(int(y - top)) + (fromX - left) * bytesPerPixel, picture.constScanLine(int(y)) + fromX * bytesPerPixel,
                    rowBytes);
    return tile;
}

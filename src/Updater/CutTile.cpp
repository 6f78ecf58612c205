#include "CutTile.h"

#include <QtGlobal>

#include <cstring>

QImage cutTile(const QImage &picture, const ScreenRect &rect)
{
    // 64 bits: the rectangle may lie anywhere in the int range.
    const qint64 left = rect.x;
    const qint64 top = rect.y;
    const qint64 right = left + rect.w;
    const qint64 bottom = top + rect.h;
    const qint64 bytesPerPixel = picture.depth() / 8;

    // A shared part needs its rows 32-bit aligned as the image library asks.
    if (left >= 0 && top >= 0 && right <= picture.width() && bottom <= picture.height() && (left * bytesPerPixel) % 4 == 0)
        return QImage(picture.constScanLine(int(top)) + left * bytesPerPixel, rect.w, rect.h, picture.bytesPerLine(),
                      picture.format());

    QImage tile(rect.w, rect.h, picture.format());
    if (tile.isNull())
        return tile;
    tile.fill(0);
    const qint64 fromX = qMax<qint64>(left, 0);
    const qint64 toX = qMin<qint64>(right, picture.width());
    const qint64 fromY = qMax<qint64>(top, 0);
    const qint64 toY = qMin<qint64>(bottom, picture.height());
    if (fromX >= toX || fromY >= toY)
        return tile;
    const size_t rowBytes = size_t((toX - fromX) * bytesPerPixel);
    for (qint64 y = fromY; y < toY; ++y)
        std::memcpy(tile.scanLine(int(y - top)) + (fromX - left) * bytesPerPixel, picture.constScanLine(int(y)) + fromX * bytesPerPixel,
                    rowBytes);
    return tile;
}

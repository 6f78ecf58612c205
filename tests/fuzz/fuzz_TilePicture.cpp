// The tile tool's picture reading and cutting: the input is the picture file
// (any format the image library reads by content), after two bytes that
// place a rectangle on it. Whatever the file holds, a picture comes back
// RGB32 or Grayscale8 within the tool's limits, or null; a tile has the
// rectangle's size, its pixels inside the picture are the picture's and
// those outside are black.

#include "CutTile.h"
#include "FuzzApplication.h"
#include "ReadPicture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <cstring>

namespace {

QTemporaryDir *folder = nullptr;

constexpr qint64 MaxHarnessPixels = qint64(4096) * 4096;

// The tile's pixels against the picture's, row by row.
void checkTile(const QImage &picture, const ScreenRect &rect, const QImage &tile)
{
    if (tile.isNull())
        return; // no memory: the tool reports it
    if (tile.width() != rect.w || tile.height() != rect.h || tile.format() != picture.format())
        FuzzApplication::finding("a tile of another size or format than asked");
    const int bytesPerPixel = picture.depth() / 8;
    for (int y = 0; y < rect.h; ++y) {
        const qint64 py = qint64(rect.y) + y;
        const uchar *row = tile.constScanLine(y);
        for (int x = 0; x < rect.w; ++x) {
            const qint64 px = qint64(rect.x) + x;
            const bool inside = px >= 0 && py >= 0 && px < picture.width() && py < picture.height();
            const uchar *expected = inside ? picture.constScanLine(int(py)) + px * bytesPerPixel : nullptr;
            // Outside, RGB32 black: the image library keeps its unused byte at 0xff.
            const int colourBytes = expected || bytesPerPixel == 1 ? bytesPerPixel : 3;
            for (int b = 0; b < colourBytes; ++b) {
                const uchar want = expected ? expected[b] : 0;
                if (row[x * bytesPerPixel + b] != want)
                    FuzzApplication::finding("a tile pixel is not the picture's (or 0 outside it)");
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::make<QCoreApplication>();
    folder = new QTemporaryDir;
    if (!folder->isValid())
        FuzzApplication::finding("no temporary folder for the picture");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    // The tool takes wall pictures of up to 2 GiB decoded, by design; the
    // run's bound on one allocation would count every such header. Their
    // limit is the tool's tests' business, the rest of the reading this one's.
    {
        QByteArray bytes = FuzzApplication::bytes(data + 2, size - 2);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const QSize declared = QImageReader(&buffer).size();
        if (declared.isValid() && qint64(declared.width()) * declared.height() > MaxHarnessPixels)
            return 0;
        const QSize canvas = gifCanvas(bytes);
        if (canvas.isValid() && qint64(canvas.width()) * canvas.height() > MaxHarnessPixels)
            return 0;
    }
    const QString path = folder->filePath(QStringLiteral("picture"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(FuzzApplication::bytes(data + 2, size - 2)) != qint64(size - 2))
            FuzzApplication::finding("the picture cannot be written");
    }
    const QImage picture = readPicture(path);
    if (picture.isNull())
        return 0;
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_Grayscale8)
        FuzzApplication::finding("a picture the tool cannot cut from");
    if (picture.width() > MaxPictureSide || picture.height() > MaxPictureSide
        || qint64(picture.width()) * picture.height() > MaxPicturePixels)
        FuzzApplication::finding("a picture above the tool's limits");
    // The rectangle: from well outside the picture to well beyond it, small
    // enough to be compared pixel by pixel.
    const int w = picture.width();
    const int h = picture.height();
    const ScreenRect rects[] = {
        {0, 0, w, h},
        {int(data[0] % 64) - 32, int(data[1] % 64) - 32, 1 + data[0] % 48, 1 + data[1] % 48},
        {w - 1 - data[0] % 8, h - 1 - data[1] % 8, 2 + data[1] % 16, 2 + data[0] % 16},
        {1, 1, qMin(w, 64), qMin(h, 64)},
    };
    for (const ScreenRect &rect : rects) {
        if (qint64(rect.w) * rect.h > 1 << 20)
            continue;
        checkTile(picture, rect, cutTile(picture, rect));
    }
    return 0;
}

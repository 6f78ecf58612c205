/*
 * Checks a picked picture file against fixed bounds before its pixels are decoded, and scales a
 * picture to a size the device takes. readFile goes from cheap tests to costly ones: file size,
 * PNG chunk lengths, the dimensions in the header, the JPEG end marker, and the full decode last.
 * A picture it delivers can then go through fitted. Nothing is kept between calls.
 */
#include "EditWindow/BackgroundFit.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

QSize BackgroundFit::fittedSize(const QSize &size)
{
    int width = qMin(size.width(), MaxWidth);
    const int height = qMin(size.height(), MaxHeight);
    // Only the width has a grid: 1000 x 700 becomes 960 x 700. A size that ends up empty makes
    // fitted() return a null image.
    width = NET_SDK::onHorizontalGrid(width);
    return QSize(width, height);
}

QImage BackgroundFit::fitted(const QImage &picture)
{
    const QSize target = fittedSize(picture.size());
    if (target == picture.size())
        return picture;
    if (target.isEmpty())
        return QImage();
    return picture.scaled(target, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

bool BackgroundFit::isWholeJpeg(const QByteArray &bytes)
{
    // The decoder fills a cut-off scan with grey and reports success: a whole
    // picture ends its last scan with the end-of-image marker.
    const int scan = bytes.lastIndexOf(QByteArrayLiteral("\xff\xda"));
    return scan >= 0 && bytes.indexOf(QByteArrayLiteral("\xff\xd9"), scan + 2) > scan;
}

bool BackgroundFit::pngChunksFit(const QByteArray &bytes)
{
    if (!bytes.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1a\n")))
        return true;
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    qint64 at = 8;
    while (at + 8 <= bytes.size()) {
        const qint64 length = qFromBigEndian<quint32>(data + at);
        // The 12 extra bytes are the chunk's length, type and checksum fields, 4 each. In 64 bits
        // a length near 4 GiB cannot wrap round and pass.
        if (length + 12 > bytes.size() - at)
            return false;
        const bool end = bytes.mid(int(at) + 4, 4) == "IEND";
        at += length + 12;
        if (end)
            break;
    }
    return true;
}

bool BackgroundFit::readFile(const QString &path, QImage *picture, qint64 *fileBytes)
{
    *picture = QImage();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (fileBytes)
        *fileBytes = file.size();
    if (file.size() <= 0 || file.size() > MaxFileBytes)
        return false;
    const QByteArray bytes = file.read(MaxFileBytes);
    if (!pngChunksFit(bytes))
        return false;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // Width and height come from the header alone, so an oversized picture is refused before
    // memory for its pixels is needed.
    if (!reader.canRead() || !size.isValid() || size.width() > MaxSourceSide || size.height() > MaxSourceSide
        || qint64(size.width()) * size.height() > MaxSourcePixels)
        return false;
    if (reader.format() == "jpeg" && !isWholeJpeg(bytes))
        return false;
    QImage decoded;
    // A truncated file may decode to a part of the picture: only a whole one counts.
    if (!reader.read(&decoded) || decoded.size() != size)
        return false;
    *picture = decoded;
    return true;
}

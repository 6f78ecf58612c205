#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// The largest wall picture the tool decodes (a side, and all its pixels); a
// larger header comes from a damaged file and would take the machine's
// memory before the first tile.
constexpr int MaxPictureSide = 32768;
constexpr qint64 MaxPicturePixels = qint64(32768) * 16384;

// The wall picture of the file at path, decoded once, in any format the image
// library reads by content. The result is RGB32 (transparent parts over
// black) or Grayscale8, the two a tile is cut from by copying bytes. Null,
// with one log line, when the file cannot be read, is not a picture, is
// damaged (a truncated JPEG included) or is above the limits.
QImage readPicture(const QString &path);

// What a GIF is decoded onto: its logical screen, widened to every frame's
// extent. The image library reports a frame's size and allocates this. Invalid
// for bytes that are no GIF.
QSize gifCanvas(const QByteArray &data);

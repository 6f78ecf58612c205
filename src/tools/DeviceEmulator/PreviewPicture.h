#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QVector>

// The composite live-preview picture a device serves: one test tile per input,
// laid out the way the client cuts it.
class PreviewPicture
{
public:
    struct Tile
    {
        int input = -1;
        bool signalPresent = false;
    };

    static constexpr int TileCount = 8;

    static QSize pictureSize(bool matrix);
    static QRect tileRect(bool matrix, int tile);

    // frame moves the mark; tiles holds at most TileCount entries (tile n = input n).
    static QImage render(bool matrix, const QVector<Tile>& tiles, qint64 frame);
    static QByteArray renderJpeg(bool matrix, const QVector<Tile>& tiles, qint64 frame);
};

#pragma once

#include <QObject>

// The composite preview picture: size, tile rectangles, distinct and moving tiles.
class PreviewPictureTest : public QObject
{
    Q_OBJECT

private slots:
    void tileRects_data();
    void tileRects();
    void jpegSize_data();
    void jpegSize();
    void tilesAreDistinctAndMove_data();
    void tilesAreDistinctAndMove();
};

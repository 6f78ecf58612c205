#include "PreviewPictureTest.h"

#include "PreviewPicture.h"

#include <QImage>
#include <QSet>
#include <QtTest>

namespace {

QVector<PreviewPicture::Tile> allTiles(bool withSignal = true)
{
    QVector<PreviewPicture::Tile> tiles;
    for (int i = 0; i < PreviewPicture::TileCount; ++i)
        tiles.append(PreviewPicture::Tile{i, withSignal});
    return tiles;
}

// Pixels of a band below the top edge (where the moving mark runs) and above the colour bars.
QImage middleBand(const QImage& image, const QRect& tile)
{
    return image.copy(tile.x(), tile.y() + tile.height() / 3, tile.width(), tile.height() / 4);
}

} // namespace

void PreviewPictureTest::tileRects_data()
{
    QTest::addColumn<bool>("matrix");
    QTest::addColumn<int>("tile");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("wall 0") << false << 0 << QRect(0, 0, 192, 135);
    QTest::newRow("wall 1") << false << 1 << QRect(192, 0, 256, 135);
    QTest::newRow("wall 3") << false << 3 << QRect(704, 0, 256, 135);
    QTest::newRow("wall 6") << false << 6 << QRect(1472, 0, 256, 135);
    QTest::newRow("wall 7") << false << 7 << QRect(1728, 0, 192, 135);
    QTest::newRow("matrix 0") << true << 0 << QRect(0, 0, 640, 360);
    QTest::newRow("matrix 2") << true << 2 << QRect(1280, 0, 640, 360);
    QTest::newRow("matrix 3") << true << 3 << QRect(0, 360, 640, 360);
    QTest::newRow("matrix 7") << true << 7 << QRect(640, 720, 640, 360);
    QTest::newRow("no tile 8") << true << 8 << QRect();
}

void PreviewPictureTest::tileRects()
{
    QFETCH(bool, matrix);
    QFETCH(int, tile);
    QFETCH(QRect, rect);
    QCOMPARE(PreviewPicture::tileRect(matrix, tile), rect);
}

void PreviewPictureTest::jpegSize_data()
{
    QTest::addColumn<bool>("matrix");
    QTest::addColumn<QSize>("size");
    QTest::newRow("wall") << false << QSize(1920, 135);
    QTest::newRow("matrix") << true << QSize(1920, 1080);
}

void PreviewPictureTest::jpegSize()
{
    QFETCH(bool, matrix);
    QFETCH(QSize, size);
    const QByteArray jpeg = PreviewPicture::renderJpeg(matrix, allTiles(), 0);
    QVERIFY(jpeg.startsWith("\xFF\xD8"));
    const QImage image = QImage::fromData(jpeg, "JPEG");
    QCOMPARE(image.size(), size);
}

void PreviewPictureTest::tilesAreDistinctAndMove_data()
{
    QTest::addColumn<bool>("matrix");
    QTest::newRow("wall") << false;
    QTest::newRow("matrix") << true;
}

void PreviewPictureTest::tilesAreDistinctAndMove()
{
    QFETCH(bool, matrix);
    QVector<PreviewPicture::Tile> tiles = allTiles();
    tiles[5].signalPresent = false;
    const QImage first = PreviewPicture::render(matrix, tiles, 10);
    const QImage later = PreviewPicture::render(matrix, tiles, 30);

    QSet<QRgb> colours;
    for (int i = 0; i < PreviewPicture::TileCount; ++i) {
        const QRect r = PreviewPicture::tileRect(matrix, i);
        // Sample the background just inside the tile's left edge, clear of the number.
        colours.insert(first.pixel(r.x() + 2, r.y() + r.height() / 2));
        // The mark moves along the top; the middle of the tile stays put.
        const QRect top(r.x(), r.y(), r.width(), r.height() / 4);
        QVERIFY2(first.copy(top) != later.copy(top), qPrintable(QStringLiteral("tile %1 does not move").arg(i)));
        QCOMPARE(middleBand(first, r), middleBand(later, r));
    }
    QCOMPARE(colours.size(), PreviewPicture::TileCount);
    if (matrix) // the ninth cell carries no input
        QCOMPARE(first.pixel(1280 + 320, 720 + 180), qRgb(0, 0, 0));
    // Tiles carry their input number: two grey tiles without signal still differ.
    const QImage imageA = PreviewPicture::render(matrix, {PreviewPicture::Tile{5, false}}, 0);
    const QImage imageB = PreviewPicture::render(matrix, {PreviewPicture::Tile{6, false}}, 0);
    const QRect r0 = PreviewPicture::tileRect(matrix, 0);
    QVERIFY(middleBand(imageA, r0) != middleBand(imageB, r0));
}

#include "PreviewPictureTest.h"

#include "PreviewPicture.h"

#include <QImage>
#include <QRegion>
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
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::newRow("wall: one strip") << false << PreviewPicture::TileCount << 1;
    QTest::newRow("matrix: three by three") << true << 3 << 3;
}

// The tiles are read in the picture the device sends: they lie in it, do not
// overlap, follow each other in reading order and fill it, a wall's strip
// whole, a matrix's grid but for its last cell.
void PreviewPictureTest::tileRects()
{
    QFETCH(bool, matrix);
    QFETCH(int, columns);
    QFETCH(int, rows);
    const QRect picture(QPoint(0, 0), PreviewPicture::render(matrix, allTiles(), 0).size());
    QCOMPARE(picture.size(), PreviewPicture::pictureSize(matrix));

    QRegion covered;
    qint64 area = 0;
    for (int i = 0; i < PreviewPicture::TileCount; ++i) {
        const QRect r = PreviewPicture::tileRect(matrix, i);
        const QString tile = QStringLiteral("tile %1").arg(i);
        QVERIFY2(!r.isEmpty() && picture.contains(r), qPrintable(tile));
        QVERIFY2(!covered.intersects(r), qPrintable(tile + QStringLiteral(" overlaps another")));
        QCOMPARE(r.top(), picture.height() * (i / columns) / rows);
        QCOMPARE(r.height(), picture.height() / rows);
        if (i % columns == 0)
            QCOMPARE(r.left(), 0);
        else
            QCOMPARE(r.left(), PreviewPicture::tileRect(matrix, i - 1).right() + 1);
        covered += r;
        area += qint64(r.width()) * r.height();
    }
    const int cells = columns * rows;
    const int empty = cells - PreviewPicture::TileCount;
    QCOMPARE(area * cells, qint64(picture.width()) * picture.height() * (cells - empty));
    // A full row ends at the picture's right edge.
    QCOMPARE(PreviewPicture::tileRect(matrix, columns - 1).right(), picture.right());
    QVERIFY(PreviewPicture::tileRect(matrix, -1).isEmpty());
    QVERIFY(PreviewPicture::tileRect(matrix, PreviewPicture::TileCount).isEmpty());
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

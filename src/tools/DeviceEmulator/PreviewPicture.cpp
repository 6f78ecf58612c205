/*
 * Paints the composite preview in software and encodes it as a JPEG. renderJpeg() wraps render(),
 * which takes the canvas from pictureSize(), places each tile with tileRect() and hands it to
 * drawTile(); numbers and labels go through drawText() and the glyph table. Nothing is kept
 * between calls: the caller's frame number alone moves the mark, so equal arguments paint the same
 * image.
 */
#include "PreviewPicture.h"

#include <QBuffer>
#include <QColor>
#include <QImageWriter>
#include <QPainter>

namespace {

// 5x7 glyphs, one byte a row, bit 4 is the leftmost column. Text is drawn with
// rectangles so that the picture needs no font machinery (the server may run
// without a GUI application).
struct Glyph
{
    char ch;
    quint8 rows[7];
};

// Only the digits and the letters of "NO SIGNAL" are here; a new label needs its missing letters
// added, or they come out as gaps.
const Glyph kGlyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
};

// Null for a character without a glyph, such as the space in the label; drawText() then moves on
// one cell and paints nothing.
const Glyph* findGlyph(char ch)
{
    for (const Glyph& g : kGlyphs) {
        if (g.ch == ch)
            return &g;
    }
    return nullptr;
}

int textWidth(const QByteArray& text, int scale)
{
    // A character takes five columns and a gap, and the last gap is dropped: "12" at scale 2 is (2
    // * 6 - 1) * 2 = 22 pixels. Without the empty case the width would be negative.
    return text.isEmpty() ? 0 : (text.size() * 6 - 1) * scale;
}

void drawText(QPainter& p, const QByteArray& text, QPoint topLeft, int scale, const QColor& color)
{
    int x = topLeft.x();
    for (char ch : text) {
        if (const Glyph* g = findGlyph(ch)) {
            for (int row = 0; row < 7; ++row) {
                for (int col = 0; col < 5; ++col) {
                    if (g->rows[row] & (0x10 >> col))
                        p.fillRect(x + col * scale, topLeft.y() + row * scale, scale, scale, color);
                }
            }
        }
        x += 6 * scale;
    }
}

void drawTile(QPainter& p, const QRect& r, const PreviewPicture::Tile& tile, qint64 frame)
{
    // Steps of 45 degrees give inputs 0 to 7 eight different hues; input 8 would be back at 0.
    const int hue = (tile.input * 45) % 360;
    const QColor base = tile.signalPresent ? QColor::fromHsv(hue, 170, 190) : QColor(48, 48, 48);
    p.fillRect(r, base);

    // Colour bars along the bottom fifth make neighbouring tiles easy to tell apart.
    const int barHeight = r.height() / 5;
    const int bars = 8;
    for (int i = 0; i < bars; ++i) {
        // Both edges come from the full width, so rounding leaves no gap between bars and the last
        // one ends at the tile's edge.
        const int x0 = r.left() + r.width() * i / bars;
        const int x1 = r.left() + r.width() * (i + 1) / bars;
        const QColor bar = tile.signalPresent ? QColor::fromHsv((hue + i * 40) % 360, 255, 255)
                                              : QColor(70 + i * 8, 70 + i * 8, 70 + i * 8);
        // QRect::bottom() is the last row inside the tile, hence the + 1: at height 135 the bars
        // are 27 high and fill rows 108 to 134.
        p.fillRect(x0, r.bottom() + 1 - barHeight, x1 - x0, barHeight, bar);
    }

    const QByteArray number = QByteArray::number(tile.input + 1);
    const int textArea = r.height() - barHeight;
    // Seven glyph rows at this scale fill about half the text area: a 360 high tile has 288 left,
    // so scale 20 and digits 140 high. The loop then shrinks numbers too wide for three quarters
    // of the tile.
    int scale = qMax(1, textArea / 14);
    while (scale > 1 && textWidth(number, scale) > r.width() * 3 / 4)
        --scale;
    const QPoint at(r.left() + (r.width() - textWidth(number, scale)) / 2,
                    r.top() + (textArea - 7 * scale) / 2);
    drawText(p, number, at, scale, Qt::white);

    if (!tile.signalPresent) {
        const QByteArray label("NO SIGNAL");
        const int small = qMax(1, scale / 3);
        drawText(p, label,
                 QPoint(r.left() + (r.width() - textWidth(label, small)) / 2, r.top() + small * 2),
                 small, QColor(220, 220, 220));
    }

    // The moving mark: a square sweeping along the top edge, so a live preview visibly moves.
    const int mark = qMax(4, r.height() / 10);
    const int span = qMax(1, r.width() - mark);
    const qint64 step = frame * 6 + tile.input * 17;
    // The position runs to span and back: in a 640x360 tile mark is 36 and span 604, so step 700
    // gives 1208 - 700 = 508, on the way back.
    const int pos = static_cast<int>(step % (2 * span));
    const int x = pos < span ? pos : 2 * span - pos;
    p.fillRect(r.left() + x, r.top() + mark / 2, mark, mark, Qt::white);
    p.fillRect(r.left() + x + mark / 4, r.top() + mark / 2 + mark / 4, mark / 2, mark / 2, Qt::black);
}

} // namespace

QSize PreviewPicture::pictureSize(bool matrix)
{
    return matrix ? QSize(1920, 1080) : QSize(1920, 135);
}

QRect PreviewPicture::tileRect(bool matrix, int tile)
{
    if (tile < 0 || tile >= TileCount)
        return QRect();
    // Three columns of 640x360: tile 7 lands at (640, 720), and the ninth cell stays black.
    if (matrix)
        return QRect((tile % 3) * 640, (tile / 3) * 360, 640, 360);
    if (tile == 0)
        return QRect(0, 0, 192, 135);
    if (tile == TileCount - 1)
        return QRect(1728, 0, 192, 135);
    // The end tiles are 192 wide and the six inner ones 256: tile 1 starts at 192, tile 6 ends at
    // 1728, and the row adds up to 1920.
    return QRect(256 * tile - 64, 0, 256, 135);
}

QImage PreviewPicture::render(bool matrix, const QVector<Tile>& tiles, qint64 frame)
{
    QImage image(pictureSize(matrix), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    for (int i = 0; i < TileCount && i < tiles.size(); ++i) {
        // A tile with a negative input is left black but keeps its place.
        if (tiles.at(i).input >= 0)
            drawTile(p, tileRect(matrix, i), tiles.at(i), frame);
    }
    // The painter must let go of the image before it is returned.
    p.end();
    return image;
}

QByteArray PreviewPicture::renderJpeg(bool matrix, const QVector<Tile>& tiles, qint64 frame)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(80);
    // An empty array tells the caller that encoding failed; partly written bytes are dropped.
    if (!writer.write(render(matrix, tiles, frame)))
        return QByteArray();
    return bytes;
}

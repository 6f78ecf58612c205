/*
 * Turns caption text into one-bit pixels in two stages: render() draws the glyph outlines in black
 * on white, and threshold() reduces that picture to pure black and white and returns the same
 * decision as packed bits. The other functions prepare the input: they flatten and shorten the
 * text, bound the font and measure the space. No state is kept between calls, so the caller
 * carries font and size from one step to the next. Both stages run pending events, so other slots
 * may execute before they return.
 */
#include "ScreenOSD/SubtitleBitmap.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

// For opaque greys, comparing whole ARGB numbers is the same as comparing brightness: 0xFF8F8F8F
// still counts as ink, 0xFF909090 does not.
constexpr QRgb LightestInk = 0xFF8F8F8F;

QPainterPath outline(const QString &text, const QFont &font, const QPointF &origin)
{
    QPainterPath path;
    path.addText(origin, font, text);
    return path;
}

// The shape a font decoration adds: the outlines with and without it differ
// exactly there.
QPainterPath decoration(const QPainterPath &with, const QString &text, QFont without, const QPointF &origin)
{
    const QPainterPath plain = outline(text, without, origin);
    return with.united(plain).subtracted(with.intersected(plain));
}

} // namespace

int SubtitleBitmap::maxWidth(const QSize &wall)
{
    // Dividing before multiplying rounds down: a wall 1925 wide gives 240 * 8 = 1920, and a
    // negative width gives 0.
    return qMax(0, qMin(wall.width(), MaxColumns)) / 8 * 8;
}

int SubtitleBitmap::maxHeight(const QSize &wall)
{
    return qMax(0, qMin(wall.height(), MaxRows));
}

QRect SubtitleBitmap::textRect(const QString &text, const QFont &font)
{
    QRect rect = QFontMetrics(font).boundingRect(text);
    // Rounds up by moving the right edge only: a width of 13 becomes 16, while 16 stays.
    if (rect.width() % 8 != 0)
        rect.setWidth((rect.width() / 8 + 1) * 8);
    return rect;
}

QString SubtitleBitmap::oneLine(const QString &text)
{
    QString line = text;
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

bool SubtitleBitmap::isOverLimit(const QString &text)
{
    // Reaching the limit already counts as over, so the longest accepted text has 511 bytes.
    return text.toUtf8().size() >= MaxTextBytes;
}

QString SubtitleBitmap::cutToLimit(const QString &text)
{
    QString cut = text;
    while (!cut.isEmpty() && isOverLimit(cut)) {
        const int size = cut.size();
        // A character stored as a surrogate pair takes two QChars; chopping one would leave half a
        // character behind.
        const bool pair = size >= 2 && cut.at(size - 1).isLowSurrogate() && cut.at(size - 2).isHighSurrogate();
        cut.chop(pair ? 2 : 1);
    }
    return cut;
}

QFont SubtitleBitmap::limitedFont(const QFont &font)
{
    QFont limited = font;
    if (font.pointSize() > MaxPointSize)
        limited.setPointSize(MaxPointSize);
    else if (font.pointSize() <= 0)
        limited.setPointSize(FallbackPointSize);
    return limited;
}

QImage SubtitleBitmap::render(const QString &text, const QFont &font, int width, int height)
{
    // A QImage with a zero side is null and cannot be painted on, hence at least 1 x 1.
    QImage image(qMax(1, width), qMax(1, height), QImage::Format_RGB32);
    image.fill(Qt::white);
    const QPointF origin(0, height - QFontMetrics(font).descent());
    const QPainterPath glyphs = outline(text, font, origin);
    QPainterPath strikeOut;
    QPainterPath underline;
    if (font.strikeOut()) {
        // Only this decoration is switched off; the other one is in both outlines and cancels out.
        QFont without = font;
        without.setStrikeOut(false);
        strikeOut = decoration(glyphs, text, without, origin);
    }
    if (font.underline()) {
        QFont without = font;
        without.setUnderline(false);
        underline = decoration(glyphs, text, without, origin);
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::black));
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    painter.drawPath(glyphs);
    painter.drawPath(strikeOut);
    painter.drawPath(underline);
    painter.end();
    QCoreApplication::processEvents();
    return image;
}

QBitArray SubtitleBitmap::threshold(QImage &image)
{
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();
    const qint64 count = qint64(width) * height;
    // Filled in QBitArray's own layout (bit i in byte i / 8 at bit i % 8) and
    // handed over whole: setting 8 million bits one call at a time is what
    // made the largest bitmap slow.
    QByteArray dense(int((count + 7) / 8), '\0');
    auto *out = reinterpret_cast<uchar *>(dense.data());
    qint64 bit = 0;
    for (int y = 0; y < height; ++y) {
        QRgb *pixel = reinterpret_cast<QRgb *>(image.scanLine(y));
        QRgb *const end = pixel + width;
        // Single pixels up to a byte boundary, then eight pixels per byte.
        for (; pixel != end && (bit & 7) != 0; ++pixel, ++bit) {
            const bool ink = *pixel <= LightestInk;
            *pixel = ink ? 0xFF000000 : 0xFFFFFFFF;
            out[bit >> 3] |= uchar(ink) << (bit & 7);
        }
        // Here bit is a multiple of 8, so a whole byte is assigned. With width 12, row 1 starts at
        // bit 12, completes byte 1 with four single pixels, then writes byte 2 at once.
        for (; end - pixel >= 8; pixel += 8, bit += 8) {
            uint byte = 0;
            for (int i = 0; i < 8; ++i) {
                const bool ink = pixel[i] <= LightestInk;
                pixel[i] = ink ? 0xFF000000 : 0xFFFFFFFF;
                byte |= uint(ink) << i;
            }
            out[bit >> 3] = uchar(byte);
        }
        for (; pixel != end; ++pixel, ++bit) {
            const bool ink = *pixel <= LightestInk;
            *pixel = ink ? 0xFF000000 : 0xFFFFFFFF;
            out[bit >> 3] |= uchar(ink) << (bit & 7);
        }
        QCoreApplication::processEvents();
    }
    return QBitArray::fromBits(dense.constData(), count);
}

#pragma once

#include <QBitArray>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

// The subtitle as the device scrolls it: the text drawn in its font on a
// white picture, then one bit per pixel (1 where the text is drawn).
class SubtitleBitmap
{
public:
    static constexpr int MaxColumns = 15360;
    static constexpr int MaxRows = 540;
    // The caption text is cut to stay under this many UTF-8 bytes.
    static constexpr int MaxTextBytes = 512;
    // Font sizes the device draws: larger ones are taken as 255 points,
    // sizes in pixels (point size 0 or less) as 12 points.
    static constexpr int MaxPointSize = 255;
    static constexpr int FallbackPointSize = 12;

    // The widest bitmap the wall takes: at most 15360 columns, a multiple of 8.
    static int maxWidth(const QSize &wall);
    static int maxHeight(const QSize &wall);
    // The text's bounding rectangle in font, its width raised to a multiple of 8.
    static QRect textRect(const QString &text, const QFont &font);

    // Line breaks become blanks: the device shows one line.
    static QString oneLine(const QString &text);
    // The last characters dropped, whole code points at a time, until the
    // UTF-8 form is under MaxTextBytes.
    static QString cutToLimit(const QString &text);
    static bool isOverLimit(const QString &text);
    // font with its point size within what the device draws.
    static QFont limitedFont(const QFont &font);

    // The text outline at (0, height - descent) on a white picture of
    // width x height; strike-out and underline drawn as solid shapes of their
    // own, so that they stay whole where they cross the glyphs.
    static QImage render(const QString &text, const QFont &font, int width, int height);
    // One bit per pixel, bit index row x width + column: a pixel lighter than
    // grey 143 (0xFF8F8F8F as an ARGB number) is 0 and painted white, any
    // other is 1 and painted black. Pending events run after every row.
    static QBitArray threshold(QImage &image);
};

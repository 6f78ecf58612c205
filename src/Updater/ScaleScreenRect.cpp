/*
 * Scales the four values of a rectangle independently and then judges them in one chain of tests.
 * The order of that chain matters: the optionals are read only after all four are known to hold a
 * value.
 */
#include "ScaleScreenRect.h"

#include <QtGlobal>

#include <cmath>
#include <limits>

namespace {

// With scale 1.5, 7 gives 10.5 and so 10, while 5 gives 7.5, is cut to 7 and raised to 8.
std::optional<int> scaledEven(int value, double scale)
{
    const double product = std::trunc(double(value) * scale);
    // Also false for NaN.
    if (!(product >= double(std::numeric_limits<int>::min()) && product <= double(std::numeric_limits<int>::max())))
        return std::nullopt;
    // Kept in 64 bits because raising the odd largest int gives 2147483648, which is refused below
    // instead of overflowing.
    qint64 even = qint64(product);
    if (even & 1)
        ++even;
    if (even > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(even);
}

} // namespace

std::optional<ScreenRect> scaleScreenRect(const ScreenRect &rect, double sx, double sy, QString *why)
{
    const std::optional<int> x = scaledEven(rect.x, sx);
    const std::optional<int> y = scaledEven(rect.y, sy);
    const std::optional<int> w = scaledEven(rect.w, sx);
    const std::optional<int> h = scaledEven(rect.h, sy);
    QString reason;
    if (!x || !y || !w || !h)
        reason = QStringLiteral("a scaled value does not fit an int");
    else if (*w <= 0 || *h <= 0)
        reason = QStringLiteral("the scaled width or height is 0 or less");
    else if (*w > MaxTileSide || *h > MaxTileSide)
        reason = QStringLiteral("a scaled side is above %1 pixels").arg(MaxTileSide);
    if (!reason.isEmpty()) {
        if (why)
            *why = reason;
        return std::nullopt;
    }
    return ScreenRect{*x, *y, *w, *h};
}

#pragma once

#include "ScreenRect.h"

#include <QString>

#include <optional>

// The largest tile side the tool makes; a larger one comes from a damaged or
// mistaken Info.dat, not from a screen.
constexpr int MaxTileSide = 16384;

// The rectangle scaled by (sx, sy) into picture pixels: each value multiplied
// in double precision, cut toward zero, then raised by 1 when odd (every
// value even; -3 gives -2). Nothing when a value does not fit an int or the
// width or height is not between 1 and MaxTileSide; then why says which.
std::optional<ScreenRect> scaleScreenRect(const ScreenRect &rect, double sx, double sy, QString *why = nullptr);

#pragma once

#include "ScreenRect.h"

#include <QImage>

// The part of picture (RGB32 or Grayscale8) at rect, always rect's size;
// pixels outside the picture are 0. A part wholly inside shares the
// picture's memory (picture must outlive it); any other is a copy, null when
// it cannot be allocated.
QImage cutTile(const QImage &picture, const ScreenRect &rect);

// The bytes cutTile allocates for rect: 0 for a part it shares.
qint64 cutTileBytes(const QImage &picture, const ScreenRect &rect);

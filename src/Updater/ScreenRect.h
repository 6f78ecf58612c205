#pragma once

#include <QMap>

// One screen of a screen group: left, top, width and height. Plain integers,
// not QRect: the values come from a file and QRect's right edge (x + w - 1)
// would overflow for the extreme ones.
struct ScreenRect
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

inline bool operator==(const ScreenRect &a, const ScreenRect &b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Element index of Info.dat (counted from 0) to its rectangle; indexes can
// have gaps where an element holds no key.
using ScreenRects = QMap<int, ScreenRect>;

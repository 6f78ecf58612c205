/*
 * Turns a preset layout id and a wall size into a list of rectangles. presetAreas picks one of
 * three builders: an even grid, a large area with thirds beside it, or a full area with an inset.
 * The order in which a builder appends its areas is their index order.
 */
#include "EditWindow/SplitLayoutGeometry.h"

namespace {

using Area = SplitLayoutGeometry::Area;

Area area(qreal x, qreal y, qreal width, qreal height)
{
    Area a;
    a.pos = QPointF(x, y);
    a.size = QSizeF(width, height);
    return a;
}

// Row by row: a 2 x 2 grid on 1920 x 1080 gives (0, 0), (960, 0), (0, 540), (960, 540).
QVector<Area> grid(int rows, int columns, const QSizeF &wall)
{
    const qreal cw = wall.width() / columns;
    const qreal ch = wall.height() / rows;
    QVector<Area> areas;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            areas.append(area(c * cw, r * ch, cw, ch));
    }
    return areas;
}

// One large area of bigColumns x bigRows thirds at the top left, then the
// cells of thirds on its right (top to bottom) and below it (left to right).
QVector<Area> largeAndThirds(int bigColumns, int bigRows, const QSizeF &wall)
{
    const qreal cw = wall.width() / 3;
    const qreal ch = wall.height() / 3;
    QVector<Area> areas{area(0, 0, bigColumns * cw, bigRows * ch)};
    // A large area three thirds wide leaves no column on its right, so layout 7 has just the three
    // cells below it.
    if (bigColumns < 3) {
        for (int k = 0; k < bigRows; ++k)
            areas.append(area(bigColumns * cw, k * ch, cw, ch));
    }
    if (bigRows < 3) {
        for (int k = 0; k < 3; ++k)
            areas.append(area(k * cw, bigRows * ch, cw, ch));
    }
    return areas;
}

QVector<Area> pictureInPicture(const QSizeF &wall)
{
    // Sixteenths of the wall: on 1920 x 1080 the inset is 480 x 270 at (1320, 742.5), one
    // sixteenth short of the right and bottom borders.
    const qreal cw = wall.width() * 0.0625;
    const qreal ch = wall.height() * 0.0625;
    Area full = area(0, 0, wall.width(), wall.height());
    full.stacked = true;
    full.z = 1;
    Area inset = area(11 * cw, 11 * ch, 4 * cw, 4 * ch);
    inset.stacked = true;
    inset.z = 2;
    return {full, inset};
}

} // namespace

QVector<Area> SplitLayoutGeometry::presetAreas(int layout, const QSizeF &wall)
{
    switch (layout) {
    case 2:
        return grid(1, 1, wall);
    case 3:
        return grid(1, 2, wall);
    case 4:
        return pictureInPicture(wall);
    case 5:
        return grid(2, 2, wall);
    case 6:
        return largeAndThirds(2, 3, wall);
    case 7:
        return largeAndThirds(3, 2, wall);
    case 8:
        return largeAndThirds(2, 2, wall);
    case 9:
        return grid(3, 3, wall);
    default:
        return {};
    }
}

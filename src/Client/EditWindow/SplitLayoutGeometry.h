#pragma once

#include <QPointF>
#include <QSizeF>
#include <QVector>

// The areas of the fixed split layouts, computed from the wall size alone:
// floating-point positions, sizes truncated toward zero when they are set.
class SplitLayoutGeometry
{
public:
    struct Area {
        QPointF pos;
        QSizeF size;
        // Picture in picture: the areas are stacked (z) and carry no number.
        bool stacked = false;
        qreal z = 0;
    };

    static constexpr int Free = 0;
    static constexpr int Custom = 1;

    // Layouts 2 to 9 divide the wall by a fixed rule.
    static bool isPreset(int layout) { return layout >= 2 && layout <= 9; }
    // The areas of preset layout on a wall of that size, in index order;
    // none for any other layout.
    static QVector<Area> presetAreas(int layout, const QSizeF &wall);
};

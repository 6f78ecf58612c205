#pragma once

#include "OrvaneGlobal.h"

#include <QPointF>

// Small geometry helpers shared by the canvas items.
class ORVANE_EXPORT Utils
{
public:
    static Utils *getInstance();

    // Euclidean distance between two points.
    qreal getDistance(const QPointF &a, const QPointF &b) const;

private:
    Utils() = default;
};

/*
 * Provides one shared instance that computes the straight-line distance between two points.
 */
#include "Utils.h"

#include <QtMath>

Utils *Utils::getInstance()
{
    static Utils instance;
    return &instance;
}

qreal Utils::getDistance(const QPointF &a, const QPointF &b) const
{
    return qSqrt((a.x() - b.x()) * (a.x() - b.x()) + (a.y() - b.y()) * (a.y() - b.y()));
}

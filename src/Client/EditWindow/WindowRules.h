#pragma once

#include "NetSdkRecords.h"

#include <QRect>
#include <QRectF>
#include <QVector>

#include <set>

// The arithmetic of the wall editing page's window operations, apart from the
// canvas and the device, so that a table of cases reaches it directly.
class WindowRules
{
public:
    // A screen the snap works on: its scene rectangle and its cell grid.
    struct CellScreen {
        QRectF rect;
        int rows = 1;
        int columns = 1;
    };

    // The rectangle as the device takes it: a y of exactly -91 becomes -90,
    // x is kept at -4096 or more, x and width go toward zero onto multiples
    // of 64; the height is sent as it is.
    static QRect deviceRect(const QRect &rect);
    static void applyDeviceRect(NET_SDK::_WINDOW_INFO &record);

    // The first gap in the ids counted from 0, walking the records in their
    // order (group, then id).
    static int firstFreeId(const std::set<NET_SDK::_WINDOW_INFO> &windows);

    // The layer a new window takes: the layer units of every window there.
    static int layerSum(const QVector<int> &cardTypes);

    // Edge positions of the cells of the screens, sorted (duplicates kept).
    static QVector<qreal> columnEdges(const QVector<CellScreen> &screens);
    static QVector<qreal> rowEdges(const QVector<CellScreen> &screens);

    // The window grown outward onto the cell edges of the screens it covers
    // (clamped to their outer edges first); the device rectangle is not applied.
    static QRect snapToCells(const QRect &window, const QVector<CellScreen> &screens);

    // True when no part of the rectangle is on a wall of that size.
    static bool isOffWall(const QRect &rect, const QSizeF &wall);
};

/*
 * Calculates window rectangles, ids and layers from its arguments alone, with no state between
 * calls. Snapping takes two steps: columnEdges and rowEdges list the cell borders, then
 * snapOutward grows the window onto them, one axis at a time.
 */
#include "EditWindow/WindowRules.h"

#include "NetSdkRules.h"

#include <algorithm>

namespace {

constexpr int LowestX = -4096;
// The device reads a y of -91 as a marker; the window goes one line lower.
constexpr int MarkerY = -91;

// Walks consecutive edges: the low side snaps down onto the edge at or below
// it, the high side up onto the edge at or above it.
void snapOutward(const QVector<qreal> &edges, qreal &low, qreal &high)
{
    if (edges.isEmpty())
        return;
    if (edges.first() > low)
        low = int(edges.first());
    if (high > edges.last())
        high = int(edges.last());
    // With edges 0, 960, 1920 a span of 100 to 1000 becomes 0 to 1920. The half-open tests leave a
    // side already on a whole-number edge in place, and a duplicate edge forms an empty interval
    // that matches nothing.
    for (int i = 0; i + 1 < edges.size(); ++i) {
        const qreal a = edges.at(i);
        const qreal b = edges.at(i + 1);
        if (a <= low && low < b)
            low = int(a);
        if (a < high && high <= b)
            high = int(b);
    }
}

} // namespace

QRect WindowRules::deviceRect(const QRect &rect)
{
    int x = rect.x();
    int y = rect.y();
    if (y == MarkerY)
        y = MarkerY + 1;
    if (x < LowestX)
        x = LowestX;
    // -4096 is itself a multiple of 64, so rounding after the limit cannot pass it. An x of -100
    // becomes -64, a width of 1000 becomes 960.
    return QRect(NET_SDK::onHorizontalGrid(x), y, NET_SDK::onHorizontalGrid(rect.width()), rect.height());
}

void WindowRules::applyDeviceRect(NET_SDK::_WINDOW_INFO &record)
{
    const QRect rect = deviceRect(QRect(record.x, record.y, record.width, record.height));
    record.x = rect.x();
    record.y = rect.y();
    record.width = rect.width();
    record.height = rect.height();
}

int WindowRules::firstFreeId(const std::set<NET_SDK::_WINDOW_INFO> &windows)
{
    int id = 0;
    for (const NET_SDK::_WINDOW_INFO &window : windows) {
        // Ids 0, 1, 3 give 2. Ids that start again in the next group end the walk like a gap: 0,
        // 1, then 0 also gives 2.
        if (window.id != id)
            break;
        ++id;
    }
    return id;
}

int WindowRules::layerSum(const QVector<int> &cardTypes)
{
    int layer = 0;
    for (int cardType : cardTypes)
        layer += NET_SDK::layerUnits(cardType);
    return layer;
}

QVector<qreal> WindowRules::columnEdges(const QVector<CellScreen> &screens)
{
    QVector<qreal> edges;
    for (const CellScreen &screen : screens) {
        const QRectF &r = screen.rect;
        edges << r.left() << r.right();
        for (int i = 1; i < screen.columns; ++i)
            edges << r.left() + i * r.width() / screen.columns;
    }
    std::sort(edges.begin(), edges.end());
    return edges;
}

QVector<qreal> WindowRules::rowEdges(const QVector<CellScreen> &screens)
{
    QVector<qreal> edges;
    for (const CellScreen &screen : screens) {
        const QRectF &r = screen.rect;
        edges << r.top() << r.bottom();
        for (int i = 1; i < screen.rows; ++i)
            edges << r.top() + i * r.height() / screen.rows;
    }
    std::sort(edges.begin(), edges.end());
    return edges;
}

QRect WindowRules::snapToCells(const QRect &window, const QVector<CellScreen> &screens)
{
    qreal left = window.x();
    qreal top = window.y();
    // QRect::right() is x + width - 1 in Qt, so the far sides are computed here.
    qreal right = window.x() + window.width();
    qreal bottom = window.y() + window.height();
    snapOutward(columnEdges(screens), left, right);
    snapOutward(rowEdges(screens), top, bottom);
    const int x = int(left);
    const int y = int(top);
    return QRect(x, y, int(right) - x, int(bottom) - y);
}

bool WindowRules::isOffWall(const QRect &rect, const QSizeF &wall)
{
    // Touching the border counts as off: x -64 with width 64 ends at 0.
    return rect.x() + rect.width() <= 0 || rect.y() + rect.height() <= 0 || rect.x() >= wall.width()
        || rect.y() >= wall.height();
}

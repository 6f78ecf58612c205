#pragma once

// Generated wall pictures, like a photograph: mid tones that change
// smoothly, fine grain, and small sharp-edged bright squares (windows of a
// façade) that make a tile cut a pixel or two off show. Mid tones, so that a
// JPEG tile stays within a small distance of an exact cut.

#include <QImage>
#include <QRandomGenerator>
#include <QtGlobal>

#include <cmath>
#include <vector>

namespace WallPicture {

inline QImage make(int width, int height, quint32 seed = 1)
{
    QImage picture(width, height, QImage::Format_RGB32);
    if (picture.isNull())
        return picture;
    // A coarse grid of random colours, blended bilinearly: soft shapes.
    constexpr int Cell = 160;
    const int columns = width / Cell + 2;
    const int rows = height / Cell + 2;
    QRandomGenerator random(seed);
    std::vector<int> grid(size_t(columns) * rows * 3);
    for (int &value : grid)
        value = 50 + int(random.bounded(150));
    for (int y = 0; y < height; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        const int gy = y / Cell;
        const int fy = y % Cell;
        for (int x = 0; x < width; ++x) {
            const int gx = x / Cell;
            const int fx = x % Cell;
            int channel[3];
            for (int c = 0; c < 3; ++c) {
                const auto at = [&](int cx, int cy) { return grid[(size_t(cy) * columns + cx) * 3 + c]; };
                const int top = at(gx, gy) * (Cell - fx) + at(gx + 1, gy) * fx;
                const int bottom = at(gx, gy + 1) * (Cell - fx) + at(gx + 1, gy + 1) * fx;
                channel[c] = (top * (Cell - fy) + bottom * fy) / (Cell * Cell);
            }
            // Fine grain, as a sensor gives, and the windows.
            int grain = int((quint32(x) * 2654435761u ^ quint32(y) * 40503u) >> 28) - 8;
            if (x % 24 < 8 && y % 24 < 8)
                grain += 70;
            line[x] = qRgb(qBound(0, channel[0] + grain, 255), qBound(0, channel[1] + grain, 255), qBound(0, channel[2] + grain, 255));
        }
    }
    return picture;
}

} // namespace WallPicture

#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QWidget>

#include <array>

// Round camera direction pad: four quarter-ring keys around a centre key.
// Reports the key under the pressed left button and, on release, the same key.
// The keys are hit-tested on the geometry of the last paint.
class PTZWidget2 : public QWidget
{
    Q_OBJECT

public:
    enum Position { Up = 0, Left = 1, Down = 2, Right = 3, Center = 4, None = 5 };
    Q_ENUM(Position)

    explicit PTZWidget2(QWidget *parent = nullptr);

    Position pressedPosition() const { return m_pressedPosition; }
    QPainterPath sectorPath(double startAngle, double span, double innerRadius) const;

signals:
    void mousePressed(PTZWidget2::Position position);
    void mouseReleased(PTZWidget2::Position position);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF m_outerRect;
    std::array<QPainterPath, 4> m_sectorPaths;
    QRectF m_innerRect;
    Position m_pressedPosition = None;
};

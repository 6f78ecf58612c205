/*
 * Draws a round pad of four ring sectors and a centre disc, and turns mouse presses on it into key
 * signals. paintEvent derives both circles and the sector paths from the widget's present size and
 * stores them in members; mousePressEvent then measures the click against those members, so
 * drawing and hit test share one geometry. The pressed key stays in m_pressedPosition from press
 * to release, where it also selects the shape that paintEvent darkens.
 */
#include "PTZWidget2.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include <cmath>

namespace {

// Degrees per radian as the pad has always computed it (180 / 3.1415926):
// presses exactly on a diagonal fall to the side this rounding gives.
constexpr double DegreesPerRadian = 57.295780490442965;
const QColor KeyColour(58, 123, 213);

double distance(const QPoint &a, const QPoint &b)
{
    return std::hypot(double(a.x() - b.x()), double(a.y() - b.y()));
}

} // namespace

PTZWidget2::PTZWidget2(QWidget *parent)
    : QWidget(parent)
{
    // Queued connections and spies carry the position by its registered name.
    qRegisterMetaType<PTZWidget2::Position>("PTZWidget2::Position");
}

// A pie slice with an ellipse cut out of it. Despite its name, innerRadius is how far the hole is
// inset from the outer circle, so it sets the thickness of the ring: with an outer radius of 100
// and a value of 30 the hole has radius 70. The slice is built on m_outerRect, which must be set
// first.
QPainterPath PTZWidget2::sectorPath(double startAngle, double span, double innerRadius) const
{
    QPainterPath sector;
    sector.moveTo(m_outerRect.center());
    sector.arcTo(m_outerRect, startAngle, span);
    sector.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(m_outerRect.adjusted(innerRadius, innerRadius, -innerRadius, -innerRadius));
    return sector.subtracted(hole);
}

void PTZWidget2::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QPoint c = rect().center();
    const int r = (qMin(width(), height()) - 20) / 2;
    m_outerRect = QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r);
    // Qt counts angles counter-clockwise from three o'clock, so these starts give top, left,
    // bottom and right. That is the order of Up, Left, Down and Right in Position, which is used
    // as the index into m_sectorPaths.
    const double starts[4] = {45, 135, 225, 315};
    for (int i = 0; i < 4; ++i)
        m_sectorPaths[size_t(i)] = sectorPath(starts[i], 90, r / 2);

    painter.setPen(Qt::white);
    painter.setBrush(KeyColour);
    for (const QPainterPath &path : m_sectorPaths)
        painter.drawPath(path);
    // For r = 100 the centre key is 96 across inside a hole of 100, which leaves a gap of 2 on
    // each side.
    m_innerRect = QRectF(c.x() - r / 2, c.y() - r / 2, r, r).adjusted(2, 2, -2, -2);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(m_innerRect);

    painter.setPen(QPen(Qt::white, 2));
    QFont font = painter.font();
    font.setPixelSize(24);
    painter.setFont(font);
    const double half = r / 2;
    painter.drawText(QRectF(m_outerRect.left(), m_innerRect.top(), half, r), Qt::AlignCenter, QStringLiteral("〈"));
    painter.drawText(QRectF(m_innerRect.left(), m_outerRect.top(), r, half), Qt::AlignCenter, QStringLiteral("︿"));
    painter.drawText(QRectF(m_innerRect.right(), m_innerRect.top(), half, r), Qt::AlignCenter, QStringLiteral("〉"));
    painter.drawText(QRectF(m_innerRect.left(), m_innerRect.bottom(), r, half), Qt::AlignCenter, QStringLiteral("﹀"));
    painter.drawText(m_innerRect, Qt::AlignCenter, QStringLiteral("OK"));

    if (m_pressedPosition != None) {
        painter.setBrush(QColor(0, 0, 0, 63));
        painter.setPen(Qt::NoPen);
        if (m_pressedPosition == Center)
            painter.drawEllipse(m_innerRect);
        else
            painter.drawPath(m_sectorPaths[size_t(m_pressedPosition)]);
    }
}

void PTZWidget2::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint p = event->pos();
        const QRect outer = m_outerRect.toRect();
        const QPoint o = outer.center();
        if (distance(p, o) <= outer.width() / 2) {
            const QRect inner = m_innerRect.toRect();
            if (distance(p, inner.center()) <= inner.width() / 2) {
                m_pressedPosition = Center;
            } else {
                // Widget y grows downwards, so the sign is turned to get counter-clockwise angles
                // as in paintEvent. A press straight below the centre gives -90, becomes 270 and
                // falls to Down.
                double a = -std::atan2(double(p.y() - o.y()), double(p.x() - o.x())) * DegreesPerRadian;
                if (a < 0)
                    a = 360 - std::fabs(a);
                if (a < 45 || a >= 315)
                    m_pressedPosition = Right;
                else if (a < 135)
                    m_pressedPosition = Up;
                else if (a < 225)
                    m_pressedPosition = Left;
                else
                    m_pressedPosition = Down;
            }
            if (m_pressedPosition != None)
                emit mousePressed(m_pressedPosition);
            update();
        }
    }
    QWidget::mousePressEvent(event);
}

void PTZWidget2::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressedPosition != None) {
        // Emitted before the reset, so a directly connected slot still finds the key in
        // pressedPosition().
        emit mouseReleased(m_pressedPosition);
        m_pressedPosition = None;
        update();
    }
    QWidget::mouseReleaseEvent(event);
}

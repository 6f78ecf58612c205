/*
 * Turns left-button presses on a round pad into direction numbers and draws the pad. The press
 * handler asks directionAt for the sector, keeps it in m_pressed and emits it unless it is 0; the
 * release handler clears m_pressed and emits 0 if a direction was held. paintEvent reads the same
 * field to highlight the sector, so both handlers schedule a repaint after changing it.
 */
#include "Decoder/PTZWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// Part of the radius that belongs to the centre, which gives no direction.
constexpr qreal CentreShare = 0.3;

} // namespace

PTZWidget::PTZWidget(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(120, 120);
    setCursor(Qt::PointingHandCursor);
}

QSize PTZWidget::sizeHint() const
{
    return QSize(160, 160);
}

int PTZWidget::directionAt(const QPoint& pos) const
{
    const qreal radius = qMin(width(), height()) / 2.0;
    const QPointF offset = QPointF(pos) - QPointF(width() / 2.0, height() / 2.0);
    const qreal distance = qSqrt(offset.x() * offset.x() + offset.y() * offset.y());
    // On a 160 by 160 pad the radius is 80, so distances below 24 or above 80 give 0. A press at
    // (80, 20) is 60 above the centre and gives 1.
    if (distance < radius * CentreShare || distance > radius)
        return 0;
    // Widget y grows downwards, so a negative offset is up. Exact diagonals count as up or down.
    if (qAbs(offset.y()) >= qAbs(offset.x()))
        return offset.y() < 0 ? 1 : 2;
    return offset.x() < 0 ? 3 : 4;
}

void PTZWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = directionAt(event->pos());
    update();
    if (m_pressed)
        emit Go_Diection(m_pressed);
}

void PTZWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // The direction is remembered from the press, so the stop is sent even when the pointer has
    // left the pad.
    const bool moving = m_pressed != 0;
    m_pressed = 0;
    update();
    if (moving)
        emit Go_Diection(0);
}

void PTZWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = qMin(width(), height()) / 2.0 - 1;
    const QPointF centre(width() / 2.0, height() / 2.0);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(palette().color(QPalette::Button));
    painter.drawEllipse(centre, radius, radius);
    // Sector of the pressed direction, drawn a little lighter.
    static const int startAngles[] = {0, 45, 225, 135, 315};
    if (m_pressed) {
        QPainterPath sector;
        const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        sector.moveTo(centre);
        // Qt counts arc angles counterclockwise from three o'clock: direction 1 spans 45 to 135
        // degrees, the top.
        sector.arcTo(box, startAngles[m_pressed], 90);
        sector.closeSubpath();
        painter.fillPath(sector, palette().color(QPalette::Highlight).lighter(150));
    }
    // Drawn after the sector so that it covers the sector's tip, where presses give no direction.
    painter.setBrush(palette().color(QPalette::Window));
    painter.drawEllipse(centre, radius * CentreShare, radius * CentreShare);
    painter.setBrush(palette().color(QPalette::ButtonText));
    const qreal tip = radius * 0.9;
    const qreal base = radius * 0.7;
    const qreal half = radius * 0.12;
    const QPointF arrows[4][3] = {
        {{centre.x(), centre.y() - tip}, {centre.x() - half, centre.y() - base}, {centre.x() + half, centre.y() - base}},
        {{centre.x(), centre.y() + tip}, {centre.x() - half, centre.y() + base}, {centre.x() + half, centre.y() + base}},
        {{centre.x() - tip, centre.y()}, {centre.x() - base, centre.y() - half}, {centre.x() - base, centre.y() + half}},
        {{centre.x() + tip, centre.y()}, {centre.x() + base, centre.y() - half}, {centre.x() + base, centre.y() + half}},
    };
    painter.setPen(Qt::NoPen);
    for (const auto& arrow : arrows)
        painter.drawPolygon(arrow, 3);
}

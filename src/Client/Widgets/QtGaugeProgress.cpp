/*
 * Draws a 270 degree gauge around a round button that shows the value and shrinks while pressed.
 * Mouse events and setStateFlag only set m_pressed; each call of updateRadius then moves the
 * button one unit towards its pressed or released size, so the full movement takes repeated calls.
 * The value lives in the base class, whose setValue reaches valueStored and so the valueChanged
 * signal.
 */
#include "Widgets/QtGaugeProgress.h"

#include <QPainter>
#include <QtMath>

QtGaugeProgress::QtGaugeProgress(QWidget *parent)
    : QtRangeProgressBar(parent)
{
}

int QtGaugeProgress::radius() const
{
    return m_radius;
}

int QtGaugeProgress::secondValue() const
{
    return m_secondValue;
}

bool QtGaugeProgress::stateFlag() const
{
    return m_pressed;
}

void QtGaugeProgress::setStateFlag(bool pressed)
{
    m_pressed = pressed;
}

// Called by setValue once the value is clamped; the cast cuts the fraction, so 41.7 is reported as
// 41.
void QtGaugeProgress::valueStored()
{
    // Report the value kept, not the one asked for.
    emit valueChanged(static_cast<int>(value()));
}

// While pressed, the radius steps down from 85 to 78; once released, it steps back up.
// m_secondValue moves with it, so it equals m_radius - 85 and lies between -7 and 0. At either end
// nothing changes and no repaint is asked for.
void QtGaugeProgress::updateRadius(QVariant radius)
{
    Q_UNUSED(radius)
    bool changed = false;
    if (m_pressed) {
        if (m_radius > 78) {
            --m_radius;
            --m_secondValue;
            changed = true;
        }
    } else if (m_radius < 85) {
        ++m_radius;
        ++m_secondValue;
        changed = true;
    }
    if (changed)
        update();
}

void QtGaugeProgress::mousePressEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    m_pressed = true;
}

void QtGaugeProgress::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    m_pressed = false;
}

void QtGaugeProgress::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    // From here on the shorter side of the widget measures 200 units around the centre; the 10
    // wide arc at radius 95 just reaches the edge.
    const qreal scale = qMin(width(), height()) / 200.0;
    painter.scale(scale, scale);
    const double ratio = this->ratio();
    painter.setPen(QPen(palette().color(QPalette::Mid), 10));
    painter.drawArc(QRectF(-95, -95, 190, 190), -45 * 16, 270 * 16);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 10, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree, and a negative span runs clockwise. From 225 degrees
    // at the lower left, ratio 0.5 spans -2160, which is 135 degrees, and ends at the top.
    painter.drawArc(QRectF(-95, -95, 190, 190), 225 * 16, -qRound(ratio * 270 * 16));
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Button));
    painter.drawEllipse(QPointF(0, 0), m_radius, m_radius);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(QRectF(-m_radius, -m_radius, 2 * m_radius, 2 * m_radius), Qt::AlignCenter,
                     QString::number(static_cast<int>(value())));
}

#include "Widgets/QtGaugeProgress.h"

#include <QPainter>
#include <QtMath>

QtGaugeProgress::QtGaugeProgress(QWidget *parent)
    : QWidget(parent)
{
}

double QtGaugeProgress::value() const
{
    return m_value;
}

double QtGaugeProgress::minimum() const
{
    return m_minimum;
}

double QtGaugeProgress::maximum() const
{
    return m_maximum;
}

void QtGaugeProgress::setRange(double min, double max)
{
    if (min > max)
        qSwap(min, max);
    m_minimum = min;
    m_maximum = max;
    m_value = qBound(m_minimum, m_value, m_maximum);
    update();
}

void QtGaugeProgress::setMinimum(double min)
{
    setRange(min, m_maximum);
}

void QtGaugeProgress::setMaximum(double max)
{
    setRange(m_minimum, max);
}

void QtGaugeProgress::setValue(int value)
{
    setValue(static_cast<double>(value));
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

void QtGaugeProgress::setValue(double value)
{
    if (qFuzzyCompare(value + 1.0, m_value + 1.0))
        return;
    m_value = qBound(m_minimum, value, m_maximum);
    update();
    // Report the value kept, not the one asked for.
    emit valueChanged(static_cast<int>(m_value));
}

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
    const qreal scale = qMin(width(), height()) / 200.0;
    painter.scale(scale, scale);
    const double span = m_maximum - m_minimum;
    const double ratio = span > 0 ? (m_value - m_minimum) / span : 0;
    painter.setPen(QPen(palette().color(QPalette::Mid), 10));
    painter.drawArc(QRectF(-95, -95, 190, 190), -45 * 16, 270 * 16);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 10, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(QRectF(-95, -95, 190, 190), 225 * 16, -qRound(ratio * 270 * 16));
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Button));
    painter.drawEllipse(QPointF(0, 0), m_radius, m_radius);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(QRectF(-m_radius, -m_radius, 2 * m_radius, 2 * m_radius), Qt::AlignCenter,
                     QString::number(static_cast<int>(m_value)));
}

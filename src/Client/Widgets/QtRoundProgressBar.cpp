#include "Widgets/QtRoundProgressBar.h"

#include <QPainter>
#include <QtMath>

QtRoundProgressBar::QtRoundProgressBar(QWidget *parent)
    : QWidget(parent)
{
}

double QtRoundProgressBar::value() const
{
    return m_value;
}

double QtRoundProgressBar::minimum() const
{
    return m_minimum;
}

double QtRoundProgressBar::maximum() const
{
    return m_maximum;
}

void QtRoundProgressBar::setRange(double min, double max)
{
    if (min > max)
        qSwap(min, max);
    m_minimum = min;
    m_maximum = max;
    m_value = qBound(m_minimum, m_value, m_maximum);
    update();
}

void QtRoundProgressBar::setMinimum(double min)
{
    setRange(min, m_maximum);
}

void QtRoundProgressBar::setMaximum(double max)
{
    setRange(m_minimum, max);
}

void QtRoundProgressBar::setValue(int value)
{
    setValue(static_cast<double>(value));
}

void QtRoundProgressBar::setValue(double value)
{
    if (qFuzzyCompare(value + 1.0, m_value + 1.0))
        return;
    m_value = qBound(m_minimum, value, m_maximum);
    update();
}

void QtRoundProgressBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = qMin(width(), height()) - 8;
    if (side <= 0)
        return;
    const QRectF ring((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    const double span = m_maximum - m_minimum;
    const double ratio = span > 0 ? (m_value - m_minimum) / span : 0;
    painter.setPen(QPen(palette().color(QPalette::Mid), 6));
    painter.drawArc(ring, 0, 360 * 16);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 6, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(ring, 90 * 16, -qRound(ratio * 360 * 16));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(ring, Qt::AlignCenter, QStringLiteral("%1%").arg(qRound(ratio * 100)));
}

#include "Widgets/QtColorProgressBar.h"

#include <QLinearGradient>
#include <QPainter>
#include <QtMath>

QtColorProgressBar::QtColorProgressBar(QWidget *parent)
    : QWidget(parent)
{
}

double QtColorProgressBar::value() const
{
    return m_value;
}

double QtColorProgressBar::minimum() const
{
    return m_minimum;
}

double QtColorProgressBar::maximum() const
{
    return m_maximum;
}

void QtColorProgressBar::setRange(double min, double max)
{
    if (min > max)
        qSwap(min, max);
    m_minimum = min;
    m_maximum = max;
    m_value = qBound(m_minimum, m_value, m_maximum);
    update();
}

void QtColorProgressBar::setMinimum(double min)
{
    setRange(min, m_maximum);
}

void QtColorProgressBar::setMaximum(double max)
{
    setRange(m_minimum, max);
}

void QtColorProgressBar::setValue(int value)
{
    setValue(static_cast<double>(value));
}

void QtColorProgressBar::setValue(double value)
{
    if (qFuzzyCompare(value + 1.0, m_value + 1.0))
        return;
    m_value = qBound(m_minimum, value, m_maximum);
    update();
}

void QtColorProgressBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double span = m_maximum - m_minimum;
    const double ratio = span > 0 ? (m_value - m_minimum) / span : 0;
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Mid));
    painter.drawRoundedRect(frame, 4, 4);
    QLinearGradient gradient(frame.topLeft(), frame.topRight());
    gradient.setColorAt(0, QColor(0, 160, 80));
    gradient.setColorAt(1, QColor(220, 60, 40));
    painter.setBrush(gradient);
    painter.drawRoundedRect(QRectF(frame.x(), frame.y(), frame.width() * ratio, frame.height()), 4, 4);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(frame, Qt::AlignCenter, QStringLiteral("%1%").arg(qRound(ratio * 100)));
}

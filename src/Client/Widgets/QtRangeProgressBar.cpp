/*
 * Keeps a value inside a range and asks for a repaint when either changes. The limits are set only
 * in setRange, which clamps the value again, and subclasses draw from ratio() and can react in
 * valueStored.
 */
#include "Widgets/QtRangeProgressBar.h"

#include <QtMath>

QtRangeProgressBar::QtRangeProgressBar(QWidget *parent)
    : QWidget(parent)
{
}

double QtRangeProgressBar::value() const
{
    return m_value;
}

double QtRangeProgressBar::minimum() const
{
    return m_minimum;
}

double QtRangeProgressBar::maximum() const
{
    return m_maximum;
}

void QtRangeProgressBar::setRange(double min, double max)
{
    // qBound needs ordered limits. With 0..100, setMinimum(150) arrives here as (150, 100) and
    // becomes 100..150.
    if (min > max)
        qSwap(min, max);
    m_minimum = min;
    m_maximum = max;
    m_value = qBound(m_minimum, m_value, m_maximum);
    update();
}

void QtRangeProgressBar::setMinimum(double min)
{
    setRange(min, m_maximum);
}

void QtRangeProgressBar::setMaximum(double max)
{
    setRange(m_minimum, max);
}

void QtRangeProgressBar::setValue(int value)
{
    // The cast selects the double overload; without it this method would call itself.
    setValue(static_cast<double>(value));
}

void QtRangeProgressBar::setValue(double value)
{
    // qFuzzyCompare is relative and unsuited to comparing with 0, so both sides are shifted by 1.
    if (qFuzzyCompare(value + 1.0, m_value + 1.0))
        return;
    m_value = qBound(m_minimum, value, m_maximum);
    update();
    valueStored();
}

double QtRangeProgressBar::ratio() const
{
    const double span = m_maximum - m_minimum;
    return span > 0 ? (m_value - m_minimum) / span : 0;
}

void QtRangeProgressBar::valueStored()
{
}

/*
 * Draws a row of numbered circles joined by lines and highlights those up to the current step. The
 * value counts from 0 while the labels count from 1, so value 0 already highlights circle 1. The
 * setters ignore input out of range and ask for a repaint only when something changed.
 */
#include "Widgets/QtStateProgressBar.h"

#include <QPainter>

QtStateProgressBar::QtStateProgressBar(QWidget *parent)
    : QWidget(parent)
{
}

int QtStateProgressBar::value() const
{
    return m_value;
}

int QtStateProgressBar::maximum() const
{
    return m_maximum;
}

void QtStateProgressBar::setValue(int value)
{
    if (value < 0 || value > m_maximum || value == m_value)
        return;
    m_value = value;
    update();
}

void QtStateProgressBar::setMaximum(int max)
{
    if (max <= 0 || max == m_maximum)
        return;
    m_maximum = max;
    // Keeps the value on an existing step: going from 5 to 3 steps with value 4 gives 2. As max is
    // at least 1 here, the value can't become negative.
    if (m_value >= m_maximum)
        m_value = m_maximum - 1;
    update();
}

void QtStateProgressBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int steps = m_maximum;
    if (steps <= 0 || width() <= 0)
        return;
    const qreal stepWidth = width() / static_cast<qreal>(steps);
    // Half a step or half the height, whichever is smaller, less 2 for a gap. A widget 200 wide
    // and 60 high with 5 steps has a step width of 40 and a radius of min(18, 28) = 18.
    const qreal radius = qMin(stepWidth / 2 - 2, height() / 2.0 - 2);
    if (radius <= 0)
        return;
    const qreal y = height() / 2.0;
    for (int i = 0; i < steps; ++i) {
        const qreal x = stepWidth * i + stepWidth / 2;
        const bool done = i <= m_value;
        // The line runs from the previous circle's edge to this one's and takes this step's
        // colour. With step width 40 and radius 18, the circle at x 60 gets a line from 38 to 42.
        if (i > 0) {
            painter.setPen(QPen(done ? palette().color(QPalette::Highlight) : palette().color(QPalette::Mid), 3));
            painter.drawLine(QPointF(x - stepWidth + radius, y), QPointF(x - radius, y));
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(done ? palette().color(QPalette::Highlight) : palette().color(QPalette::Mid));
        painter.drawEllipse(QPointF(x, y), radius, radius);
        painter.setPen(palette().color(QPalette::HighlightedText));
        painter.drawText(QRectF(x - radius, y - radius, 2 * radius, 2 * radius), Qt::AlignCenter, QString::number(i + 1));
    }
}

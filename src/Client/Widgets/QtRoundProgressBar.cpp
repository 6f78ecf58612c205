/*
 * Draws the value as a ring that fills clockwise, with the percentage in the middle. The ratio
 * from the base class sets both the arc length and the text.
 */
#include "Widgets/QtRoundProgressBar.h"

#include <QPainter>
#include <QtMath>

QtRoundProgressBar::QtRoundProgressBar(QWidget *parent)
    : QtRangeProgressBar(parent)
{
}

void QtRoundProgressBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 6 wide pen reaches 3 pixels outside the ring, so taking off 8 leaves one pixel free on
    // each side.
    const int side = qMin(width(), height()) - 8;
    if (side <= 0)
        return;
    const QRectF ring((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    const double ratio = this->ratio();
    painter.setPen(QPen(palette().color(QPalette::Mid), 6));
    painter.drawArc(ring, 0, 360 * 16);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 6, Qt::SolidLine, Qt::RoundCap));
    // Starts at 12 o'clock and runs clockwise because the span is negative. Ratio 0.25 gives -1440
    // sixteenths of a degree and ends at 3 o'clock.
    painter.drawArc(ring, 90 * 16, -qRound(ratio * 360 * 16));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(ring, Qt::AlignCenter, QStringLiteral("%1%").arg(qRound(ratio * 100)));
}

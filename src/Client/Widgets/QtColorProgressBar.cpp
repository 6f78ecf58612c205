/*
 * Draws the value as a rounded horizontal bar whose colour runs from green to red, with the
 * percentage on top. Range, clamping and repaint requests come from QtRangeProgressBar; the
 * painting here only reads ratio().
 */
#include "Widgets/QtColorProgressBar.h"

#include <QLinearGradient>
#include <QPainter>
#include <QtMath>

QtColorProgressBar::QtColorProgressBar(QWidget *parent)
    : QtRangeProgressBar(parent)
{
}

void QtColorProgressBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double ratio = this->ratio();
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Mid));
    painter.drawRoundedRect(frame, 4, 4);
    // The gradient spans the whole frame, not just the filled part, so at ratio 0.5 the bar ends
    // in the halfway colour (110, 110, 60).
    QLinearGradient gradient(frame.topLeft(), frame.topRight());
    gradient.setColorAt(0, QColor(0, 160, 80));
    gradient.setColorAt(1, QColor(220, 60, 40));
    painter.setBrush(gradient);
    painter.drawRoundedRect(QRectF(frame.x(), frame.y(), frame.width() * ratio, frame.height()), 4, 4);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(frame, Qt::AlignCenter, QStringLiteral("%1%").arg(qRound(ratio * 100)));
}

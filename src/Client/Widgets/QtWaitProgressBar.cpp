/*
 * Shows a turning figure for as long as the widget is visible. A timer only requests repaints;
 * paintEvent sets up a centred, scaled and rotated painter, lets drawFigure draw the chosen style,
 * and then advances m_angle. The animation is thus tied to painted frames, and a repaint for
 * another reason, such as a colour change, also moves it one step. With a step of 36 degrees a
 * full turn takes ten frames, about one second at the timer's pace.
 */
#include "Widgets/QtWaitProgressBar.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <QtMath>

QtWaitProgressBar::QtWaitProgressBar(int style, QWidget *parent)
    : QWidget(parent)
    , m_style(style)
{
    m_timer = new QTimer(this);
    // update has several overloads, so QOverload picks the one without arguments.
    connect(m_timer, &QTimer::timeout, this, QOverload<>::of(&QWidget::update));
    m_timer->start(100);
}

void QtWaitProgressBar::setForegroundColor(const QColor &color)
{
    if (color == m_foregroundColor)
        return;
    m_foregroundColor = color;
    update();
}

QColor QtWaitProgressBar::foregroundColor() const
{
    return m_foregroundColor;
}

QColor QtWaitProgressBar::backgroundColor() const
{
    return m_backgroundColor;
}

void QtWaitProgressBar::setBackgroundColor(const QColor &color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    update();
}

bool QtWaitProgressBar::clockwise() const
{
    return m_clockwise;
}

// Asks for no repaint, as the next timer tick brings one; the new direction counts from the next
// advance of the angle.
void QtWaitProgressBar::setClockwise(bool clockwise)
{
    m_clockwise = clockwise;
}

int QtWaitProgressBar::rotateStep() const
{
    return m_rotateStep;
}

int QtWaitProgressBar::angle() const
{
    return m_angle;
}

int QtWaitProgressBar::waitStyle() const
{
    return m_style;
}

// The timer stays owned by the widget. Stopping it halts the regular repaints and with them the
// steady turning.
QTimer *QtWaitProgressBar::timer() const
{
    return m_timer;
}

// The shorter side decides, so the figure fits whole: 50 by 80 pixels gives 0.5.
qreal QtWaitProgressBar::scaleFor(const QSize &size)
{
    return qMin(size.width(), size.height()) / 100.0;
}

// Clockwise, 324 + 36 wraps to 0. The other way the angle runs from 0 through -36 down to -324 and
// then back to 0.
int QtWaitProgressBar::nextAngle(int angle, int step, bool clockwise)
{
    // The remainder keeps the sign of the sum, as C++ integer division does.
    return clockwise ? (angle + step) % 360 : (angle - step) % 360;
}

void QtWaitProgressBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2, height() / 2);
    const qreal scale = scaleFor(size());
    painter.scale(scale, scale);
    painter.rotate(m_angle);
    drawFigure(painter);
    // Advanced only after drawing, because styles 2 and 8 read m_angle and need the same angle the
    // painter was rotated by.
    m_angle = nextAngle(m_angle, m_rotateStep, m_clockwise);
}

// Expects the origin at the centre, a span of 100 units and the rotation already applied. Rotation
// and opacity changes are left in place, since the painter lives for one paintEvent only. An
// unknown style draws nothing.
void QtWaitProgressBar::drawFigure(QPainter &painter)
{
    // Holes and gaps are not cut out but painted over in this colour.
    const QColor windowColor = palette().brush(QPalette::Window).color();
    painter.setPen(Qt::NoPen);
    switch (m_style) {
    case 0:
        // Eleven passes of 36 degrees: pass 0 is fully transparent, and pass 10 lands on the same
        // place with full opacity. The result is ten bars fading from 1.0 down to 0.1. Styles 3, 5
        // and 7 use the same scheme with other shapes.
        for (int i = 0; i <= 10; ++i) {
            painter.setOpacity(i / 10.0);
            painter.setBrush(m_foregroundColor);
            painter.drawRoundedRect(QRectF(20, -3, 30, 6), 2, 2);
            painter.rotate(36);
        }
        break;
    case 1:
        painter.setBrush(m_backgroundColor);
        painter.drawEllipse(QRectF(-50, -50, 100, 100));
        painter.setBrush(m_foregroundColor);
        // drawPie takes sixteenths of a degree, so this is a 60 degree wedge; the painter's
        // rotation makes it travel round the disc.
        painter.drawPie(QRectF(-50, -50, 100, 100), 0, 60 * 16);
        break;
    case 2: {
        painter.setBrush(m_backgroundColor);
        painter.drawEllipse(QRectF(-50, -50, 100, 100));
        painter.setBrush(m_foregroundColor);
        painter.drawPie(QRectF(-50, -50, 100, 100), 0, 60 * 16);
        painter.setBrush(windowColor);
        painter.drawEllipse(QRectF(-30, -30, 60, 60));
        // Takes back the rotation from paintEvent so that the text stays upright while the ring
        // turns. Going clockwise, the text counts from 0% at angle 0 to 90% at angle 324.
        painter.rotate(-m_angle);
        QFont font = painter.font();
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(m_foregroundColor);
        painter.drawText(QRectF(-30, -30, 60, 60), Qt::AlignCenter,
                         QStringLiteral("%1%").arg(qRound(m_angle / 360.0 * 100)));
        break;
    }
    case 3:
        for (int i = 0; i <= 10; ++i) {
            painter.setOpacity(i / 10.0);
            painter.setBrush(m_foregroundColor);
            painter.drawEllipse(QRectF(30, -10, 20, 20));
            painter.rotate(36);
        }
        break;
    case 4:
        // Order matters: two half discs first, then a circle of the opposite colour over each end
        // of the dividing line, then a small dot in each circle.
        painter.setBrush(m_foregroundColor);
        painter.drawPie(QRectF(-50, -50, 100, 100), 90 * 16, 180 * 16);
        painter.setBrush(m_backgroundColor);
        painter.drawPie(QRectF(-50, -50, 100, 100), 270 * 16, 180 * 16);
        painter.drawEllipse(QRectF(-25, -50, 50, 50));
        painter.setBrush(m_foregroundColor);
        painter.drawEllipse(QRectF(-25, 0, 50, 50));
        painter.drawEllipse(QRectF(-6, -31, 12, 12));
        painter.setBrush(m_backgroundColor);
        painter.drawEllipse(QRectF(-6, 18, 12, 12));
        break;
    case 5:
        for (int i = 0; i <= 10; ++i) {
            painter.setOpacity(i / 10.0);
            painter.setBrush(m_foregroundColor);
            painter.drawEllipse(QRectF(20, -6, 30, 12));
            painter.rotate(36);
        }
        break;
    case 6:
        // Thirteen passes of 30 degrees, the last one on top of the first. Each slice spans 28
        // degrees, which leaves a gap of 2 degrees to the next.
        for (int a = 0; a <= 12; ++a) {
            painter.setOpacity(a / 12.0);
            painter.setBrush(m_foregroundColor);
            painter.drawPie(QRectF(-50, -50, 100, 100), 4 * 16, 28 * 16);
            // The window colour must be opaque here to wipe out the slice inside radius 40. The
            // next pie reaches only radius 37, so a thin ring stays free between the two bands.
            painter.setOpacity(1.0);
            painter.setBrush(windowColor);
            painter.drawPie(QRectF(-40, -40, 80, 80), 4 * 16, 28 * 16);
            painter.setOpacity(a / 12.0);
            painter.setBrush(m_backgroundColor);
            painter.drawPie(QRectF(-37, -37, 74, 74), 4 * 16, 28 * 16);
            painter.rotate(30);
        }
        painter.setOpacity(1.0);
        painter.setBrush(windowColor);
        painter.drawEllipse(QRectF(-20, -20, 40, 40));
        break;
    case 7:
        for (int i = 0; i <= 10; ++i) {
            painter.setOpacity(i / 10.0);
            painter.setBrush(m_foregroundColor);
            // The circle grows with the pass while its right edge stays at 50: pass 5 is 10 wide
            // from 40 to 50, pass 10 is 20 wide from 30 to 50.
            painter.drawEllipse(QRectF(50 - 2 * i, -i, 2 * i, 2 * i));
            painter.rotate(36);
        }
        break;
    case 8: {
        painter.rotate(45);
        // The remainder lies between -45 and 45, so the cosine stays above 0.7 and the division is
        // never by zero. The size d therefore changes with the angle: about 35.36 at angle 0 and
        // about 43.7 at angle 36.
        const qreal rest = std::fmod(static_cast<qreal>(m_angle), 45.0);
        const qreal d = 35.35533905932737 / qAbs(qCos(qDegreesToRadians(rest)));
        QLinearGradient vertical(0, -d / 2, 0, d / 2);
        vertical.setColorAt(0, m_foregroundColor);
        vertical.setColorAt(1, m_backgroundColor);
        painter.setPen(QPen(QBrush(vertical), 5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawLine(QPointF(0, -d / 2), QPointF(0, d / 2));
        // Runs the colours the opposite way to the vertical line.
        QLinearGradient horizontal(-d / 2, 0, d / 2, 0);
        horizontal.setColorAt(0, m_backgroundColor);
        horizontal.setColorAt(1, m_foregroundColor);
        painter.setPen(QPen(QBrush(horizontal), 5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawLine(QPointF(-d / 2, 0), QPointF(d / 2, 0));
        // Drops the gradient pen, which would otherwise outline the pies.
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_foregroundColor);
        // Three quarters of a disc, from 270 degrees round to 180. The open quarter faces the
        // centre, and the second pie mirrors this on the opposite side.
        painter.drawPie(QRectF(0, -d, d, d), 270 * 16, 270 * 16);
        painter.setBrush(m_backgroundColor);
        painter.drawPie(QRectF(-d, 0, d, d), 90 * 16, 270 * 16);
        break;
    }
    default:
        break;
    }
}

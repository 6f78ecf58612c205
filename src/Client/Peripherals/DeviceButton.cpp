/*
 * Draws a button from a picture chosen by colour and style, with its text scaled to fit. Colour
 * and style become words that form the resource path in m_imagePath, and paintEvent loads whatever
 * that path names, so a change means setting the path and calling update(). For red, a timer swaps
 * the path between two pictures. Mouse input is handled in an event filter the button installs on
 * itself, which emits the click signals and moves the button; the drag state is shared by the
 * buttons of the process.
 */
#include "DeviceButton.h"

#include <QEvent>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

namespace {

// One drag for all device buttons of the process, as the operator has one
// mouse; the holder is remembered so that a button that goes away lets go.
struct SharedDrag
{
    bool pressed = false;
    QPoint pressPos;
    const DeviceButton *holder = nullptr;
};

SharedDrag &drag()
{
    static SharedDrag state;
    return state;
}

QString styleWordOf(int style)
{
    static const QHash<int, QString> words = {
        {DeviceButton::ButtonStyle_Circle, QStringLiteral("circle")},
        {DeviceButton::ButtonStyle_Police, QStringLiteral("police")},
        {DeviceButton::ButtonStyle_Bubble, QStringLiteral("bubble")},
        {DeviceButton::ButtonStyle_Bubble2, QStringLiteral("bubble2")},
        {DeviceButton::ButtonStyle_Msg, QStringLiteral("msg")},
        {DeviceButton::ButtonStyle_Msg2, QStringLiteral("msg2")},
    };
    // An unknown style becomes a circle; textRect matches this by giving such a style the full
    // area.
    return words.value(style, QStringLiteral("circle"));
}

// The colours that show one picture; red blinks and is not among them.
const QHash<int, QString> &steadyColourWords()
{
    static const QHash<int, QString> words = {
        {DeviceButton::ButtonColor_Green, QStringLiteral("green")},
        {DeviceButton::ButtonColor_Blue, QStringLiteral("blue")},
        {DeviceButton::ButtonColor_Gray, QStringLiteral("gray")},
        {DeviceButton::ButtonColor_Black, QStringLiteral("black")},
        {DeviceButton::ButtonColor_Purple, QStringLiteral("purple")},
        {DeviceButton::ButtonColor_Yellow, QStringLiteral("yellow")},
    };
    return words;
}

} // namespace

DeviceButton::DeviceButton(QWidget *parent)
    : QWidget(parent)
    , m_imagePath(picture(QStringLiteral("green"), QStringLiteral("police")))
    , m_alarmTimer(new QTimer(this))
{
    m_alarmTimer->setInterval(BlinkMs);
    connect(m_alarmTimer, &QTimer::timeout, this, &DeviceButton::checkAlarm);
    // The button filters its own events, so eventFilter sees them before the normal handlers do.
    installEventFilter(this);
}

DeviceButton::~DeviceButton()
{
    m_alarmTimer->stop();
    // Without this the shared state would keep a pointer to a destroyed button, and pressed would
    // stay set for the others.
    releaseDrag();
}

QString DeviceButton::picture(const QString &colourWord, const QString &styleWord)
{
    return QStringLiteral(":/devicebutton/resource/devicebutton/devicebutton_%1_%2.png").arg(colourWord, styleWord);
}

QSize DeviceButton::sizeHint() const
{
    return QSize(50, 50);
}

QSize DeviceButton::minimumSizeHint() const
{
    return QSize(10, 10);
}

void DeviceButton::checkAlarm()
{
    // The phase is false after a colour change, so the first call shows red, the next one black,
    // and so on.
    m_imagePath = picture(m_blinkPhase ? QStringLiteral("black") : QStringLiteral("red"), m_styleWord);
    m_blinkPhase = !m_blinkPhase;
    update();
}

void DeviceButton::setCanMove(bool canMove)
{
    m_canMove = canMove;
}

void DeviceButton::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setToolTip(text);
    update();
}

void DeviceButton::setButtonStyle(const ButtonStyle &buttonStyle)
{
    m_buttonStyle = buttonStyle;
    m_styleWord = styleWordOf(buttonStyle);
    // Setting the same colour again rebuilds the path with the new style word; a red button starts
    // its blinking afresh.
    setButtonColor(m_buttonColor);
}

void DeviceButton::setButtonColor(const ButtonColor &buttonColor)
{
    m_buttonColor = buttonColor;
    m_blinkPhase = false;
    // Stopped for each colour, or the next timeout would paint red or black over a steady one. A
    // value outside the enum then keeps the last picture, no longer blinking.
    m_alarmTimer->stop();
    const auto steady = steadyColourWords().constFind(buttonColor);
    if (steady != steadyColourWords().constEnd()) {
        m_imagePath = picture(steady.value(), m_styleWord);
    } else if (buttonColor == ButtonColor_Red) {
        // Called directly so that red appears at once; the timer brings the first change only
        // after BlinkMs.
        checkAlarm();
        m_alarmTimer->start();
    }
    update();
}

QRectF DeviceButton::textRect() const
{
    const qreal w = width();
    const qreal h = height();
    // Part of the height below the text that the shape's tail takes, in 60ths.
    static const QHash<int, int> tails = {
        {ButtonStyle_Bubble, 8}, {ButtonStyle_Bubble2, 13}, {ButtonStyle_Msg, 17}, {ButtonStyle_Msg2, 17}};
    // Text goes into the lower half: at height 60 it gets the strip from 30 to 60.
    if (m_buttonStyle == ButtonStyle_Police)
        return QRectF(0, h * 30 / 60, w, h - h * 30 / 60);
    const auto tail = tails.constFind(m_buttonStyle);
    // At height 60 a Bubble leaves 52 for the text and a Msg leaves 43.
    if (tail != tails.constEnd())
        return QRectF(0, 0, w, h - h * tail.value() / 60);
    return QRectF(0, 0, w, h);
}

void DeviceButton::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPixmap image;
    // When the picture cannot be loaded, only the text is drawn.
    if (image.load(m_imagePath))
        painter.drawPixmap(0, 0, image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));

    const QRectF area = textRect();
    QFont font = painter.font();
    // A height of 50 starts at 18 points (18.5 cut down). The minimum of 1 is needed because
    // setPointSize takes only sizes above zero, and a height of 2 would give 0.
    font.setPointSize(qMax(1, int(h * 0.37)));
    font.setWeight(75);
    // Shrinks the font a point at a time until the text fits 80% of the width and the full height
    // of its area. Shrinking ends at 8 points, and a low button that starts under 9 is not shrunk
    // at all; the eliding below shortens what is still too wide.
    for (;;) {
        const QFontMetricsF metrics(font);
        if (metrics.horizontalAdvance(m_text) <= area.width() * 0.8 && metrics.height() <= area.height())
            break;
        if (font.pointSize() < 9)
            break;
        font.setPointSize(font.pointSize() - 1);
    }
    painter.setFont(font);
    const QString shown = QFontMetricsF(font).elidedText(m_text, Qt::ElideRight, area.width() * 0.8);
    painter.setPen(Qt::white);
    painter.drawText(area, Qt::AlignCenter, shown);
}

void DeviceButton::releaseDrag()
{
    // Only the holder may end the drag here, so hiding or deleting another button leaves a running
    // one alone.
    if (drag().holder == this) {
        drag().pressed = false;
        drag().holder = nullptr;
    }
}

bool DeviceButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != this)
        return QWidget::eventFilter(watched, event);
    // Placed before the m_canMove test, so a drag also ends if moving was switched off in the
    // meantime.
    if (event->type() == QEvent::Hide)
        releaseDrag();
    const QEvent::Type type = event->type();
    if (m_canMove
        && (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        switch (type) {
        case QEvent::MouseButtonPress:
            if (rect().contains(mouse->pos()) && mouse->button() == Qt::LeftButton) {
                drag().pressed = true;
                drag().pressPos = mouse->pos();
                drag().holder = this;
            }
            break;
        case QEvent::MouseMove:
            if (drag().pressed) {
                // Mouse positions are relative to the button, so the distance from the press point
                // is the step to move: at x 100, pressed at 10 and now at 14, it goes to 104. The
                // grabbed point is then under the cursor again, so pressPos stays unchanged.
                move(pos() + mouse->pos() - drag().pressPos);
                // A move used for dragging is consumed and does not reach the widget's own
                // handlers.
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            drag().pressed = false;
            drag().holder = nullptr;
            break;
        default:
            break;
        }
    }
    // clicked comes with the press, not the release, so a drag begins with one too, and a double
    // click gives clicked first and then doubleClicked.
    if (event->type() == QEvent::MouseButtonPress)
        emit clicked();
    else if (event->type() == QEvent::MouseButtonDblClick)
        emit doubleClicked();
    return QWidget::eventFilter(watched, event);
}

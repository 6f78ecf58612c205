/*
 * Draws and runs a title bar for the parent window. The bar watches that window through an event
 * filter and takes over title, icon and state changes, while its buttons call back into the
 * window. Two refresh methods share the work: updateButtons() decides visibility from m_flags,
 * m_style and m_maximizable, and updateLook() sets sizes, alignment and the style sheet from
 * m_style and the colours. A setter stores its value and runs the refresh it affects. Dragging is
 * left to the window system where it can do it, otherwise the mouse handlers move the window.
 */
#include "FancyBar.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

namespace QCanpool {

namespace {

constexpr int BarHeight = 32;
constexpr int SlimBarHeight = 26;

// Style sheet form of a colour, with alpha as 0 to 255: the default hover colour gives
// rgba(255,255,255,50).
QString rgba(const QColor &c)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QToolButton *makeButton(QWidget *parent, const QString &name, QStyle::StandardPixmap icon, const QString &tip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(icon, nullptr, parent));
    button->setToolTip(tip);
    // Keeps the keyboard focus where it is when the button is clicked.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setFixedSize(BarHeight + 8, BarHeight);
    return button;
}

} // namespace

FancyBar::FancyBar(QWidget *parent)
    : QWidget(parent)
    , m_window(parent)
    , m_hoverColor(255, 255, 255, 50)
    , m_pressColor(0, 0, 0, 50)
    , m_textColor(Qt::white)
    , m_backgroundColor(0, 100, 200, 100)
{
    setObjectName(QStringLiteral("FancyBar"));
    setAttribute(Qt::WA_StyledBackground, false);

    m_iconLabel = new QLabel(this);
    m_iconLabel->setFixedSize(20, 20);
    m_iconLabel->setScaledContents(true);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("FancyBarTitle"));
    // Ignored keeps a long title from forcing a minimum width on the window; the stretch factor of
    // 1 below gives the label the space that is left.
    m_titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    m_minButton = makeButton(this, QStringLiteral("minButton"), QStyle::SP_TitleBarMinButton, tr("Minimize"));
    m_maxButton = makeButton(this, QStringLiteral("maxButton"), QStyle::SP_TitleBarMaxButton, tr("Maximize"));
    m_closeButton = makeButton(this, QStringLiteral("closeButton"), QStyle::SP_TitleBarCloseButton, tr("Close"));

    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(6, 0, 0, 0);
    m_layout->setSpacing(4);
    m_layout->addWidget(m_iconLabel);
    m_layout->addWidget(m_titleLabel, 1);
    m_layout->addWidget(m_minButton);
    m_layout->addWidget(m_maxButton);
    m_layout->addWidget(m_closeButton);

    connect(m_closeButton, &QToolButton::clicked, this, [this] {
        if (m_window)
            m_window->close();
    });
    connect(m_minButton, &QToolButton::clicked, this, [this] {
        if (m_window)
            m_window->showMinimized();
    });
    connect(m_maxButton, &QToolButton::clicked, this, &FancyBar::toggleMaximized);

    // Without a parent the flags stay empty, which leaves just the close button showing, and the
    // buttons have nothing to act on.
    if (m_window) {
        m_window->installEventFilter(this);
        m_titleLabel->setText(m_window->windowTitle());
        setIcon(m_window->windowIcon());
        m_flags = m_window->windowFlags();
    }
    updateButtons(m_flags);
    updateLook();
}

FancyBar::~FancyBar() = default;

void FancyBar::setTitleBarStyle(int style)
{
    // Out-of-range values are clamped: -1 becomes 0 and 7 becomes 3.
    m_style = qBound(int(WindowStyle), style, int(DialogStyle));
    updateLook();
    updateButtons(m_flags);
}

int FancyBar::titleBarStyle() const
{
    return m_style;
}

void FancyBar::setHoverColor(const QColor &color)
{
    m_hoverColor = color;
    updateLook();
}

void FancyBar::setPressColor(const QColor &color)
{
    m_pressColor = color;
    updateLook();
}

void FancyBar::setTextColor(const QColor &color)
{
    m_textColor = color;
    updateLook();
}

void FancyBar::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    // Needs a repaint but no new style sheet, since paintEvent() uses this colour directly.
    update();
}

QColor FancyBar::hoverColor() const
{
    return m_hoverColor;
}

QColor FancyBar::pressColor() const
{
    return m_pressColor;
}

QColor FancyBar::textColor() const
{
    return m_textColor;
}

QColor FancyBar::backgroundColor() const
{
    return m_backgroundColor;
}

void FancyBar::setTitle(const QString &title)
{
    // Changes the label and not the window's title, so the next WindowTitleChange event replaces
    // this text.
    m_titleLabel->setText(title);
}

QString FancyBar::title() const
{
    return m_titleLabel->text();
}

void FancyBar::setIcon(const QIcon &icon)
{
    // Kept because updateLook() needs it to decide whether the label shows again after DialogStyle
    // is left.
    m_icon = icon;
    m_iconLabel->setPixmap(icon.pixmap(20, 20));
    m_iconLabel->setVisible(!icon.isNull() && m_style != DialogStyle);
}

void FancyBar::setWidgetMovable(bool movable)
{
    m_movable = movable;
}

bool FancyBar::isWidgetMovable() const
{
    return m_movable;
}

void FancyBar::setWidgetMaximizable(bool maximizable)
{
    m_maximizable = maximizable;
    updateButtons(m_flags);
}

bool FancyBar::isWidgetMaximizable() const
{
    return m_maximizable;
}

void FancyBar::updateButtons(Qt::WindowFlags flags)
{
    m_flags = flags;
    const bool dialogStyle = m_style == DialogStyle;
    m_minButton->setVisible(!dialogStyle && flags.testFlag(Qt::WindowMinimizeButtonHint));
    m_maxButton->setVisible(!dialogStyle && m_maximizable && flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Close stays visible unless CustomizeWindowHint is set and the close hint is missing.
    m_closeButton->setVisible(flags.testFlag(Qt::WindowCloseButtonHint) || !flags.testFlag(Qt::CustomizeWindowHint));
    updateMaximizeButton();
}

QToolButton *FancyBar::closeButton() const
{
    return m_closeButton;
}

QToolButton *FancyBar::minimizeButton() const
{
    return m_minButton;
}

QToolButton *FancyBar::maximizeButton() const
{
    return m_maxButton;
}

// The icon and tooltip are not touched here; they follow when the window's WindowStateChange
// reaches eventFilter().
void FancyBar::toggleMaximized()
{
    if (!m_window)
        return;
    if (m_window->isMaximized())
        m_window->showNormal();
    else
        m_window->showMaximized();
}

void FancyBar::updateLook()
{
    // Slim buttons measure 34 by 26, the others 40 by 32; makeButton() starts with the larger
    // size.
    const bool slim = m_style == MergedStyle || m_style == DialogStyle;
    setFixedHeight(slim ? SlimBarHeight : BarHeight);
    for (QToolButton *button : {m_minButton, m_maxButton, m_closeButton})
        button->setFixedSize((slim ? SlimBarHeight : BarHeight) + 8, slim ? SlimBarHeight : BarHeight);
    m_titleLabel->setAlignment(m_style == ClassicStyle ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    m_iconLabel->setVisible(m_style != DialogStyle && !m_icon.isNull());

    // The multi-argument arg() fills the three places in one pass. Set on the bar, the sheet also
    // applies to its child label and buttons.
    setStyleSheet(QStringLiteral(
                      "QLabel#FancyBarTitle { color: %1; background: transparent; }"
                      "QToolButton { border: none; background: transparent; }"
                      "QToolButton:hover { background: %2; }"
                      "QToolButton:pressed { background: %3; }")
                      .arg(rgba(m_textColor), rgba(m_hoverColor), rgba(m_pressColor)));
    update();
}

void FancyBar::updateMaximizeButton()
{
    const bool maximized = m_window && m_window->isMaximized();
    m_maxButton->setIcon(style()->standardIcon(maximized ? QStyle::SP_TitleBarNormalButton : QStyle::SP_TitleBarMaxButton,
                                               nullptr, this));
    m_maxButton->setToolTip(maximized ? tr("Restore") : tr("Maximize"));
}

void FancyBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The default colour has alpha 100, so what the window painted below shows through.
    painter.fillRect(rect(), m_backgroundColor);
}

void FancyBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_movable || !m_window || m_window->isMaximized()) {
        QWidget::mousePressEvent(event);
        return;
    }
    QWindow *handle = m_window->windowHandle();
    // When the window system takes over the move, m_dragging stays false and mouseMoveEvent()
    // leaves the window alone.
    if (handle && handle->startSystemMove()) {
        event->accept();
        return;
    }
    m_dragging = true;
    // Distance from the frame's corner to the pointer. Pressing at (500,210) with the frame at
    // (400,200) gives (100,10), and moving to (520,230) then puts the window at (420,220).
    m_dragOffset = event->globalPos() - m_window->frameGeometry().topLeft();
    event->accept();
}

void FancyBar::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton) && m_window) {
        m_window->move(event->globalPos() - m_dragOffset);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void FancyBar::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void FancyBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The visible maximise button is the condition here, so DialogStyle, a missing maximise hint
    // and setWidgetMaximizable(false) each turn the double click off as well.
    if (event->button() == Qt::LeftButton && m_maxButton->isVisible()) {
        // Ends a manual drag, so that a following move event does not shift the window.
        m_dragging = false;
        toggleMaximized();
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

bool FancyBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::WindowTitleChange:
            m_titleLabel->setText(m_window->windowTitle());
            break;
        case QEvent::WindowIconChange:
            setIcon(m_window->windowIcon());
            break;
        case QEvent::WindowStateChange:
            updateMaximizeButton();
            // Sent on each state change of the window, minimising included, with the maximised
            // state of that moment.
            emit maximizationChanged(m_window->isMaximized());
            break;
        default:
            break;
        }
    }
    // The base filter lets the event pass, so the window still handles what was watched here.
    return QWidget::eventFilter(watched, event);
}

} // namespace QCanpool

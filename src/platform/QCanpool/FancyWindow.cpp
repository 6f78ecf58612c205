/*
 * Sets up a frameless main window whose title bar sits in the place of the menu bar, and paints an
 * optional skin picture behind its content. setWidgetResizable() switches the resizer, the
 * maximise button and the size grip together, while changeEvent() reports when a change of window
 * state alters whether the window can be resized. The skin's file name is read from the settings
 * while painting, and the picture is cached by name and size.
 */
#include "FancyWindow.h"

#include "FancyBar.h"
#include "FramelessResizer.h"
#include "QCanpool.h"

#include <QEvent>
#include <QPainter>
#include <QSettings>
#include <QStatusBar>

namespace QCanpool {

namespace {

constexpr Qt::WindowFlags WindowFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
    | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

} // namespace

FancyWindow::FancyWindow(QWidget *parent)
    : QMainWindow(parent)
{
    // The class's own setWindowFlags() needs m_bar, which is created on the next line.
    QWidget::setWindowFlags(WindowFlags | Qt::FramelessWindowHint);
    m_bar = new FancyBar(this);
    setMenuWidget(m_bar);
    m_resizer = new FramelessResizer(this);
    setContentsMargins(FramelessResizer::Margin, FramelessResizer::Margin,
                       FramelessResizer::Margin, FramelessResizer::Margin);
    statusBar()->setSizeGripEnabled(true);
    m_bar->updateButtons(windowFlags());
}

FancyWindow::~FancyWindow() = default;

FancyBar *FancyWindow::fancyBar() const
{
    return m_bar;
}

void FancyWindow::setWidgetResizable(bool resizable)
{
    m_resizable = resizable;
    m_resizer->setEnabled(resizable);
    m_bar->setWidgetMaximizable(resizable);
    statusBar()->setSizeGripEnabled(resizable);
}

bool FancyWindow::isWidgetResizable() const
{
    return m_resizable;
}

void FancyWindow::setWindowFlags(Qt::WindowFlags flags)
{
    const bool visible = isVisible();
    // With CustomizeWindowHint and a button hint Qt would drop the frameless hint.
    QWidget::setWindowFlags((flags & ~Qt::CustomizeWindowHint) | Qt::FramelessWindowHint);
    m_bar->updateButtons(windowFlags());
    if (visible)
        show();
}

void FancyWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        // Minimising does not count. With m_resizable and m_lastResizable both true, maximising
        // emits resizable(false) and restoring emits resizable(true); going from maximised to full
        // screen emits nothing.
        const bool now = m_resizable && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
        if (now != m_lastResizable) {
            m_lastResizable = now;
            emit resizable(now);
        }
    }
    QMainWindow::changeEvent(event);
}

void FancyWindow::paintEvent(QPaintEvent *event)
{
    QString name;
    const QString organization = sysOrganization();
    if (!organization.isEmpty())
        name = QSettings(organization, sysApplication()).value(QStringLiteral("skin")).toString();

    // The picture is loaded when the name changes, so a file that fails to load is not tried again
    // until then; the window is painted without a skin.
    if (name != m_skinName) {
        m_skinName = name;
        m_skin = name.isEmpty() ? QPixmap() : QPixmap(name);
        m_scaledSkin = QPixmap();
    }
    if (m_skin.isNull()) {
        QMainWindow::paintEvent(event);
        return;
    }
    // A reset pixmap has size 0 by 0, so the first paint with a new skin scales it, just as a
    // paint after a resize does.
    if (m_scaledSkin.size() != size())
        m_scaledSkin = m_skin.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_scaledSkin);
}

} // namespace QCanpool

/*
 * Drives one notice window: each message restarts a single Qt timer, and that timer's event hides
 * the window again.
 */
#include "Toast/Toast.h"

#include <QTimerEvent>

Toast::Toast(QWidget *parent)
    : QObject(nullptr)
{
    // The window belongs to its parent (the main window) and goes with it.
    m_window = new ToastDlg(parent);
}

Toast::~Toast()
{
    if (m_timerId != 0)
        killTimer(m_timerId);
    // A window without a parent has no other owner, so it is deleted here.
    if (m_window && !m_window->parentWidget())
        delete m_window;
}

ToastDlg *Toast::window() const
{
    return m_window;
}

int Toast::timerId() const
{
    return m_timerId;
}

void Toast::showSuccess(const QString &text)
{
    show(0, text);
}

void Toast::showWarning(const QString &text)
{
    show(1, text);
}

void Toast::showError(const QString &text)
{
    show(2, text);
}

void Toast::show(int level, const QString &text)
{
    if (!m_window)
        return;
    m_window->showMessage(level, text);
    // The old timer is stopped first: a second notice after 2000 ms then stays its full 3000 ms.
    if (m_timerId != 0)
        killTimer(m_timerId);
    m_timerId = startTimer(HideAfterMs, Qt::CoarseTimer);
}

void Toast::timerEvent(QTimerEvent *event)
{
    Q_UNUSED(event)
    killTimer(m_timerId);
    m_timerId = 0;
    if (m_window)
        m_window->hide();
}

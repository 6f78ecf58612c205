/*
 * Sends an outcome message one of two ways: to the registered sink, or, when there is none, to the
 * log and then to a toast over a window. The three public calls only fix the level and pass the
 * caller's place on to tell. The sink and the fallback toast are file-level state shared by every
 * caller, and since widgets are touched, calls belong on the GUI thread.
 */
#include "Common/Notice.h"

#include "Common/ReportLog.h"
#include "Toast/Toast.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {

Notice::Sink s_sink = nullptr;

QWidget *windowForToast()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->windowType() != Qt::ToolTip && top->windowType() != Qt::Popup)
            return top;
    }
    return nullptr;
}

// The toast of a window without the main window; it goes with that window.
Toast *toastOver(QWidget *window)
{
    // The QPointer turns null when the owning window deletes the toast, so the static does not
    // dangle.
    static QPointer<Toast> toast;
    if (toast && toast->parent() != window) {
        delete toast;
        toast = nullptr;
    }
    if (!toast)
        toast = new Toast(window);
    return toast;
}

} // namespace

void Notice::setSink(Sink sink)
{
    s_sink = sink;
}

void Notice::tell(Level level, const QString &text, const char *file, int line, const char *function)
{
    if (s_sink) {
        s_sink(level, text, file, line, function);
        return;
    }
    // Indexed by the Level value, so the order must follow the enum: Warning is 1 and picks
    // QtWarningMsg.
    static const QtMsgType types[] = {QtInfoMsg, QtWarningMsg, QtCriticalMsg};
    ReportLog::write(types[int(level)], text, file, line, function);
    QWidget *window = windowForToast();
    if (!window)
        return;
    Toast *toast = toastOver(window);
    switch (level) {
    case Level::Success:
        toast->showSuccess(text);
        break;
    case Level::Warning:
        toast->showWarning(text);
        break;
    case Level::Error:
        toast->showError(text);
        break;
    }
}

void Notice::success(const QString &text, const char *file, int line, const char *function)
{
    tell(Level::Success, text, file, line, function);
}

void Notice::warning(const QString &text, const char *file, int line, const char *function)
{
    tell(Level::Warning, text, file, line, function);
}

void Notice::error(const QString &text, const char *file, int line, const char *function)
{
    tell(Level::Error, text, file, line, function);
}

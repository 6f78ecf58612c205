#include "Common/Notice.h"

#include "Common/ReportLog.h"
#include "MainWindow/MainWindow.h"

void Notice::success(const QString &text, const char *file, int line, const char *function)
{
    if (MainWindow::isInstanceCreated())
        MainWindow::getInstance()->showSuccess(text, file, line, function);
    else
        ReportLog::write(QtInfoMsg, text, file, line, function);
}

void Notice::warning(const QString &text, const char *file, int line, const char *function)
{
    if (MainWindow::isInstanceCreated())
        MainWindow::getInstance()->showWarning(text, file, line, function);
    else
        ReportLog::write(QtWarningMsg, text, file, line, function);
}

void Notice::error(const QString &text, const char *file, int line, const char *function)
{
    if (MainWindow::isInstanceCreated())
        MainWindow::getInstance()->showError(text, file, line, function);
    else
        ReportLog::write(QtCriticalMsg, text, file, line, function);
}

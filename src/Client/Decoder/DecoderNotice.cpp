/*
 * Shows each notice in the main window or, while there is none, writes it to the log at the
 * matching level. The isInstanceCreated() test comes first, so getInstance() is called only for a
 * window that already exists. The caller's file, line and function are passed on either way.
 */
#include "Decoder/DecoderNotice.h"

#include "Common/ReportLog.h"
#include "MainWindow/MainWindow.h"

void DecoderNotice::warning(const QString& text, const char* file, int line, const char* function)
{
    if (MainWindow::isInstanceCreated())
        MainWindow::getInstance()->showWarning(text, file, line, function);
    else
        ReportLog::write(QtWarningMsg, text, file, line, function);
}

void DecoderNotice::success(const QString& text, const char* file, int line, const char* function)
{
    if (MainWindow::isInstanceCreated())
        MainWindow::getInstance()->showSuccess(text, file, line, function);
    else
        ReportLog::write(QtInfoMsg, text, file, line, function);
}

void DecoderNotice::error(const QString& text, const char* file, int line, const char* function)
{
    if (MainWindow::isInstanceCreated())
        MainWindow::getInstance()->showError(text, file, line, function);
    else
        ReportLog::write(QtCriticalMsg, text, file, line, function);
}

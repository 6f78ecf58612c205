#pragma once

#include <QString>

// The toasts of the main window for a page's outcome. A page shown without
// the main window (page-viewer, a dialog on its own) still gets the text into
// the log with its place.
class Notice
{
public:
    Notice() = delete;

    static void success(const QString &text, const char *file, int line, const char *function);
    static void warning(const QString &text, const char *file, int line, const char *function);
    static void error(const QString &text, const char *file, int line, const char *function);
};

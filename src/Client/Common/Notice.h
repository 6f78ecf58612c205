#pragma once

#include <QString>

// One way to tell the operator a page's outcome: a toast, with the text
// logged with its place. The main window registers itself as the sink once
// it exists; without it (page-viewer, a dialog on its own) the toast shows
// over the active window.
class Notice
{
public:
    Notice() = delete;

    enum class Level { Success, Warning, Error };
    using Sink = void (*)(Level level, const QString &text, const char *file, int line, const char *function);
    // Null removes the sink.
    static void setSink(Sink sink);

    static void success(const QString &text, const char *file, int line, const char *function);
    static void warning(const QString &text, const char *file, int line, const char *function);
    static void error(const QString &text, const char *file, int line, const char *function);

private:
    static void tell(Level level, const QString &text, const char *file, int line, const char *function);
};

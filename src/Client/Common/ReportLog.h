#pragma once

#include <QString>
#include <QtGlobal>

// Writes a report text through the Qt message logger, in the client's category,
// with the place of the caller (file, line, function), so the log names the page
// that reported the problem.
class ReportLog
{
public:
    static void write(QtMsgType type, const QString &text, const char *file, int line, const char *function);
};

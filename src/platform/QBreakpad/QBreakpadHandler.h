#pragma once

#include "QBreakpadGlobal.h"

#include <QString>

// Writes a crash report when the process dies of SIGSEGV, SIGABRT, SIGBUS,
// SIGFPE or SIGILL: a file "<GUID>.dmp" in the dump folder holding the
// signal, the time, the program and a backtrace; then the signal takes its
// default action. One instance per process.
class QBREAKPAD_EXPORT QBreakpadHandler
{
public:
    static QBreakpadHandler &instance();

    // A relative path is taken against the program's folder; the folder is
    // created when missing. When it cannot be created, one debug line is
    // written and no reports are made. Returns whether reports are on.
    bool setDumpPath(const QString &path);
    QString dumpPath() const;
    bool isEnabled() const;

    // Name (with folder) the next report will get.
    QString nextDumpFile() const;

    QBreakpadHandler(const QBreakpadHandler &) = delete;
    QBreakpadHandler &operator=(const QBreakpadHandler &) = delete;

private:
    QBreakpadHandler();
    ~QBreakpadHandler();

    void install();
    void uninstall();

    QString m_dumpPath;
    QString m_dumpFile;
    bool m_installed = false;
};

#define QBreakpadInstance QBreakpadHandler::instance()

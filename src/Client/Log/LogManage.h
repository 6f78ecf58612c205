#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

class QDir;
class QTimer;

// Log file writer: a message handler that writes every message of the process, with
// time, level, source file, line and function, into a new file per run in the folder
// "log" of the working folder.
class LogManage : public QObject
{
    Q_OBJECT

public:
    static constexpr int KeptFiles = 10;
    static constexpr int FlushIntervalMs = 10;

    static void install();

    // One line as it is written to the file, ending in a line feed.
    static QString formatLine(QtMsgType type, const QMessageLogContext &context, const QString &message);
    // Whether a folder entry name is one of the writer's own files ("yyyyMMdd_hhmmss.log").
    static bool isLogFileName(const QString &name);
    // The file of the running writer; empty when none is open.
    static QString currentFilePath();

    ~LogManage() override;

private:
    LogManage();
    Q_DISABLE_COPY(LogManage)

    static void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);
    void pruneFolder();
    void openFile();
    void flush();
    void close();

    QDir *m_folder = nullptr;
    QTimer *m_timer = nullptr;
};

/*
 * Writes Qt's log messages to a new file per start in the "log" folder. install() builds the
 * single writer, which prunes old files and opens the new one, and then sets messageHandler(). The
 * handler formats each message, passes the line to the handler that was there before and adds it
 * to a buffered stream, which a timer flushes. The file, the stream and the previous handler are
 * shared by the logging threads and guarded by s_mutex.
 */
#include "Log/LogManage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QTextStream>
#include <QTimer>

#include <memory>

namespace {

QMutex s_mutex;
QFile *s_file = nullptr;
QTextStream *s_stream = nullptr;
QtMessageHandler s_previousHandler = nullptr;
// Declared after s_mutex and so destroyed before it: close() still needs the mutex at program end.
std::unique_ptr<LogManage> s_writer;

// Each word is padded to five characters, so the fields after it line up.
QString levelWord(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("debug");
    case QtInfoMsg:
        return QStringLiteral("info ");
    case QtWarningMsg:
        return QStringLiteral("warn ");
    case QtCriticalMsg:
        return QStringLiteral("err  ");
    case QtFatalMsg:
        return QStringLiteral("fatal");
    }
    return QString();
}

} // namespace

LogManage::LogManage()
{
    // A relative path: the folder belongs to the directory that is current when install() runs.
    m_folder = new QDir(QStringLiteral("log"));
    if (!m_folder->exists())
        QDir().mkpath(QStringLiteral("log"));
    // install() holds s_mutex here, so neither this nor openFile() may lock it: the mutex is not
    // recursive. Pruning comes first, which leaves the new file on top of the KeptFiles old ones.
    pruneFolder();
    openFile();

    m_timer = new QTimer;
    m_timer->setInterval(FlushIntervalMs);
    connect(m_timer, &QTimer::timeout, m_timer, [this] { flush(); });
    m_timer->start();
    // The timer belongs to the GUI thread's event loop; end it with the application
    // object rather than at static destruction.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        connect(app, &QObject::destroyed, m_timer, [this] {
            delete m_timer;
            m_timer = nullptr;
        });
    }
}

LogManage::~LogManage()
{
    close();
}

void LogManage::install()
{
    QMutexLocker locker(&s_mutex);
    if (s_writer)
        return;
    s_writer.reset(new LogManage);
    // Set only after the writer is built: a message from the constructor would otherwise enter
    // messageHandler() and wait for the lock held here.
    s_previousHandler = qInstallMessageHandler(&LogManage::messageHandler);
}

bool LogManage::isLogFileName(const QString &name)
{
    // Has to match the names openFile() makes; files named otherwise are not pruned.
    static const QRegularExpression pattern(QStringLiteral("^\\d{8}_\\d{6}\\.log$"));
    return pattern.match(name).hasMatch();
}

QString LogManage::currentFilePath()
{
    QMutexLocker locker(&s_mutex);
    return s_file ? QFileInfo(*s_file).absoluteFilePath() : QString();
}

void LogManage::pruneFolder()
{
    // Only the writer's own files count and are removed; anything else in the folder stays.
    QStringList names;
    const QFileInfoList entries = m_folder->entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        if (isLogFileName(entry.fileName()))
            names.append(entry.fileName());
    }
    int count = names.size();
    // The names start with year, month and day, so name order puts the oldest first. The count
    // drops even if a file cannot be removed, so a newer one is not deleted in its place.
    for (const QString &name : qAsConst(names)) {
        if (count <= KeptFiles)
            break;
        m_folder->remove(name);
        --count;
    }
}

void LogManage::openFile()
{
    if (s_file)
        return;
    const QString name = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss")) + QStringLiteral(".log");
    auto *file = new QFile(m_folder->filePath(name));
    // On failure both pointers stay null and messages go to the previous handler only.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        delete file;
        return;
    }
    s_file = file;
    s_stream = new QTextStream(s_file);
    s_stream->setCodec("UTF-8");
}

void LogManage::flush()
{
    QMutexLocker locker(&s_mutex);
    if (s_stream)
        s_stream->flush();
}

void LogManage::close()
{
    {
        QMutexLocker locker(&s_mutex);
        if (s_stream)
            s_stream->flush();
        // The stream goes before the file it writes to. The null pointers then tell
        // messageHandler(), which stays installed, that there is no file to write to.
        delete s_stream;
        s_stream = nullptr;
        if (s_file)
            s_file->close();
        delete s_file;
        s_file = nullptr;
    }
    delete m_timer;
    m_timer = nullptr;
    delete m_folder;
    m_folder = nullptr;
}

QString LogManage::formatLine(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The context fields can be null, as in builds without message context; the file and function
    // parts are empty then.
    QString file = QString::fromLatin1(context.file ? context.file : "");
    const int slash = qMax(file.lastIndexOf(QLatin1Char('/')), file.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0)
        file = file.mid(slash + 1);

    QString function = QString::fromLatin1(context.function ? context.function : "");
    // Cuts at the first "::" and then at the parenthesis: "void LogManage::flush()" becomes
    // "flush", while "void A::B::run(int)" keeps "B::run".
    const int scope = function.indexOf(QLatin1String("::"));
    if (scope >= 0)
        function = function.mid(scope + 2);
    const int paren = function.indexOf(QLatin1Char('('));
    if (paren >= 0)
        function = function.left(paren);

    // One arg() call fills all the places in a single pass, so a "%1" inside the message stays as
    // text.
    return QStringLiteral("%1 [%2] %3 %4 %5: %6\n")
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")),
             levelWord(type), file, QString::number(context.line), function, message);
}

void LogManage::messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Held to the end, so that lines from several threads do not mix and close() cannot delete the
    // stream during a write.
    QMutexLocker locker(&s_mutex);
    const QString line = formatLine(type, context, message);
    if (s_previousHandler)
        s_previousHandler(type, context, line);
    if (s_stream) {
        *s_stream << line;
        // A fatal message aborts right after the handler, and a critical one may be
        // the last before a crash: neither waits for the next timer flush.
        if (type == QtCriticalMsg || type == QtFatalMsg)
            s_stream->flush();
    }
}

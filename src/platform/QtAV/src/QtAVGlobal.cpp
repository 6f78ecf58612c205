/*
 * Keeps two process-wide log settings: an atomic level for the library and a mutex-guarded text
 * level for FFmpeg. Both can be read and set from different threads.
 */
#include <QtAV/QtAVGlobal.h>

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace QtAV {

namespace {

std::atomic<int> g_logLevel{LogWarning};

QMutex &ffmpegMutex()
{
    static QMutex mutex;
    return mutex;
}

QByteArray &ffmpegLevel()
{
    static QByteArray level("info");
    return level;
}

} // namespace

void setLogLevel(LogLevel level)
{
    g_logLevel = level;
}

LogLevel logLevel()
{
    return LogLevel(g_logLevel.load());
}

void setFFmpegLogLevel(const QByteArray &level)
{
    QMutexLocker locker(&ffmpegMutex());
    // Stored in one normal form: " Info\n" becomes "info".
    ffmpegLevel() = level.trimmed().toLower();
}

QByteArray ffmpegLogLevel()
{
    // The lock is held until the returned copy has been made.
    QMutexLocker locker(&ffmpegMutex());
    return ffmpegLevel();
}

} // namespace QtAV

#pragma once

#include <QtCore/qglobal.h>

#if defined(QTAV_LIBRARY)
#define QTAV_EXPORT Q_DECL_EXPORT
#else
#define QTAV_EXPORT Q_DECL_IMPORT
#endif

class QByteArray;

namespace QtAV {

enum LogLevel { LogOff = 0, LogDebug = 1, LogWarning = 2, LogCritical = 3, LogFatal = 4, LogAll = 5 };

// The library's own messages: LogOff silences them, LogAll lets all through.
QTAV_EXPORT void setLogLevel(LogLevel level);
QTAV_EXPORT LogLevel logLevel();

// Kept for the decoder back end's level ("off", "quiet", "error", "warning",
// "info", "debug"); this library has no decoder of its own, so it is only stored.
QTAV_EXPORT void setFFmpegLogLevel(const QByteArray &level);
QTAV_EXPORT QByteArray ffmpegLogLevel();

} // namespace QtAV

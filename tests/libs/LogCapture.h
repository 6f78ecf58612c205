#pragma once

// Records "category: message" for every message logged while it lives and
// passes each on to the handler it replaced, so a test can tell which
// logging category a library's lines use. Messages may come from an
// emulator's thread while the test reads them.
#include <QMessageLogContext>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class LogCapture
{
public:
    LogCapture()
    {
        {
            const QMutexLocker locker(&s_mutex);
            s_lines.clear();
        }
        s_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(s_previous); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const
    {
        const QMutexLocker locker(&s_mutex);
        return s_lines;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        {
            const QMutexLocker locker(&s_mutex);
            s_lines << QStringLiteral("%1: %2").arg(QString::fromLatin1(context.category ? context.category : ""),
                                                    message);
        }
        if (s_previous)
            s_previous(type, context, message);
    }

    inline static QMutex s_mutex;
    inline static QStringList s_lines;
    inline static QtMessageHandler s_previous = nullptr;
};

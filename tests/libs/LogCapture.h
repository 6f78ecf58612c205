#pragma once

// Records "category: message" for every message logged while it lives and
// passes each on to the handler it replaced, so a test can tell which
// logging category a library's lines use.
#include <QMessageLogContext>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class LogCapture
{
public:
    LogCapture()
    {
        s_lines.clear();
        s_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(s_previous); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const { return s_lines; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        s_lines << QStringLiteral("%1: %2").arg(QString::fromLatin1(context.category ? context.category : ""), message);
        if (s_previous)
            s_previous(type, context, message);
    }

    inline static QStringList s_lines;
    inline static QtMessageHandler s_previous = nullptr;
};

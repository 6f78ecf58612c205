/*
 * Picks the QMessageLogger call that matches the message type and hands it the text as UTF-8.
 */
#include "Common/ReportLog.h"

#include "Log/ClientLogging.h"

#include <QMessageLogger>

void ReportLog::write(QtMsgType type, const QString &text, const char *file, int line, const char *function)
{
    // The named array keeps the bytes alive for the calls below. The text goes in as an argument
    // of "%s", so a percent sign in it is printed and not read as a format.
    const QByteArray utf8 = text.toUtf8();
    QMessageLogger logger(file, line, function);
    switch (type) {
    case QtDebugMsg:
        logger.debug(lcClient(), "%s", utf8.constData());
        break;
    case QtInfoMsg:
        logger.info(lcClient(), "%s", utf8.constData());
        break;
    case QtWarningMsg:
        logger.warning(lcClient(), "%s", utf8.constData());
        break;
    case QtCriticalMsg:
        logger.critical(lcClient(), "%s", utf8.constData());
        break;
    case QtFatalMsg:
        // A report never ends the process; it is logged as critical instead.
        logger.critical(lcClient(), "%s", utf8.constData());
        break;
    }
}

#include "Common/ReportLog.h"

#include <QMessageLogger>

void ReportLog::write(QtMsgType type, const QString &text, const char *file, int line, const char *function)
{
    const QByteArray utf8 = text.toUtf8();
    QMessageLogger logger(file, line, function);
    switch (type) {
    case QtDebugMsg:
        logger.debug("%s", utf8.constData());
        break;
    case QtInfoMsg:
        logger.info("%s", utf8.constData());
        break;
    case QtWarningMsg:
        logger.warning("%s", utf8.constData());
        break;
    case QtCriticalMsg:
        logger.critical("%s", utf8.constData());
        break;
    case QtFatalMsg:
        // A report never ends the process; it is logged as critical instead.
        logger.critical("%s", utf8.constData());
        break;
    }
}

/*
 * Supplies the steps around the event loop: choosing folders, giving the application its look and
 * languages, and deciding at the end whether the program starts again. In setUpApplication() the
 * stored setting becomes a code, the code a suffix, and the suffix completes each catalog prefix.
 * finish() acts on the exit code that AppExit::restart() sends.
 */
#include "Startup/ClientStartup.h"

#include "Log/ClientLogging.h"
#include "Startup/AppExit.h"
#include "Theme/ThemeColors.h"

#include "CustomStyleConfig.h"
#include "NestedLoopCheck.h"

#include "QtSingleApplication.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

int ClientStartup::languageCode(int stored, const QString &localeName)
{
    // A stored 0 is a choice too and wins over the locale. Other numbers pass through unchecked: a
    // stored 5 is returned as 5 and ends as en_US in languageSuffix().
    if (stored != -1)
        return stored;
    if (localeName == QLatin1String("zh_CN"))
        return 1;
    if (localeName == QLatin1String("zh_HK"))
        return 2;
    return 0;
}

QString ClientStartup::languageSuffix(int code)
{
    switch (code) {
    case 1:
        return QStringLiteral("zh_CN");
    case 2:
        return QStringLiteral("zh_HK");
    default:
        return QStringLiteral("en_US");
    }
}

QStringList ClientStartup::catalogPrefixes()
{
    return {QStringLiteral(":/qm/qt_"), QStringLiteral(":/qm/qt_widgets_"), QStringLiteral(":/qm/qcanpool_"),
            QStringLiteral(":/qm/libs_"), QStringLiteral(":/qm/app_")};
}

QString ClientStartup::readStyleSheet(const QString &path, bool *ok)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return QString();
    }
    QByteArray bytes = file.readAll();
    file.close();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    if (ok)
        *ok = true;
    return QString::fromLatin1(bytes);
}

QString ClientStartup::enterDataFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // A relative location is refused before mkpath(), which would create it below whatever folder
    // the program was started from.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder) || !QDir().mkpath(folder)) {
        qCWarning(lcClient) << "no per-user data folder; the working folder stays" << QDir::currentPath();
        return QString();
    }
    if (!QDir::setCurrent(folder)) {
        qCWarning(lcClient) << "cannot enter the data folder" << folder;
        return QString();
    }
    return QDir(folder).absolutePath();
}

QString ClientStartup::crashDumpFolder(const QString &programFolder)
{
    const QFileInfo program(programFolder);
    if (!programFolder.isEmpty() && program.isDir() && program.isWritable())
        return QStringLiteral("crashes");
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return QDir(data).absoluteFilePath(QStringLiteral("crashes"));
}

int ClientStartup::finish(int loopCode, QtSingleApplication *app, const QString &program)
{
    if (loopCode != AppExit::RestartExitCode)
        return loopCode;
    if (app)
        app->releaseInstance();
    if (!QProcess::startDetached(program, QStringList()))
        qCWarning(lcClient) << "restart failed:" << program;
    // Also reached when the start failed, which is only logged, so the caller never gets the
    // restart code back.
    return 0;
}

void ClientStartup::logRaise(const QString &message, QWidget *window)
{
    qCDebug(lcClient).noquote() << "message" << message << "raises"
                       << (window ? QString::fromLatin1(window->metaObject()->className()) : QStringLiteral("nothing"));
}

int ClientStartup::setUpApplication(int code)
{
    if (code < 0) {
        // QSettings without arguments takes its place from the organization and application names
        // set on QCoreApplication, so those must be set before this call.
        const int stored = QSettings().value(QStringLiteral("Advance/Language"), -1).toInt();
        code = languageCode(stored, QLocale::system().name());
    }
    NestedLoopCheck::install();
    // Must run before the colours are handed to the style below: it loads the theme's values into
    // AppBackgroundColor and AppForegroundColor, and in the other order the style would get the
    // built-in ones.
    initTheme();

    CustomStyleConfig *style = CustomStyleConfig::getInstance();
    style->init();
    style->setNormalBackgroundColor(AppBackgroundColor);
    style->setNormalTextColor(AppForegroundColor);

    const QString suffix = languageSuffix(code);
    // For code 1 the first catalog is ":/qm/qt_zh_CN" and the last ":/qm/app_zh_CN".
    for (const QString &prefix : catalogPrefixes())
        style->loadLanguage(prefix + suffix);

    // A sheet that does not open is no reason to stop; the application goes on without it.
    bool sheetOpened = false;
    const QString sheet = readStyleSheet(QStringLiteral(":/qss/classic"), &sheetOpened);
    if (sheetOpened)
        qApp->setStyleSheet(sheet);
    else
        qCDebug(lcClient) << "open qss file fail";
    return code;
}

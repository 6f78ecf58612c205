/*
 * Runs the client as a single process: a second start passes a raise message to the first one and
 * leaves with code 0. The first sets names, folders, crash dumps and logging before any window
 * exists, then shows a modal login dialog and opens the main window once that is accepted. One
 * event loop serves both windows. After it ends, the preview is stopped and the dialog freed while
 * the application object is still alive, and finish() gives the exit code.
 */
#include "Log/ClientLogging.h"
#include "Log/LogManage.h"
#include "Login/LoginDialog.h"
#include "MainWindow/MainWindow.h"
#include "Preview/PreviewManage.h"
#include "Startup/ClientStartup.h"

#include "DeviceConfigManage.h"
#include "QBreakpadHandler.h"
#include "QCanpool.h"
#include "QtSingleApplication.h"

#include <QtAV/QtAVGlobal.h>

#include <QFontMetrics>
#include <QSettings>
#include <QTextCodec>

#include <memory>

int main(int argc, char *argv[])
{
    QtSingleApplication app(ClientStartup::instanceId(), argc, argv);
    if (app.isRunning()) {
        qCDebug(lcClient) << "this is already running";
        app.sendMessage(ClientStartup::raiseMessage(), ClientStartup::RaiseTimeoutMs);
        return 0;
    }
    QObject::connect(&app, &QtSingleApplication::messageReceived, &app,
                     [&app](const QString &message) { ClientStartup::logRaise(message, app.activationWindow()); });

    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));

    // The settings store and the per-user folders follow these names.
    QCoreApplication::setOrganizationName(ClientStartup::organizationName());
    QCoreApplication::setApplicationName(ClientStartup::applicationName());
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString program = QCoreApplication::applicationFilePath();
    ClientStartup::enterDataFolder();

    QBreakpadInstance.setDumpPath(ClientStartup::crashDumpFolder(programFolder));

    qCDebug(lcClient) << "Q_OS_WIN";
    qCDebug(lcClient) << "font" << QApplication::font();
    qCDebug(lcClient) << "fontMetrics" << QFontMetrics(QApplication::font()).height();

    QCanpool::setSysSettings(ClientStartup::organizationName(), ClientStartup::applicationName());

    QtAV::setFFmpegLogLevel("off");
    QtAV::setLogLevel(QtAV::LogOff);

    {
        // The block ends the settings object, which writes the skin value back, before the
        // application is set up. A missing SaveLog key reads as false, so no log is installed
        // then.
        QSettings settings;
        if (settings.value(QStringLiteral("Advance/SaveLog"), false).toBool())
            LogManage::install();
        settings.setValue(QStringLiteral("skin"), QString());
    }

    ClientStartup::setUpApplication();

    auto login = std::make_unique<LoginDialog>(nullptr);
    login->setModal(true);
    // The loop ends on a rejection only; hiding the accepted dialog must not
    // end it before the main window shows.
    login->setAttribute(Qt::WA_QuitOnClose, false);
    // Initialized() is emitted before show(), so slots connected directly to it have run by the
    // time the window becomes visible.
    QObject::connect(login.get(), &QDialog::accepted, &app, [&app] {
        MainWindow *window = MainWindow::getInstance();
        app.setActivationWindow(window, true);
        emit DeviceConfigManage::getInstance()->Initialized();
        window->show();
    });
    // The dialog does not count for quitting on close, so a rejection has to end the loop
    // explicitly.
    QObject::connect(login.get(), &QDialog::rejected, &app, [] { QCoreApplication::exit(0); });
    app.setActivationWindow(login.get(), true);
    login->show();

    const int code = app.exec();
    // Ends the worker and frees the renderers while the application still exists.
    PreviewManage::getInstance()->stopPreview();
    // Freed here rather than at the end of the scope, so that the dialog is gone before finish()
    // is given the application.
    login.reset();
    return ClientStartup::finish(code, &app, program);
}

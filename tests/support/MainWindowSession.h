#pragma once

// The client's singleton logged in to an emulated device over loopback and
// the real main window over it, taken down again in the order the client
// needs. Header-only; link ClientCore and DeviceEmulatorCore, with the
// client's test folder on the include path.
//
//     MainWindowSession session;
//     QVERIFY2(session.startDevice(DeviceModel::Kind::Wall), qPrintable(session.error()));
//     session.model().setPreviewFlag(false);                // the emulator, before login
//     QVERIFY2(session.logIn(), qPrintable(session.error()));
//     QVERIFY2(session.showWindow(QSize(1600, 1000)), qPrintable(session.error()));
//     ...
//     session.close();                                      // also on destruction

#include "ClientTestEnv.h"
#include "KestraneFixture.h"

#include "MainWindow/MainWindow.h"
#include "Preview/PreviewManage.h"
#include "Startup/AppExit.h"

#include "DeviceConfigManage.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QtTest>

#include <functional>
#include <memory>

class MainWindowSession
{
public:
    MainWindowSession() = default;
    ~MainWindowSession() { close(); }

    MainWindowSession(const MainWindowSession &) = delete;
    MainWindowSession &operator=(const MainWindowSession &) = delete;

    // Clears the stored settings, keeps the application from exiting (exits
    // go to onExit) and starts an emulator of that kind. False with error()
    // set.
    bool startDevice(DeviceModel::Kind kind, std::function<void(int)> onExit = [](int) {})
    {
        ClientTestEnv::clearSettings();
        AppExit::setHandler(std::move(onExit));
        m_device = std::make_unique<KestraneFixture>(kind);
        if (!m_device->start())
            return fail(m_device->error());
        return true;
    }

    // Points the client's stored address at the emulator and logs the
    // singleton in. False with error() set.
    bool logIn(const QString &user = KestraneFixture::adminName(),
               const QString &password = KestraneFixture::adminPassword())
    {
        ClientTestEnv::configureTcp(QStringLiteral("127.0.0.1"), m_device->port());
        if (!m_device->connectSingleton(user, password))
            return fail(m_device->error());
        return true;
    }

    // The main window over the logged-in client, shown at that size. False
    // with error() set.
    bool showWindow(const QSize &size)
    {
        m_window = MainWindow::getInstance();
        emit DeviceConfigManage::getInstance()->Initialized();
        // The tests wait on replies, not on the heartbeat.
        DeviceConfigManage::getInstance()->stopHeart();
        m_window->resize(size);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window))
            return fail(QStringLiteral("main window not shown"));
        return true;
    }

    // Safe to call more than once.
    void close()
    {
        closeClient();
        m_device.reset();
        AppExit::setHandler(nullptr);
    }

    // Closes the main window when there is one, stops the preview and takes
    // the singleton's connection down: how every test over the main window
    // ends, before its emulator goes.
    static void closeClient()
    {
        if (MainWindow::isInstanceCreated()) {
            QPointer<MainWindow> main = MainWindow::getInstance();
            main->close();
            QTRY_VERIFY(main.isNull());
        }
        PreviewManage::getInstance()->stopPreview();
        DeviceConfigManage *device = DeviceConfigManage::getInstance();
        device->setAutoHeart(false);
        device->stopHeart();
        device->closeConnection();
    }

    // Records the failure for error(); always false, for `return fail(...)`.
    bool fail(const QString &text)
    {
        m_error = text;
        return false;
    }

    QString error() const { return m_error; }
    KestraneFixture &device() { return *m_device; }
    DeviceModel &model() { return m_device->model(); }
    DeviceEmulator &emulator() { return m_device->emulator(); }
    MainWindow *window() const { return m_window; }

private:
    std::unique_ptr<KestraneFixture> m_device;
    QPointer<MainWindow> m_window;
    QString m_error;
};

/*
 * Brings up a client test's surroundings in open() and takes them down in the opposite order in
 * close(). open() stops at the first step that fails and leaves the reason for error(), so its
 * return value must be checked before anything else is used. Between the two calls tests steer the
 * emulated device through the accessors and read the window's toast as a string.
 */
#pragma once

// The main window (toasts, the shared canvas view) beside an emulated device
// on loopback, the device library's singleton logged in to it, and the
// Chinese catalog loaded so that the operator's texts read as shipped.
// One per test program: made in initTestCase, closed in cleanupTestCase.

#include "ClientTestEnv.h"
#include "KestraneFixture.h"
#include "MainWindow/MainWindow.h"
#include "Startup/AppExit.h"
#include "Toast/Toast.h"

#include "DeviceConfigManage.h"

#include <QLabel>
#include <QPointer>
#include <QTranslator>
#include <QtTest>

#include <memory>

class PeripheralsFixture
{
public:
    bool open()
    {
        ClientTestEnv::clearSettings();
        AppExit::setHandler([](int) {});
        if (!m_translator.load(QStringLiteral(":/qm/app_zh_CN")))
            return fail(QStringLiteral("no Chinese catalog"));
        // Installed before the window is made, so that texts translated during its construction
        // find the catalog.
        QCoreApplication::installTranslator(&m_translator);
        m_device = std::make_unique<KestraneFixture>(DeviceModel::Kind::Wall);
        if (!m_device->start())
            return fail(m_device->error());
        if (!m_device->connectSingleton())
            return fail(m_device->error());
        DeviceConfigManage::getInstance()->stopHeart();
        m_window = MainWindow::getInstance();
        m_window->resize(1400, 900);
        m_window->show();
        return QTest::qWaitForWindowExposed(m_window) || fail(QStringLiteral("main window not shown"));
    }

    void close()
    {
        if (m_window) {
            m_window->close();
            // The QPointer turns null only when the window has been deleted; the connection is
            // closed after that.
            QTRY_VERIFY(m_window.isNull());
        }
        DeviceConfigManage *device = DeviceConfigManage::getInstance();
        device->setAutoHeart(false);
        device->stopHeart();
        device->closeConnection();
        m_device.reset();
        QCoreApplication::removeTranslator(&m_translator);
        AppExit::setHandler(nullptr);
    }

    // The accessors go through m_device without a null check, so they need a successful open() and
    // no close() yet.
    DeviceEmulator &emulator() { return m_device->emulator(); }
    DeviceModel &model() { return m_device->model(); }
    QList<ExternalControlArea::Entry> passThrough() const { return m_device->model().externalControl().log(); }
    QString error() const { return m_error; }

    // A missing window, a missing toast and a hidden toast all give an empty string, which tests
    // compare with to mean no toast.
    QString toastText() const
    {
        ToastDlg *toast = m_window ? m_window->toast()->window() : nullptr;
        return toast && toast->isVisible() ? toast->textLabel()->text() : QString();
    }
    void hideToast() const
    {
        if (m_window && m_window->toast()->window())
            m_window->toast()->window()->hide();
    }

private:
    bool fail(const QString &why)
    {
        m_error = why;
        return false;
    }

    std::unique_ptr<KestraneFixture> m_device;
    QPointer<MainWindow> m_window;
    QTranslator m_translator;
    QString m_error;
};

#pragma once

// The client logged in to an emulated device over loopback, with or without
// the real main window, and the device's requests counted by operation.
// Header-only; link ClientCore and DeviceEmulatorCore.

#include "ClientTestDialogs.h"
#include "ClientTestEnv.h"
#include "KestraneFixture.h"

#include "MainWindow/MainWindow.h"
#include "Preview/PreviewManage.h"
#include "Startup/AppExit.h"

#include "DeviceConfigManage.h"
#include "TinyTabWidget.h"

#include <QHash>
#include <QPointer>
#include <QtTest>

#include <functional>
#include <memory>

class SettingsPageFixture
{
public:
    ~SettingsPageFixture() { close(); }

    // Called with the emulator's model before the client connects.
    std::function<void(DeviceModel &)> prepare = [](DeviceModel &) {};

    bool open(const QString &user = KestraneFixture::adminName(),
              const QString &password = KestraneFixture::adminPassword(),
              DeviceModel::Kind kind = DeviceModel::Kind::Wall, bool withWindow = true)
    {
        ClientTestEnv::clearSettings();
        AppExit::setHandler([this](int code) { m_exitCodes << code; });
        m_device = std::make_unique<KestraneFixture>(kind);
        if (!m_device->start())
            return fail(m_device->error());
        m_device->model().setPreviewFlag(false);
        prepare(m_device->model());
        QObject::connect(&m_device->emulator(), &DeviceEmulator::requestHandled,
                         [this](const QString &op, bool) { ++m_requests[op]; });
        ClientTestEnv::configureTcp(QStringLiteral("127.0.0.1"), m_device->port());
        if (!m_device->connectSingleton(user, password))
            return fail(m_device->error());
        DeviceConfigManage::getInstance()->stopHeart();
        if (!withWindow)
            return true;
        m_window = MainWindow::getInstance();
        emit DeviceConfigManage::getInstance()->Initialized();
        DeviceConfigManage::getInstance()->stopHeart();
        m_window->resize(1400, 900);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window))
            return fail(QStringLiteral("main window not shown"));
        return true;
    }

    void close()
    {
        if (m_window) {
            m_window->close();
            QTRY_VERIFY(m_window.isNull());
        }
        PreviewManage::getInstance()->stopPreview();
        DeviceConfigManage *device = DeviceConfigManage::getInstance();
        device->setAutoHeart(false);
        device->stopHeart();
        device->closeConnection();
        m_device.reset();
        AppExit::setHandler(nullptr);
    }

    // The main window's Settings page of that class, made current.
    template<typename T>
    T *showPage()
    {
        if (!m_window)
            return nullptr;
        QCanpool::TinyTabWidget *settings = m_window->settingTabWidget();
        for (int i = 0; settings && i < settings->count(); ++i) {
            if (auto *page = qobject_cast<T *>(settings->widget(i))) {
                m_window->mainTabWidget()->setCurrentIndex(m_window->mainTabWidget()->indexOf(settings));
                settings->setCurrentIndex(i);
                return page;
            }
        }
        return nullptr;
    }

    int requests(const QString &op) const { return m_requests.value(op); }
    void resetRequests() { m_requests.clear(); }
    QList<int> exitCodes() const { return m_exitCodes; }
    QString error() const { return m_error; }
    KestraneFixture &device() { return *m_device; }
    DeviceModel &model() { return m_device->model(); }
    DeviceEmulator &emulator() { return m_device->emulator(); }
    MainWindow *window() const { return m_window; }

    // An account with every right, for roles the built-in accounts lack.
    static NET_SDK::_USER_INFO account(int id, const QString &name, int role)
    {
        NET_SDK::_USER_INFO user;
        user.id = id;
        user.name = name;
        user.password = name + QStringLiteral("-pw");
        user.role = role;
        return user;
    }

private:
    bool fail(const QString &error)
    {
        m_error = error;
        return false;
    }

    std::unique_ptr<KestraneFixture> m_device;
    QPointer<MainWindow> m_window;
    QHash<QString, int> m_requests;
    QList<int> m_exitCodes;
    QString m_error;
};

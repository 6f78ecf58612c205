#pragma once

// The client logged in to an emulated device over loopback, with or without
// the real main window, and the device's requests counted by operation.
// Header-only; link ClientCore and DeviceEmulatorCore.

#include "ClientTestDialogs.h"
#include "KestraneFixture.h"
#include "MainWindowSession.h"

#include "MainWindow/MainWindow.h"

#include "DeviceConfigManage.h"
#include "TinyTabWidget.h"

#include <QHash>
#include <QtTest>

#include <functional>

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
        if (!m_session.startDevice(kind, [this](int code) { m_exitCodes << code; }))
            return false;
        m_session.model().setPreviewFlag(false);
        prepare(m_session.model());
        QObject::connect(&m_session.emulator(), &DeviceEmulator::requestHandled,
                         [this](const QString &op, bool) { ++m_requests[op]; });
        if (!m_session.logIn(user, password))
            return false;
        DeviceConfigManage::getInstance()->stopHeart();
        if (!withWindow)
            return true;
        return m_session.showWindow(QSize(1400, 900));
    }

    void close() { m_session.close(); }

    // The main window's Settings page of that class, made current.
    template<typename T>
    T *showPage()
    {
        if (!window())
            return nullptr;
        QCanpool::TinyTabWidget *settings = window()->settingTabWidget();
        for (int i = 0; settings && i < settings->count(); ++i) {
            if (auto *page = qobject_cast<T *>(settings->widget(i))) {
                window()->mainTabWidget()->setCurrentIndex(window()->mainTabWidget()->indexOf(settings));
                settings->setCurrentIndex(i);
                return page;
            }
        }
        return nullptr;
    }

    int requests(const QString &op) const { return m_requests.value(op); }
    void resetRequests() { m_requests.clear(); }
    QList<int> exitCodes() const { return m_exitCodes; }
    QString error() const { return m_session.error(); }
    KestraneFixture &device() { return m_session.device(); }
    DeviceModel &model() { return m_session.model(); }
    DeviceEmulator &emulator() { return m_session.emulator(); }
    MainWindow *window() const { return m_session.window(); }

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
    QHash<QString, int> m_requests;
    QList<int> m_exitCodes;
    MainWindowSession m_session;
};

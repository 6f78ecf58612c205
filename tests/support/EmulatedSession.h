#pragma once

// An emulated device on a free loopback port with its control channel and a
// count of the requests it answered, and the client's singleton logged in to
// it: what the fixtures over the main window start from. Header-only; link
// ClientCore and DeviceEmulatorCore, with the client's test folder on the
// include path.

#include "ClientTestEnv.h"
#include "KestraneFixture.h"
#include "MainWindowSession.h"

#include "ControlChannel.h"
#include "MainWindow/MainWindow.h"

#include "DeviceConfigManage.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QtTest>

#include <functional>
#include <memory>

class EmulatedSession
{
public:
    // Starts the emulator of that kind (config applied to its built-in
    // state, then prepare run on it) and logs the singleton in. False with
    // error() set.
    bool start(DeviceModel::Kind kind, const QJsonObject &config, bool preview,
               const std::function<void(DeviceModel &)> &prepare = nullptr)
    {
        m_device = std::make_unique<KestraneFixture>(kind);
        if (!m_device->start())
            return fail(m_device->error());
        QString error;
        if (!config.isEmpty() && !m_device->model().loadConfig(config, &error))
            return fail(QStringLiteral("config: ") + error);
        m_device->model().setPreviewFlag(preview);
        if (prepare)
            prepare(m_device->model());
        m_requests.clear();
        QObject::connect(&m_device->emulator(), &DeviceEmulator::requestHandled, &m_device->emulator(),
                         [this](const QString &op, bool) { ++m_requests[op]; });
        m_control = std::make_unique<ControlChannel>(&m_device->emulator());
        ClientTestEnv::configureTcp(QStringLiteral("127.0.0.1"), m_device->port());
        if (!m_device->connectSingleton())
            return fail(m_device->error());
        return true;
    }

    // The main window over the logged-in client, its pages told of the
    // login as the login dialog's acceptance tells them, shown at 1400 x 900.
    // False with error() set.
    bool showMainWindow(MainWindow *window)
    {
        emit DeviceConfigManage::getInstance()->Initialized();
        window->resize(1400, 900);
        window->show();
        return QTest::qWaitForWindowExposed(window) || fail(QStringLiteral("main window not exposed"));
    }

    // The main window closed, the client's connection down, the emulator gone.
    void close()
    {
        MainWindowSession::closeClient();
        m_control.reset();
        m_device.reset();
    }

    QString error() const { return m_error; }
    KestraneFixture &device() { return *m_device; }
    DeviceEmulator &emulator() { return m_device->emulator(); }
    DeviceModel &model() { return m_device->model(); }
    DeviceConfigManage *library() const { return DeviceConfigManage::getInstance(); }

    // A front-panel command of the emulator; its answer.
    QString command(const QString &line) { return m_control->execute(line); }
    // Requests of that operation the emulator has answered (or refused).
    int requests(const QString &op) const { return m_requests.value(op); }

protected:
    // Records the failure for error(); always false, for `return fail(...)`.
    bool fail(const QString &error)
    {
        m_error = error;
        return false;
    }

    std::unique_ptr<KestraneFixture> m_device;

private:
    std::unique_ptr<ControlChannel> m_control;
    QHash<QString, int> m_requests;
    QString m_error;
};

#pragma once

// An emulated device on a free loopback port and device library objects
// connected and logged in to it. Header-only; link Kestrane and
// DeviceEmulatorCore.
//
//     KestraneFixture fixture;
//     QVERIFY2(fixture.start(), qPrintable(fixture.error()));
//     DeviceConfigManage *device = fixture.connectSingleton();   // or newClient()
//     QVERIFY2(device, qPrintable(fixture.error()));

#include "DeviceConfigManage.h"
#include "DeviceEmulator.h"

#include <QHostAddress>
#include <QString>

#include <memory>
#include <vector>

class KestraneFixture
{
public:
    // Accounts of the emulator's built-in state.
    static QString adminName() { return QStringLiteral("wexor"); }
    static QString adminPassword() { return QStringLiteral("wexor-emu"); }
    static QString operatorName() { return QStringLiteral("operator"); }
    static QString operatorPassword() { return QStringLiteral("operator-emu"); }
    // Short enough for quick tests, long enough for a loaded machine (ASan).
    static constexpr int RequestTimeout = 1500;

    explicit KestraneFixture(DeviceModel::Kind kind = DeviceModel::Kind::Wall)
        : m_kind(kind)
    {
    }

    ~KestraneFixture()
    {
        // Devices the test made itself may be gone already: only the own
        // clients and the singleton are closed here.
        for (auto &client : m_clients)
            client->closeConnection();
        m_clients.clear();
        if (m_usedSingleton)
            DeviceConfigManage::getInstance()->closeConnection();
        m_emulator.stop();
    }

    KestraneFixture(const KestraneFixture &) = delete;
    KestraneFixture &operator=(const KestraneFixture &) = delete;

    // Loads the kind's built-in state and listens on 127.0.0.1, free port.
    bool start()
    {
        m_emulator.model().loadDefaults(m_kind);
        if (!m_emulator.start(QHostAddress(QHostAddress::LocalHost), 0)) {
            m_error = QStringLiteral("emulator did not start: ") + m_emulator.errorString();
            return false;
        }
        return true;
    }

    DeviceEmulator &emulator() { return m_emulator; }
    DeviceModel &model() { return m_emulator.model(); }
    quint16 port() const { return m_emulator.port(); }
    QString error() const { return m_error; }

    // Connects device to the emulator and logs it in; with init also reads
    // the network settings, the device information and the initial data,
    // as the login dialog does. False with error() set.
    bool connectDevice(DeviceConfigManage *device, const QString &user = adminName(),
                       const QString &password = adminPassword(), bool init = true)
    {
        return connectTo(device, port(), user, password, init, &m_error);
    }

    // As connectDevice, to an emulator on 127.0.0.1 and that port; false
    // with the failed step and the library's error in *error.
    static bool connectTo(DeviceConfigManage *device, quint16 port, const QString &user, const QString &password,
                          bool init, QString *error)
    {
        const auto fail = [device, error](const char *step) {
            *error = QLatin1String(step) + QStringLiteral(" failed: ") + device->lastError();
            return false;
        };
        device->setRequestTimeout(RequestTimeout);
        if (!device->connectTcpServer(QStringLiteral("127.0.0.1"), port))
            return fail("connect");
        if (!device->Login(user, password))
            return fail("login");
        if (!init)
            return true;
        NET_SDK::_NET_CFG cfg;
        if (!device->getNetCfg(cfg))
            return fail("getNetCfg");
        if (!device->getDevInfo(true))
            return fail("getDevInfo");
        if (!device->getInitData())
            return fail("getInitData");
        return true;
    }

    // The process-wide singleton, connected and logged in; null on failure.
    DeviceConfigManage *connectSingleton(const QString &user = adminName(), const QString &password = adminPassword())
    {
        DeviceConfigManage *device = DeviceConfigManage::getInstance();
        m_usedSingleton = true;
        return connectDevice(device, user, password) ? device : nullptr;
    }

    // A further client of its own (owned by the fixture), connected and
    // logged in; null on failure.
    DeviceConfigManage *newClient(const QString &user = adminName(), const QString &password = adminPassword())
    {
        m_clients.push_back(std::make_unique<DeviceConfigManage>());
        DeviceConfigManage *device = m_clients.back().get();
        return connectDevice(device, user, password) ? device : nullptr;
    }

private:
    DeviceModel::Kind m_kind;
    DeviceEmulator m_emulator;
    std::vector<std::unique_ptr<DeviceConfigManage>> m_clients;
    bool m_usedSingleton = false;
    QString m_error;
};

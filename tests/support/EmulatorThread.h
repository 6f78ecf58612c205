#pragma once

// An emulated device on a thread of its own, on 127.0.0.1 and a free port,
// so that a test whose own thread blocks (a heartbeat wait, a paused worker,
// a nested event loop) never slows the peer down. Header-only; link
// Kestrane and DeviceEmulatorCore.
//
//     EmulatorThread device(DeviceModel::Kind::Matrix);
//     QVERIFY2(device.start(), qPrintable(device.error()));
//     QVERIFY2(device.connectDevice(DeviceConfigManage::getInstance()), qPrintable(device.error()));
//     device.run([](DeviceEmulator &e) { e.setStalled(true); });
//     const int clients = device.call([](DeviceEmulator &e) { return e.clientCount(); });
//
// The emulator is made, used and deleted on its own thread only; run() and
// call() block the caller until the emulator's thread has done the work.
// Connect to the emulator's signals through emulator() with a receiver on
// the test's thread (queued), never with a spy that is filled from there.

#include "DeviceEmulator.h"
#include "KestraneFixture.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QThread>

#include <functional>
#include <type_traits>
#include <utility>

class EmulatorThread
{
public:
    explicit EmulatorThread(DeviceModel::Kind kind = DeviceModel::Kind::Wall)
        : m_kind(kind)
    {
        m_thread.setObjectName(QStringLiteral("emulator"));
    }

    ~EmulatorThread() { stop(); }

    EmulatorThread(const EmulatorThread &) = delete;
    EmulatorThread &operator=(const EmulatorThread &) = delete;

    // Starts the thread, loads the kind's built-in state and listens. False
    // with error() set when the emulator cannot listen.
    bool start()
    {
        if (m_emulator)
            return true;
        if (!m_context) {
            m_context = new QObject;
            m_context->moveToThread(&m_thread);
            m_thread.start();
        }
        invoke([this] {
            auto *emulator = new DeviceEmulator;
            emulator->model().loadDefaults(m_kind);
            if (emulator->start(QHostAddress(QHostAddress::LocalHost), 0)) {
                m_emulator = emulator;
                m_port = emulator->port();
            } else {
                m_error = QStringLiteral("emulator did not start: ") + emulator->errorString();
                delete emulator;
            }
        });
        return m_emulator != nullptr;
    }

    // Drops every client, deletes the emulator on its thread and joins it.
    // Safe to call twice.
    void stop()
    {
        if (!m_context)
            return;
        invoke([this] {
            delete m_emulator;
            m_emulator = nullptr;
        });
        m_thread.quit();
        m_thread.wait();
        delete m_context;
        m_context = nullptr;
        m_port = 0;
    }

    quint16 port() const { return m_port; }
    QString error() const { return m_error; }
    bool isRunning() const { return m_emulator != nullptr; }

    // Connects device to the emulator and logs it in (the built-in accounts
    // are KestraneFixture's); with init also reads the network settings, the
    // device information and the initial data, as the login dialog does.
    // False with error() set.
    bool connectDevice(DeviceConfigManage *device, const QString &user = KestraneFixture::adminName(),
                       const QString &password = KestraneFixture::adminPassword(), bool init = true)
    {
        return KestraneFixture::connectTo(device, m_port, user, password, init, &m_error);
    }

    // For connections only (their receivers on the caller's thread); call
    // its functions through run() or call().
    DeviceEmulator *emulator() const { return m_emulator; }

    // Runs work on the emulator's thread and returns when it is done.
    void run(const std::function<void(DeviceEmulator &)> &work)
    {
        if (m_emulator)
            invoke([this, &work] { work(*m_emulator); });
    }

    // As run(), handing back what the work returns.
    template <typename Work>
    auto call(Work work) -> std::invoke_result_t<Work, DeviceEmulator &>
    {
        using Result = std::invoke_result_t<Work, DeviceEmulator &>;
        Result result{};
        run([&result, &work](DeviceEmulator &e) { result = work(e); });
        return result;
    }

private:
    void invoke(const std::function<void()> &work)
    {
        QMetaObject::invokeMethod(m_context, work, Qt::BlockingQueuedConnection);
    }

    DeviceModel::Kind m_kind;
    QThread m_thread;
    QObject *m_context = nullptr;
    DeviceEmulator *m_emulator = nullptr;
    quint16 m_port = 0;
    QString m_error;
};

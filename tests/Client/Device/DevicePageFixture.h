#pragma once

// The real main window logged in to an emulated device over loopback, with
// helpers to reach the device page and the network page. Header-only; link
// ClientCore and DeviceEmulatorCore.

#include "ClientTestDialogs.h"
#include "ClientTestEnv.h"
#include "KestraneFixture.h"

#include "Device/DeviceWindow.h"
#include "Login/LoginDialog.h"
#include "MainWindow/MainWindow.h"
#include "Preview/PreviewManage.h"
#include "Settings/NetWorkWidget.h"
#include "Startup/AppExit.h"
#include "Toast/Toast.h"

#include "DeviceConfigManage.h"
#include "TinyTabWidget.h"

#include <QFile>
#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>

class DevicePageFixture
{
public:
    ~DevicePageFixture() { close(); }

    static QJsonObject chassisConfig()
    {
        QFile file(QStringLiteral(DEVICE_EMULATOR_EXAMPLES "/chassis-0816.json"));
        if (!file.open(QIODevice::ReadOnly))
            return QJsonObject();
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    bool open(const QJsonObject &config = QJsonObject(), DeviceModel::Kind kind = DeviceModel::Kind::Wall)
    {
        ClientTestEnv::clearSettings();
        AppExit::setHandler([](int) {});
        m_device = std::make_unique<KestraneFixture>(kind);
        if (!m_device->start())
            return fail(m_device->error());
        QString error;
        if (!config.isEmpty() && !m_device->model().loadConfig(config, &error))
            return fail(QStringLiteral("config: ") + error);
        m_device->model().setPreviewFlag(false);
        ClientTestEnv::configureTcp(QStringLiteral("127.0.0.1"), m_device->port());
        if (!m_device->connectSingleton())
            return fail(m_device->error());
        m_window = MainWindow::getInstance();
        emit DeviceConfigManage::getInstance()->Initialized();
        DeviceConfigManage::getInstance()->stopHeart();
        m_window->resize(1600, 1000);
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

    DeviceWindow *page() const { return m_window ? m_window->findChild<DeviceWindow *>() : nullptr; }
    NetWorkWidget *netPage() const { return m_window ? m_window->findChild<NetWorkWidget *>() : nullptr; }

    // Makes the Device tab current; true when the page shows a chassis.
    bool showDevicePage()
    {
        QCanpool::TinyTabWidget *tabs = m_window->mainTabWidget();
        tabs->setCurrentIndex(tabs->indexOf(page()));
        return QTest::qWaitFor([this] { return page()->isVisible() && page()->chassisItem(); }, 5000);
    }

    void showSettings()
    {
        QCanpool::TinyTabWidget *tabs = m_window->mainTabWidget();
        tabs->setCurrentIndex(tabs->indexOf(m_window->settingTabWidget()));
    }

    bool showNetworkPage()
    {
        showSettings();
        QCanpool::TinyTabWidget *settings = m_window->settingTabWidget();
        settings->setCurrentIndex(settings->indexOf(netPage()));
        return QTest::qWaitFor([this] { return netPage()->isVisible(); }, 5000);
    }

    // A left click on the scene point, through the view.
    void pressScene(const QPointF &scenePos)
    {
        QGraphicsView *view = page()->graphicsView();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(scenePos));
    }

    void pressItem(QGraphicsItem *item)
    {
        QVERIFY(item);
        pressScene(item->sceneBoundingRect().center());
    }

    QString toastText() const
    {
        Toast *toast = m_window->toast();
        return toast && toast->window() ? toast->window()->textLabel()->text() : QString();
    }

    // Answers the next login dialog with the administrator's password.
    void answerLogin(int *count)
    {
        answerNextModal([count](QWidget *modal) {
            auto *login = qobject_cast<LoginDialog *>(modal);
            QVERIFY(login);
            ++*count;
            ClientTestDialogs::child<QLineEdit>(login, "lineEditPassword")->setText(KestraneFixture::adminPassword());
            QTest::mouseClick(ClientTestDialogs::child<QPushButton>(login, "pushButtonOk"), Qt::LeftButton);
        });
    }

    // The picture as the page draws it at its current scale.
    QImage expected(const QString &name) const
    {
        const QPixmap original(DeviceWindow::picturePath(name));
        return original.scaledToWidth(qMax(1, int(original.width() * page()->scaleFactor())), Qt::SmoothTransformation)
            .toImage();
    }

    QString error() const { return m_error; }
    KestraneFixture &device() { return *m_device; }
    DeviceModel &model() { return m_device->model(); }
    MainWindow *window() const { return m_window; }

private:
    bool fail(const QString &text)
    {
        m_error = text;
        return false;
    }

    std::unique_ptr<KestraneFixture> m_device;
    QPointer<MainWindow> m_window;
    QString m_error;
};

/*
 * Starts an emulated device, logs a real main window in to it and drives that window by simulated
 * clicks and tab switches. open() has to succeed before the other helpers are used, because most
 * of them go through window() without a null check. One session object holds the device, its model
 * and the window, so a test can change the device side and look at the client side of the same
 * link. The helpers that show a page wait for it to become visible and return false on a timeout.
 */
#pragma once

// The real main window logged in to an emulated device over loopback, with
// helpers to reach the device page and the network page. Header-only; link
// ClientCore and DeviceEmulatorCore.

#include "ClientTestDialogs.h"
#include "KestraneFixture.h"
#include "MainWindowSession.h"

#include "Device/DeviceWindow.h"
#include "Login/LoginDialog.h"
#include "MainWindow/MainWindow.h"
#include "Settings/NetWorkWidget.h"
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
#include <QPushButton>
#include <QtTest>

class DevicePageFixture
{
public:
    ~DevicePageFixture() { close(); }

    static QJsonObject chassisConfig()
    {
        // The macro must expand to a string literal, as it is joined to the file name at compile
        // time. A missing file or malformed JSON gives an empty object, which open() takes as "no
        // config".
        QFile file(QStringLiteral(DEVICE_EMULATOR_EXAMPLES "/chassis-0816.json"));
        if (!file.open(QIODevice::ReadOnly))
            return QJsonObject();
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    // The model is filled before the login, so the client's first reads already meet the
    // configured device. On failure error() holds the reason.
    bool open(const QJsonObject &config = QJsonObject(), DeviceModel::Kind kind = DeviceModel::Kind::Wall)
    {
        if (!m_session.startDevice(kind))
            return false;
        QString error;
        if (!config.isEmpty() && !m_session.model().loadConfig(config, &error))
            return m_session.fail(QStringLiteral("config: ") + error);
        m_session.model().setPreviewFlag(false);
        return m_session.logIn() && m_session.showWindow(QSize(1600, 1000));
    }

    void close() { m_session.close(); }

    DeviceWindow *page() const { return window() ? window()->findChild<DeviceWindow *>() : nullptr; }
    NetWorkWidget *netPage() const { return window() ? window()->findChild<NetWorkWidget *>() : nullptr; }

    // Makes the Device tab current; true when the page shows a chassis.
    bool showDevicePage()
    {
        QCanpool::TinyTabWidget *tabs = window()->mainTabWidget();
        tabs->setCurrentIndex(tabs->indexOf(page()));
        // The pages read the device after the show.
        QCoreApplication::processEvents();
        // A visible page isn't enough: clicks need the chassis item, so both are awaited for up to
        // five seconds.
        return QTest::qWaitFor([this] { return page()->isVisible() && page()->chassisItem(); }, 5000);
    }

    void showSettings()
    {
        QCanpool::TinyTabWidget *tabs = window()->mainTabWidget();
        tabs->setCurrentIndex(tabs->indexOf(window()->settingTabWidget()));
    }

    bool showNetworkPage()
    {
        showSettings();
        QCanpool::TinyTabWidget *settings = window()->settingTabWidget();
        settings->setCurrentIndex(settings->indexOf(netPage()));
        QCoreApplication::processEvents();
        return QTest::qWaitFor([this] { return netPage()->isVisible(); }, 5000);
    }

    // A left click on the scene point, through the view.
    void pressScene(const QPointF &scenePos)
    {
        QGraphicsView *view = page()->graphicsView();
        // mapFromScene() gives viewport coordinates, so the click goes to the viewport and not to
        // the view itself.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(scenePos));
    }

    void pressItem(QGraphicsItem *item)
    {
        // A failed QVERIFY returns from this helper only; the calling test runs on.
        QVERIFY(item);
        pressScene(item->sceneBoundingRect().center());
    }

    QString toastText() const
    {
        Toast *toast = window()->toast();
        return toast && toast->window() ? toast->window()->textLabel()->text() : QString();
    }

    // Answers the next login dialog with the administrator's password.
    void answerLogin(int *count)
    {
        // Call this before the action that opens the dialog. The counter is written later, so it
        // must outlive the dialog.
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
        // The width is cut, not rounded: 1001 pixels at 0.5 give 500. The floor of 1 avoids the
        // null image a zero width would give.
        return original.scaledToWidth(qMax(1, int(original.width() * page()->scaleFactor())), Qt::SmoothTransformation)
            .toImage();
    }

    QString error() const { return m_session.error(); }
    KestraneFixture &device() { return m_session.device(); }
    DeviceModel &model() { return m_session.model(); }
    MainWindow *window() const { return m_session.window(); }

private:
    MainWindowSession m_session;
};

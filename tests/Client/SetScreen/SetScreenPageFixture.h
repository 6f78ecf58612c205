#pragma once

// The real main window logged in to an emulated wall processor over loopback,
// with its Configuration tab current: the wall configuration page holds the
// shared canvas view. Header-only; link ClientCore and DeviceEmulatorCore.

#include "ClientTestDialogs.h"
#include "ClientTestEnv.h"
#include "KestraneFixture.h"

#include "MainWindow/MainWindow.h"
#include "Preview/PreviewManage.h"
#include "ScreenSwitch/ScreenSwitchButton.h"
#include "ScreenSwitch/ScreenSwitchWidget.h"
#include "SetScreen/SetScreenWindow.h"
#include "Startup/AppExit.h"

#include "DeviceConfigManage.h"
#include "TinyTabWidget.h"
#include "UICanvasItemManager.h"
#include "UICanvasScreenItem.h"
#include "UICanvasView.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPointer>
#include <QtTest>

#include <algorithm>
#include <memory>

class SetScreenPageFixture
{
public:
    ~SetScreenPageFixture() { close(); }

    // Starts the emulator (with config, when given, over its built-in wall),
    // logs the client in as the administrator and opens the Configuration
    // tab. False with error() set.
    bool open(const QJsonObject &config = QJsonObject())
    {
        ClientTestEnv::clearSettings();
        AppExit::setHandler([](int) {});
        m_device = std::make_unique<KestraneFixture>(DeviceModel::Kind::Wall);
        if (!m_device->start())
            return fail(m_device->error());
        QString error;
        if (!config.isEmpty() && !m_device->model().loadConfig(config, &error))
            return fail(QStringLiteral("config: ") + error);
        m_device->model().setPreviewFlag(false);
        prepare(m_device->model());
        ClientTestEnv::configureTcp(QStringLiteral("127.0.0.1"), m_device->port());
        if (!m_device->connectSingleton())
            return fail(m_device->error());
        m_window = MainWindow::getInstance();
        emit DeviceConfigManage::getInstance()->Initialized();
        // The tests wait on replies, not on the heartbeat.
        DeviceConfigManage::getInstance()->stopHeart();
        m_window->resize(1600, 1000);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window))
            return fail(QStringLiteral("main window not shown"));
        QCanpool::TinyTabWidget *tabs = m_window->mainTabWidget();
        const int index = tabs->indexOf(m_window->setScreenWindow());
        if (index < 0)
            return fail(QStringLiteral("no Configuration tab"));
        tabs->setCurrentIndex(index);
        if (!page() || page()->canvasView() != m_window->canvasView())
            return fail(QStringLiteral("the page did not get the view"));
        if (!QTest::qWaitFor([this] { return page()->groupInfo().index == 0; }, 5000))
            return fail(QStringLiteral("group 0 not shown"));
        return true;
    }

    // Called with the emulator's model before the client connects.
    std::function<void(DeviceModel &)> prepare = [](DeviceModel &) {};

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

    static QJsonObject loadConfig(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QJsonObject();
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    QString error() const { return m_error; }
    KestraneFixture &device() { return *m_device; }
    DeviceModel &model() { return m_device->model(); }
    MainWindow *window() const { return m_window; }
    SetScreenWindow *page() const { return m_window ? m_window->setScreenWindow() : nullptr; }
    UICanvasView *view() const { return m_window ? m_window->canvasView() : nullptr; }

    // The screen items of the canvas, by screen number.
    QList<UICanvasScreenItem *> screens() const
    {
        QList<UICanvasScreenItem *> items;
        UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
        for (const QString &name : manager->getAllNodeNames()) {
            auto item = manager->getCanvasItem(name);
            if (item && item->type() == UICanvasScreenItem::Type)
                items << static_cast<UICanvasScreenItem *>(item.data());
        }
        std::sort(items.begin(), items.end(), [](UICanvasScreenItem *a, UICanvasScreenItem *b) {
            return a->getScreenMapInfo().index < b->getScreenMapInfo().index;
        });
        return items;
    }

    // Clicks the switcher button of a group as the operator does.
    void clickGroup(int group)
    {
        ScreenSwitchWidget *switcher = page()->screenSwitchWidget();
        for (int row = 0; row < switcher->listWidget()->count(); ++row) {
            ScreenSwitchButton *button = switcher->buttonAt(row);
            if (button && button->id() == group) {
                QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(20, button->height() / 2));
                return;
            }
        }
        QFAIL("no button for the group");
    }

    QStringList buttonTexts() const
    {
        QStringList texts;
        ScreenSwitchWidget *switcher = page()->screenSwitchWidget();
        for (int row = 0; row < switcher->listWidget()->count(); ++row) {
            if (ScreenSwitchButton *button = switcher->buttonAt(row))
                texts << button->toolTip();
        }
        return texts;
    }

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

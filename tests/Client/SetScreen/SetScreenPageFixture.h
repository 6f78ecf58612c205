#pragma once

// The real main window logged in to an emulated wall processor over loopback,
// with its Configuration tab current: the wall configuration page holds the
// shared canvas view. Header-only; link ClientCore and DeviceEmulatorCore.

#include "ClientTestDialogs.h"
#include "KestraneFixture.h"
#include "MainWindowSession.h"

#include "MainWindow/MainWindow.h"
#include "ScreenSwitch/ScreenSwitchButton.h"
#include "ScreenSwitch/ScreenSwitchWidget.h"
#include "SetScreen/SetScreenWindow.h"

#include "DeviceConfigManage.h"
#include "TinyTabWidget.h"
#include "UICanvasItemManager.h"
#include "UICanvasScreenItem.h"
#include "UICanvasView.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QtTest>

#include <algorithm>
#include <functional>

class SetScreenPageFixture
{
public:
    ~SetScreenPageFixture() { close(); }

    // Starts the emulator (with config, when given, over its built-in wall),
    // logs the client in as the administrator and opens the Configuration
    // tab. False with error() set.
    bool open(const QJsonObject &config = QJsonObject())
    {
        if (!m_session.startDevice(DeviceModel::Kind::Wall))
            return false;
        QString error;
        if (!config.isEmpty() && !m_session.model().loadConfig(config, &error))
            return fail(QStringLiteral("config: ") + error);
        m_session.model().setPreviewFlag(false);
        prepare(m_session.model());
        if (!m_session.logIn() || !m_session.showWindow(QSize(1600, 1000)))
            return false;
        QCanpool::TinyTabWidget *tabs = window()->mainTabWidget();
        const int index = tabs->indexOf(window()->setScreenWindow());
        if (index < 0)
            return fail(QStringLiteral("no Configuration tab"));
        tabs->setCurrentIndex(index);
        if (!page() || page()->canvasView() != window()->canvasView())
            return fail(QStringLiteral("the page did not get the view"));
        if (!QTest::qWaitFor([this] { return page()->groupInfo().index == 0; }, 5000))
            return fail(QStringLiteral("group 0 not shown"));
        return true;
    }

    // Called with the emulator's model before the client connects.
    std::function<void(DeviceModel &)> prepare = [](DeviceModel &) {};

    void close() { m_session.close(); }

    static QJsonObject loadConfig(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QJsonObject();
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    QString error() const { return m_session.error(); }
    KestraneFixture &device() { return m_session.device(); }
    DeviceModel &model() { return m_session.model(); }
    MainWindow *window() const { return m_session.window(); }
    SetScreenWindow *page() const { return window() ? window()->setScreenWindow() : nullptr; }
    UICanvasView *view() const { return window() ? window()->canvasView() : nullptr; }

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
    bool fail(const QString &text) { return m_session.fail(text); }

    MainWindowSession m_session;
};

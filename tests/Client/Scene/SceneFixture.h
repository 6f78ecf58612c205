#pragma once

// The wall editing page against an emulated device (EditWindowFixture), run
// in a temporary working folder so that scene snapshots land there, with
// the scene widgets of the input panel at hand.

#include "ClientTestDialogs.h"
#include "EditWindowFixture.h"

#include "InputPanel/EditWindowLeftWidget.h"
#include "Scene/PollingListWidget.h"
#include "Scene/SceneListItems.h"
#include "Scene/SceneListWidget.h"
#include "Scene/SceneSnapshot.h"

#include "SourceItemRole.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolBox>

class SceneFixture : public EditWindowFixture
{
public:
    // A fresh working folder for each test.
    bool enterWorkFolder()
    {
        m_work = std::make_unique<QTemporaryDir>();
        return m_work->isValid() && QDir::setCurrent(m_work->path());
    }

    // Shows the scene page (or the plan page) of the tool box.
    SceneListWidget *sceneList()
    {
        QToolBox *box = page->leftWidget()->toolBox();
        box->setCurrentWidget(page->leftWidget()->sceneListWidget());
        return page->leftWidget()->sceneListWidget();
    }
    PollingListWidget *planList()
    {
        QToolBox *box = page->leftWidget()->toolBox();
        box->setCurrentWidget(page->leftWidget()->pollingListWidget());
        return page->leftWidget()->pollingListWidget();
    }

    static QList<int> shownScenes(QListWidget *list)
    {
        QList<int> scenes;
        for (int row = 0; row < list->count(); ++row)
            scenes << SceneListItems::sceneIndex(list->item(row));
        return scenes;
    }
    static int selectedScene(QListWidget *list)
    {
        const QList<QListWidgetItem *> items = list->selectedItems();
        return items.size() == 1 ? SceneListItems::sceneIndex(items.first()) : -1;
    }
    static QListWidgetItem *itemOf(QListWidget *list, int scene)
    {
        for (int row = 0; row < list->count(); ++row) {
            if (SceneListItems::sceneIndex(list->item(row)) == scene)
                return list->item(row);
        }
        return nullptr;
    }
    static QPoint centreOf(QListWidget *list, QListWidgetItem *item)
    {
        return list->visualItemRect(item).center();
    }
    static void requestMenu(QListWidget *list, const QPoint &pos) { ClientTestDialogs::requestMenu(list, pos); }
    static void chooseFirstMenuEntry(bool *shown) { ClientTestDialogs::chooseFirstMenuEntry(shown); }

    static bool isJpeg(const QString &path)
    {
        QImageReader reader(path, "jpeg");
        return !reader.read().isNull();
    }

    // Windows on the device's group 0, saved there as scene index by the
    // front panel (the page takes its snapshot of the canvas).
    bool deviceScene(int index, const QString &name, const QList<QRect> &windows)
    {
        if (command(QStringLiteral("clear 0")) != QLatin1String("ok"))
            return false;
        int id = 0;
        for (const QRect &rect : windows) {
            if (!deviceOpen(id, id % 4, rect))
                return false;
            ++id;
        }
        return command(QStringLiteral("scene save 0 %1 %2").arg(index).arg(name)) == QLatin1String("ok");
    }

    // Waits until every single-shot timer of up to ms that was started
    // before this call has fired: Qt fires timers in the order they expire.
    static void letTimersOf(int ms)
    {
        QTimer later;
        later.setSingleShot(true);
        QSignalSpy fired(&later, &QTimer::timeout);
        later.start(ms + 50);
        QVERIFY(fired.wait(10000));
    }

private:
    std::unique_ptr<QTemporaryDir> m_work;
};

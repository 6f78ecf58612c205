/*
 * Brings up one device, one client login and one visible panel per fixture object, then hands
 * tests short ways to reach the pages and read their lists. start() must succeed before anything
 * else is used, because it fills the device and panel pointers the helpers dereference. Tests
 * change presets through the library and read the result back either from the list widgets, as
 * scene indexes in row order, or from the emulator's model. The destructor takes things down in
 * the reverse order of start().
 */
#pragma once

// The matrix page's left panel against an emulated matrix switcher: the
// library's singleton logged in, a working folder of its own so thumbnails
// land there, and the preset pages at hand.

#include "ClientTestDialogs.h"
#include "KestraneFixture.h"

#include "Matrix/MatrixLeftWidget.h"
#include "Matrix/MatrixPollingWidget.h"
#include "Matrix/MatrixSceneWidget.h"
#include "Scene/SceneListItems.h"
#include "Scene/SceneSnapshot.h"

#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBox>
#include <QtTest>

#include <memory>

// While it lives, any modal dialog that opens is counted and rejected, so a
// test can show that nothing asked (and never hangs if something does).
class ModalWatch
{
public:
    ModalWatch()
    {
        // Polling works because a modal dialog runs its own event loop, which still delivers this
        // timer's timeouts.
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                // A dialog still modal at the next tick counts again, so the number is meant for
                // comparing with zero.
                ++opened;
                dialog->reject();
            }
        });
        m_timer.start();
    }

    int opened = 0;

private:
    QTimer m_timer;
};

class MatrixScenesFixture
{
public:
    bool start()
    {
        m_work = std::make_unique<QTemporaryDir>();
        // Has to come before the panel exists: thumbnail paths such as scene/images are relative
        // to the current folder.
        if (!m_work->isValid() || !QDir::setCurrent(m_work->path()))
            return fail(QStringLiteral("no working folder"));
        m_device = std::make_unique<KestraneFixture>(DeviceModel::Kind::Matrix);
        if (!m_device->start())
            return fail(m_device->error());
        device = m_device->connectSingleton();
        if (!device)
            return fail(m_device->error());
        panel = std::make_unique<MatrixLeftWidget>();
        panel->resize(320, 700);
        panel->show();
        // fail() returns false, so a timeout both records the reason and becomes the result.
        return QTest::qWaitForWindowExposed(panel.get()) || fail(QStringLiteral("panel not shown"));
    }

    ~MatrixScenesFixture()
    {
        // Explicit because members die in reverse order of declaration, which would destroy the
        // device while the panel still used it.
        panel.reset();
        m_device.reset();
        // Leaves the temporary folder before m_work deletes it; some platforms refuse to remove a
        // current folder.
        QDir::setCurrent(QDir::tempPath());
    }

    KestraneFixture &emulator() { return *m_device; }
    QString error() const { return m_error; }

    MatrixSceneWidget *scenes()
    {
        // Bringing the page to the front matters, as the pages react differently while hidden.
        panel->findChild<QToolBox *>()->setCurrentWidget(panel->sceneListWidget());
        return panel->sceneListWidget();
    }
    MatrixPollingWidget *plan()
    {
        panel->findChild<QToolBox *>()->setCurrentWidget(panel->pollingListWidget());
        return panel->pollingListWidget();
    }
    static QListWidget *listOf(QWidget *page) { return page->findChild<QListWidget *>(QStringLiteral("listWidgetScene")); }

    // Saved through the library, as the matrix page's Save does.
    bool save(int index, const QString &name) { return device->saveScene(index, name); }

    static QList<int> shown(QListWidget *list)
    {
        QList<int> out;
        for (int row = 0; row < list->count(); ++row)
            out << SceneListItems::sceneIndex(list->item(row));
        return out;
    }
    static QList<int> selected(QListWidget *list)
    {
        QList<int> out;
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->isSelected())
                out << SceneListItems::sceneIndex(list->item(row));
        return out;
    }
    static QListWidgetItem *itemOf(QListWidget *list, int scene)
    {
        for (int row = 0; row < list->count(); ++row)
            if (SceneListItems::sceneIndex(list->item(row)) == scene)
                return list->item(row);
        return nullptr;
    }
    static bool writeThumbnail(int group, int scene)
    {
        QDir().mkpath(QStringLiteral("scene/images"));
        QImage picture(64, 36, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        return picture.save(SceneSnapshot::path(group, scene), "JPG");
    }

    // Not owned here; null until start() has logged in.
    DeviceConfigManage *device = nullptr;
    std::unique_ptr<MatrixLeftWidget> panel;

private:
    bool fail(const QString &why)
    {
        m_error = why;
        return false;
    }

    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<KestraneFixture> m_device;
    QString m_error;
};

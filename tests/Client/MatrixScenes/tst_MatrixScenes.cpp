// The matrix preset list against an emulated matrix switcher: its two view
// modes, thumbnails, calls by double click and menu, the device's preset
// signal, clearing all presets, and the lock while the device plays them.

#include "MatrixScenesFixture.h"

#include "ClientTestEnv.h"

#include <QFile>
#include <QScrollBar>
#include <QToolButton>

using namespace ClientTestDialogs;

namespace {

// Rendered at 176 by 100, the icon size of the icon mode, so two icons can be compared pixel by
// pixel.
QImage iconImage(const QListWidgetItem *item)
{
    return item->icon().pixmap(QSize(176, 100)).toImage();
}

// Goes through the same QIcon and pixmap steps as iconImage(), so a placeholder in the list
// compares equal to it.
QImage lostImage()
{
    return QIcon(QStringLiteral(":/images/scene_lose")).pixmap(QSize(176, 100)).toImage();
}

// A double click as the operator makes it: the press of the first click
// selects the item the second one opens.
void doubleClick(QListWidget *list, QListWidgetItem *item)
{
    // The position is in viewport coordinates and taken once for both clicks; the item has to be
    // scrolled into view for them to hit it.
    const QPoint pos = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
}

} // namespace

// Each test, and each data row, gets a fresh fixture with its own device state and thumbnail
// folder.
class tst_MatrixScenes : public QObject
{
    Q_OBJECT

private slots:
    void viewModes_data();
    void viewModes();
    void thumbnails();
    void callByDoubleClickAndMenu();
    void presetLoadedSelectsWhileVisible();
    void clearAll_data();
    void clearAll();
    void lockedWhilePolling();
};

// One row per button with the geometry it must produce. Scrolling follows the item height in icon
// mode, where a step of 124 moves slightly more than one item of 122; in list mode a page is two
// single steps of 25.
void tst_MatrixScenes::viewModes_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("viewMode");
    QTest::addColumn<QSize>("iconSize");
    QTest::addColumn<QSize>("itemSize");
    QTest::addColumn<int>("singleStep");
    QTest::addColumn<int>("pageStep");
    QTest::newRow("list") << "toolButtonListMode" << int(QListView::ListMode) << QSize(0, 0) << QSize(212, 48) << 25
                          << 50;
    QTest::newRow("icon") << "toolButtonIconMode" << int(QListView::IconMode) << QSize(176, 100) << QSize(212, 122)
                          << 124 << 124;
}

void tst_MatrixScenes::viewModes()
{
    QFETCH(QString, button);
    QFETCH(int, viewMode);
    QFETCH(QSize, iconSize);
    QFETCH(QSize, itemSize);
    QFETCH(int, singleStep);
    QFETCH(int, pageStep);
    MatrixScenesFixture f;
    QVERIFY2(f.start(), qPrintable(f.error()));
    // The gap between 0 and 3 makes row 1 differ from its scene index, so the comparison below
    // tells the two apart.
    QVERIFY(f.save(0, "News") && f.save(3, "Sports"));
    MatrixSceneWidget *page = f.scenes();
    QListWidget *list = f.listOf(page);
    QTRY_COMPARE(f.shown(list), QList<int>({0, 3}));

    click(page, qPrintable(button));
    QCOMPARE(int(list->viewMode()), viewMode);
    QCOMPARE(list->iconSize(), iconSize);
    QCOMPARE(list->item(1)->sizeHint(), itemSize);
    QCOMPARE(list->verticalScrollBar()->singleStep(), singleStep);
    QCOMPARE(list->verticalScrollBar()->pageStep(), pageStep);
    QVERIFY(list->dragEnabled());
    QVERIFY(!list->acceptDrops());
    QCOMPARE(list->item(1)->toolTip(), QString("Sports"));
    // 257 is Qt::UserRole + 1, a custom role set on the items next to the visible data.
    QCOMPARE(list->item(1)->data(257).toString(), QString("scene"));
    // Derived from the button's name: "toolButtonIconMode" contains "Icon", "toolButtonListMode"
    // does not. The two buttons must be checked exclusively.
    const bool icon = button.contains("Icon");
    QCOMPARE(child<QToolButton>(page, "toolButtonIconMode")->isChecked(), icon);
    QCOMPARE(child<QToolButton>(page, "toolButtonListMode")->isChecked(), !icon);
    // List mode leaves the items without an icon altogether, not with the placeholder.
    QCOMPARE(list->item(0)->icon().isNull(), !icon);

    // The mode chosen stays through a rebuild.
    page->refreshScene();
    QCOMPARE(int(list->viewMode()), viewMode);
}

// Covers the three states a thumbnail can have: scene 0 gets a picture, scene 1 has no file and
// scene 2 has a file that cannot be read as one.
void tst_MatrixScenes::thumbnails()
{
    MatrixScenesFixture f;
    QVERIFY2(f.start(), qPrintable(f.error()));
    QVERIFY(f.save(0, "A") && f.save(1, "B") && f.save(2, "C"));
    MatrixSceneWidget *page = f.scenes();
    QListWidget *list = f.listOf(page);
    QTRY_COMPARE(list->count(), 3);
    click(page, "toolButtonIconMode");
    // No thumbnail has been written yet, so the placeholder is what icon mode shows.
    QCOMPARE(iconImage(list->item(0)), lostImage());

    // Written since the last refresh: shown by refreshSnapshot. A file that
    // is there but no picture stands in as the lost one.
    QVERIFY(f.writeThumbnail(0, 0));
    QFile garbage(SceneSnapshot::path(0, 2));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a jpeg at all");
    // Closed before the refresh so the text is flushed and the page finds a file with content.
    garbage.close();
    page->refreshSnapshot(0);
    QVERIFY(iconImage(list->item(0)) != lostImage());
    QCOMPARE(iconImage(list->item(1)), lostImage());
    QCOMPARE(iconImage(list->item(2)), lostImage());

    // In list mode nothing is loaded; an empty list does nothing.
    click(page, "toolButtonListMode");
    page->refreshSnapshot(0);
    // Scene 0 has a readable picture on disk by now, so a null icon means that list mode did not
    // load it.
    QVERIFY(list->item(0)->icon().isNull());
    QVERIFY(f.device->clearScene());
    // The presets were cleared through the library, not the page's button, so the test asks for
    // the rebuild itself.
    page->refreshScene();
    click(page, "toolButtonIconMode");
    page->refreshSnapshot(0);
    QCOMPARE(list->count(), 0);
}

// With scenes 0 and 5, the second row must report 5; a call that sent the row number would report
// 1.
void tst_MatrixScenes::callByDoubleClickAndMenu()
{
    MatrixScenesFixture f;
    QVERIFY2(f.start(), qPrintable(f.error()));
    QVERIFY(f.save(0, "A") && f.save(5, "F"));
    MatrixSceneWidget *page = f.scenes();
    QListWidget *list = f.listOf(page);
    QTRY_COMPARE(list->count(), 2);
    // Listens on the panel and not on the page, so the test also covers the page's request being
    // passed on.
    QSignalSpy calls(f.panel.get(), &MatrixLeftWidget::callScene);

    doubleClick(list, list->item(1));
    QCOMPARE(calls.count(), 1);
    // takeFirst() empties the spy, so the menu's call is again counted from zero.
    QCOMPARE(calls.takeFirst().at(0).toInt(), 5);

    // The menu opens only over an item and calls the current one.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(0)).center());
    bool shown = false;
    // Prepared before the menu is requested, because an open menu can hold up the code that
    // follows.
    chooseFirstMenuEntry(&shown);
    requestMenu(list, list->visualItemRect(list->item(0)).center());
    QTRY_VERIFY(shown);
    QTRY_COMPARE(calls.count(), 1);
    QCOMPARE(calls.takeFirst().at(0).toInt(), 0);

    // Two pixels in from the bottom right corner, which two items do not reach; the next check
    // confirms that before the menu is asked for.
    const QPoint empty(list->viewport()->width() - 2, list->viewport()->height() - 2);
    QVERIFY(!list->itemAt(empty));
    requestMenu(list, empty);
    QVERIFY(!QApplication::activePopupWidget());
}

void tst_MatrixScenes::presetLoadedSelectsWhileVisible()
{
    MatrixScenesFixture f;
    QVERIFY2(f.start(), qPrintable(f.error()));
    QVERIFY(f.save(0, "A") && f.save(1, "B") && f.save(2, "C"));
    QVERIFY(f.device->pollingScene(QList<int>{0, 1, 2}, true, 5, true));
    MatrixSceneWidget *page = f.scenes();
    QListWidget *list = f.listOf(page);
    QTRY_COMPARE(list->count(), 3);
    QSignalSpy loaded(f.device, &DeviceConfigManage::presetLoaded);
    // Started through the library, so the page learns of the playback from the device and not from
    // a click.
    QVERIFY(f.device->startPollingScene());

    QVERIFY(f.emulator().emulator().advancePolling().ok);
    QVERIFY(loaded.wait());
    const int played = loaded.last().at(0).toInt();
    QVERIFY(f.selected(list).contains(played));

    // Hidden, the page leaves its list as it was.
    f.plan();
    QTRY_VERIFY(!page->isVisible());
    // Clears the selection the first step left, so anything selected afterwards would come from
    // the second step.
    list->clearSelection();
    QVERIFY(f.emulator().emulator().advancePolling().ok);
    QVERIFY(loaded.wait());
    // Meaningful because the wait above has already seen the signal arrive: the page had its
    // chance to react and did not.
    QCOMPARE(f.selected(list), QList<int>());
    QVERIFY(f.device->stopPollingScene());
}

void tst_MatrixScenes::clearAll_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("cleared") << false;
    QTest::newRow("refused") << true;
}

// Both rows begin alike and part at the device's answer. A refusal has to leave the list and the
// thumbnail files alone; a success has to empty the list and the device and delete the files of
// the listed presets.
void tst_MatrixScenes::clearAll()
{
    QFETCH(bool, refused);
    MatrixScenesFixture f;
    QVERIFY2(f.start(), qPrintable(f.error()));
    QVERIFY(f.save(0, "A") && f.save(2, "C"));
    // Scene 4 has a thumbnail but was not saved as a preset.
    for (int scene : {0, 2, 4})
        QVERIFY(f.writeThumbnail(0, scene));
    MatrixSceneWidget *page = f.scenes();
    QListWidget *list = f.listOf(page);
    QTRY_COMPARE(list->count(), 2);
    if (refused)
        f.emulator().emulator().failNextCall("clearScene");

    QStringList texts;
    // The first box is the question and is accepted. Its answer then arms a second one from
    // inside, since a refusal box can follow before the click returns; when the presets are
    // cleared, that second answer has nothing to do.
    answerNextModal([&texts](QWidget *modal) {
        texts << messageText(modal);
        qobject_cast<QDialog *>(modal)->accept();
        if (!texts.isEmpty())
            answerNextModal([&texts](QWidget *box) {
                texts << messageText(box);
                qobject_cast<QDialog *>(box)->accept();
            });
    });
    click(page, "toolButtonClear");
    QTRY_VERIFY(!texts.isEmpty());
    QCOMPARE(texts.first(), QString("是否要删除全部场景？"));
    if (refused) {
        QTRY_COMPARE(texts.size(), 2);
        QCOMPARE(texts.at(1), QString("清空场景失败！"));
        QCOMPARE(list->count(), 2);
        QVERIFY(QFile::exists(SceneSnapshot::path(0, 0)));
        QVERIFY(QFile::exists(SceneSnapshot::path(0, 2)));
    } else {
        QCOMPARE(list->count(), 0);
        QVERIFY(!QFile::exists(SceneSnapshot::path(0, 0)));
        QVERIFY(!QFile::exists(SceneSnapshot::path(0, 2)));
        // Asks the emulator's model, so an empty list on the page alone would not pass.
        QVERIFY(f.emulator().model().scenes(0).empty());
    }
    // A thumbnail of a preset the device did not list stays either way.
    QVERIFY(QFile::exists(SceneSnapshot::path(0, 4)));
}

// Playback is started from outside the page, then the double click, the menu and the clear button
// are tried in turn. After the stop, one double click must work again.
void tst_MatrixScenes::lockedWhilePolling()
{
    MatrixScenesFixture f;
    QVERIFY2(f.start(), qPrintable(f.error()));
    QVERIFY(f.save(0, "A") && f.save(1, "B"));
    QVERIFY(f.device->pollingScene(QList<int>{0, 1}, true, 5, true));
    QVERIFY(f.device->startPollingScene());
    MatrixSceneWidget *page = f.scenes();
    QListWidget *list = f.listOf(page);
    QTRY_COMPARE(list->count(), 2);
    // The lock depends on the page having heard of the playback, so the input below waits for
    // that.
    QTRY_VERIFY(page->isPolling());
    QSignalSpy calls(f.panel.get(), &MatrixLeftWidget::callScene);

    doubleClick(list, list->item(1));
    requestMenu(list, list->visualItemRect(list->item(1)).center());
    QVERIFY(!QApplication::activePopupWidget());
    ModalWatch watch;
    click(page, "toolButtonClear");
    // Checked after all three attempts, so it covers the menu and the button as well as the double
    // click.
    QCOMPARE(calls.count(), 0);
    QCOMPARE(watch.opened, 0);
    // Looking still works: a resize reaches the list.
    const QSize before = list->viewport()->size();
    f.panel->resize(f.panel->width() + 40, f.panel->height());
    QTRY_VERIFY(list->viewport()->size() != before);

    QVERIFY(f.device->stopPollingScene());
    QTRY_VERIFY(!page->isPolling());
    doubleClick(list, list->item(1));
    // One call in total: this double click went through and the one made during playback was
    // dropped, not postponed.
    QCOMPARE(calls.count(), 1);
}

KR_CLIENT_TEST_MAIN(tst_MatrixScenes)
#include "tst_MatrixScenes.moc"

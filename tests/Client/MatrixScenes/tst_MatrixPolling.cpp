// The matrix preset playback page and its settings against an emulated
// matrix switcher: the plan as the device holds it, the settings' moves and
// drops deciding the order sent, start and stop with their refusals, the
// device's steps selecting the played preset, and the lock while it plays.

#include "MatrixScenesFixture.h"

#include "ClientTestEnv.h"

#include "Matrix/MatrixPollingSettingsDialog.h"
#include "Matrix/MatrixPollingSettingsWidget.h"

#include "ui_MatrixPollingSettingsWidget.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <memory>

using namespace ClientTestDialogs;

namespace {

// Reads the emulator's own state for screen group 0, so a check does not depend on what the client
// believes it sent.
QList<int> planOnDevice(KestraneFixture &emulator)
{
    return emulator.model().screenGroup(0).pollingScenes;
}

// Records the text of the next box and answers it.
void recordNextBox(QStringList *texts)
{
    // Call this before the click that raises the box, since a modal box can hold that click until
    // it is answered. The list is captured by pointer and must outlive the answer.
    answerNextModal([texts](QWidget *modal) {
        *texts << messageText(modal);
        qobject_cast<QDialog *>(modal)->accept();
    });
}

} // namespace

// Each test builds its own fixture, so presets, plans and a running playback do not carry over
// from one to the next.
class tst_MatrixPolling : public QObject
{
    Q_OBJECT

private slots:
    void planAsTheDeviceHoldsIt();
    void settingsMovesAndDrops();
    void settingsEmptyPlanAndRefusal();
    void startAndStop_data();
    void startAndStop();
    void stepSelectsPlayedPreset();
    void lockedWhilePolling();
    void planWithoutScenesEnds();
};

void tst_MatrixPolling::planAsTheDeviceHoldsIt()
{
    MatrixScenesFixture f;
    QVERIFY2(f.start(), qPrintable(f.error()));
    QVERIFY(f.save(0, "A") && f.save(1, "B") && f.save(2, "C"));
    // Scene 2 before scene 0, so a page that sorted by index would show {0, 2} and fail the
    // comparison below.
    QVERIFY(f.device->pollingScene(QList<int>{2, 0}, true, 7, true));
    MatrixPollingWidget *page = f.plan();
    QListWidget *list = f.listOf(page);
    QTRY_COMPARE(f.shown(list), QList<int>({2, 0}));
    QCOMPARE(list->item(0)->toolTip(), QString("C"));
    QVERIFY(!list->dragEnabled());
    QVERIFY(!list->acceptDrops());
    auto *polling = child<QToolButton>(page, "toolButtonPolling");
    QVERIFY(!polling->isChecked());
    // The unqualified shown() yields the text expected on the button; it is unrelated to
    // f.shown(), which lists scene indexes.
    QCOMPARE(polling->toolTip(), shown("MatrixPollingWidget", "Start"));

    // Rebuilt from the device also while hidden (the matrix page asks on a
    // changed plan).
    f.scenes();
    // The plan is changed after the page is really hidden, otherwise the check would cover the
    // visible case again.
    QTRY_VERIFY(!page->isVisible());
    QVERIFY(f.device->pollingScene(QList<int>{1}, true, 7, true));
    page->refreshPolling();
    // Compared without waiting: refreshPolling() has rebuilt the list by the time it returns.
    QCOMPARE(f.shown(list), QList<int>({1}));
}

// Follows one plan through the form. It starts as {3} with {0, 1, 2} left over, Add makes it {3,
// 0}, the drop of scene 2 on top makes it {2, 3, 0}, and Remove on the last row leaves {2, 3},
// which OK sends to the device.
void tst_MatrixPolling::settingsMovesAndDrops()
{
    MatrixScenesFixture f;
    QVERIFY2(f.start(), qPrintable(f.error()));
    for (int i = 0; i < 4; ++i)
        QVERIFY(f.save(i, QString("P%1").arg(i + 1)));
    QVERIFY(f.device->pollingScene(QList<int>{3}, true, 40, true));

    // Created after the plan is stored, because the form is expected to be filled from the device
    // before the dialog is shown.
    MatrixPollingSettingsDialog dialog;
    MatrixPollingSettingsWidget *form = dialog.form();
    Ui::MatrixPollingSettingsDialog *ui = form->form();
    QCOMPARE(ui->spinBoxInterval->value(), 40);
    QCOMPARE(f.shown(ui->listWidget_1), QList<int>({0, 1, 2}));
    QCOMPARE(f.shown(ui->listWidget_2), QList<int>({3}));
    // Row 0 being current is what lets the first Add below work without a selection: it takes
    // scene 0.
    QCOMPARE(ui->listWidget_1->currentRow(), 0);
    QVERIFY(!ui->listWidget_1->acceptDrops());
    QVERIFY(ui->listWidget_2->acceptDrops());

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Add appends the current scene at the end of the plan.
    QTest::mouseClick(ui->pushButtonAdd, Qt::LeftButton);
    QCOMPARE(f.shown(ui->listWidget_2), QList<int>({3, 0}));
    // The entry just added becomes current in the plan.
    QCOMPARE(ui->listWidget_2->currentItem(), ui->listWidget_2->item(1));
    // A scene dragged into the plan lands where it is dropped.
    QListWidgetItem *two = f.itemOf(ui->listWidget_1, 2);
    // The payload comes from the list's own model, so the drop carries the same data a real drag
    // would.
    std::unique_ptr<QMimeData> payload(
        ui->listWidget_1->model()->mimeData({ui->listWidget_1->model()->index(ui->listWidget_1->row(two), 0)}));
    // Two pixels below the top edge of the first entry means "insert above it"; a drop at its
    // centre would not say clearly on which side to insert.
    const QRect first = ui->listWidget_2->visualItemRect(ui->listWidget_2->item(0));
    QVERIFY(dropOnto(ui->listWidget_2->viewport(), QPoint(first.center().x(), first.top() + 2), payload.get()));
    QCOMPARE(f.shown(ui->listWidget_2).first(), 2);
    // Remove puts the current plan entry back at the end of the others.
    ui->listWidget_2->setCurrentRow(ui->listWidget_2->count() - 1);
    QTest::mouseClick(ui->pushButtonRemove, Qt::LeftButton);
    QCOMPARE(f.shown(ui->listWidget_1).last(), 0);

    // Taken before OK so that the device is compared with exactly what the operator saw in the
    // list.
    const QList<int> plan = f.shown(ui->listWidget_2);
    QTest::mouseClick(ui->pushButtonOk, Qt::LeftButton);
    QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(planOnDevice(f.emulator()), plan);
}

// Emptying the plan is tried twice with the same dialog: the first OK is refused by the device,
// the second goes through. In between, neither the form's lists nor the stored plan may change.
void tst_MatrixPolling::settingsEmptyPlanAndRefusal()
{
    MatrixScenesFixture f;
    QVERIFY2(f.start(), qPrintable(f.error()));
    QVERIFY(f.save(0, "A") && f.save(1, "B"));
    QVERIFY(f.device->pollingScene(QList<int>{0, 1}, true, 10, true));

    MatrixPollingSettingsDialog dialog;
    Ui::MatrixPollingSettingsDialog *ui = dialog.form()->form();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(ui->pushButtonRemoveAll, Qt::LeftButton);
    // The scenes come back in the order the plan had, {0, 1}.
    QCOMPARE(f.shown(ui->listWidget_1), QList<int>({0, 1}));
    QCOMPARE(ui->listWidget_2->count(), 0);

    // Refused: the box, and the dialog open with the operator's lists.
    f.emulator().emulator().failNextCall("pollingScene");
    QStringList texts;
    // Armed before the click, as the box appears while OK is being handled.
    recordNextBox(&texts);
    QTest::mouseClick(ui->pushButtonOk, Qt::LeftButton);
    QTRY_COMPARE(texts, QStringList{"保存场景轮巡参数失败！"});
    QVERIFY(dialog.isVisible());
    QCOMPARE(ui->listWidget_2->count(), 0);
    // The device still has the plan from before the dialog, so the refusal did not store part of
    // the new one.
    QCOMPARE(planOnDevice(f.emulator()), QList<int>({0, 1}));

    // The empty plan is what is stored.
    QTest::mouseClick(ui->pushButtonOk, Qt::LeftButton);
    // The failure was set for one call, so the same click is accepted this time.
    QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(planOnDevice(f.emulator()), QList<int>());
}

// "refuse" names the device call that is made to fail and "box" the message then expected. The
// empty plan has a box but no refused call, since nothing has to fail on the device for that
// message.
void tst_MatrixPolling::startAndStop_data()
{
    QTest::addColumn<bool>("emptyPlan");
    QTest::addColumn<QString>("refuse");
    QTest::addColumn<QString>("box");
    QTest::newRow("started and stopped") << false << QString() << QString();
    QTest::newRow("empty plan") << true << QString() << QString("场景列表为空！");
    QTest::newRow("start refused") << false << QString("startPollingScene") << QString("开启场景轮巡失败！");
    QTest::newRow("stop refused") << false << QString("stopPollingScene") << QString("停止场景轮巡失败！");
}

void tst_MatrixPolling::startAndStop()
{
    QFETCH(bool, emptyPlan);
    QFETCH(QString, refuse);
    QFETCH(QString, box);
    MatrixScenesFixture f;
    QVERIFY2(f.start(), qPrintable(f.error()));
    QVERIFY(f.save(0, "A") && f.save(1, "B"));
    QVERIFY(f.device->pollingScene(emptyPlan ? QList<int>() : QList<int>{0, 1}, true, 5, true));
    MatrixPollingWidget *page = f.plan();
    QTRY_COMPARE(f.listOf(page)->count(), emptyPlan ? 0 : 2);
    auto *polling = child<QToolButton>(page, "toolButtonPolling");
    // A refused stop is not armed here, because playback has to start normally before there is
    // anything to stop.
    const bool refuseStart = refuse == "startPollingScene";
    if (refuseStart)
        f.emulator().emulator().failNextCall(refuse);
    QStringList texts;
    if (emptyPlan || refuseStart)
        recordNextBox(&texts);

    QTest::mouseClick(polling, Qt::LeftButton);
    // Both ways of not starting end the same: one box, the button back to unchecked and the device
    // idle. The button's own toggle on the click must therefore have been undone.
    if (emptyPlan || refuseStart) {
        QTRY_COMPARE(texts, QStringList{box});
        QVERIFY(!polling->isChecked());
        QVERIFY(!f.emulator().model().isPolling(0));
        return;
    }
    QVERIFY(polling->isChecked());
    QCOMPARE(polling->toolTip(), shown("MatrixPollingWidget", "Stop"));
    QVERIFY(f.emulator().model().isPolling(0));

    // With the start refusals gone, a name left in "refuse" can be just the stop call.
    if (!refuse.isEmpty()) {
        f.emulator().emulator().failNextCall(refuse);
        recordNextBox(&texts);
    }
    QTest::mouseClick(polling, Qt::LeftButton);
    if (!refuse.isEmpty()) {
        QTRY_COMPARE(texts, QStringList{box});
        // The button must show what the device does, and after a refused stop it goes on playing,
        // so it stays checked.
        QVERIFY(polling->isChecked());
        QVERIFY(f.emulator().model().isPolling(0));
        return;
    }
    QVERIFY(!polling->isChecked());
    QCOMPARE(polling->toolTip(), shown("MatrixPollingWidget", "Start"));
    QVERIFY(!f.emulator().model().isPolling(0));
}

// Checks that a device step is followed by whichever preset page is in front, first the plan and
// then the scene list, while one playback runs through both.
void tst_MatrixPolling::stepSelectsPlayedPreset()
{
    MatrixScenesFixture f;
    QVERIFY2(f.start(), qPrintable(f.error()));
    QVERIFY(f.save(0, "A") && f.save(1, "B") && f.save(2, "C"));
    // Descending order keeps row and scene index apart: row 0 holds scene 2.
    QVERIFY(f.device->pollingScene(QList<int>{2, 1, 0}, true, 5, true));
    MatrixPollingWidget *page = f.plan();
    QListWidget *list = f.listOf(page);
    QTRY_COMPARE(list->count(), 3);
    QTest::mouseClick(child<QToolButton>(page, "toolButtonPolling"), Qt::LeftButton);
    QVERIFY(f.emulator().model().isPolling(0));

    QSignalSpy loaded(f.device, &DeviceConfigManage::presetLoaded);
    // Steps the playback by hand, so the test does not have to sit out the interval. The spy is in
    // place first so the resulting signal cannot be missed.
    QVERIFY(f.emulator().emulator().advancePolling().ok);
    QVERIFY(loaded.wait());
    // The signal's first argument is the scene index, which is compared with the selection instead
    // of assuming which entry the step plays.
    QVERIFY(f.selected(list).contains(loaded.last().at(0).toInt()));

    MatrixSceneWidget *scenes = f.scenes();
    QListWidget *sceneList = f.listOf(scenes);
    QTRY_COMPARE(sceneList->count(), 3);
    QVERIFY(f.emulator().emulator().advancePolling().ok);
    // wait() wants a signal that arrives after it begins, so the one from the first step does not
    // satisfy it.
    QVERIFY(loaded.wait());
    QVERIFY(f.selected(sceneList).contains(loaded.last().at(0).toInt()));
}

void tst_MatrixPolling::lockedWhilePolling()
{
    MatrixScenesFixture f;
    QVERIFY2(f.start(), qPrintable(f.error()));
    QVERIFY(f.save(0, "A") && f.save(1, "B"));
    QVERIFY(f.device->pollingScene(QList<int>{0, 1}, true, 5, true));
    MatrixPollingWidget *page = f.plan();
    QListWidget *list = f.listOf(page);
    QTRY_COMPARE(list->count(), 2);
    auto *polling = child<QToolButton>(page, "toolButtonPolling");
    QTest::mouseClick(polling, Qt::LeftButton);
    QVERIFY(page->isPolling());

    // The settings do not open and the plan takes no clicks while it plays.
    ModalWatch watch;
    // A settings dialog opened by this click would be rejected by the watch and counted, instead
    // of blocking the test.
    QTest::mouseClick(child<QToolButton>(page, "toolButtonSettings"), Qt::LeftButton);
    // Starts from no selection, so a click that got through would leave {1} behind.
    list->clearSelection();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(1)).center());
    QCOMPARE(f.selected(list), QList<int>());
    QCOMPARE(watch.opened, 0);

    // The playback button still stops it, and the page takes input again.
    QTest::mouseClick(polling, Qt::LeftButton);
    QVERIFY(!f.emulator().model().isPolling(0));
    QVERIFY(!page->isPolling());
    // The same click as before now selects scene 1, which also shows that the earlier one was
    // aimed at a real entry.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(1)).center());
    QCOMPARE(f.selected(list), QList<int>({1}));
}

// A plan whose presets are all gone stops at its next step, and the page
// hears it like any stop.
void tst_MatrixPolling::planWithoutScenesEnds()
{
    MatrixScenesFixture f;
    QVERIFY2(f.start(), qPrintable(f.error()));
    QVERIFY(f.save(0, "A"));
    QVERIFY(f.device->pollingScene(QList<int>{0}, true, 5, true));
    MatrixPollingWidget *page = f.plan();
    QTRY_COMPARE(f.listOf(page)->count(), 1);
    auto *polling = child<QToolButton>(page, "toolButtonPolling");
    QTest::mouseClick(polling, Qt::LeftButton);
    QVERIFY(page->isPolling());
    // Deleted during playback, which leaves the running plan with no preset to play.
    QVERIFY(f.device->deleteScene(0, true));

    // Installed after the start and the deletion, so signals received before this point are not
    // counted.
    QSignalSpy status(f.device, &DeviceConfigManage::pollingStatus);
    QVERIFY(!f.emulator().emulator().advancePolling().ok);
    QVERIFY(status.wait());
    // The second argument tells whether the device is playing.
    QCOMPARE(status.last().at(1).toBool(), false);
    QVERIFY(!f.emulator().model().isPolling(0));
    // The page may handle the signal after the spy has seen it, hence the wait; the button is
    // checked once the page has caught up.
    QTRY_VERIFY(!page->isPolling());
    QVERIFY(!polling->isChecked());
}

// The .moc include that follows is needed because the Q_OBJECT class is defined in this source
// file and not in a header.
KR_CLIENT_TEST_MAIN(tst_MatrixPolling)
#include "tst_MatrixPolling.moc"

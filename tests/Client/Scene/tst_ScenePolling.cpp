/*
 * Drives the scene polling page of the client against the emulator through real mouse clicks, and
 * checks the outcome on three sides: the widgets, the library's copy of the device state, and the
 * emulator's model or its count of requests. Plans are put on the device with control commands or
 * directly on the model, and a test then waits with QTRY_COMPARE until the client side shows them.
 * Modal dialogs and message boxes are answered by handlers armed before the click that opens them.
 * The SceneFixture is shared by the tests, opened before a test function runs and closed after it.
 */
#include "SceneFixture.h"

#include "EditWindow/EditWindowAttributWidget.h"
#include "Scene/PollingSettingsDialog.h"
#include "Scene/PollingSettingsWidget.h"
#include "ui_PollingSettingsWidget.h"

#include <QSpinBox>
#include <QToolButton>

using namespace ClientTestDialogs;

class tst_ScenePolling : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startWithAnEmptyPlan();
    void startRefusedByAStalledDevice();
    void settingsForm();
    void dragIntoThePlan();
    void okStoresThePlan_data();
    void okStoresThePlan();
    void playing();
    void planPageOnGroupZeroOnly();

private:
    // Scenes 0..count-1 on group 0, each with count - index windows.
    void saveScenes(int count);
    // Opens the settings dialog from the plan page; answer drives it.
    void withSettings(const std::function<void(PollingSettingsDialog *, Ui::PollingSettingsDialog *)> &answer);

    SceneFixture f;
};

// Qt Test calls this before a test function and again for each data row, so both rows of
// okStoresThePlan start from a freshly opened fixture. Settings are cleared before the fixture
// opens. A failed check here makes Qt Test skip the test body.
void tst_ScenePolling::init()
{
    ClientTestEnv::clearSettings();
    QVERIFY(f.enterWorkFolder());
    QVERIFY2(f.open(), qPrintable(f.error()));
}

void tst_ScenePolling::cleanup()
{
    f.close();
}

// The window count tells the scenes apart: count = 3 gives scene 0 three windows, scene 1 two and
// scene 2 one. playing relies on this to see which scene is on the wall. A failed check leaves
// only this helper, not the test that called it.
void tst_ScenePolling::saveScenes(int count)
{
    for (int index = 0; index < count; ++index) {
        QList<QRect> windows;
        // Windows fill a grid two across: w = 0, 1, 2 land at (0, 0), (960, 0) and (0, 540).
        for (int w = 0; w < count - index; ++w)
            windows << QRect((w % 2) * 960, (w / 2) * 540, 960, 540);
        QVERIFY2(f.deviceScene(index, QStringLiteral("Scene%1").arg(index), windows), qPrintable(f.error()));
    }
    // The library's list catches up on its own time; going on earlier could let a test open a page
    // that still lacks scenes.
    QTRY_COMPARE(int(f.library()->getSceneInfoList().size()), count);
}

// The handler must be armed before the click, because the dialog runs modally inside it and
// control returns here only once the dialog has closed. That is also why the handler can capture
// locals by reference.
void tst_ScenePolling::withSettings(
    const std::function<void(PollingSettingsDialog *, Ui::PollingSettingsDialog *)> &answer)
{
    PollingListWidget *plan = f.planList();
    bool seen = false;
    answerNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<PollingSettingsDialog *>(modal);
        QVERIFY(dialog);
        seen = true;
        answer(dialog, dialog->form()->form());
        // Ends the modal loop when answer left the dialog open, whether on purpose, after a
        // refused OK, or because a check in answer failed and returned early. For settingsForm
        // this is the Cancel.
        if (dialog->isVisible())
            dialog->reject();
    });
    QTest::mouseClick(child<QToolButton>(plan, "toolButtonSettings"), Qt::LeftButton);
    // Without this, a dialog that never came up would leave the checks in answer unrun and the
    // test would pass.
    QVERIFY(seen);
}

void tst_ScenePolling::startWithAnEmptyPlan()
{
    PollingListWidget *plan = f.planList();
    BoxRecord box;
    answerBox(&box);
    QTest::mouseClick(plan->pollingButton(), Qt::LeftButton);
    QVERIFY(box.seen);
    QCOMPARE(box.text, QStringLiteral("场景列表为空！"));
    QVERIFY(!plan->pollingButton()->isChecked());
    // The empty plan is turned down on the client side: the device gets no start request.
    QCOMPARE(f.requests(QStringLiteral("startPollingScene")), 0);
}

void tst_ScenePolling::startRefusedByAStalledDevice()
{
    saveScenes(1);
    // The scene numbers come after the first number: "plan 10 0 1" yields the polling list {0, 1},
    // and here the list is just scene 0.
    QCOMPARE(f.command(QStringLiteral("plan 5 0")), QStringLiteral("ok"));
    PollingListWidget *plan = f.planList();
    QTRY_COMPARE(plan->listWidget()->count(), 1);
    // The short timeout keeps the wait for the silent device brief. Scene and plan are in place
    // before the stall, since putting them there needs a device that answers.
    f.library()->setRequestTimeout(300);
    f.emulator().setStalled(true);
    BoxRecord box;
    answerBox(&box);
    QTest::mouseClick(plan->pollingButton(), Qt::LeftButton);
    QVERIFY(box.seen);
    QCOMPARE(box.text, QStringLiteral("开启场景轮巡失败！"));
    QVERIFY(!plan->pollingButton()->isChecked());
    f.emulator().setStalled(false);
    f.library()->setRequestTimeout(KestraneFixture::RequestTimeout);
}

void tst_ScenePolling::settingsForm()
{
    // Three scenes with only scene 2 planned leave scenes 0 and 1 for the left list, so both lists
    // start with something to move.
    saveScenes(3);
    // A stored interval below the box's minimum opens at 5.
    NET_SDK::_SCREEN_GROUP_INFO group = f.model().screenGroup(0);
    group.pollingInterval = 3;
    group.pollingScenes = {2};
    QVERIFY(f.model().setScreenGroupInfo(group).ok);
    // The dialog may open only after the library has the changed group, or the form could show the
    // earlier plan.
    QTRY_COMPARE(f.library()->getScreenGroupInfo(0).pollingInterval, 3);
    withSettings([](PollingSettingsDialog *, Ui::PollingSettingsDialog *form) {
        QCOMPARE(form->spinBoxInterval->value(), 5);
        QCOMPARE(form->spinBoxInterval->maximum(), 120);
        QCOMPARE(SceneFixture::shownScenes(form->listWidget_1), QList<int>({0, 1}));
        QCOMPARE(SceneFixture::shownScenes(form->listWidget_2), QList<int>({2}));
        QCOMPARE(form->listWidget_1->currentRow(), 0);
        // Row 0 is already current on opening, so Add works without a selection and moves scene 0
        // behind scene 2.
        QTest::mouseClick(form->pushButtonAdd, Qt::LeftButton);
        QCOMPARE(SceneFixture::shownScenes(form->listWidget_2), QList<int>({2, 0}));
        // Remove puts the scene at the end, not back in number order.
        form->listWidget_2->setCurrentRow(0);
        // Row 0 of the plan is scene 2. It joins scene 1 on the left and leaves {0} as the plan.
        QTest::mouseClick(form->pushButtonRemove, Qt::LeftButton);
        QCOMPARE(SceneFixture::shownScenes(form->listWidget_1), QList<int>({1, 2}));
        // The left list {1, 2} is appended to the plan {0}, in the order it stands.
        QTest::mouseClick(form->pushButtonAddAll, Qt::LeftButton);
        QCOMPARE(SceneFixture::shownScenes(form->listWidget_2), QList<int>({0, 1, 2}));
        QTest::mouseClick(form->pushButtonRemoveAll, Qt::LeftButton);
        QCOMPARE(SceneFixture::shownScenes(form->listWidget_1), QList<int>({0, 1, 2}));
        QVERIFY(form->listWidget_2->count() == 0);
    });
    // Cancel sends nothing.
    QCOMPARE(f.requests(QStringLiteral("pollingScene")), 0);
    QCOMPARE(f.requests(QStringLiteral("stopPollingScene")), 0);
}

void tst_ScenePolling::dragIntoThePlan()
{
    saveScenes(3);
    QCOMPARE(f.command(QStringLiteral("plan 10 0 1")), QStringLiteral("ok"));
    QTRY_COMPARE(f.library()->getScreenGroupInfo(0).pollingScenes, QList<int>({0, 1}));
    withSettings([](PollingSettingsDialog *, Ui::PollingSettingsDialog *form) {
        // Plays a drag by hand: enter, move and drop go to the viewport, where an item view
        // receives its drag events. The caller owns what mimeData() returns, so data holds it
        // until the drop has been handled. The result says whether the target accepted the drop.
        auto drop = [](QListWidget *from, int row, QListWidget *to, const QPoint &at) {
            const std::unique_ptr<QMimeData> data(from->model()->mimeData({from->model()->index(row, 0)}));
            QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(to->viewport(), &enter);
            QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(to->viewport(), &move);
            QDropEvent dropEvent(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(to->viewport(), &dropEvent);
            return dropEvent.isAccepted();
        };
        QListWidget *plan = form->listWidget_2;
        // Onto the upper part of the first plan row: the scene goes before it.
        const QRect first = plan->visualItemRect(plan->item(0));
        // Row 0 of the left list is scene 2, the only one outside the plan. Two pixels below the
        // row's top edge is still its upper part, so the scene lands at index 0.
        QVERIFY(drop(form->listWidget_1, 0, plan, QPoint(first.center().x(), first.top() + 2)));
        QCOMPARE(SceneFixture::shownScenes(plan), QList<int>({2, 0, 1}));
        // Never back out of the plan. (Taking a moved row out of its source
        // list is the drag's own work, which these events stand in for.)
        const QList<int> left = SceneFixture::shownScenes(form->listWidget_1);
        QVERIFY(!drop(plan, 0, form->listWidget_1, QPoint(10, 10)));
        QCOMPARE(SceneFixture::shownScenes(form->listWidget_1), left);
        QCOMPARE(SceneFixture::shownScenes(plan), QList<int>({2, 0, 1}));
    });
}

void tst_ScenePolling::okStoresThePlan_data()
{
    // "empty" decides whether Remove All is pressed before OK, and with it whether the device
    // takes the plan.
    QTest::addColumn<bool>("empty");
    QTest::newRow("emptied plan") << true;
    QTest::newRow("plan with a deleted scene") << false;
}

void tst_ScenePolling::okStoresThePlan()
{
    QFETCH(bool, empty);
    saveScenes(2);
    QCOMPARE(f.command(QStringLiteral("plan 10 0 1")), QStringLiteral("ok"));
    // The scene goes after the plan was stored, so the plan still names scene 1 while only one
    // scene is left.
    QCOMPARE(f.command(QStringLiteral("scene delete 1")), QStringLiteral("ok"));
    QTRY_COMPARE(f.library()->getSceneInfoList().size(), size_t(1));
    BoxRecord refused;
    withSettings([&](PollingSettingsDialog *dialog, Ui::PollingSettingsDialog *form) {
        QCOMPARE(SceneFixture::shownScenes(form->listWidget_2), QList<int>({0, 1}));
        if (empty)
            QTest::mouseClick(form->pushButtonRemoveAll, Qt::LeftButton);
        // The deleted scene keeps its number: the device refuses it, and
        // the dialog stays open.
        QCOMPARE(dialog->form()->plan(), empty ? QList<int>() : QList<int>({0, 1}));
        // 7 lies inside the box's range of 5 to 120, so the value is taken as it is.
        form->spinBoxInterval->setValue(7);
        if (!empty)
            answerBox(&refused, dialog);
        // In the refused case the message box runs inside this click, hence the answer armed just
        // before.
        QTest::mouseClick(form->pushButtonOk, Qt::LeftButton);
        QCOMPARE(dialog->isVisible(), !empty);
    });
    // The accepted plan is stored as {}; after the refusal the device still holds {0, 1}. The
    // page's list must agree with the device in both cases.
    const NET_SDK::_SCREEN_GROUP_INFO group = f.model().screenGroup(0);
    QCOMPARE(group.pollingScenes, empty ? QList<int>() : QList<int>({0, 1}));
    // With no box armed in the emptied case, the record's text stays empty.
    QCOMPARE(refused.text, empty ? QString() : QStringLiteral("保存场景轮巡参数失败！"));
    QCOMPARE(SceneFixture::shownScenes(f.planList()->listWidget()), group.pollingScenes);
}

void tst_ScenePolling::playing()
{
    saveScenes(2);
    QCOMPARE(f.command(QStringLiteral("plan 120 0 1")), QStringLiteral("ok"));
    PollingListWidget *plan = f.planList();
    QTRY_COMPARE(plan->listWidget()->count(), 2);
    // The library reports its own start through a posted pollingStatus,
    // which is what locks the page.
    QSignalSpy status(f.library(), &DeviceConfigManage::pollingStatus);
    QTest::mouseClick(plan->pollingButton(), Qt::LeftButton);
    // The signal may arrive during the click or later. wait() only sees signals emitted after it
    // starts, so the count is looked at first.
    QVERIFY(status.count() > 0 || status.wait());
    QVERIFY(f.library()->isPollingSceneCurrent());
    QVERIFY(plan->pollingButton()->isChecked());
    QCOMPARE(plan->pollingButton()->toolTip(), PollingListWidget::tr("Stop"));
    QVERIFY(!f.view->isEnabled());
    QVERIFY(!f.page->attributeWidget()->isEnabled());
    QVERIFY(!f.page->toolBarWidget()->isEnabled());

    QCOMPARE(f.command(QStringLiteral("poll step")), QStringLiteral("ok"));
    // Two windows mean scene 0 is playing; one window, after the next step, means scene 1.
    QTRY_COMPARE(f.windowItems().size(), 2);
    QVERIFY(f.canvasMatchesDevice());
    QTRY_COMPARE(SceneFixture::selectedScene(plan->listWidget()), 0);
    f.emulator().advancePolling();
    QTRY_COMPARE(f.windowItems().size(), 1);
    QTRY_COMPARE(SceneFixture::selectedScene(plan->listWidget()), 1);

    SceneListWidget *scenes = f.sceneList();
    QListWidget *list = scenes->listWidget();
    QTRY_COMPARE(SceneFixture::selectedScene(list), 1);
    QVERIFY(scenes->isInputBlocked());
    // Clicks, double clicks, menus and Clear do nothing ...
    QListWidgetItem *other = SceneFixture::itemOf(list, 0);
    const QPoint at = SceneFixture::centreOf(list, other);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    bool menuShown = false;
    // Armed before the menu is asked for; menuShown staying false is the proof that none came up.
    SceneFixture::chooseFirstMenuEntry(&menuShown);
    SceneFixture::requestMenu(list, at);
    QTest::mouseClick(child<QToolButton>(scenes, "toolButtonClear"), Qt::LeftButton);
    QVERIFY(!menuShown);
    QCOMPARE(SceneFixture::selectedScene(list), 1);
    QCOMPARE(f.requests(QStringLiteral("callScene")), 0);
    QCOMPARE(f.requests(QStringLiteral("deleteScene")), 0);
    // ... while the list still lays itself out and paints.
    const QSize before = list->viewport()->size();
    // Waiting for the viewport to change size shows that layout still gets through while input is
    // blocked.
    list->resize(list->width() - 20, list->height() - 20);
    QTRY_VERIFY(list->viewport()->size() != before);
    list->viewport()->repaint();

    // Drops the signals of the start, which would otherwise satisfy the wait for the stop.
    status.clear();
    QTest::mouseClick(plan->pollingButton(), Qt::LeftButton);
    QVERIFY(status.count() > 0 || status.wait());
    QVERIFY(!f.library()->isPollingSceneCurrent());
    QVERIFY(!plan->pollingButton()->isChecked());
    QVERIFY(f.view->isEnabled());
    QVERIFY(f.page->attributeWidget()->isEnabled());
    QVERIFY(f.page->toolBarWidget()->isEnabled());
    QVERIFY(!scenes->isInputBlocked());
    // The list was resized above, so the item's centre is worked out again.
    const QPoint again = SceneFixture::centreOf(list, other);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, again);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, again);
    // The same click and double click that did nothing during polling now call the scene once,
    // which shows the block was what held them back.
    QTRY_COMPARE(f.requests(QStringLiteral("callScene")), 1);
}

void tst_ScenePolling::planPageOnGroupZeroOnly()
{
    QToolBox *box = f.page->leftWidget()->toolBox();
    PollingListWidget *plan = f.page->leftWidget()->pollingListWidget();
    QCOMPARE(box->indexOf(plan), box->count() - 1);
    f.page->screenSwitchWidget()->setCurrentIndex(1);
    QVERIFY(f.waitForGroup(1));
    // indexOf() gives -1 for a widget that is not in the box: on group 1 the page is taken out,
    // leaving two others, and on group 0 it returns to the last place with its title.
    QCOMPARE(box->indexOf(plan), -1);
    QCOMPARE(box->count(), 2);
    f.page->screenSwitchWidget()->setCurrentIndex(0);
    QVERIFY(f.waitForGroup(0));
    QCOMPARE(box->indexOf(plan), box->count() - 1);
    QCOMPARE(box->itemText(box->indexOf(plan)), QCoreApplication::translate("EditWindow", "Scene Plans"));
}

KR_CLIENT_TEST_MAIN(tst_ScenePolling)
#include "tst_ScenePolling.moc"

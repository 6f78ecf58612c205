/*
 * Drives the wall editing page through real clicks and drags against an emulated device, and
 * compares the canvas with what the device holds. Each test opens the shared fixture itself, and
 * cleanup closes it again. Changes come from two directions: gestures on the page, whose effect on
 * the device is often checked at once, and commands or model calls on the device side, which reach
 * the page later through signals and so are waited for. Failures are staged by telling the
 * emulator to refuse or delay a request before the gesture that sends it.
 */
#include "EditWindowFixture.h"

#include "EditWindow/EditWindowAttributWidget.h"
#include "InputPanel/InputPreviewWidget.h"
#include "Login/LoginDialog.h"
#include "Preview/PreviewWidget.h"
#include "SetScreen/CanvasFit.h"

#include "TinyTabWidget.h"
#include "UICanvasTextItem.h"

#include <QDockWidget>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace ClientTestDialogs;

namespace {

using WINDOW_INFO = NET_SDK::_WINDOW_INFO;

// Clicks a tab as the user does: on the tab bar inside the tab widget.
void clickTab(QCanpool::TinyTabWidget *tabs, int index)
{
    // The tab's rectangle is in the tab widget's coordinates, while the click has to go to the
    // child lying there, so the point is mapped into that child. A failed check leaves only this
    // helper, not the calling test.
    const QPoint pos = tabs->tabRect(index).center();
    QWidget *target = tabs->childAt(pos);
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(tabs, pos));
}

// Searches by the button's id, not its row, because a group without a button makes the two differ.
// Null when the group has none.
ScreenSwitchButton *groupButton(EditWindow *page, int group)
{
    ScreenSwitchWidget *switcher = page->screenSwitchWidget();
    for (int row = 0; row < switcher->listWidget()->count(); ++row) {
        ScreenSwitchButton *button = switcher->buttonAt(row);
        if (button && button->id() == group)
            return button;
    }
    return nullptr;
}

// Read from the tooltips, in list order; rows without a button are skipped.
QStringList groupTexts(EditWindow *page)
{
    QStringList texts;
    ScreenSwitchWidget *switcher = page->screenSwitchWidget();
    for (int row = 0; row < switcher->listWidget()->count(); ++row) {
        if (ScreenSwitchButton *button = switcher->buttonAt(row))
            texts << button->toolTip();
    }
    return texts;
}

// Text and position are fixed, so two subtitles differ only in visibility unless the test changes
// more.
NET_SDK::_SCREEN_OSD_INFO subtitle(bool visible)
{
    NET_SDK::_SCREEN_OSD_INFO osd;
    osd.text = QStringLiteral("Welcome");
    osd.visible = visible;
    osd.x = 100;
    osd.y = 200;
    return osd;
}

// Null when the canvas shows no subtitle, which the tests use as the sign that it was hidden.
UICanvasTextItem *textItem(EditWindowFixture &f)
{
    const QList<QGraphicsItem *> items = f.view->getCurrentScene()->items();
    for (QGraphicsItem *item : items) {
        if (item->type() == UICanvasTextItem::Type)
            return static_cast<UICanvasTextItem *>(item);
    }
    return nullptr;
}

} // namespace

class tst_EditWindow : public QObject
{
    Q_OBJECT

private slots:
    // Saved settings are cleared before each test, so that none starts with what an earlier one
    // stored.
    void init();
    // Runs also when a check has left the test early, so the next one can open the fixture anew.
    void cleanup();

    void programmingTabIsThePage();
    void switchGroups();
    void switchRefused();
    void switchWithUnreadWindows();
    void deviceSideChanges_data();
    void deviceSideChanges();
    void deviceSideChangesLeaveTheSelection();
    void switchToGroupWithoutButton();
    void twoClientsFollowEachOther();
    void leavingTheTabReleasesEverything();
    void refresh();
    void wallFitsTheResizedWindow();
    void clear();
    void subtitleFollowsTheDevice();
    void pollingStateFromTheDevice();
    void linkDroppedDuringAMove();

private:
    // Passes its arguments on to the fixture and prints the fixture's error on failure, because
    // the QVERIFY around it would only show that it was false.
    bool open(const QJsonObject &config = QJsonObject(), bool preview = false,
              const std::function<void(DeviceModel &)> &prepare = nullptr);

    EditWindowFixture f;
};

void tst_EditWindow::init()
{
    ClientTestEnv::clearSettings();
}

void tst_EditWindow::cleanup()
{
    f.close();
}

bool tst_EditWindow::open(const QJsonObject &config, bool preview, const std::function<void(DeviceModel &)> &prepare)
{
    if (f.open(config, preview, prepare))
        return true;
    qWarning("%s", qPrintable(f.error()));
    return false;
}

void tst_EditWindow::programmingTabIsThePage()
{
    QVERIFY(open());
    QCOMPARE(f.window->mainTabWidget()->currentWidget(), static_cast<QWidget *>(f.page));
    QVERIFY(qobject_cast<QMainWindow *>(f.page));
    QVERIFY(f.page->isAncestorOf(f.view));
    QCOMPARE(groupTexts(f.page), (QStringList{"Wall 2x2", "Wall 3x3"}));
    QCOMPARE(f.screenItems().size(), 4);
    // Two by two screens of 1920 x 1080 make 3840 x 2160, starting at the origin.
    QCOMPARE(f.view->sceneRect(), QRectF(0, 0, 3840, 2160));
    for (UICanvasScreenItem *screen : f.screenItems()) {
        // Screens lie beneath the windows; were they selectable, a click on bare wall would select
        // one.
        QVERIFY(!(screen->flags() & QGraphicsItem::ItemIsSelectable));
        QCOMPARE(screen->rowCount(), 2);
        QCOMPARE(screen->columnCount(), 2);
    }
    // Opening the page asks the device to switch once; a second request would mean the page
    // answered its own switch.
    QCOMPARE(f.requests(QStringLiteral("setCurrentGroupIndex")), 1);

    auto *left = f.page->findChild<QDockWidget *>(QStringLiteral("leftDock"));
    QVERIFY(left);
    QCOMPARE(left->width(), 220);
    QCOMPARE(left->widget(), static_cast<QWidget *>(f.page->leftWidget()));
    auto *attributes = f.page->findChild<QDockWidget *>(QStringLiteral("attributeDock"));
    QVERIFY(attributes);
    // The title in the language the client runs in.
    QCOMPARE(attributes->windowTitle(), QCoreApplication::translate("EditWindow", "Attribute"));
    QCOMPARE(f.page->dockWidgetArea(attributes), Qt::RightDockWidgetArea);
    // With nothing selected the dock edits the canvas itself.
    QVERIFY(f.page->attributeWidget()->nodeWidget());

    QCOMPARE(child<QPushButton>(f.page, "pushButtonRefresh")->text(), QStringLiteral("刷新"));
    QCOMPARE(child<QPushButton>(f.page, "pushButtonClear")->text(), QStringLiteral("清屏"));
    QVERIFY(child<QPushButton>(f.page, "pushButtonOSD")->isVisible());
    // The layout menu is offered on every group; its edit buttons only in layout-edit mode.
    QVERIFY(child<QPushButton>(f.page, "pushButtonSplitLayout")->isVisible());
    QVERIFY(!child<QPushButton>(f.page, "pushButtonSplitLayoutEdit")->isVisible());
    QVERIFY(!child<QPushButton>(f.page, "pushButtonSplitLayoutSave")->isVisible());
    // The device reports no preview: no thumbnail strip.
    QVERIFY(!f.page->inputPreviewWidget()->isVisible());
}

void tst_EditWindow::switchGroups()
{
    QVERIFY(open());
    // A window on group 0 makes the empty canvas of group 1 mean something, and gives the way back
    // something to restore.
    QVERIFY2(f.deviceOpen(0, 0, QRect(0, 0, 960, 540)), qPrintable(f.error()));
    QTest::mouseClick(groupButton(f.page, 1), Qt::LeftButton);
    QVERIFY(f.waitForGroup(1));
    QCOMPARE(f.screenItems().size(), 9);
    QVERIFY(f.windowItems().isEmpty());
    QCOMPARE(f.model().currentGroupIndex(), 1);
    // One request came from opening the page and one from the click.
    QCOMPARE(f.requests(QStringLiteral("setCurrentGroupIndex")), 2);
    QVERIFY(!child<QPushButton>(f.page, "pushButtonOSD")->isVisible());
    QVERIFY(!child<QPushButton>(f.page, "pushButtonBKG")->isVisible());

    QTest::mouseClick(groupButton(f.page, 0), Qt::LeftButton);
    QVERIFY(f.waitForGroup(0));
    QVERIFY(f.canvasMatchesDevice());
    QVERIFY(child<QPushButton>(f.page, "pushButtonOSD")->isVisible());
}

void tst_EditWindow::switchRefused()
{
    QVERIFY(open());
    QCOMPARE(f.command(QStringLiteral("fail setCurrentGroupIndex")), QStringLiteral("ok"));
    BoxRecord box;
    // Set up before the click, because a modal box holds the click's call until it is answered.
    answerBox(&box);
    QTest::mouseClick(groupButton(f.page, 1), Qt::LeftButton);
    QTRY_VERIFY(box.seen);
    QCOMPARE(box.text, QStringLiteral("切换大屏失败！"));
    QCOMPARE(f.page->currentGroupIndex(), 0);
    QCOMPARE(f.screenItems().size(), 4);
    // The clicked button must fall back, or the list would mark a group that the canvas does not
    // show.
    QVERIFY(groupButton(f.page, 0)->isChecked());
    QVERIFY(!groupButton(f.page, 1)->isChecked());
    // The same button again is a new try.
    QTest::mouseClick(groupButton(f.page, 1), Qt::LeftButton);
    // The refusal held for one request only, so this switch goes through.
    QVERIFY(f.waitForGroup(1));
}

void tst_EditWindow::switchWithUnreadWindows()
{
    QVERIFY(open());
    QCOMPARE(f.command(QStringLiteral("fail getWindowInfoList")), QStringLiteral("ok"));
    // Emptied first, so that the text found below can only come from this switch.
    f.clearToast();
    QTest::mouseClick(groupButton(f.page, 1), Qt::LeftButton);
    // A failed read of the windows does not undo the switch: the group's screens are shown and the
    // toast tells of the failure.
    QVERIFY(f.waitForGroup(1));
    QCOMPARE(f.toastText(), QStringLiteral("读取窗口列表失败！"));
}

enum class Change { Open, OpenReportedAgain, Move, Source, Top, Bottom, Lock, ClearOther, ClearShown, WindowList };
// Needed for the enum to be stored in the test table and fetched from it.
Q_DECLARE_METATYPE(Change)

void tst_EditWindow::deviceSideChanges_data()
{
    QTest::addColumn<Change>("change");
    // The command given to the emulator. It stays empty where the test emits the signal itself.
    QTest::addColumn<QString>("line");
    // The order is group, window, source, x, y, width, height: window 2 with source 2 goes to 0,
    // 1080 on group 0.
    QTest::newRow("open") << Change::Open << "open 0 2 2 0 1080 960 540";
    QTest::newRow("open reported again") << Change::OpenReportedAgain << QString();
    QTest::newRow("move") << Change::Move << "move 0 1 1920 1080 1920 1080";
    QTest::newRow("source") << Change::Source << "source 0 1 4";
    QTest::newRow("top") << Change::Top << "top 0 0";
    QTest::newRow("bottom") << Change::Bottom << "bottom 0 1";
    QTest::newRow("lock") << Change::Lock << "lock 0 1 on";
    QTest::newRow("clear of another group") << Change::ClearOther << "clear 1";
    QTest::newRow("clear of the shown group") << Change::ClearShown << "clear 0";
    QTest::newRow("window list") << Change::WindowList << "windows 0";
}

// The front panel changes the device; the canvas follows.
void tst_EditWindow::deviceSideChanges()
{
    QFETCH(Change, change);
    QFETCH(QString, line);
    QVERIFY(open());
    QVERIFY2(f.deviceOpen(0, 0, QRect(0, 0, 960, 540)), qPrintable(f.error()));
    // Overlaps window 0 between x 640 and 960, and is opened after it, so the rows for top and
    // bottom have an order to turn round.
    QVERIFY2(f.deviceOpen(1, 1, QRect(640, 0, 960, 540)), qPrintable(f.error()));
    // The same id 0 on group 1, so a change that ignored the group would touch the wrong window.
    QVERIFY2(f.deviceOpen(0, 5, QRect(0, 0, 1920, 1080), 1), qPrintable(f.error()));
    // Kept for the window list row, where the old item may be gone by then; it is compared as an
    // address and not followed.
    UICanvasWindowItem *before = f.windowItem(1);
    if (!line.isEmpty())
        QCOMPARE(f.command(line), QStringLiteral("ok"));
    QString why;
    switch (change) {
    case Change::Open:
        QTRY_VERIFY(f.windowItem(2));
        QCOMPARE(f.windowItem(2)->getWindowInfo().source, 2);
        break;
    case Change::OpenReportedAgain:
        // The device tells of a window the canvas shows already.
        emit f.library()->syncOpenWindow(f.model().window(0, 1));
        QCOMPARE(f.windowItems(1).size(), 1);
        break;
    case Change::Move:
        QTRY_COMPARE(EditWindowFixture::itemRect(f.windowItem(1)), QRect(1920, 1080, 1920, 1080));
        break;
    case Change::Source:
        QTRY_COMPARE(f.windowItem(1)->getWindowInfo().source, 4);
        QCOMPARE(f.windowItem(1)->getWindowInfo().name, QStringLiteral("DVI 5"));
        break;
    case Change::Top:
    case Change::Bottom:
        // Raising window 0 and lowering window 1 lead to the same order, so both rows share the
        // check.
        QTRY_VERIFY(f.windowItem(0)->zValue() > f.windowItem(1)->zValue());
        break;
    case Change::Lock: {
        QTRY_VERIFY(f.windowItem(1)->getWindowInfo().locked);
        UICanvasWindowItem *item = f.windowItem(1);
        QVERIFY(!(item->flags() & QGraphicsItem::ItemIsSelectable));
        // The point lies at 640 + 800 = 1440 in the scene, to the right of window 0, which ends at
        // 960. Only window 1 can take the click.
        f.click(item->mapToScene(800, 300));
        QVERIFY(!item->isSelected());
        break;
    }
    case Change::ClearOther: {
        // Another group's clear is told, and nothing here goes.
        QSignalSpy cleared(f.library(), &DeviceConfigManage::syncClearWindow);
        // Two windows are there before the signal as well, so the count proves something only
        // after it has arrived.
        QVERIFY(cleared.wait());
        QCOMPARE(f.windowItems().size(), 2);
        break;
    }
    case Change::ClearShown:
        QTRY_VERIFY(f.windowItems().isEmpty());
        break;
    case Change::WindowList:
        // A new list replaces the items even where the windows are unchanged, so the old one is no
        // longer on the canvas.
        QTRY_VERIFY(!f.windowItems().contains(before));
        break;
    }
    // Common to the rows: whatever changed, the whole canvas must agree with the device
    // afterwards.
    QVERIFY2(f.canvasMatchesDevice(&why), qPrintable(why));
}

// The device opens one window and moves another: the new one is selected,
// alone, and its buttons answer the first click.
void tst_EditWindow::deviceSideChangesLeaveTheSelection()
{
    QVERIFY(open());
    QVERIFY2(f.deviceOpen(0, 0, QRect(0, 0, 960, 540)), qPrintable(f.error()));
    QVERIFY2(f.deviceOpen(1, 1, QRect(1920, 0, 960, 540)), qPrintable(f.error()));
    QCOMPARE(f.command(QStringLiteral("move 0 0 0 1080 960 540")), QStringLiteral("ok"));
    QTRY_COMPARE(EditWindowFixture::itemRect(f.windowItem(0)), QRect(0, 1080, 960, 540));
    // The move of window 0 came last and must not take the selection from window 1, which was
    // opened last.
    QCOMPARE(f.view->getCurrentSelectedItems().size(), 1);
    UICanvasWindowItem *opened = f.windowItem(1);
    QVERIFY(opened->isSelected());
    QVERIFY(!f.windowItem(0)->isSelected());

    // The button rectangles are laid out during painting, so without this the close button's
    // rectangle may not be there to aim at.
    f.view->viewport()->repaint();
    const QPointF close = opened->mapToScene(opened->closeButtonRect().center());
    f.click(close);
    // An id of -1 is the model's answer for a window it does not hold. The device is checked at
    // once, while the canvas is given time to follow.
    QCOMPARE(f.model().window(0, 1).id, -1);
    QTRY_VERIFY(!f.windowItem(1));
    QVERIFY(f.canvasMatchesDevice());
}

void tst_EditWindow::switchToGroupWithoutButton()
{
    const QJsonArray groups{
        QJsonObject{{"name", "Wall 2x2"}, {"rows", 2}, {"columns", 2}, {"outputs", QJsonArray{0, 1, 2, 3}}},
        QJsonObject{{"name", "Hidden"}, {"enabled", false}, {"rows", 1}, {"columns", 1}, {"outputs", QJsonArray{4}}},
    };
    QVERIFY(open(QJsonObject{{"screenGroups", groups}}));
    QCOMPARE(groupTexts(f.page), QStringList{"Wall 2x2"});
    QVERIFY2(f.deviceOpen(0, 0, QRect(0, 0, 960, 540)), qPrintable(f.error()));
    // Listening starts before the command, so the signal cannot slip by.
    QSignalSpy switched(f.library(), &DeviceConfigManage::syncSwitchScreen);
    QCOMPARE(f.command(QStringLiteral("switch 1")), QStringLiteral("ok"));
    QVERIFY(switched.wait());
    // The signal did arrive, so the unchanged group, screens and window show that the page ignored
    // the switch.
    QCOMPARE(f.page->currentGroupIndex(), 0);
    QCOMPARE(f.screenItems().size(), 4);
    QCOMPARE(f.windowItems().size(), 1);
}

void tst_EditWindow::twoClientsFollowEachOther()
{
    QVERIFY(open());
    DeviceConfigManage *other = f.device().newClient();
    QVERIFY2(other, qPrintable(f.device().error()));
    QVERIFY2(f.deviceOpen(0, 0, QRect(0, 0, 960, 540)), qPrintable(f.error()));
    // The other client must know the window before its first record is read below; with an empty
    // set there would be none to take.
    QTRY_COMPARE(other->getWindowInfoList().size(), size_t(1));

    // The other client moves; the page follows.
    WINDOW_INFO moved = *other->getWindowInfoList().begin();
    moved.x = 1920;
    moved.y = 1080;
    QVERIFY(other->moveWindow(moved));
    QTRY_COMPARE(EditWindowFixture::itemRect(f.windowItem(0)), QRect(1920, 1080, 960, 540));

    // The page moves; the other client follows.
    UICanvasWindowItem *item = f.windowItem(0);
    f.select(item);
    QSignalSpy otherMoved(other, &DeviceConfigManage::syncMoveWindow);
    // Gripped at 2400, 1350 and dragged to 1200, 450. The check below asks only that both clients
    // agree on the place, not that it is exactly 720, 180.
    f.drag(item->mapToScene(480, 270), item->mapToScene(480, 270) - QPointF(1200, 900));
    QTRY_COMPARE(otherMoved.count(), 1);
    QCOMPARE(EditWindowFixture::recordRect(*other->getWindowInfoList().begin()),
             EditWindowFixture::itemRect(f.windowItem(0)));

    // One switch is one request, whoever makes it.
    const int before = f.requests(QStringLiteral("setCurrentGroupIndex"));
    QSignalSpy otherSwitched(other, &DeviceConfigManage::syncSwitchScreen);
    QTest::mouseClick(groupButton(f.page, 1), Qt::LeftButton);
    QVERIFY(f.waitForGroup(1));
    QTRY_COMPARE(otherSwitched.count(), 1);
    QCOMPARE(other->currentGroupIndex(), 1);
    QVERIFY(other->setCurrentGroupIndex(0));
    QVERIFY(f.waitForGroup(0));
    QVERIFY(f.canvasMatchesDevice());
    NET_SDK::_NET_CFG cfg;
    // A request with an answer, made before counting: a switch request that the page had wrongly
    // sent in reply would have gone out ahead of it.
    QVERIFY(f.library()->getNetCfg(cfg));
    // One request from the page's click and one from the other client. Following a switch must not
    // send another, or two clients could keep switching each other.
    QCOMPARE(f.requests(QStringLiteral("setCurrentGroupIndex")), before + 2);
    // Still one: the other client is not told of the switch it made itself.
    QCOMPARE(otherSwitched.count(), 1);
}

void tst_EditWindow::leavingTheTabReleasesEverything()
{
    // Preview is on here, because the renderers held by the window items are what the test counts.
    QVERIFY(open(QJsonObject(), true));
    PreviewManage *preview = PreviewManage::getInstance();
    QTRY_VERIFY(preview->isPreviewing());
    QVERIFY(f.page->inputPreviewWidget()->isVisible());
    QVERIFY2(f.deviceOpen(0, 0, QRect(0, 0, 960, 540)), qPrintable(f.error()));
    QVERIFY2(f.deviceOpen(1, 2, QRect(1920, 0, 960, 540)), qPrintable(f.error()));
    for (UICanvasWindowItem *item : f.windowItems()) {
        QVERIFY(item->getVideoRenderer());
        // The renderer has to be fed from the tile of the window's own source, so sources 0 and 2
        // must not be mixed up.
        QCOMPARE(preview->rendererTile(item->getVideoRenderer()), item->getWindowInfo().source);
    }
    // The strip's tiles keep theirs; the windows' go with the tab.
    const int windows = 2;
    // The total less the two windows' renderers leaves those of the thumbnail strip, which must
    // survive the change of tab.
    const int strip = preview->rendererCount() - windows;
    QVERIFY(strip > 0);
    // Turns null only when the renderer is really deleted, which a count of registered renderers
    // would not prove.
    QPointer<QtAV::GraphicsItemRenderer> renderer = f.windowItem(0)->getVideoRenderer();

    // The device page takes no canvas: the view stays, the page is hidden.
    QCanpool::TinyTabWidget *tabs = f.window->mainTabWidget();
    clickTab(tabs, 1);
    QVERIFY(tabs->currentWidget() != f.page);
    // No wait: leaving the tab has to release items and renderers before the click returns.
    QVERIFY(f.windowItems().isEmpty());
    QCOMPARE(preview->rendererCount(), strip);
    QVERIFY(renderer.isNull());

    clickTab(tabs, tabs->indexOf(f.page));
    QVERIFY(f.waitForGroup(0));
    QTRY_COMPARE(f.windowItems().size(), windows);
    // The count is exactly the old one, so coming back makes one renderer per window and leaves
    // none behind.
    QCOMPARE(preview->rendererCount(), strip + windows);
    QVERIFY(f.canvasMatchesDevice());
}

void tst_EditWindow::refresh()
{
    QVERIFY(open());
    QVERIFY2(f.deviceOpen(0, 0, QRect(0, 0, 960, 540)), qPrintable(f.error()));
    UICanvasWindowItem *before = f.windowItem(0);
    QTest::mouseClick(child<QPushButton>(f.page, "pushButtonRefresh"), Qt::LeftButton);
    // A different address shows that the item was made anew from a fresh read and not just left
    // standing.
    QVERIFY(f.windowItem(0) && f.windowItem(0) != before);
    QVERIFY(f.canvasMatchesDevice());

    QCOMPARE(f.command(QStringLiteral("fail getWindowInfoList")), QStringLiteral("ok"));
    f.clearToast();
    before = f.windowItem(0);
    QTest::mouseClick(child<QPushButton>(f.page, "pushButtonRefresh"), Qt::LeftButton);
    QCOMPARE(f.toastText(), QStringLiteral("读取窗口列表失败！"));
    // The same item as before: when the read fails, the canvas keeps what it showed and is not
    // emptied.
    QCOMPARE(f.windowItem(0), before);
}

// The main window grows: the wall grows with it, as on the other wall pages.
void tst_EditWindow::wallFitsTheResizedWindow()
{
    QVERIFY(open());
    UICanvasView *view = f.view;
    // Works out the zoom from the view's present size on each call, so it serves both before and
    // after the resize.
    auto fitted = [view] {
        const QRectF wall = view->sceneRect();
        return CanvasFit::zoomFor(view->width(), view->height(), wall.width(), wall.height());
    };
    QVERIFY(qFuzzyCompare(view->transform().m11(), fitted()));
    const double before = view->transform().m11();
    const QSize small = view->size();
    f.window->resize(1900, 1300);
    QTRY_VERIFY(view->width() > small.width() && view->height() > small.height());
    // Waited for, since the view can have its new size before the zoom has followed.
    QTRY_VERIFY(qFuzzyCompare(view->transform().m11(), fitted()));
    QVERIFY(view->transform().m11() > before);
    // Equal scales both ways, so the wall is not stretched to the new shape of the window.
    QVERIFY(qFuzzyCompare(view->transform().m22(), view->transform().m11()));
    // Only the zoom changes; the scene keeps the wall's own coordinates, on which window positions
    // depend.
    QCOMPARE(view->sceneRect(), QRectF(0, 0, 3840, 2160));
}

void tst_EditWindow::clear()
{
    QVERIFY(open());
    QVERIFY2(f.deviceOpen(0, 0, QRect(0, 0, 960, 540)), qPrintable(f.error()));
    QVERIFY2(f.deviceOpen(1, 1, QRect(1920, 0, 960, 540)), qPrintable(f.error()));
    QPushButton *button = child<QPushButton>(f.page, "pushButtonClear");

    // Not confirmed: nothing goes.
    QString question;
    // Installed before the click, which does not return while the question is open.
    answerNextModal([&](QWidget *modal) {
        question = messageText(modal);
        qobject_cast<QDialog *>(modal)->reject();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(question, QStringLiteral("是否关闭全部图层？"));
    QCOMPARE(f.windowItems().size(), 2);
    // Rejecting the question must stop the request from being sent, not merely hide its result.
    QCOMPARE(f.requests(QStringLiteral("clearWindow")), 0);

    // Refused by the device.
    QCOMPARE(f.command(QStringLiteral("fail clearWindow")), QStringLiteral("ok"));
    f.clearToast();
    BoxRecord box;
    // Answers the confirmation this time, so the request reaches the device and is refused there.
    answerBox(&box);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(f.toastText(), QStringLiteral("清空窗口失败！"));
    // The canvas is emptied only after the device has agreed, so both windows are still there.
    QCOMPARE(f.windowItems().size(), 2);

    // The refusal is used up and the handler answers one box, so it is set again for a clear that
    // succeeds.
    answerBox(&box);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(f.model().windows(0).empty());
    QTRY_VERIFY(f.windowItems().isEmpty());
}

void tst_EditWindow::subtitleFollowsTheDevice()
{
    // Shown from the initial data, then as the device changes it.
    QVERIFY(open(QJsonObject(), false, [](DeviceModel &model) { QVERIFY(model.setScreenOSDInfo(subtitle(true)).ok); }));
    UICanvasTextItem *text = textItem(f);
    QVERIFY(text);
    QCOMPARE(text->getScreenOSDInfo().text, QStringLiteral("Welcome"));
    // Far above the windows, which stand at their layer plus one, so they do not cover the text.
    QCOMPARE(text->zValue(), 1000.0);
    QVERIFY(!(text->flags() & QGraphicsItem::ItemIsSelectable));

    NET_SDK::_SCREEN_OSD_INFO changed = subtitle(true);
    changed.text = QStringLiteral("Closing at six");
    QVERIFY(f.model().setScreenOSDInfo(changed).ok);
    // Looks the item up anew on each try, since a change may replace it.
    QTRY_COMPARE(textItem(f)->getScreenOSDInfo().text, QStringLiteral("Closing at six"));
    QCOMPARE(f.library()->getScreenOSDInfo().text, QStringLiteral("Closing at six"));
    QVERIFY(f.model().setScreenOSDInfo(subtitle(false)).ok);
    // An invisible subtitle has no item at all, not a hidden one.
    QTRY_VERIFY(!textItem(f));
}

void tst_EditWindow::pollingStateFromTheDevice()
{
    QVERIFY(open());
    // The plan below names scene 0, so that scene has to exist first.
    QVERIFY(f.model().saveScene(0, QStringLiteral("Morning")).ok);
    QVERIFY(f.model().pollingScene({0}, 10).ok);
    // A plan that is stored but not started does not count as polling.
    QVERIFY(!f.library()->isPollingSceneCurrent());
    QVERIFY(f.model().startPollingScene().ok);
    QTRY_VERIFY(f.library()->isPollingSceneCurrent());
    // A plan on another group is not the shown group's.
    QTest::mouseClick(groupButton(f.page, 1), Qt::LeftButton);
    QVERIFY(f.waitForGroup(1));
    // The plan still runs on the device, but the answer is for the shown group, which is now group
    // 1.
    QVERIFY(!f.library()->isPollingSceneCurrent());
    QVERIFY(f.model().stopPollingScene().ok);
    QSignalSpy status(f.library(), &DeviceConfigManage::pollingStatus);
    // The stop has to reach the client before group 0 is shown again; otherwise the last check
    // could still see the running state.
    QVERIFY(status.wait());
    QTest::mouseClick(groupButton(f.page, 0), Qt::LeftButton);
    QVERIFY(f.waitForGroup(0));
    QVERIFY(!f.library()->isPollingSceneCurrent());
}

// The link goes while a move waits: the move fails, the re-login follows,
// the items and renderers go meanwhile, and the page then shows group 0.
void tst_EditWindow::linkDroppedDuringAMove()
{
    QVERIFY(open());
    QVERIFY2(f.deviceOpen(0, 0, QRect(0, 0, 960, 540)), qPrintable(f.error()));
    // The window to be dragged is on group 1, so ending on group 0 shows that the page started
    // over after the login.
    QTest::mouseClick(groupButton(f.page, 1), Qt::LeftButton);
    QVERIFY(f.waitForGroup(1));
    QVERIFY2(f.deviceOpen(3, 1, QRect(0, 0, 960, 540), 1), qPrintable(f.error()));
    UICanvasWindowItem *item = f.windowItem(3);
    f.select(item);

    bool loginSeen = false;
    int itemsDuringLogin = -1;
    // Set up before the link is dropped, because the login dialog opens by itself and then waits
    // for the password.
    answerNextModal([&](QWidget *modal) {
        auto *login = qobject_cast<LoginDialog *>(modal);
        QVERIFY(login);
        loginSeen = true;
        // Noted while the dialog is open and compared after the drag, so the check falls in the
        // test itself.
        itemsDuringLogin = f.windowItems().size();
        // Takes the delay away again, or the login and the reading that follows would wait for it
        // at each answer.
        QCOMPARE(f.command(QStringLiteral("delay 0")), QStringLiteral("ok"));
        child<QLineEdit>(login, "lineEditPassword")->setText(KestraneFixture::adminPassword());
        QTest::mouseClick(child<QPushButton>(login, "pushButtonOk"), Qt::LeftButton);
    });
    // Slows the answers, so the move is still waiting when the link goes.
    QCOMPARE(f.command(QStringLiteral("delay 300")), QStringLiteral("ok"));
    // Fires only when events are next processed, which happens while the move waits for its
    // answer. A direct call would cut the link before the drag began.
    QTimer::singleShot(0, this, [this] { f.emulator().dropConnections(); });
    f.clearToast();
    f.drag(item->mapToScene(480, 270), item->mapToScene(480, 270) + QPointF(1000, 1000));
    // The drag returns once the move has failed, so the toast can be read at once.
    QCOMPARE(f.toastText(), QStringLiteral("移动窗口失败！"));
    QTRY_VERIFY_WITH_TIMEOUT(loginSeen, 10000);
    QCOMPARE(itemsDuringLogin, 0);
    QTRY_VERIFY(!f.window->isReloginOpen());
    QVERIFY(f.waitForGroup(0));
    QTRY_VERIFY(f.canvasMatchesDevice());
    // The device still has the window at its old place, so the failed move was not carried out
    // after all.
    QCOMPARE(f.model().window(1, 3).x, 0);
}

KR_CLIENT_TEST_MAIN(tst_EditWindow)
#include "tst_EditWindow.moc"

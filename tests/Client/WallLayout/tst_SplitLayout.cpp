// Split layouts on the wall editing page against the emulator: the presets'
// geometry, the menu and its marks, drops on areas and screens, and the
// custom layout drawn and saved in layout-edit mode.

#include "ButtonMenu.h"
#include "EditWindowFixture.h"

#include "EditWindow/SplitLayoutGeometry.h"
#include "EditWindow/SplitLayoutMenu.h"

#include "UICanvasVirtualScreenItem.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QPushButton>

#include <algorithm>

namespace {

// Two groups on one device with disjoint outputs, 0 to 3 for the 2 x 2 wall and 4 and 5 for the 1
// x 2 wall. The tests address them by position: group 0 is Wall A, group 1 is Wall B. Because the
// walls differ in shape and can hold different layouts, an area count tells which group the page
// is showing.
QJsonObject twoWalls()
{
    const QJsonArray groups{
        QJsonObject{{"name", "Wall A"}, {"rows", 2}, {"columns", 2}, {"outputs", QJsonArray{0, 1, 2, 3}}},
        QJsonObject{{"name", "Wall B"}, {"rows", 1}, {"columns", 2}, {"outputs", QJsonArray{4, 5}}},
    };
    return QJsonObject{{"screenGroups", groups}};
}

// Window operations the device would carry out.
const char *const WindowOps[] = {"openWindow", "moveWindow", "closeWindow", "changeWindowSource",
                                 "topWindow", "bottomWindow", "clearWindow"};

} // namespace

// Qt Test runs every test function on one object, so the fixture f is shared, and init and cleanup
// give each test its own start. A test opens the page through f, acts through the buttons or by
// drops, and then compares two sides: the items on the canvas and the record in f.model().
class tst_SplitLayout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void presetGeometry_data();
    void presetGeometry();
    void menuDrawsAreasAndDropsFillThem();
    void freeLayoutTakesScreenDrops();
    void refusalKeepsTheMarksOfTheLayoutInForce();
    void menuOnAnotherGroup();
    void switchingDrawsTheStoredLayoutWithoutWriting();
    void editModeDrawsAndSavesTheCustomLayout();
    void refreshLeavesTheDrawingAlone();
    void emptySaveStoresNoAreas();
    void refusedSaveStaysInEditMode();

private:
    QList<UICanvasVirtualScreenItem *> areas() const;
    UICanvasVirtualScreenItem *area(int index) const;
    QPushButton *button(const char *name) const { return f.page->findChild<QPushButton *>(QLatin1String(name)); }
    SplitLayoutMenu *menu() const { return f.page->findChild<SplitLayoutMenu *>(QStringLiteral("splitLayoutMenu")); }
    // Picks a layout the way an operator does, through the button's menu. The null test comes
    // first because && stops there, so menu()->action() is not called while the page has no menu.
    // Callers must check the result, since false means that nothing was chosen.
    bool choose(int layout)
    {
        return menu() && chooseFromButtonMenu(button("pushButtonSplitLayout"), menu()->action(layout));
    }
    int windowOps() const;

    EditWindowFixture f;
};

// Runs before each test function and also before each data row, so settings kept by one run cannot
// shape the next.
void tst_SplitLayout::init()
{
    ClientTestEnv::clearSettings();
}

void tst_SplitLayout::cleanup()
{
    f.close();
}

// Returns an empty list while there is no page or canvas, which lets a caller poll the size with
// QTRY_COMPARE. The items come in the scene's stacking order, not by area index, so a particular
// area has to be looked up through area().
QList<UICanvasVirtualScreenItem *> tst_SplitLayout::areas() const
{
    QList<UICanvasVirtualScreenItem *> result;
    if (!f.page || !f.page->canvasView())
        return result;
    const QList<QGraphicsItem *> items = f.page->canvasView()->getCurrentScene()->items();
    for (QGraphicsItem *item : items) {
        // The type() test is what makes the static_cast below valid, since the scene also holds
        // screens and windows.
        if (item->type() == UICanvasVirtualScreenItem::Type)
            result.append(static_cast<UICanvasVirtualScreenItem *>(item));
    }
    return result;
}

// Finds an area by its own index instead of its place in the list. The result is null when no such
// area is drawn, so tests first wait for the expected number of areas and only then use the
// pointer.
UICanvasVirtualScreenItem *tst_SplitLayout::area(int index) const
{
    const QList<UICanvasVirtualScreenItem *> all = areas();
    for (UICanvasVirtualScreenItem *item : all) {
        if (item->getIndex() == index)
            return item;
    }
    return nullptr;
}

// Sums the requests of every operation in WindowOps. A test takes the sum before an action and
// compares it afterwards, so requests made during the set-up do not matter and any single
// operation that gets through changes the total.
int tst_SplitLayout::windowOps() const
{
    int count = 0;
    for (const char *op : WindowOps)
        count += f.requests(QLatin1String(op));
    return count;
}

// Each row checks one area of one preset on a wall of a given size. The position is a QPointF and
// the size a QSize because positions keep their fraction while sizes are whole pixels.
void tst_SplitLayout::presetGeometry_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QSizeF>("wall");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("z");

    QTest::newRow("2 whole 4K wall") << 2 << QSizeF(3840, 2160) << 1 << 0 << QPointF(0, 0) << QSize(3840, 2160) << 0.0;
    QTest::newRow("9 first") << 9 << QSizeF(5760, 3240) << 9 << 0 << QPointF(0, 0) << QSize(1920, 1080) << 0.0;
    QTest::newRow("9 second") << 9 << QSizeF(5760, 3240) << 9 << 1 << QPointF(1920, 0) << QSize(1920, 1080) << 0.0;
    // Areas are numbered row by row: in the 3 x 3 preset index 3 is the first of the second row,
    // at y = 3240 / 3 = 1080.
    QTest::newRow("9 second row") << 9 << QSizeF(5760, 3240) << 9 << 3 << QPointF(0, 1080) << QSize(1920, 1080) << 0.0;
    QTest::newRow("4 full") << 4 << QSizeF(1920, 1080) << 2 << 0 << QPointF(0, 0) << QSize(1920, 1080) << 1.0;
    // The inset is a quarter of the wall each way, 1920 / 4 = 480 by 1080 / 4 = 270. It stops one
    // sixteenth of the wall short of the right and bottom edges: 1920 - 480 - 120 = 1320 and 1080
    // - 270 - 67.5 = 742.5. It overlaps the full area, so its z of 2 has to be above that area's
    // 1.
    QTest::newRow("4 inset") << 4 << QSizeF(1920, 1080) << 2 << 1 << QPointF(1320, 742.5) << QSize(480, 270) << 2.0;
    // The large area takes two thirds of the width and the full height. The remaining third, from
    // x = 1280, is split into three areas of 1080 / 3 = 360, with indexes 1 to 3 from top to
    // bottom.
    QTest::newRow("6 large") << 6 << QSizeF(1920, 1080) << 4 << 0 << QPointF(0, 0) << QSize(1280, 1080) << 0.0;
    QTest::newRow("6 right 1") << 6 << QSizeF(1920, 1080) << 4 << 1 << QPointF(1280, 0) << QSize(640, 360) << 0.0;
    QTest::newRow("6 right 3") << 6 << QSizeF(1920, 1080) << 4 << 3 << QPointF(1280, 720) << QSize(640, 360) << 0.0;
    QTest::newRow("7 below 2") << 7 << QSizeF(1920, 1080) << 4 << 2 << QPointF(640, 720) << QSize(640, 360) << 0.0;
    // The large area takes two thirds both ways. Indexes 1 and 2 stand beside it in the right
    // column, and 3 to 5 fill the bottom row from left to right, so index 5 is the corner at
    // (1280, 720).
    QTest::newRow("8 large") << 8 << QSizeF(1920, 1080) << 6 << 0 << QPointF(0, 0) << QSize(1280, 720) << 0.0;
    QTest::newRow("8 right 2") << 8 << QSizeF(1920, 1080) << 6 << 2 << QPointF(1280, 360) << QSize(640, 360) << 0.0;
    QTest::newRow("8 below 3") << 8 << QSizeF(1920, 1080) << 6 << 3 << QPointF(0, 720) << QSize(640, 360) << 0.0;
    QTest::newRow("8 below 5") << 8 << QSizeF(1920, 1080) << 6 << 5 << QPointF(1280, 720) << QSize(640, 360) << 0.0;
    // A width that three does not divide: 1000 / 3 = 333.33, so each area is 333 wide while its
    // position stays at the exact third. The loss does not add up along the row, as the last area
    // starts at 666.67 and not at 2 x 333 = 666.
    QTest::newRow("thirds of 1000, middle") << 8 << QSizeF(1000, 900) << 6 << 4 << QPointF(1000.0 / 3, 600)
                                            << QSize(333, 300) << 0.0;
    QTest::newRow("thirds of 1000, last") << 9 << QSizeF(1000, 900) << 9 << 2 << QPointF(2000.0 / 3, 0)
                                          << QSize(333, 300) << 0.0;
}

// Through the page: the wall of the group decides the geometry.
void tst_SplitLayout::presetGeometry()
{
    QFETCH(int, layout);
    QFETCH(QSizeF, wall);
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(QPointF, pos);
    QFETCH(QSize, size);
    QFETCH(qreal, z);

    // A single screen with the size of the wall under test, so the wall's width and height are
    // exactly those of the data row.
    const QJsonArray groups{QJsonObject{{"name", "Wall"},
                                        {"rows", 1},
                                        {"columns", 1},
                                        {"screenWidth", int(wall.width())},
                                        {"screenHeight", int(wall.height())},
                                        {"outputs", QJsonArray{0}}}};
    QVERIFY2(f.open(QJsonObject{{"screenGroups", groups}}), qPrintable(f.error()));
    QVERIFY(choose(layout));
    // The areas may be drawn after the choice returns, so the count is awaited. Only then is the
    // area looked up by index.
    QTRY_COMPARE(areas().size(), count);
    UICanvasVirtualScreenItem *item = area(index);
    QVERIFY(item);
    // Compared with a tolerance because a third of 1000 has no exact double value, and another
    // order of multiplying and dividing may differ in the last digits.
    QVERIFY(qAbs(item->pos().x() - pos.x()) < 1e-6 && qAbs(item->pos().y() - pos.y()) < 1e-6);
    QCOMPARE(item->size(), size);
    QCOMPARE(item->zValue(), z);
    // Of the layouts in the table, only layout 4, the one with overlapping areas, hides the text.
    QCOMPARE(item->isTextVisible(), layout != 4);
    QVERIFY(!(item->flags() & QGraphicsItem::ItemIsSelectable));
    QCOMPARE(f.model().screenGroup(0).splitLayout, layout);
}

void tst_SplitLayout::menuDrawsAreasAndDropsFillThem()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    QCOMPARE(f.model().screenGroup(0).name, QStringLiteral("Wall 2x2"));
    QVERIFY(button("pushButtonSplitLayout")->isVisible());
    QVERIFY(choose(5));
    QTRY_COMPARE(areas().size(), 4);
    // "4画面1" on the 2 x 2 wall: one area over each screen.
    QList<QRect> screens;
    // The areas are compared with the screens as a set of rectangles, so the test does not fix
    // which index lies over which screen.
    for (UICanvasScreenItem *screen : f.screenItems())
        screens << screen->sceneBoundingRect().toRect();
    for (int i = 0; i < 4; ++i)
        QVERIFY(screens.contains(area(i)->sceneBoundingRect().toRect()));
    QCOMPARE(f.model().screenGroup(0).splitLayout, 5);
    // Both marks are checked, the new one set and the one of the free layout gone, since a mark
    // that was merely added would leave two.
    QVERIFY(menu()->action(5)->isChecked());
    QVERIFY(!menu()->action(0)->isChecked());
    QVERIFY(!button("pushButtonSplitLayoutEdit")->isVisible());
    // With areas over the screens the flag is off on every screen. The next test sees it come back
    // with layout 0.
    for (UICanvasScreenItem *screen : f.screenItems())
        QVERIFY(!screen->customPaintFlag());

    UICanvasVirtualScreenItem *second = area(1);
    f.dropInput(second->sceneBoundingRect().center(), 0);
    // The device's record is awaited before the canvas item, and each has its own wait because
    // they need not appear in the same turn of the event loop.
    QTRY_COMPARE(int(f.model().windows(0).size()), 1);
    QTRY_VERIFY(f.windowItem(0));
    const NET_SDK::_WINDOW_INFO opened = *f.model().windows(0).begin();
    QCOMPARE(EditWindowFixture::recordRect(opened), second->sceneBoundingRect().toRect());
    // A window opened in a preset's area is bound to that area. A window in the free layout can be
    // resized, as freeLayoutTakesScreenDrops shows.
    QVERIFY(!f.windowItem(0)->isItemResizeable());
}

void tst_SplitLayout::freeLayoutTakesScreenDrops()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    // Going through layout 9 first gives the return to layout 0 something to remove; otherwise a
    // count of zero areas would hold from the start.
    QVERIFY(choose(9));
    QTRY_COMPARE(areas().size(), 9);
    QVERIFY(choose(0));
    QTRY_COMPARE(areas().size(), 0);
    for (UICanvasScreenItem *screen : f.screenItems())
        QVERIFY(screen->customPaintFlag());
    // The point lies past x = 1920 and y = 1080, so it falls on the lower right screen. The window
    // takes the whole of that screen, not a place around the drop point.
    f.dropInput(QPointF(2000, 1200), 0);
    QTRY_COMPARE(int(f.model().windows(0).size()), 1);
    QCOMPARE(EditWindowFixture::recordRect(*f.model().windows(0).begin()), QRect(1920, 1080, 1920, 1080));
    QTRY_VERIFY(f.windowItem(0));
    QVERIFY(f.windowItem(0)->isItemResizeable());
}

void tst_SplitLayout::refusalKeepsTheMarksOfTheLayoutInForce()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    QVERIFY(choose(5));
    QTRY_COMPARE(areas().size(), 4);
    QCOMPARE(f.command(QStringLiteral("fail setCurrentGroupSplitLayout")), QStringLiteral("ok"));
    ClientTestDialogs::BoxRecord box;
    // Armed before the choice, because the message box appears as a result of it and has to be
    // answered for the test to go on. The record is filled in through the pointer, so it must live
    // until the box has been seen.
    ClientTestDialogs::answerBox(&box);
    QVERIFY(choose(3));
    QTRY_VERIFY(box.seen);
    QCOMPARE(box.text, QStringLiteral("切换大屏布局失败！"));
    // Collects all the checked entries instead of asking about one, so a second mark is caught as
    // well as a wrong one. Each action carries its layout number in data().
    QList<int> checked;
    for (QAction *action : menu()->actions()) {
        if (action->isChecked())
            checked << action->data().toInt();
    }
    QCOMPARE(checked, QList<int>{5});
    QCOMPARE(areas().size(), 4);
    QCOMPARE(f.model().screenGroup(0).splitLayout, 5);
}

// A choice goes to the group on show. Group 1 takes layout 3 with its two areas, and group 0 must
// still have layout 0.
void tst_SplitLayout::menuOnAnotherGroup()
{
    QVERIFY2(f.open(twoWalls()), qPrintable(f.error()));
    f.page->screenSwitchWidget()->setCurrentIndex(1);
    QVERIFY(f.waitForGroup(1));
    QTRY_VERIFY(button("pushButtonSplitLayout")->isVisible());
    QVERIFY(choose(3));
    QTRY_COMPARE(areas().size(), 2);
    QCOMPARE(f.model().screenGroup(1).splitLayout, 3);
    QCOMPARE(f.model().screenGroup(0).splitLayout, 0);
}

void tst_SplitLayout::switchingDrawsTheStoredLayoutWithoutWriting()
{
    // The layouts are put straight into the model, not through the menu. The setter works on the
    // current group, so the index moves to 1 for the second layout and then back to 0, the group
    // the page is to show first.
    QVERIFY2(f.open(twoWalls(), false, [](DeviceModel &m) {
        m.setCurrentGroupSplitLayout(5);
        m.setCurrentGroupIndex(1);
        m.setCurrentGroupSplitLayout(9);
        m.setCurrentGroupIndex(0);
    }), qPrintable(f.error()));
    QTRY_COMPARE(areas().size(), 4);
    // A to B and back within the 100 ms of the first switch.
    f.page->screenSwitchWidget()->setCurrentIndex(1);
    f.page->screenSwitchWidget()->setCurrentIndex(0);
    QVERIFY(f.waitForGroup(0));
    QTRY_COMPARE(areas().size(), 4);
    // Layout 5 gives four areas and layout 9 gives nine, so the count proves that the canvas
    // followed the switch.
    f.page->screenSwitchWidget()->setCurrentIndex(1);
    QVERIFY(f.waitForGroup(1));
    QTRY_COMPARE(areas().size(), 9);
    // Drawing a stored layout must not send it back to the device. This is checked after all the
    // switches, so it covers the first drawing, the quick change there and back and the last
    // switch.
    QCOMPARE(f.requests(QStringLiteral("setCurrentGroupSplitLayout")), 0);
    QCOMPARE(f.model().screenGroup(0).splitLayout, 5);
    QCOMPARE(f.model().screenGroup(1).splitLayout, 9);
}

void tst_SplitLayout::editModeDrawsAndSavesTheCustomLayout()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    QVERIFY(f.deviceOpen(0, 0, QRect(0, 0, 1920, 1080)));
    QVERIFY(choose(1));
    QPushButton *edit = button("pushButtonSplitLayoutEdit");
    QTRY_VERIFY(edit->isVisible());
    // The window has to be on the canvas before edit mode starts. Without this wait the later
    // count of zero could only mean that it had not arrived yet.
    QTRY_COMPARE(f.windowItems().size(), 1);
    QTest::mouseClick(edit, Qt::LeftButton);
    QVERIFY(edit->isChecked());
    QCOMPARE(edit->text(), QStringLiteral("取消编辑"));
    QVERIFY(button("pushButtonSplitLayoutSave")->isVisible());
    QVERIFY(!button("pushButtonSplitLayout")->isVisible());
    QVERIFY(!f.page->screenSwitchWidget()->isEnabled());
    QCOMPARE(f.windowItems().size(), 0); // the real window makes way for the areas

    // Taken once edit mode is on, so only the drops and the save count. In this mode a drop draws
    // an area on the canvas and must not reach the device as a window operation.
    const int before = windowOps();
    f.dropInput(QPointF(200, 200), 0);
    f.dropInput(QPointF(2000, 1200), 1);
    QTRY_COMPARE(f.windowItems().size(), 2);
    QCOMPARE(windowOps(), before);

    QTest::mouseClick(button("pushButtonSplitLayoutSave"), Qt::LeftButton);
    QTRY_VERIFY(!edit->isChecked());
    const std::set<NET_SDK::_WINDOW_INFO> stored = f.model().layouts().areas(0);
    QCOMPARE(int(stored.size()), 2);
    QList<QRect> rects;
    for (const NET_SDK::_WINDOW_INFO &a : stored)
        rects << EditWindowFixture::recordRect(a);
    // The set's own order is not part of what is tested, so the rectangles are sorted by x. The
    // two drops landed in different columns, x = 0 and x = 1920, which makes the order
    // unambiguous.
    std::sort(rects.begin(), rects.end(), [](const QRect &a, const QRect &b) { return a.x() < b.x(); });
    QCOMPARE(rects, (QList<QRect>{QRect(0, 0, 1920, 1080), QRect(1920, 1080, 1920, 1080)}));
    QCOMPARE(windowOps(), before);
    // Leaving edit mode swaps the canvas back: the two stored areas are drawn as areas, and the
    // window items shrink from the two drawn ones to the one real window.
    QTRY_COMPARE(areas().size(), 2);
    QTRY_COMPARE(f.windowItems().size(), 1);
    QVERIFY(f.canvasMatchesDevice());
    QVERIFY(button("pushButtonSplitLayout")->isVisible());
    QVERIFY(f.page->screenSwitchWidget()->isEnabled());
}

// Refresh while the custom layout is drawn: the drawing stays, and Save
// stores what was drawn, not the device's windows.
void tst_SplitLayout::refreshLeavesTheDrawingAlone()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    QVERIFY(f.deviceOpen(0, 0, QRect(0, 0, 1920, 1080)));
    QVERIFY(choose(1));
    QPushButton *edit = button("pushButtonSplitLayoutEdit");
    QTRY_VERIFY(edit->isVisible());
    QTest::mouseClick(edit, Qt::LeftButton);
    QVERIFY(edit->isChecked());
    // Drawn on the lower right screen while the device's window is on the upper left. Both sides
    // then have exactly one item, so only the rectangle can tell the drawing from the real window.
    f.dropInput(QPointF(2000, 1200), 1);
    QTRY_COMPARE(f.windowItems().size(), 1);
    const QRect drawn(1920, 1080, 1920, 1080);
    QCOMPARE(EditWindowFixture::itemRect(f.windowItems().first()), drawn);

    QTest::mouseClick(button("pushButtonRefresh"), Qt::LeftButton);
    // Gives work queued by the refresh a chance to run. The checks below expect no change, so
    // there is no condition to wait for.
    QCoreApplication::processEvents();
    QVERIFY(edit->isChecked());
    QCOMPARE(f.windowItems().size(), 1);
    QCOMPARE(EditWindowFixture::itemRect(f.windowItems().first()), drawn);

    QTest::mouseClick(button("pushButtonSplitLayoutSave"), Qt::LeftButton);
    QTRY_VERIFY(!edit->isChecked());
    const std::set<NET_SDK::_WINDOW_INFO> stored = f.model().layouts().areas(0);
    QCOMPARE(int(stored.size()), 1);
    QCOMPARE(EditWindowFixture::recordRect(*stored.begin()), drawn);
    // The drawing ended: the device's window is back.
    QTRY_COMPARE(f.windowItems().size(), 1);
    QVERIFY(f.canvasMatchesDevice());
}

void tst_SplitLayout::emptySaveStoresNoAreas()
{
    QVERIFY2(f.open(QJsonObject(), false, [](DeviceModel &m) {
        // Only the id is set. One stored record is enough to have one area drawn and later taken
        // away; its geometry plays no part here.
        NET_SDK::_WINDOW_INFO a;
        a.id = 0;
        m.layouts().store(0, {a});
    }), qPrintable(f.error()));
    QVERIFY(choose(1));
    QTRY_COMPARE(areas().size(), 1);
    QPushButton *edit = button("pushButtonSplitLayoutEdit");
    QTest::mouseClick(edit, Qt::LeftButton);
    // Entering edit mode turns the stored area into a window item, which is why a window is found
    // although the device has none open.
    QTRY_COMPARE(f.windowItems().size(), 1);
    // The area drawn as a window is taken away on the canvas only.
    f.page->preCloseWindow(f.windowItems().first());
    QCOMPARE(f.windowItems().size(), 0);
    QTest::mouseClick(button("pushButtonSplitLayoutSave"), Qt::LeftButton);
    QTRY_VERIFY(!edit->isChecked());
    QVERIFY(f.model().layouts().areas(0).empty());
    // An empty drawing is still sent, as exactly one request. Skipping it would leave the old area
    // stored on the device.
    QCOMPARE(f.requests(QStringLiteral("setVirtualScreens")), 1);
    QTRY_COMPARE(areas().size(), 0);
    QCOMPARE(f.requests(QStringLiteral("closeWindow")), 0);
}

// After a refused save nothing may be lost: edit mode and the drawn window stay, so the operator
// can save again, and the device still has no areas stored.
void tst_SplitLayout::refusedSaveStaysInEditMode()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    QVERIFY(choose(1));
    QPushButton *edit = button("pushButtonSplitLayoutEdit");
    QTRY_VERIFY(edit->isVisible());
    QTest::mouseClick(edit, Qt::LeftButton);
    f.dropInput(QPointF(200, 200), 0);
    QTRY_COMPARE(f.windowItems().size(), 1);
    QCOMPARE(f.command(QStringLiteral("fail setVirtualScreens")), QStringLiteral("ok"));
    ClientTestDialogs::BoxRecord box;
    ClientTestDialogs::answerBox(&box);
    QTest::mouseClick(button("pushButtonSplitLayoutSave"), Qt::LeftButton);
    QTRY_VERIFY(box.seen);
    QCOMPARE(box.text, QStringLiteral("保存布局失败！"));
    // Only a stored layout schedules the leaving.
    QCoreApplication::processEvents();
    QVERIFY(edit->isChecked());
    QCOMPARE(f.windowItems().size(), 1);
    QVERIFY(f.model().layouts().areas(0).empty());
}

KR_CLIENT_TEST_MAIN(tst_SplitLayout)
#include "tst_SplitLayout.moc"

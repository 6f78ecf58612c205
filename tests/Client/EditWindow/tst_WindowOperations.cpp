/*
 * Drives the edit page's window operations against an emulated device: opening, moving, snapping,
 * maximising, layering, changing the source and closing. A gesture or page call goes in through
 * the shared fixture, the device model is read back, and the canvas and toast text are compared
 * with what is expected, so a case shows whether page and device still agree after success or
 * refusal. Settings are cleared before a case, the cases that need a device open the fixture
 * themselves, and cleanup closes it. QTRY checks stand where an item or the device catches up
 * through the event loop; plain ones need the state at once.
 */
#include "EditWindowFixture.h"

#include "EditWindow/EditWindowAttributWidget.h"
#include "EditWindow/SplitLayoutMenu.h"
#include "EditWindow/WindowRules.h"
#include "WallLayout/ButtonMenu.h"

#include "NDIntAttribute.h"
#include "UICanvasVirtualScreenItem.h"

#include <QContextMenuEvent>
#include <QJsonArray>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace {

using WINDOW_INFO = NET_SDK::_WINDOW_INFO;

// Configuration for open() that sets the device's window limit. The limit counts units per output
// port, so with 9 a port carries nine one-unit inputs, or two of four units and one of one.
QJsonObject windowCount(int count)
{
    return QJsonObject{{QStringLiteral("device"), QJsonObject{{QStringLiteral("windowCount"), count}}}};
}

// Takes the middle in item coordinates and maps it to the scene, so each call gives the place
// where the item is now. A test that needs the old centre after a move has to keep it beforehand.
QPointF centre(UICanvasItemBase *item)
{
    return item->mapToScene(item->size().width() / 2.0, item->size().height() / 2.0);
}

QPointF centreOf(const QRectF &rect)
{
    return rect.center();
}

// The window menu's entries in the language the client runs in.
QString moveTop()
{
    // The translation context has to be the one the menu's own texts use, because
    // chooseFromContextMenu() compares the strings exactly. Without a loaded translation Qt hands
    // back "MoveTop" itself.
    return QCoreApplication::translate("UICanvasWindowItem", "MoveTop");
}

QString moveBottom()
{
    return QCoreApplication::translate("UICanvasWindowItem", "MoveBottom");
}

} // namespace

// QFETCH and addColumn carry a QVector of these through QVariant, which needs the element type
// declared. It has to stand outside the unnamed namespace and ahead of the first use in
// snapRules_data().
Q_DECLARE_METATYPE(WindowRules::CellScreen)

class tst_WindowOperations : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init() and cleanup() around every data row, not just around each test function,
    // so the rows of one table do not see each other's windows.
    void init();
    void cleanup();

    void snapRules_data();
    void snapRules();
    void idGap_data();
    void idGap();
    void layerAndZ();
    void deviceRect_data();
    void deviceRect();
    void rubberBandOpensTheChosenInput();
    void resourceLimit();
    void dragMovesOnTheDevice();
    void typedMoveShownAsTheDeviceHasIt();
    void stalledDeviceDuringDrag();
    void noSecondGestureWhileWaiting();
    void snapAndRestore();
    void maximiseAndRestore_data();
    void maximiseAndRestore();
    void maximiseOverTheLimitSendsNothing();
    void raiseAndLower();
    void closeButtonLowersTheWindowsAbove();
    void dropOnWindowChangesSource();
    void refusals_data();
    void refusals();
    void oddDeviceGeometry();

private:
    // These helpers are plain private methods, not slots, because QtTest would run a private slot
    // without arguments as a test of its own.
    bool open(const QJsonObject &config = QJsonObject());
    QPointF buttonPoint(UICanvasWindowItem *item, bool maximise);
    void chooseFromContextMenu(UICanvasWindowItem *item, const QString &text);

    EditWindowFixture f;
};

void tst_WindowOperations::init()
{
    // Settings outlive a client page, so what an earlier case stored could otherwise change how
    // the next page starts.
    ClientTestEnv::clearSettings();
}

void tst_WindowOperations::cleanup()
{
    f.close();
}

// Prints the fixture's error itself, since callers wrap the call in a bare QVERIFY that would
// report nothing but "open() returned FALSE".
bool tst_WindowOperations::open(const QJsonObject &config)
{
    if (f.open(config))
        return true;
    qWarning("%s", qPrintable(f.error()));
    return false;
}

// Gives the scene point of a title button, ready for click(). The window is selected as a side
// effect, before the button's rectangle is read. The point holds for the window's present size, so
// ask again after it has been resized.
QPointF tst_WindowOperations::buttonPoint(UICanvasWindowItem *item, bool maximise)
{
    f.select(item);
    const QRectF rect = maximise ? item->maximizeButtonRect() : item->closeButtonRect();
    return item->mapToScene(rect.center());
}

// Picks an entry of a window's context menu as the operator does.
void tst_WindowOperations::chooseFromContextMenu(UICanvasWindowItem *item, const QString &text)
{
    // The result is checked straight after the event is sent, so the menu has to be answered while
    // that call is still running. A polling timer does this from the menu's own event loop and
    // therefore has to be started first.
    bool found = false;
    QTimer timer;
    timer.setInterval(5);
    // The timer is also the context object, so the connection ends with it and the lambda cannot
    // run after the locals it refers to are gone.
    connect(&timer, &QTimer::timeout, &timer, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped before the key goes out, or a further tick could send a second key while the
        // first is being handled.
        timer.stop();
        for (QAction *action : menu->actions()) {
            if (action->text() == text) {
                menu->setActiveAction(action);
                found = true;
            }
        }
        // Return triggers the entry made active above. If the text was not found, Escape closes
        // the menu instead, so the test fails on the check below rather than hanging in an open
        // menu.
        QTest::keyClick(menu, found ? Qt::Key_Return : Qt::Key_Escape);
    });
    timer.start();
    // Near the left edge: windows placed side by side overlap there least.
    const QPoint p = f.viewPoint(item->mapToScene(40, item->size().height() - 40));
    // The view's context menu event needs both positions: the viewport one finds the window under
    // the pointer, the global one is on the screen.
    QContextMenuEvent event(QContextMenuEvent::Mouse, p, f.view->viewport()->mapToGlobal(p));
    QApplication::sendEvent(f.view->viewport(), &event);
    // A failed check inside a helper leaves the helper, not the test function: the case is marked
    // as failed, but the caller's next lines still run.
    QVERIFY2(found, qPrintable(text));
}

// ---------------------------------------------------------------- rules

void tst_WindowOperations::snapRules_data()
{
    using Screen = WindowRules::CellScreen;
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QVector<Screen>>("screens");
    QTest::addColumn<QRect>("snapped");
    // The numbers after the rectangle are rows and columns. Two by two on 1920 x 1080 gives cells
    // of 960 x 540.
    const Screen left{QRectF(0, 0, 1920, 1080), 2, 2};
    const Screen right{QRectF(1920, 0, 1920, 1080), 2, 2};
    QTest::newRow("inside one cell") << QRect(100, 50, 300, 200) << QVector<Screen>{left} << QRect(0, 0, 960, 540);
    QTest::newRow("over two screens") << QRect(1800, 500, 300, 100) << QVector<Screen>{left, right}
                                      << QRect(960, 0, 1920, 1080);
    // The part off the screen is ignored. The window runs from -100 to 200 both ways, and the
    // first cell is the one it touches.
    QTest::newRow("beyond the outer edges") << QRect(-100, -100, 300, 300) << QVector<Screen>{left}
                                            << QRect(0, 0, 960, 540);
    QTest::newRow("on cell edges already") << QRect(960, 540, 960, 540) << QVector<Screen>{left}
                                           << QRect(960, 540, 960, 540);
    // Cells of 333.33 pixels have their edges cut to whole pixels: the third runs from 666 to
    // 1000, so it is 334 wide and leaves no gap at the screen's right edge.
    QTest::newRow("one cell, 3 columns") << QRect(700, 10, 10, 10) << QVector<Screen>{{QRectF(0, 0, 1000, 90), 1, 3}}
                                         << QRect(666, 0, 334, 90);
}

void tst_WindowOperations::snapRules()
{
    QFETCH(QRect, window);
    QFETCH(QVector<WindowRules::CellScreen>, screens);
    QFETCH(QRect, snapped);
    // A snapped window is the union of the cells it touches. For the two-screen row, x 1800 to
    // 2100 touches the columns from 960 to 2880, and y 500 to 600 crosses the row edge at 540,
    // hence 1920 x 1080.
    QCOMPARE(WindowRules::snapToCells(window, screens), snapped);
}

// ---------------------------------------------------------------- opening

void tst_WindowOperations::idGap_data()
{
    // A new window takes the lowest free id, so a gap is filled before the list grows: with 0 and
    // 2 taken the next is 1, and with 1 and 2 taken it is 0.
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<int>("expected");
    QTest::newRow("0, 1, 2") << QList<int>{0, 1, 2} << 3;
    QTest::newRow("1, 2") << QList<int>{1, 2} << 0;
    QTest::newRow("0, 2") << QList<int>{0, 2} << 1;
    QTest::newRow("none") << QList<int>() << 0;
}

void tst_WindowOperations::idGap()
{
    QFETCH(QList<int>, ids);
    QFETCH(int, expected);
    QVERIFY(open());
    // Up to three windows of 640 stand side by side on the first screen, which leaves the second
    // one free for the drop.
    int n = 0;
    for (int id : ids)
        QVERIFY2(f.deviceOpen(id, 0, QRect(n++ * 640, 0, 640, 360)), qPrintable(f.error()));
    // An input dropped on the second screen, from the input tree.
    f.dropInput(centreOf(QRectF(1920, 0, 1920, 1080)), 1);
    // The model is asked for the expected id directly. An id it does not hold comes back as a
    // record with id -1, so a wrong choice fails on the next line.
    const WINDOW_INFO opened = f.model().window(0, expected);
    QCOMPARE(opened.id, expected);
    QCOMPARE(opened.source, 1);
    // Dropped on a free place, the input fills the whole screen under the pointer.
    QCOMPARE(EditWindowFixture::recordRect(opened), QRect(1920, 0, 1920, 1080));
    QVERIFY(f.windowItem(expected));
    QCOMPARE(f.model().windows(0).size(), size_t(ids.size() + 1));
}

void tst_WindowOperations::layerAndZ()
{
    QVERIFY(open());
    // Inputs 8 and 9 are on a 4K card (2 units), 12 on an 8K card (4 units).
    QVERIFY2(f.deviceOpen(0, 8, QRect(0, 0, 640, 360)), qPrintable(f.error()));
    QVERIFY2(f.deviceOpen(1, 9, QRect(1920, 0, 640, 360)), qPrintable(f.error()));
    QVERIFY2(f.deviceOpen(2, 12, QRect(0, 1080, 640, 360)), qPrintable(f.error()));
    // The fourth screen is empty, so the drop opens a window rather than changing the source of
    // one.
    f.dropInput(centreOf(QRectF(1920, 1080, 1920, 1080)), 0);
    UICanvasWindowItem *item = f.windowItem(3);
    QVERIFY(item);
    // Layers count units, not windows: 2 + 2 + 4 are taken below, so the new window is on layer 8.
    // The canvas draws a window at its layer plus one, which gives z 9.
    QCOMPARE(item->zValue(), 9.0);
    QCOMPARE(item->getWindowInfo().layer, 8);
    QCOMPARE(f.model().window(0, 3).layer, 8);
}

void tst_WindowOperations::deviceRect_data()
{
    // The page cuts x and width to multiples of 64 towards zero: 130 becomes 128, 700 becomes 640
    // and -70 becomes -64. Y goes to even numbers the same way, so -91 becomes -90 while -92
    // stays.
    QTest::addColumn<QRect>("drawn");
    QTest::addColumn<QRect>("stored"); // null: the device refuses it
    QTest::newRow("x 130, width 700") << QRect(130, 100, 700, 300) << QRect(128, 100, 640, 300);
    QTest::newRow("x -70") << QRect(-70, 100, 700, 300) << QRect(-64, 100, 640, 300);
    QTest::newRow("y -91") << QRect(0, -91, 640, 300) << QRect(0, -90, 640, 300);
    QTest::newRow("y -92 kept") << QRect(0, -92, 640, 300) << QRect(0, -92, 640, 300);
    // X is held at -4096 however far left the window was drawn. The width of 6400 is 100 x 64 and
    // passes unchanged.
    QTest::newRow("x below -4096") << QRect(-5000, 0, 6400, 300) << QRect(-4096, 0, 6400, 300);
    QTest::newRow("under 64 wide") << QRect(100, 100, 50, 300) << QRect();
}

void tst_WindowOperations::deviceRect()
{
    QFETCH(QRect, drawn);
    QFETCH(QRect, stored);
    QVERIFY(open());
    f.clearToast();
    const bool opened = f.page->openWindow(drawn.x(), drawn.y(), drawn.width(), drawn.height(), 0, -1);
    // The return value tells whether the device took the window, so the null rectangle of the last
    // row stands for false here.
    QCOMPARE(opened, !stored.isNull());
    if (stored.isNull()) {
        // Width 0 goes out and the device refuses it: the item is taken back.
        QCOMPARE(f.toastText(), QStringLiteral("开窗失败！"));
        QVERIFY(f.model().windows(0).empty());
        // The device never held the window, which can be checked at once. Its item leaves the
        // canvas later, hence the wait.
        QTRY_VERIFY(f.windowItems().isEmpty());
        return;
    }
    QCOMPARE(EditWindowFixture::recordRect(f.model().window(0, 0)), stored);
    QVERIFY(f.canvasMatchesDevice());
}

void tst_WindowOperations::rubberBandOpensTheChosenInput()
{
    QVERIFY(open());
    InputCardTreeWidget *tree = f.inputTree();
    // The current entry of the input tree decides which input a rubber band opens.
    tree->setCurrentItem(f.inputTreeItem(6));
    f.drag(QPointF(100, 1200), QPointF(1000, 1900));
    const WINDOW_INFO opened = f.model().window(0, 0);
    QCOMPARE(opened.source, 6);
    // The band maps through the view, so the exact rectangle is not compared. What must hold is
    // the 64 grid, the third screen under the band, and a canvas equal to the device.
    QCOMPARE(opened.x % 64, 0);
    QCOMPARE(opened.width % 64, 0);
    QVERIFY(QRect(0, 1080, 1920, 1080).intersects(EditWindowFixture::recordRect(opened)));
    QVERIFY(f.canvasMatchesDevice());
}

void tst_WindowOperations::resourceLimit()
{
    QVERIFY(open(windowCount(9)));
    // Makes sure the configured limit has reached the client, since the page judges by the
    // client's value.
    QCOMPARE(f.library()->getMaxWindowCount(), 9);
    // Every window on the first screen: one output port carries them all.
    for (int i = 0; i < 9; ++i)
        QVERIFY2(f.page->openWindow(i * 64, 0, 640, 360, 0, -1), qPrintable(QString::number(i)));
    QCOMPARE(f.requests(QStringLiteral("openWindow")), 9);
    f.clearToast();
    // The tenth one-unit window would make 10 units on a port of 9. The page refuses it before
    // anything is sent, so the request count below stays at 9.
    QVERIFY(!f.page->openWindow(640, 0, 640, 360, 1, -1));
    QCOMPARE(f.toastText(), QStringLiteral("资源超限，操作无效！"));
    QTRY_COMPARE(f.windowItems().size(), 9);
    QCOMPARE(f.requests(QStringLiteral("openWindow")), 9);
    QVERIFY(f.canvasMatchesDevice());
}

// ---------------------------------------------------------------- moving

void tst_WindowOperations::dragMovesOnTheDevice()
{
    QVERIFY(open());
    QVERIFY2(f.deviceOpen(5, 1, QRect(0, 0, 960, 540)), qPrintable(f.error()));
    UICanvasWindowItem *item = f.windowItem(5);
    f.select(item);
    // Far enough to change both coordinates. The exact target is left open because the device's
    // grid decides it; the later checks use the stored position.
    f.drag(centre(item), centre(item) + QPointF(1400, 700));
    const WINDOW_INFO moved = f.model().window(0, 5);
    QVERIFY(moved.x > 0 && moved.y > 0);
    QCOMPARE(moved.x % 64, 0);
    QString why;
    QVERIFY2(f.canvasMatchesDevice(&why), qPrintable(why));
    // The status text has to give the same position as the model, so both ways of asking the
    // emulator are compared.
    QVERIFY(f.command(QStringLiteral("status"))
                .contains(QStringLiteral("window 5: input 1 at %1,%2").arg(moved.x).arg(moved.y)));

    // The device refuses the next move: the window goes back where it has it.
    QCOMPARE(f.command(QStringLiteral("fail moveWindow")), QStringLiteral("ok"));
    f.clearToast();
    f.drag(centre(item), centre(item) - QPointF(700, 500));
    QCOMPARE(f.toastText(), QStringLiteral("移动窗口失败！"));
    // Compared with the record kept from the first move, not with the start position: a refusal
    // takes back one step, not the whole history.
    QCOMPARE(EditWindowFixture::recordRect(f.model().window(0, 5)), EditWindowFixture::recordRect(moved));
    QVERIFY2(f.canvasMatchesDevice(&why), qPrintable(why));

    // Past the right edge of the wall the window is closed on the device.
    const qreal right = f.view->sceneRect().right();
    f.drag(centre(item), QPointF(right + 300, centre(item).y()));
    // An id of -1 is how the model answers for a window it no longer has.
    QCOMPARE(f.model().window(0, 5).id, -1);
    QTRY_VERIFY(f.windowItems().isEmpty());
}

// X typed into the Attribute dock goes to the device on the 64 grid; the
// dock, the window and its label all show where the device has it.
void tst_WindowOperations::typedMoveShownAsTheDeviceHasIt()
{
    QVERIFY(open());
    // The page settles first: the group's stored layout is drawn 100 ms
    // after the switch, long before an operator types.
    auto *menu = f.page->findChild<SplitLayoutMenu *>(QStringLiteral("splitLayoutMenu"));
    QVERIFY(menu);
    QTRY_VERIFY(menu->action(0)->isChecked());
    QVERIFY2(f.deviceOpen(0, 0, QRect(0, 0, 960, 540)), qPrintable(f.error()));
    UICanvasWindowItem *item = f.windowItem(0);
    f.select(item);
    // Finds the field afresh on each call, because the dock may replace its editor. It gives null
    // while there is no editor, which the waits below rely on.
    auto editorX = [this]() -> QSpinBox * {
        QWidget *editor = f.page->attributeWidget()->nodeWidget();
        return editor ? editor->findChild<QSpinBox *>(QStringLiteral("xPt")) : nullptr;
    };
    QTRY_VERIFY(editorX());
    // A guarded pointer, as the spin box may be deleted while the device answers. It turns null
    // then instead of dangling.
    QPointer<QSpinBox> x = editorX();
    QCOMPARE(x->value(), 0);
    x->setFocus();
    // Selects the present 0, so that the typed digits replace it rather than being added to it.
    QTest::keyClick(x, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(x, QStringLiteral("1000"));
    // The entry ends from the event loop, as the operator's key does: the
    // dock may rebuild its editor while the device answers.
    QTimer::singleShot(0, x, [x] { QTest::keyClick(x, Qt::Key_Return); });
    // The wait runs the event loop, which lets the posted Return go out. The count covers the
    // typed digits too, so one request stands for the whole entry.
    QTRY_COMPARE(f.requests(QStringLiteral("moveWindow")), 1);
    // 1000 is cut to 15 x 64 = 960.
    QTRY_COMPARE(EditWindowFixture::recordRect(f.model().window(0, 0)), QRect(960, 0, 960, 540));
    QCOMPARE(item->pos(), QPointF(960, 0));
    QTRY_VERIFY(editorX());
    // The field is looked up again, since the one typed into may be gone. It has to show 960, not
    // the 1000 that was typed.
    QCOMPARE(editorX()->value(), 960);
    QVERIFY2(item->infoText().contains(QStringLiteral("(960, 0)")), qPrintable(item->infoText()));
    QVERIFY(f.canvasMatchesDevice());
}

void tst_WindowOperations::stalledDeviceDuringDrag()
{
    QVERIFY(open());
    QVERIFY2(f.deviceOpen(1, 0, QRect(0, 0, 960, 540)), qPrintable(f.error()));
    UICanvasWindowItem *item = f.windowItem(1);
    f.select(item);
    // Set after the window was opened and selected, so that the drag alone meets a silent device.
    f.emulator().setStalled(true);
    f.clearToast();
    // The release waits for the device until the request times out.
    f.drag(centre(item), centre(item) + QPointF(1000, 600));
    f.emulator().setStalled(false);
    // A timeout gives the same message as a refusal, and the window returns to its old place in
    // the same way.
    QCOMPARE(f.toastText(), QStringLiteral("移动窗口失败！"));
    QCOMPARE(EditWindowFixture::recordRect(f.model().window(0, 1)), QRect(0, 0, 960, 540));
    QString why;
    QVERIFY2(f.canvasMatchesDevice(&why), qPrintable(why));
}

void tst_WindowOperations::noSecondGestureWhileWaiting()
{
    QVERIFY(open());
    QVERIFY2(f.deviceOpen(1, 0, QRect(0, 0, 960, 540)), qPrintable(f.error()));
    UICanvasWindowItem *item = f.windowItem(1);
    f.select(item);
    // The delayed answer keeps the first move waiting long enough for a second gesture to come in
    // between.
    QCOMPARE(f.command(QStringLiteral("delay 200")), QStringLiteral("ok"));
    // Both ends are fixed before the drag, because the centre of the item moves along with it.
    const QPointF from = centre(item);
    const QPointF to = from + QPointF(1920, 0);
    bool tried = false;
    // Runs inside the first move's wait: the operator grabs the window again.
    QTimer::singleShot(0, this, [&] {
        tried = true;
        f.drag(centre(item), centre(item) + QPointF(0, 1080));
        f.doubleClick(centre(item));
    });
    f.drag(from, to);
    // Without this the test would also pass if the second gesture had not taken place at all.
    QVERIFY(tried);
    QCOMPARE(f.command(QStringLiteral("delay 0")), QStringLiteral("ok"));
    // Requests are answered in order: once this one is, nothing else is on its way.
    NET_SDK::_NET_CFG cfg;
    QVERIFY(f.library()->getNetCfg(cfg));
    // A second drag or the double click would each have added a move, so one request shows that
    // both were ignored during the wait.
    QCOMPARE(f.requests(QStringLiteral("moveWindow")), 1);
    const WINDOW_INFO held = f.model().window(0, 1);
    QCOMPARE(held.y, 0);
    // The drag was 1920 to the right, and the grid can take off less than 64. Y staying 0 above
    // rules out the second drag's 1080 down.
    QVERIFY(held.x >= 1920 - 64);
    QString why;
    QVERIFY2(f.canvasMatchesDevice(&why), qPrintable(why));
}

void tst_WindowOperations::snapAndRestore()
{
    QVERIFY(open());
    QVERIFY2(f.deviceOpen(2, 0, QRect(100, 50, 300, 200)), qPrintable(f.error()));
    UICanvasWindowItem *item = f.windowItem(2);
    // A window opened directly on the device keeps x 100 and width 300, off the 64 grid that the
    // page's own openWindow() applies.
    QCOMPARE(EditWindowFixture::itemRect(item), QRect(100, 50, 300, 200));
    // Below the title strip, whose buttons take clicks of their own.
    f.doubleClick(item->mapToScene(150, 190));
    // The window spans 100 to 400 and 50 to 250, all within the first 960 x 540 cell of the
    // screen.
    QCOMPARE(EditWindowFixture::recordRect(f.model().window(0, 2)), QRect(0, 0, 960, 540));
    QVERIFY(item->isZoomIn());
    QVERIFY(f.canvasMatchesDevice());
    // The item is now 960 x 540, so the second point is taken from its new size, again away from
    // the title strip.
    f.doubleClick(item->mapToScene(480, 500));
    // Restoring brings back the exact old rectangle, off the grid as it was, so the values have to
    // be remembered and not worked out again.
    QCOMPARE(EditWindowFixture::recordRect(f.model().window(0, 2)), QRect(100, 50, 300, 200));
    QVERIFY(!item->isZoomIn());
    QVERIFY(f.canvasMatchesDevice());
}

void tst_WindowOperations::maximiseAndRestore_data()
{
    // The two flags are not combined: after a refused maximise there is nothing to restore, and
    // the test ends there.
    QTest::addColumn<bool>("refuseMaximise");
    QTest::addColumn<bool>("refuseRestore");
    QTest::newRow("accepted") << false << false;
    QTest::newRow("maximise refused") << true << false;
    QTest::newRow("restore refused") << false << true;
}

void tst_WindowOperations::maximiseAndRestore()
{
    QFETCH(bool, refuseMaximise);
    QFETCH(bool, refuseRestore);
    QVERIFY(open());
    const QRect small(0, 0, 960, 540);
    // The wall is two by two screens of 1920 x 1080.
    const QRect wall(0, 0, 3840, 2160);
    QVERIFY2(f.deviceOpen(1, 0, small), qPrintable(f.error()));
    UICanvasWindowItem *item = f.windowItem(1);
    QString why;

    if (refuseMaximise)
        QCOMPARE(f.command(QStringLiteral("fail moveWindow")), QStringLiteral("ok"));
    f.clearToast();
    f.click(buttonPoint(item, true));
    QCOMPARE(EditWindowFixture::recordRect(f.model().window(0, 1)), refuseMaximise ? small : wall);
    // Rectangle and flag have to change together. A flag set on a refused move would make the next
    // click restore a window that was not enlarged.
    QCOMPARE(f.model().window(0, 1).maximized, !refuseMaximise);
    QCOMPARE(f.toastText(), refuseMaximise ? QStringLiteral("移动窗口失败！") : QString());
    QVERIFY2(f.canvasMatchesDevice(&why), qPrintable(why));
    QCOMPARE(item->getWindowInfo().maximized, !refuseMaximise);
    if (refuseMaximise)
        return;

    if (refuseRestore)
        QCOMPARE(f.command(QStringLiteral("fail moveWindow")), QStringLiteral("ok"));
    // The button point is worked out again, because the button has moved with the enlarged window.
    f.click(buttonPoint(item, true));
    QCOMPARE(EditWindowFixture::recordRect(f.model().window(0, 1)), refuseRestore ? wall : small);
    QCOMPARE(f.model().window(0, 1).maximized, refuseRestore);
    QVERIFY2(f.canvasMatchesDevice(&why), qPrintable(why));
    // After a refused restore the item must still count as maximised, so that another click tries
    // the restore again.
    QCOMPARE(item->getWindowInfo().maximized, refuseRestore);
}

void tst_WindowOperations::maximiseOverTheLimitSendsNothing()
{
    QVERIFY(open(windowCount(9)));
    // The second screen's port carries 4 + 4 + 1 units already.
    QVERIFY2(f.deviceOpen(0, 12, QRect(1920, 0, 640, 360)), qPrintable(f.error()));
    QVERIFY2(f.deviceOpen(1, 15, QRect(2560, 0, 640, 360)), qPrintable(f.error()));
    QVERIFY2(f.deviceOpen(2, 1, QRect(3200, 0, 640, 360)), qPrintable(f.error()));
    QVERIFY2(f.deviceOpen(3, 0, QRect(0, 0, 640, 360)), qPrintable(f.error()));
    UICanvasWindowItem *item = f.windowItem(3);
    // The count is kept before the click and compared afterwards, so the check holds whatever the
    // preparation sent.
    const int moves = f.requests(QStringLiteral("moveWindow"));
    f.clearToast();
    // Maximised, window 3 would cover every screen and add its one unit to the second port: 9 + 1
    // exceeds 9, although its own port has room.
    f.click(buttonPoint(item, true));
    QCOMPARE(f.toastText(), QStringLiteral("资源超限，操作无效！"));
    QCOMPARE(f.requests(QStringLiteral("moveWindow")), moves);
    QVERIFY(!item->getWindowInfo().maximized);
    QVERIFY(f.canvasMatchesDevice());
}

// ---------------------------------------------------------------- layers and closing

void tst_WindowOperations::raiseAndLower()
{
    QVERIFY(open());
    for (int id = 0; id < 3; ++id)
        QVERIFY2(f.deviceOpen(id, 0, QRect(id * 1024, 0, 960, 540)), qPrintable(f.error()));
    f.clearToast();
    // The window opened last is already on top. The page answers this itself, so no request goes
    // out.
    chooseFromContextMenu(f.windowItem(2), moveTop());
    QCOMPARE(f.toastText(), QStringLiteral("已经是顶层窗口！"));
    QCOMPARE(f.requests(QStringLiteral("topWindow")), 0);

    chooseFromContextMenu(f.windowItem(0), moveTop());
    QCOMPARE(f.requests(QStringLiteral("topWindow")), 1);
    // The raised window takes layer 2 and the two others each move down by one.
    QCOMPARE(f.model().window(0, 0).layer, 2);
    QVERIFY(f.canvasMatchesDevice());

    // Window 1 is at the bottom now.
    f.clearToast();
    chooseFromContextMenu(f.windowItem(1), moveBottom());
    QCOMPARE(f.toastText(), QStringLiteral("已经是底层窗口！"));
    chooseFromContextMenu(f.windowItem(0), moveBottom());
    QCOMPARE(f.model().window(0, 0).layer, 0);
    QVERIFY(f.canvasMatchesDevice());
}

void tst_WindowOperations::closeButtonLowersTheWindowsAbove()
{
    QVERIFY(open());
    // Layers 0 (4K, two units), 2 and 3.
    QVERIFY2(f.deviceOpen(0, 8, QRect(0, 0, 960, 540)), qPrintable(f.error()));
    QVERIFY2(f.deviceOpen(1, 0, QRect(1024, 0, 960, 540)), qPrintable(f.error()));
    QVERIFY2(f.deviceOpen(2, 1, QRect(2048, 0, 960, 540)), qPrintable(f.error()));
    // Window 2 lies on layer 3, above two units and one, and is drawn one higher.
    QCOMPARE(f.windowItem(2)->zValue(), 4.0);
    // The item goes from inside its own mouse handler.
    f.click(buttonPoint(f.windowItem(0), false));
    QCOMPARE(f.model().window(0, 0).id, -1);
    QTRY_VERIFY(!f.windowItem(0));
    // Closing the 4K window frees two units, so those above fall by two layers, not one: 2 becomes
    // 0 and 3 becomes 1, drawn at z 1 and 2.
    QCOMPARE(f.windowItem(1)->zValue(), 1.0);
    QCOMPARE(f.windowItem(2)->zValue(), 2.0);
    QVERIFY(f.canvasMatchesDevice());
}

void tst_WindowOperations::dropOnWindowChangesSource()
{
    QVERIFY(open());
    QVERIFY2(f.deviceOpen(0, 0, QRect(0, 0, 960, 540)), qPrintable(f.error()));
    // The point is the middle of the open window, so the drop changes its source instead of
    // opening a second one, as the count at the end confirms.
    f.dropInput(QPointF(480, 270), 1);
    QCOMPARE(f.model().window(0, 0).source, 1);
    // The stored name follows the new source as well.
    QCOMPARE(f.model().window(0, 0).name, QStringLiteral("HDMI 2"));
    QCOMPARE(f.windowItem(0)->getWindowInfo().source, 1);
    QCOMPARE(f.windowItems().size(), 1);
}

// ---------------------------------------------------------------- refusals

void tst_WindowOperations::refusals_data()
{
    // The op text is also the request name that the emulator is told to refuse and whose count is
    // checked. "resources" is the exception and takes a path of its own.
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("toast");
    QTest::newRow("open") << "openWindow" << QStringLiteral("开窗失败！");
    QTest::newRow("move") << "moveWindow" << QStringLiteral("移动窗口失败！");
    QTest::newRow("close") << "closeWindow" << QStringLiteral("关窗失败！");
    QTest::newRow("source") << "changeWindowSource" << QStringLiteral("窗口切换信号源失败！");
    QTest::newRow("top") << "topWindow" << QStringLiteral("窗口置顶失败！");
    QTest::newRow("bottom") << "bottomWindow" << QStringLiteral("窗口置底失败！");
    // The page refuses, not the device: in a preset layout the move is taken
    // back and the window stays open.
    QTest::newRow("move over the limit in a preset layout") << "resources"
                                                            << QStringLiteral("资源超限，操作无效！");
}

// Each refusal shows its message, and the canvas shows what the device holds.
void tst_WindowOperations::refusals()
{
    QFETCH(QString, op);
    QFETCH(QString, toast);
    // This row tests a refusal by the page itself, so it needs another limit, other windows and a
    // layout, while no failure is armed on the device.
    const bool resources = op == QLatin1String("resources");
    // Two units a port: window 0 (a 4K input) fills the first screen's port,
    // window 1 stands on the second screen.
    QVERIFY(open(resources ? windowCount(2) : QJsonObject()));
    QVERIFY2(f.deviceOpen(0, resources ? 8 : 0, QRect(0, 0, 960, 540)), qPrintable(f.error()));
    // In the other rows window 1 overlaps window 0 from x 320 to 960 and lies above it, so both
    // raising window 0 and lowering window 1 have something to change.
    QVERIFY2(f.deviceOpen(1, 1, resources ? QRect(1920, 0, 960, 540) : QRect(320, 0, 960, 540)),
             qPrintable(f.error()));
    if (resources) {
        // "4画面1": one area over each screen.
        auto *menu = f.page->findChild<SplitLayoutMenu *>(QStringLiteral("splitLayoutMenu"));
        QVERIFY(menu);
        QVERIFY(chooseFromButtonMenu(f.page->findChild<QPushButton *>(QStringLiteral("pushButtonSplitLayout")),
                                     menu->action(5)));
        // Waits until the device holds the layout, since the drag below has to be judged by its
        // areas.
        QTRY_COMPARE(f.model().screenGroup(0).splitLayout, 5);
    } else {
        QCOMPARE(f.command(QStringLiteral("fail ") + op), QStringLiteral("ok"));
    }
    // Cleared after all preparation, so the text checked at the end can come from the tested step
    // alone.
    f.clearToast();
    if (resources) {
        // Released over the first screen's area, which it would fill beside window 0.
        UICanvasWindowItem *item = f.windowItem(1);
        f.select(item);
        // Window 0 uses both units of the first port, so one more would make 3 of 2. Neither a
        // move nor a close may be sent.
        f.drag(centre(item), QPointF(1400, 800));
        QCOMPARE(f.requests(QStringLiteral("moveWindow")), 0);
        QCOMPARE(f.requests(QStringLiteral("closeWindow")), 0);
        QCOMPARE(EditWindowFixture::recordRect(f.model().window(0, 1)), QRect(1920, 0, 960, 540));
    } else if (op == QLatin1String("openWindow")) {
        // The middle of the fourth screen, where no window stands, so that the drop has to open
        // one.
        f.dropInput(QPointF(2880, 1620), 2);
    } else if (op == QLatin1String("moveWindow")) {
        UICanvasWindowItem *item = f.windowItem(1);
        f.select(item);
        f.drag(centre(item), centre(item) + QPointF(1200, 900));
    } else if (op == QLatin1String("closeWindow")) {
        f.click(buttonPoint(f.windowItem(1), false));
    } else if (op == QLatin1String("changeWindowSource")) {
        // X 1100 lies right of window 0, which ends at 960, and inside window 1, which reaches
        // 1280.
        f.dropInput(QPointF(1100, 270), 4);
    } else if (op == QLatin1String("topWindow")) {
        chooseFromContextMenu(f.windowItem(0), moveTop());
    } else {
        chooseFromContextMenu(f.windowItem(1), moveBottom());
    }
    // The request went out once and was not repeated after the refusal.
    if (!resources)
        QCOMPARE(f.requests(op), 1);
    QCOMPARE(f.toastText(), toast);
    // Two items are right for every row: a refused open takes its new item back, and a refused
    // close leaves the window standing.
    QTRY_VERIFY(f.windowItems().size() == 2);
    QString why;
    QVERIFY2(f.canvasMatchesDevice(&why), qPrintable(why));
    // Matters for the source row, where input 4 was dropped on this window and refused.
    QCOMPARE(f.windowItem(1)->getWindowInfo().source, 1);
}

void tst_WindowOperations::oddDeviceGeometry()
{
    QVERIFY(open());
    // A line one pixel high reaching far off the wall.
    QVERIFY2(f.deviceOpen(7, 0, QRect(-4096, 0, 8000, 1)), qPrintable(f.error()));
    UICanvasWindowItem *item = f.windowItem(7);
    QCOMPARE(item->pos(), QPointF(-4096, 0));
    // An item is not drawn lower than its height attribute allows, so here it is deliberately
    // taller than the device's one pixel. That is why the canvas is not compared with the device.
    QVERIFY(item->size().height() >= item->getHeightAttribute()->getMinValue());
    QCOMPARE(item->size().width(), 8000);
    // Paints at once instead of waiting for the event loop, so that the odd size goes through the
    // drawing code within this test.
    f.view->viewport()->repaint();
    // The close comes from the device's side, and the canvas has to follow without any gesture.
    QCOMPARE(f.command(QStringLiteral("close 0 7")), QStringLiteral("ok"));
    QTRY_VERIFY(f.windowItems().isEmpty());
}

// The class is declared in this source file, so the generated meta-object code has to be included
// below it. It is what lets QtTest find the slots.
KR_CLIENT_TEST_MAIN(tst_WindowOperations)
#include "tst_WindowOperations.moc"

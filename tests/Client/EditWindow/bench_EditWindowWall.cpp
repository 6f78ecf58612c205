// The wall editing page on large walls: a group switch and one window drag,
// each against the device round trips and canvas work it cannot do without,
// measured in the same run. Prints one "switch" and one "drag" line per wall.

#include "ClientTestEnv.h"
#include "EmulatorThread.h"

#include "EditWindow/EditWindow.h"
#include "MainWindow/MainWindow.h"
#include "Preview/PreviewManage.h"
#include "ScreenSwitch/ScreenSwitchWidget.h"

#include "DeviceConfigManage.h"
#include "RallBlockSignal.h"
#include "UICanvasItemManager.h"
#include "UICanvasScene.h"
#include "UICanvasScreenItem.h"
#include "UICanvasView.h"
#include "UICanvasWindowItem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPointer>
#include <QSettings>
#include <QtTest>

#include <algorithm>
#include <cstdio>

namespace {

using WINDOW_INFO = NET_SDK::_WINDOW_INFO;
// Must match the wall's place in the groups array of wallConfig, where the lobby comes first. The
// switches, the window records and the final device check use it too.
constexpr int WallGroup = 1;
// With 16 x 16 screens the cap applies: min(257, 128) gives 128 outputs, so screens 0 to 126 take
// outputs 1 to 127 and the rest get -1.
constexpr int MaxOutputs = 128;
// Samples per median. The drag loop runs twice this many passes, because page and reference take
// turns there.
constexpr int Reps = 5;

// Sorts its own copy, so the caller's samples keep their order. Five samples give the third
// smallest; an even count would give the upper of the two middle values, and an empty list gives
// 0.
double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}

// Group 0 is a single screen (the page starts there); group 1 the wall of
// n x n screens, four windows on each.
QJsonObject wallConfig(int n)
{
    const int screens = n * n;
    // One output more than there are screens, because output 0 belongs to the lobby: 8 x 8 screens
    // need 65.
    const int outputs = std::min(screens + 1, MaxOutputs);
    QJsonArray outputList;
    for (int i = 0; i < outputs; ++i)
        outputList.append(QJsonObject{{"cardType", 1}});
    QJsonArray wallOutputs;
    // Shifted by one past the lobby's output. A screen without an output left is still part of the
    // wall, marked -1, so the group keeps n x n entries.
    for (int s = 0; s < screens; ++s)
        wallOutputs.append(s + 1 < outputs ? s + 1 : -1);
    const QJsonArray groups{
        QJsonObject{{"name", "Lobby"}, {"rows", 1}, {"columns", 1}, {"outputs", QJsonArray{0}}},
        QJsonObject{{"name", "Control room"}, {"rows", n}, {"columns", n}, {"outputs", wallOutputs}},
    };
    QJsonArray windows;
    for (int s = 0; s < screens; ++s) {
        const int row = s / n;
        const int column = s % n;
        for (int q = 0; q < 4; ++q) {
            // Ids run on without gaps, and q walks the quarters left to right, then down. For n =
            // 8, s = 9, q = 3: row 1, column 1, id 39, source 12 % 3 = 0, at x 1920 + 960 = 2880
            // and y 1080 + 540 = 1620.
            windows.append(QJsonObject{{"group", WallGroup},
                                       {"id", s * 4 + q},
                                       {"source", (s + q) % 3},
                                       {"x", column * 1920 + (q % 2) * 960},
                                       {"y", row * 1080 + (q / 2) * 540},
                                       {"width", 960},
                                       {"height", 540}});
        }
    }
    // The window count is set to exactly what the list holds, 256 for n = 8 and 1024 for n = 16.
    return QJsonObject{{"device", QJsonObject{{"windowCount", screens * 4}}},
                       {"outputs", outputList},
                       {"screenGroups", groups},
                       {"windows", windows}};
}

int windowItemCount(UICanvasView *view)
{
    int count = 0;
    const QList<QGraphicsItem *> items = view->getCurrentScene()->items();
    for (QGraphicsItem *item : items)
        count += item->type() == UICanvasWindowItem::Type;
    return count;
}

// Gives the first match, or null when no window has the id.
UICanvasWindowItem *windowItem(UICanvasView *view, int id)
{
    const QList<QGraphicsItem *> items = view->getCurrentScene()->items();
    for (QGraphicsItem *item : items) {
        if (item->type() != UICanvasWindowItem::Type)
            continue;
        // The static cast holds only because the type was compared just above.
        auto *window = static_cast<UICanvasWindowItem *>(item);
        if (window->getWindowInfo().id == id)
            return window;
    }
    return nullptr;
}

// The page's canvas work without the page: the same screens and windows
// made through the view, as a page must make them at the least.
void buildDirectly(UICanvasView *view, const NET_SDK::_SCREEN_GROUP_INFO &group,
                   const std::set<WINDOW_INFO> &windows)
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    // Lives until the function returns, so it spans both the emptying of the canvas and the making
    // of the new items.
    RallBlockSignal blocker(manager);
    // Without this the items of the group shown before would stay and be counted with the new
    // ones.
    manager->cleanAll();
    for (const NET_SDK::_SCREEN_MAP_INFO &screen : group.screens) {
        auto *item = static_cast<UICanvasScreenItem *>(view->createScreenItem().data());
        item->setPos(screen.x, screen.y);
        item->setSize(screen.width, screen.height);
        item->setFlag(QGraphicsItem::ItemIsSelectable, false);
        item->setScreenGroupInfo(group);
        item->setScreenMapInfo(screen);
    }
    for (const WINDOW_INFO &record : windows) {
        auto *item = static_cast<UICanvasWindowItem *>(view->createWindowItem().data());
        // The operator is None while layer, position and size are set, and Idle again before the
        // record is stored, so the geometry is not set in the idle state.
        item->setItemOperator(UICanvasItemBase::OperatorNone);
        // The same rule the fixture checks on the real page: layer 0 stands at z 1.
        item->setZValue(record.layer + 1);
        item->setPos(record.x, record.y);
        item->setSize(record.width, record.height);
        item->setItemOperator(UICanvasItemBase::OperatorIdle);
        item->setWindowInfo(record);
    }
}

// Work left over from the step before (repaints, deferred deletions) is
// not the measured step's.
void settle()
{
    // Several passes, since handling one event can post another.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void mouse(UICanvasView *view, QEvent::Type type, const QPointF &scenePos)
{
    const QPoint p = view->mapFromScene(scenePos);
    // A move names no button of its own but reports the left one as held, which is what makes it
    // part of a drag. A type other than move or press ends up as a release.
    if (type == QEvent::MouseMove) {
        QMouseEvent event(type, p, view->viewport()->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    } else if (type == QEvent::MouseButtonPress) {
        QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    } else {
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    }
}

void dragItem(UICanvasView *view, UICanvasWindowItem *item, const QPointF &by)
{
    // Taken once, before the press: the item moves under the mouse, so mapping its centre again
    // later would shift the target. A 960 x 540 window is gripped at 480, 270.
    const QPointF from = item->mapToScene(item->size().width() / 2.0, item->size().height() / 2.0);
    mouse(view, QEvent::MouseButtonPress, from);
    mouse(view, QEvent::MouseMove, from + by / 2);
    mouse(view, QEvent::MouseMove, from + by);
    mouse(view, QEvent::MouseButtonRelease, from + by);
}

// Measures one wall from a fresh emulator to the closed window. False means the setup failed or
// the windows did not come out as configured; a ratio above its goal is printed but does not
// change the result.
bool runWall(int n)
{
    const int windows = n * n * 4;
    EmulatorThread emulator;
    if (!emulator.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(emulator.error()));
        return false;
    }
    QString error;
    const QJsonObject config = wallConfig(n);
    const bool loaded = emulator.call([&](DeviceEmulator &e) { return e.model().loadConfig(config, &error); });
    if (!loaded) {
        std::fprintf(stderr, "config: %s\n", qPrintable(error));
        return false;
    }
    // Live thumbnails are the preview's cost, not the page's.
    emulator.run([](DeviceEmulator &e) { e.model().setPreviewFlag(false); });
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    // The port is known only once the emulator runs, so the settings are written here, before the
    // connection is made.
    ClientTestEnv::configureTcp(QStringLiteral("127.0.0.1"), emulator.port());
    if (!emulator.connectDevice(device)) {
        std::fprintf(stderr, "%s\n", qPrintable(emulator.error()));
        return false;
    }
    device->setRequestTimeout(30000);
    // A guarded pointer, because the end of the run waits for the window to be deleted.
    QPointer<MainWindow> window = MainWindow::getInstance();
    emit device->Initialized();
    // A long local step must not count as a silent device.
    device->setAutoHeart(false);
    device->stopHeart();
    window->resize(1400, 900);
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) {
        std::fprintf(stderr, "the main window was not shown\n");
        return false;
    }
    EditWindow *page = window->editWindow();
    UICanvasView *view = page->canvasView();
    ScreenSwitchWidget *switcher = page->screenSwitchWidget();
    // The timed switches go from group 0 to the wall, so the page must have reached group 0 first.
    if (!QTest::qWaitFor([&] { return page->currentGroupIndex() == 0; }, 20000)) {
        std::fprintf(stderr, "the page did not show group 0\n");
        return false;
    }

    QVector<double> pageSwitch;
    QVector<double> directSwitch;
    QElapsedTimer clock;
    for (int rep = 0; rep < Reps; ++rep) {
        settle();
        clock.start();
        device->setCurrentGroupIndex(WallGroup);
        // Read from the device, so the reference pays for this round trip as well as for the
        // switch itself.
        const std::set<WINDOW_INFO> records = device->getWindowInfoListFromServer(WallGroup);
        buildDirectly(view, device->getScreenGroupInfo(WallGroup), records);
        directSwitch.append(clock.nsecsElapsed() / 1e6);
        if (int(records.size()) != windows) {
            std::fprintf(stderr, "the device holds %d windows\n", int(records.size()));
            return false;
        }
        // Outside the clock: the page's own switch below has to start from group 0.
        switcher->setCurrentIndex(0);

        settle();
        clock.start();
        switcher->setCurrentIndex(WallGroup);
        pageSwitch.append(clock.nsecsElapsed() / 1e6);
        // Checked with no wait in between, so the switch has to be complete when setCurrentIndex
        // returns. Otherwise the time taken would miss part of the work.
        if (page->currentGroupIndex() != WallGroup || windowItemCount(view) != windows) {
            std::fprintf(stderr, "the page shows %d windows\n", windowItemCount(view));
            return false;
        }
        // The last pass leaves the wall on the canvas for the drags.
        if (rep + 1 < Reps)
            switcher->setCurrentIndex(0);
    }

    // Drags of one window by a screen's width, to and fro; the page's drag
    // waits for the device's answer before it returns.
    // Zoomed so that a window is a window to the mouse, not a resize handle.
    view->setZoom(0.25, 0.25);
    // Window 0 starts at 0, 0. The pointer serves the whole drag loop, so the item must outlive
    // the moves.
    UICanvasWindowItem *item = windowItem(view, 0);
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    // A click on the centre selects the window before timing starts, so the first drag does not
    // include the selection.
    mouse(view, QEvent::MouseButtonPress, item->mapToScene(480, 270));
    mouse(view, QEvent::MouseButtonRelease, item->mapToScene(480, 270));
    QVector<double> pageDrag;
    QVector<double> directDrag;
    for (int rep = 0; rep < 2 * Reps; ++rep) {
        // Even passes go right and are the reference, odd ones go left and are the page's. Ten
        // passes give five samples each and bring the window back to x 0.
        const QPointF by(rep % 2 == 0 ? 1920 : -1920, 0);
        settle();
        if (rep % 2 == 1) {
            clock.start();
            dragItem(view, item, by);
            pageDrag.append(clock.nsecsElapsed() / 1e6);
        } else {
            WINDOW_INFO record = item->getWindowInfo();
            record.x += int(by.x());
            // The reference asks the device itself and then drags the item. The clock starts after
            // the record is prepared, so only the round trip and the canvas work count.
            clock.start();
            device->moveWindow(record);
            {
                // The inner block ends the blocker with the drag, so that it is gone before the
                // page's next pass.
                RallBlockSignal blocker(manager);
                dragItem(view, item, by);
            }
            directDrag.append(clock.nsecsElapsed() / 1e6);
        }
    }
    const WINDOW_INFO held =
        emulator.call([](DeviceEmulator &e) { return e.model().window(WallGroup, 0); });
    // Guards against timing drags that moved only one side: device and canvas must agree in the
    // end.
    if (held.x != int(item->x())) {
        std::fprintf(stderr, "the device holds the window at %d, the canvas at %g\n", held.x, item->x());
        return false;
    }

    // The floor keeps an empty or zero reference from dividing by zero.
    const double switchRatio = median(pageSwitch) / std::max(1e-6, median(directSwitch));
    const double dragRatio = median(pageDrag) / std::max(1e-6, median(directDrag));
    std::printf("switch %dx%d wall, %d windows: page %.1f ms, reference %.1f ms, ratio %.2f (goal at most 1.5)\n", n,
                n, windows, median(pageSwitch), median(directSwitch), switchRatio);
    std::printf("drag %dx%d wall, %d windows: page %.2f ms, reference %.2f ms, ratio %.2f (goal at most 2)\n", n, n,
                windows, median(pageDrag), median(directDrag), dragRatio);
    std::fflush(stdout);

    window->close();
    // The pointer turns null when the window is deleted. A window that stays is reported, but the
    // measurements still count.
    if (!QTest::qWaitFor([&] { return window.isNull(); }, 10000))
        std::fprintf(stderr, "the main window did not close\n");
    PreviewManage::getInstance()->stopPreview();
    device->setAutoHeart(false);
    device->stopHeart();
    // The connection goes last, after the window and the preview that use the device.
    device->closeConnection();
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // Comes before the application object, so nothing the application starts with sees the
    // surroundings before they are isolated.
    ClientTestEnv::isolate();
    QApplication app(argc, argv);
    // The main window closes after each wall, which would otherwise ask the application to quit
    // before the second one.
    app.setQuitOnLastWindowClosed(false);
    QSettings().setValue(QStringLiteral("Advance/Preview"), false);
    bool ok = true;
    for (int n : {8, 16})
        ok = runWall(n) && ok;
    return ok ? 0 : 1;
}

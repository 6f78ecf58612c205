// Recalling a scene of 256 windows on an 8 x 8 wall: the page's recall
// (until its window items stand; the snapshot 300 ms later left out) against
// the library's bare callScene round trip plus reloadWindow of the same
// list, measured in the same run; and the time of one snapshot of that wall.

#include "ClientTestEnv.h"
#include "EmulatorThread.h"

#include "EditWindow/EditWindow.h"
#include "MainWindow/MainWindow.h"
#include "Preview/PreviewManage.h"
#include "Scene/SceneCommands.h"
#include "Scene/SceneSnapshot.h"

#include "DeviceConfigManage.h"
#include "UICanvasScene.h"
#include "UICanvasView.h"
#include "UICanvasWindowItem.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Side = 8;
constexpr int WindowsPerScreen = 4;
constexpr int Reps = 7;

// The samples come in by value, so sorting leaves the caller's list as it was. For the seven
// repetitions the result is the fourth smallest; an even count would give the upper of the two
// middle values.
double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}

// Group 0 is the 8 x 8 wall with four windows on each screen.
QJsonObject wallConfig()
{
    const int screens = Side * Side;
    QJsonArray outputList;
    QJsonArray wallOutputs;
    for (int i = 0; i < screens; ++i) {
        outputList.append(QJsonObject{{"cardType", 1}});
        wallOutputs.append(i);
    }
    const QJsonArray groups{
        QJsonObject{{"name", "Control room"}, {"rows", Side}, {"columns", Side}, {"outputs", wallOutputs}}};
    QJsonArray windows;
    // Ids run through without gaps, four to a screen. Screen 9 with q = 3 gets id 39 and source 0,
    // and its window stands at x = 1920 + 960 = 2880, y = 1080 + 540 = 1620, the bottom right
    // quarter of the second screen in the second row.
    for (int s = 0; s < screens; ++s) {
        for (int q = 0; q < WindowsPerScreen; ++q) {
            windows.append(QJsonObject{{"group", 0},
                                       {"id", s * WindowsPerScreen + q},
                                       {"source", (s + q) % 3},
                                       {"x", (s % Side) * 1920 + (q % 2) * 960},
                                       {"y", (s / Side) * 1080 + (q / 2) * 540},
                                       {"width", 960},
                                       {"height", 540}});
        }
    }
    return QJsonObject{{"device", QJsonObject{{"windowCount", screens * WindowsPerScreen}}},
                       {"outputs", outputList},
                       {"screenGroups", groups},
                       {"windows", windows}};
}

// Walks the whole scene and adds one for each item of the window type, so the screen items and
// other decorations do not count.
int windowItemCount(UICanvasView *view)
{
    int count = 0;
    const QList<QGraphicsItem *> items = view->getCurrentScene()->items();
    for (QGraphicsItem *item : items)
        count += item->type() == UICanvasWindowItem::Type;
    return count;
}

// Lets every timer the step before started (the 300 ms snapshot) fire:
// Qt fires timers in the order they expire.
void letTimersPass()
{
    QTimer later;
    later.setSingleShot(true);
    QSignalSpy fired(&later, &QTimer::timeout);
    // The extra 50 ms make this timer expire after a snapshot timer started just before the call.
    later.start(SceneCommands::RecallSnapshotDelayMs + 50);
    fired.wait(10000);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

bool run()
{
    const int windows = Side * Side * WindowsPerScreen;
    EmulatorThread emulator;
    if (!emulator.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(emulator.error()));
        return false;
    }
    QString error;
    const QJsonObject config = wallConfig();
    // The call hands back the lambda's result, so the lambda is done with config and error by the
    // time error is printed.
    if (!emulator.call([&](DeviceEmulator &e) { return e.model().loadConfig(config, &error); })) {
        std::fprintf(stderr, "config: %s\n", qPrintable(error));
        return false;
    }
    // Scene 0 is stored before the client connects and holds the 256 windows just loaded, so a
    // recall rebuilds the same wall each time.
    const bool saved = emulator.call([](DeviceEmulator &e) {
        e.model().setPreviewFlag(false);
        return bool(e.model().saveScene(0, QStringLiteral("Full wall")));
    });
    if (!saved) {
        std::fprintf(stderr, "the emulator did not save the scene\n");
        return false;
    }
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    ClientTestEnv::configureTcp(QStringLiteral("127.0.0.1"), emulator.port());
    if (!emulator.connectDevice(device)) {
        std::fprintf(stderr, "%s\n", qPrintable(emulator.error()));
        return false;
    }
    device->setRequestTimeout(30000);
    // The guarded pointer turns null when the window is destroyed, which the wait at the end of
    // this function relies on.
    QPointer<MainWindow> window = MainWindow::getInstance();
    emit device->Initialized();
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
    // Nothing is timed until group 0 is current and all 256 window items stand; otherwise the
    // first repetition would include the initial loading.
    if (!QTest::qWaitFor([&] { return page->currentGroupIndex() == 0 && windowItemCount(view) == windows; }, 30000)) {
        std::fprintf(stderr, "the page did not show the wall\n");
        return false;
    }

    QVector<double> pageRecall;
    QVector<double> bareRecall;
    QElapsedTimer clock;
    // The two ways alternate within one loop, so a slow phase of the machine affects both. Timers
    // are drained before each start of the clock, or the snapshot of one recall would be charged
    // to the next measurement.
    for (int rep = 0; rep < Reps; ++rep) {
        letTimersPass();
        clock.start();
        if (!device->callScene(0, true)) {
            std::fprintf(stderr, "callScene refused\n");
            return false;
        }
        page->clearWindow(false);
        page->reloadWindow();
        bareRecall.append(clock.nsecsElapsed() / 1e6);

        letTimersPass();
        clock.start();
        page->callScene(0);
        pageRecall.append(clock.nsecsElapsed() / 1e6);
        // Checked after the clock was read, so counting costs no measured time. A recall that
        // leaves windows out fails the run instead of passing for a fast one.
        if (windowItemCount(view) != windows) {
            std::fprintf(stderr, "the page shows %d windows\n", windowItemCount(view));
            return false;
        }
    }
    // The last page recall still has its snapshot pending; it must be over before the explicit
    // writes are timed.
    letTimersPass();

    QVector<double> snapshot;
    for (int rep = 0; rep < Reps; ++rep) {
        clock.start();
        if (!SceneSnapshot::write(view, 0, 0)) {
            std::fprintf(stderr, "the snapshot was not written\n");
            return false;
        }
        snapshot.append(clock.nsecsElapsed() / 1e6);
    }

    // The lower bound keeps the division defined if the reference comes out as zero. A page median
    // of 30 ms against 20 ms gives 1.50. The ratio is printed only and does not change the result
    // of the run.
    const double ratio = median(pageRecall) / std::max(1e-6, median(bareRecall));
    std::printf("recall %dx%d wall, %d windows: page %.1f ms, reference %.1f ms, ratio %.2f (goal at most 1.5)\n", Side,
                Side, windows, median(pageRecall), median(bareRecall), ratio);
    std::printf("snapshot of that wall to a JPEG: %.1f ms\n", median(snapshot));
    std::fflush(stdout);

    window->close();
    if (!QTest::qWaitFor([&] { return window.isNull(); }, 10000))
        std::fprintf(stderr, "the main window did not close\n");
    PreviewManage::getInstance()->stopPreview();
    device->closeConnection();
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    ClientTestEnv::isolate();
    QApplication app(argc, argv);
    // Closing the main window at the end must not quit the application, since the run still waits
    // in the event loop for the window to be destroyed.
    app.setQuitOnLastWindowClosed(false);
    QSettings().setValue(QStringLiteral("Advance/Preview"), false);
    // Snapshots land in a folder of their own.
    QTemporaryDir work;
    if (!work.isValid() || !QDir::setCurrent(work.path()))
        return 1;
    return run() ? 0 : 1;
}

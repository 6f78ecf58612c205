// Switching the wall configuration page to a group of 11 x 11 screens over
// 128 outputs (device call, canvas rebuild, output list), against the same
// device call plus the same 121 screen items made directly through the view.
// Prints both medians and their ratio; the goal is a ratio of at most 1.5.

#include "ClientTestEnv.h"
#include "KestraneFixture.h"

#include "ScreenSwitch/ScreenSwitchWidget.h"
#include "SetScreen/SetScreenWindow.h"

#include "DeviceConfigManage.h"
#include "UICanvasItemManager.h"
#include "UICanvasScene.h"
#include "UICanvasScreenItem.h"
#include "UICanvasView.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Side = 11;
constexpr int Outputs = 128;
constexpr int Rounds = 3;
constexpr int RunsPerRound = 10;

QJsonObject wallConfig()
{
    QJsonArray outputs;
    for (int i = 0; i < Outputs; ++i)
        outputs.append(QJsonObject{{QStringLiteral("cardType"), i < 64 ? 1 : 17}});
    QJsonArray large;
    for (int i = 0; i < Side * Side; ++i)
        large.append(i);
    QJsonArray groups;
    groups.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("Small")},
                              {QStringLiteral("rows"), 1},
                              {QStringLiteral("columns"), 1},
                              {QStringLiteral("outputs"), QJsonArray{Outputs - 1}}});
    groups.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("Large")},
                              {QStringLiteral("rows"), Side},
                              {QStringLiteral("columns"), Side},
                              {QStringLiteral("outputs"), large}});
    return QJsonObject{{QStringLiteral("kind"), QStringLiteral("wall")},
                       {QStringLiteral("outputs"), outputs},
                       {QStringLiteral("screenGroups"), groups}};
}

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    const int n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

// Lets the painting and the deferred deletions of the previous step run, so
// that neither side pays for what came before it. A window's repaint and
// flush come on timers of the platform, not as posted events, and nothing
// tells when they are done (a repaint() here does not take them along: the
// step before was then measured inside the next device call's wait), so the
// benchmark gives them a fixed time. It asserts nothing; only its figures
// depend on this.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    ClientTestEnv::isolate();
    QApplication app(argc, argv);

    KestraneFixture device;
    QString error;
    if (!device.start() || !device.model().loadConfig(wallConfig(), &error)) {
        std::fprintf(stderr, "emulator: %s %s\n", qPrintable(device.error()), qPrintable(error));
        return 1;
    }
    DeviceConfigManage *client = device.connectSingleton();
    if (!client) {
        std::fprintf(stderr, "client: %s\n", qPrintable(device.error()));
        return 1;
    }

    auto *view = new UICanvasView;
    UICanvasScene *scene = view->getCurrentScene();
    auto *page = new SetScreenWindow;
    page->resize(1400, 900);
    page->show();
    QSignalSpy switched(page->screenSwitchWidget(), &ScreenSwitchWidget::currentIndexChanged);
    page->setCanvasView(view);
    if (!switched.wait(10000) || page->groupInfo().index != 0) {
        std::fprintf(stderr, "the page did not show group 0\n");
        return 1;
    }
    const NET_SDK::_SCREEN_GROUP_INFO large = client->getScreenGroupInfo(1);
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();

    QVector<double> pageTimes;
    QVector<double> referenceTimes;
    QVector<double> deviceTimes;
    QVector<double> itemTimes;
    for (int round = 0; round < Rounds; ++round) {
        for (int run = 0; run < RunsPerRound; ++run) {
            page->switchScreen(0);
            settle();
            QElapsedTimer timer;
            timer.start();
            page->switchScreen(1);
            pageTimes << msSince(timer);
            if (int(page->groupInfo().screens.size()) != Side * Side) {
                std::fprintf(stderr, "the page did not switch\n");
                return 1;
            }
        }

        // The page lets go of the view: nothing of it runs in the reference.
        page->setCanvasView(nullptr);
        for (int run = 0; run < RunsPerRound; ++run) {
            manager->cleanAll();
            settle();
            QElapsedTimer timer;
            timer.start();
            client->setCurrentGroupIndex(1);
            const double called = msSince(timer);
            deviceTimes << called;
            for (const NET_SDK::_SCREEN_MAP_INFO &screen : large.screens) {
                const QSharedPointer<UICanvasItemBase> item = view->createScreenItem();
                item->setItemOperator(UICanvasItemBase::OperatorNone);
                item->setPos(screen.x, screen.y);
                item->UICanvasItemBase::setSize(screen.width, screen.height);
                static_cast<UICanvasScreenItem *>(item.data())->setScreenMapInfo(screen);
                item->setItemOperator(UICanvasItemBase::OperatorIdle);
            }
            referenceTimes << msSince(timer);
            itemTimes << referenceTimes.last() - called;
        }
        manager->cleanAll();
        switched.clear();
        page->setCanvasView(view);
        if (!switched.wait(10000)) {
            std::fprintf(stderr, "the page did not take the view back\n");
            return 1;
        }
    }

    const double pageMedian = median(pageTimes);
    const double referenceMedian = median(referenceTimes);
    std::printf("switch to %d x %d screens over %d outputs, %d runs each\n", Side, Side, Outputs,
                Rounds * RunsPerRound);
    std::printf("page switch median %.2f ms\n", pageMedian);
    std::printf("reference median %.2f ms (setCurrentGroupIndex + %d screen items through the view)\n",
                referenceMedian, Side * Side);
    std::printf("split: device call median %.2f ms, %d screen items median %.2f ms; the page's own work "
                "(switch less the device call) %.2f ms against the items' %.2f ms\n",
                median(deviceTimes), Side * Side, median(itemTimes), pageMedian - median(deviceTimes),
                median(itemTimes));
    std::printf("ratio %.2f (goal at most 1.5)\n", pageMedian / referenceMedian);

    page->setCanvasView(nullptr);
    delete view;
    delete scene;
    delete page;
    client->closeConnection();
    return 0;
}

// The matrix audio page on a large switcher: the first show (which builds the
// grid) against a second show (which must not rebuild), and one refresh
// after another client's route, against the 60 Hz frame.

#include "AudioMatrixSession.h"
#include "ClientTestEnv.h"

#include <QApplication>
#include <QCborArray>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Wanted = 80;
constexpr int Reps = 9;
constexpr double FrameMs = 1000.0 / 60.0;

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}

QList<int> numbers(int count)
{
    QList<int> list;
    for (int i = 0; i < count; ++i)
        list << i;
    return list;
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
    app.setQuitOnLastWindowClosed(false);

    // The refresh is timed from the first receiver of the signal to the last;
    // the page's own connection lies between the two.
    QElapsedTimer refresh;
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    QObject::connect(device, &DeviceConfigManage::syncSwitchVideo, [&refresh] { refresh.start(); });

    AudioMatrixSession s;
    // The emulator's configuration may hold fewer inputs than wanted.
    if (!s.fixture.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(s.fixture.error()));
        return 1;
    }
    int inputs = Wanted;
    while (inputs > 0 && !s.configure(numbers(inputs), numbers(Wanted)))
        inputs -= 16;
    if (inputs <= 0 || !s.fixture.connectSingleton()) {
        std::fprintf(stderr, "no session: %s\n", qPrintable(s.fixture.error()));
        return 1;
    }
    s.page = std::make_unique<AudioControlMatrix>();
    s.page->resize(1200, 900);
    QElapsedTimer timer;
    timer.start();
    s.page->show();
    const double build = msSince(timer);
    if (!QTest::qWaitForWindowExposed(s.page.get())) {
        std::fprintf(stderr, "page not shown\n");
        return 1;
    }

    QVector<double> reshows;
    for (int i = 0; i < Reps; ++i) {
        s.page->hide();
        QApplication::processEvents();
        timer.start();
        s.page->show();
        reshows << msSince(timer);
        QApplication::processEvents();
    }
    const double reshow = median(reshows);

    QVector<double> refreshes;
    QObject::connect(device, &DeviceConfigManage::syncSwitchVideo,
                     [&refresh, &refreshes] { refreshes << msSince(refresh); });
    DeviceConfigManage *other = s.fixture.newClient();
    if (!other) {
        std::fprintf(stderr, "no second client: %s\n", qPrintable(s.fixture.error()));
        return 1;
    }
    QSignalSpy switched(device, &DeviceConfigManage::syncSwitchVideo);
    for (int i = 0; i < Reps; ++i) {
        QCborMap args;
        args.insert(QStringLiteral("input"), i % inputs);
        args.insert(QStringLiteral("outputs"), QCborArray{i});
        args.insert(QStringLiteral("type"), int(NET_SDK::MATRIX_SWITCH_AUDIO));
        // The notification may arrive while the request still waits for its reply.
        if (!other->request(QStringLiteral("switchVideo"), args) || !(switched.count() || switched.wait())) {
            std::fprintf(stderr, "no syncSwitchVideo\n");
            return 1;
        }
        switched.clear();
    }

    std::printf("audio grid %dx%d: build %.1f ms, re-show %.1f ms, ratio %.3f\n", inputs, Wanted, build, reshow,
                build > 0 ? reshow / build : 0.0);
    std::printf("audio grid %dx%d: refresh after syncSwitchVideo %.2f ms (frame %.1f ms)\n", inputs, Wanted,
                median(refreshes), FrameMs);
    return 0;
}

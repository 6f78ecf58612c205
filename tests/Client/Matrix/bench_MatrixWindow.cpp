// The matrix page against an 80 x 80 matrix switcher, with the shared view
// and the live preview running: what a grid rebuild costs, what one to all
// costs next to the bare library call, and how many windows a single
// changed route renews.

#include "MatrixFixture.h"

#include "ui_MatrixWindow.h"

#include <QElapsedTimer>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Ports = 80;
constexpr int Rounds = 15;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

bool run()
{
    MatrixFixture f;
    if (!f.open(MatrixFixture::outputsConfig(MatrixFixture::range(Ports), Ports))) {
        std::fprintf(stderr, "open: %s\n", qPrintable(f.error()));
        return false;
    }
    if (!QTest::qWaitFor([] { return PreviewManage::getInstance()->isPreviewing(); }, 10000)) {
        std::fprintf(stderr, "preview did not start\n");
        return false;
    }

    std::vector<double> rebuild;
    for (int i = 0; i < Rounds; ++i) {
        f.page->hide();
        QElapsedTimer timer;
        timer.start();
        f.page->show();
        rebuild.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("rebuild %d outputs: %.2f ms\n", Ports, median(rebuild));

    QList<int> outputs = MatrixFixture::range(Ports);
    std::vector<double> page;
    std::vector<double> library;
    for (int i = 0; i < Rounds; ++i) {
        f.page->leftWidget()->inputSignalWidget()->setCurrentIndex(i % 2);
        QElapsedTimer timer;
        timer.start();
        f.page->form()->pushButtonOneToAll->click();
        page.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        f.library()->switchVideo((i + 1) % 2, outputs, NET_SDK::MATRIX_SWITCH_VIDEO);
        library.push_back(timer.nsecsElapsed() / 1e6);
    }
    const double pageMs = median(page);
    const double libraryMs = median(library);
    std::printf("one to all, %d outputs: page %.2f ms, library call %.2f ms, ratio %.2f\n", Ports, pageMs,
                libraryMs, libraryMs > 0 ? pageMs / libraryMs : 0.0);

    // Bring the page in step with the device, then change one route.
    f.page->on_pushButtonRefresh_clicked();
    const int before = f.page->renewedRenderers();
    QSignalSpy sync(f.library(), &DeviceConfigManage::syncSwitchVideo);
    const int input = f.deviceRoutes().value(7) == 3 ? 4 : 3;
    f.command(QStringLiteral("route 7 %1").arg(input));
    if (!sync.wait() || !QTest::qWaitFor([&] { return f.windowItem(7)->getWindowInfo().source == input; }, 10000)) {
        std::fprintf(stderr, "route not shown\n");
        return false;
    }
    std::printf("one changed route of %d: %d window(s) renewed\n", Ports, f.page->renewedRenderers() - before);
    f.close();
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    ClientTestEnv::isolate();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    return run() ? 0 : 1;
}

// One reScale of the device page on the M8080 chassis against the scaling
// of the chassis picture alone, measured in the same run.

#include "ClientTestEnv.h"
#include "KestraneFixture.h"

#include "Device/DeviceWindow.h"

#include "DeviceConfigManage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include <algorithm>
#include <cstdio>

namespace {

// Eight ports fill a card and the cards cycle through 0 to 2: port 23 is card 2, cardPort 7, and
// port 24 is back at card 0, cardPort 0.
QJsonArray ports(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"port", i}, {"cardType", 1}, {"card", (i / 8) % 3}, {"cardPort", i % 8}});
    return list;
}

// Sorting puts the middle run at index runs / 2, so with 15 runs index 7 has seven runs on either
// side and a single slow run can't shift the result. At least one run is needed, since an empty
// list has no element to read.
template<typename F>
double medianMs(int runs, F run)
{
    QVector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    ClientTestEnv::isolate();
    QApplication app(argc, argv);
    KestraneFixture fixture;
    if (!fixture.start())
        return 1;
    // The emulator carries at most 64 inputs; the device reports the
    // chassis' 80 x 80, which is what chooses the picture.
    const QJsonObject config{{"device", QJsonObject{{"hdInputCount", 80}, {"hdOutputCount", 80}}},
                             {"inputs", ports(64)},
                             {"outputs", ports(80)}};
    QString error;
    // The config goes in before the client connects; a failed load skips the connection, hence
    // both error texts in the message.
    if (!fixture.model().loadConfig(config, &error) || !fixture.connectSingleton()) {
        std::fprintf(stderr, "setup failed: %s %s\n", qPrintable(error), qPrintable(fixture.error()));
        return 1;
    }
    DeviceConfigManage::getInstance()->stopHeart();

    DeviceWindow page;
    page.resize(1600 + 240, 900);
    page.show();
    if (!QTest::qWaitForWindowExposed(&page))
        return 1;
    // Sets the width the scale is taken at; the reScale below must follow it.
    page.graphicsView()->resize(1600, page.graphicsView()->height());
    page.reScale(); // the first one decodes the pictures
    const int runs = 15;
    const double pageMs = medianMs(runs, [&] { page.reScale(); });

    const QPixmap chassis(DeviceWindow::picturePath(QStringLiteral("M8080")));
    // Read after a reScale, so the lone picture is scaled to the width that follows from the
    // page's current factor.
    const int width = int(chassis.width() * page.scaleFactor());
    const double pictureMs = medianMs(runs, [&] {
        const QPixmap scaled = chassis.scaledToWidth(width, Qt::SmoothTransformation);
        Q_UNUSED(scaled)
    });
    std::printf("reScale %s: page %.2f ms, picture scaling alone %.2f ms, ratio %.2f\n",
                qPrintable(page.model()), pageMs, pictureMs, pictureMs > 0 ? pageMs / pictureMs : 0.0);
    DeviceConfigManage::getInstance()->closeConnection();
    return 0;
}

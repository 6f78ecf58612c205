// Prints what the port getters cost: the canvas calls them on every repaint.
#include "KestraneFixture.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // The platform plugin is chosen while QGuiApplication is constructed, so the variable has to
    // be set before that line; set later, it would not apply to this run.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    KestraneFixture fixture;
    if (!fixture.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(fixture.error()));
        return 1;
    }
    DeviceConfigManage *device = fixture.newClient();
    if (!device) {
        std::fprintf(stderr, "%s\n", qPrintable(fixture.error()));
        return 1;
    }
    const auto inputs = device->getInputCardPortList();
    const auto outputs = device->getOutputCardPortList();
    const int rounds = 200000;
    QElapsedTimer clock;
    // The results are summed and the sum decides the exit code at the end, so the compiler has to
    // treat the getter calls as used.
    qint64 sink = 0;

    clock.start();
    // The remainder keeps the index within 0 to size - 1 and needs a non-empty list.
    for (int i = 0; i < rounds; ++i)
        sink += device->getInputCardPortInfo(i % int(inputs.size())).cardType;
    const double inputNs = double(clock.nsecsElapsed()) / rounds;

    clock.restart();
    for (int i = 0; i < rounds; ++i)
        sink += device->getOutputCardPortInfo(i % int(outputs.size())).portIndex;
    const double outputNs = double(clock.nsecsElapsed()) / rounds;

    clock.restart();
    // The list getter gets 2000 rounds instead of 200000, and the division below uses the same
    // reduced count.
    for (int i = 0; i < rounds / 100; ++i)
        sink += qint64(device->getInputCardPortList().size());
    const double listNs = double(clock.nsecsElapsed()) / (rounds / 100);

    std::printf("inputs %d, outputs %d\n", int(inputs.size()), int(outputs.size()));
    std::printf("getInputCardPortInfo:  %.0f ns per call\n", inputNs);
    std::printf("getOutputCardPortInfo: %.0f ns per call\n", outputNs);
    std::printf("getInputCardPortList:  %.0f ns per call\n", listNs);
    return sink == -1 ? 1 : 0;
}

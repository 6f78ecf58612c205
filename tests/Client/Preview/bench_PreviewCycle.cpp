// Figures of the live preview: one cycle (decode the device's picture, cut
// eight tiles, deliver them to eight renderers) for both picture sizes, and
// the client's CPU use while previewing at the 50 ms cadence.

#include "ClientTestEnv.h"
#include "KestraneFixture.h"

#include "Preview/GetPreviewPicThread.h"
#include "Preview/PreviewManage.h"

#include "PreviewPicture.h"

#include <QtAV/VideoRenderer.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QTcpServer>
#include <QTextStream>
#include <QWidget>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void cycleFigures(bool matrix)
{
    QVector<PreviewPicture::Tile> tiles;
    for (int i = 0; i < PreviewPicture::TileCount; ++i)
        tiles.append(PreviewPicture::Tile{i, true});
    const QByteArray jpeg = PreviewPicture::renderJpeg(matrix, tiles, 1);

    // The tile layout follows the kind of the logged-in device.
    KestraneFixture fixture(matrix ? DeviceModel::Kind::Matrix : DeviceModel::Kind::Wall);
    if (!fixture.start() || !fixture.connectSingleton()) {
        std::printf("preview cycle: no emulator: %s\n", qPrintable(fixture.error()));
        return;
    }
    PreviewManage *preview = PreviewManage::getInstance();
    preview->init();
    QWidget holder;
    QList<QtAV::VideoRenderer *> renderers;
    for (int tile = 0; tile < 8; ++tile)
        renderers << preview->createWidgetRenderer(tile, &holder);

    const int rounds = matrix ? 60 : 300;
    QVector<double> decode;
    QVector<double> deliver;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QImage picture = GetPreviewPicThread::decodePicture(jpeg);
        decode << timer.nsecsElapsed() / 1e6;
        timer.restart();
        preview->recivePicture(picture);
        deliver << timer.nsecsElapsed() / 1e6;
    }
    std::sort(decode.begin(), decode.end());
    std::sort(deliver.begin(), deliver.end());
    const auto median = [](const QVector<double> &v) { return v.at(v.size() / 2); };
    std::printf("preview cycle %s picture %s (%d bytes JPEG), %d rounds: decode median %.3f ms, "
                "cut+deliver 8 tiles median %.3f ms, whole cycle median %.3f ms\n",
                matrix ? "matrix" : "wall", matrix ? "1920x1080" : "1920x135", int(jpeg.size()), rounds,
                median(decode), median(deliver), median(decode) + median(deliver));
    std::printf("  (tile 3 got a %dx%d picture)\n", renderers.at(3)->currentFrame().width(),
                renderers.at(3)->currentFrame().height());
    for (QtAV::VideoRenderer *renderer : renderers)
        preview->removeRenderer(renderer);
    DeviceConfigManage::getInstance()->closeConnection();
}

void cpuFigure(bool matrix)
{
#ifdef KR_EMULATOR_PROGRAM
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    QProcess emulator;
    emulator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    emulator.start(QStringLiteral(KR_EMULATOR_PROGRAM),
                   {QStringLiteral("--port"), QString::number(port), QStringLiteral("--search-port"), QStringLiteral("0"),
                    QStringLiteral("--kind"), matrix ? QStringLiteral("matrix") : QStringLiteral("wall")});
    if (!emulator.waitForStarted(5000)) {
        std::printf("client CPU while previewing: emulator did not start\n");
        return;
    }
    QTcpSocket check;
    for (int i = 0; i < 100; ++i) {
        check.connectToHost(QHostAddress::LocalHost, port);
        if (check.waitForConnected(100))
            break;
        QThread::msleep(50);
    }
    check.abort();

    PreviewManage *preview = PreviewManage::getInstance();
    preview->init();
    // Starting deletes every renderer left from before: pages bind theirs after.
    preview->startPreview(QStringLiteral("127.0.0.1"), port);
    QWidget holder;
    QList<QtAV::VideoRenderer *> renderers;
    for (int tile = 0; tile < 8; ++tile)
        renderers << preview->createWidgetRenderer(tile, &holder);
    holder.resize(800, 200);
    holder.show();

    const int seconds = 5;
    const double cpuStart = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    const quint64 framesStart = renderers.first()->receivedFrames();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double cpu = cpuSeconds() - cpuStart;
    const quint64 frames = renderers.first()->receivedFrames() - framesStart;
    const double elapsed = wall.elapsed() / 1000.0;
    preview->stopPreview();
    std::printf("client CPU while previewing the %s picture at the 50 ms cadence: %.1f %% of one core "
                "(%.2f s CPU in %.2f s, %.1f pictures/s to 8 renderers)\n",
                matrix ? "matrix 1920x1080" : "wall 1920x135", 100.0 * cpu / elapsed, cpu, elapsed,
                frames / elapsed);
    emulator.terminate();
    if (!emulator.waitForFinished(3000)) {
        emulator.kill();
        emulator.waitForFinished(3000);
    }
#else
    Q_UNUSED(matrix)
    std::printf("client CPU while previewing: the emulator program is not built\n");
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    ClientTestEnv::isolate();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The preview logs each start and stop; keep the figures readable.
    qSetMessagePattern(QStringLiteral("%{if-warning}%{message}%{endif}"));
    cycleFigures(false);
    cycleFigures(true);
    cpuFigure(false);
    cpuFigure(true);
    return 0;
}

// Figures of the live preview: one cycle (decode the device's picture at the
// size eight strip renderers need, cut eight tiles, deliver them) for both
// picture sizes against a bare full-size decode with libjpeg-turbo in the
// same run, how long a pause and a resume keep the GUI thread while the
// cycle runs, and the client's CPU use while previewing at the 50 ms cadence.

#include "ClientTestEnv.h"
#include "EmulatorThread.h"
#include "KestraneFixture.h"

#include "Preview/GetPreviewPicThread.h"
#include "Preview/PreviewDecoder.h"
#include "Preview/PreviewManage.h"

#include "PreviewPicture.h"

#include <QtAV/VideoRenderer.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QTextStream>
#include <QWidget>

#include <sys/resource.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The strip's tiles: eight renderers side by side at the strip's size.
QList<QtAV::VideoRenderer *> stripRenderers(QWidget &holder)
{
    PreviewManage *preview = PreviewManage::getInstance();
    QList<QtAV::VideoRenderer *> renderers;
    for (int tile = 0; tile < 8; ++tile) {
        QtAV::VideoRenderer *renderer = preview->createWidgetRenderer(tile, &holder);
        renderer->widget()->setGeometry(tile * 180, 0, 176, 100);
        renderers << renderer;
    }
    holder.resize(8 * 180, 104);
    holder.show();
    return renderers;
}

// The library's own full-size decode of the picture, nothing else around it.
double bareDecodeMs(const QByteArray &jpeg, int rounds)
{
    tjhandle handle = tjInitDecompress();
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    const auto *data = reinterpret_cast<const unsigned char *>(jpeg.constData());
    const auto size = static_cast<unsigned long>(jpeg.size());
    if (!handle || tjDecompressHeader3(handle, data, size, &width, &height, &subsampling, &colorspace) != 0)
        return 0;
    QVector<unsigned char> pixels(width * height * 4);
    QVector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        tjDecompress2(handle, data, size, pixels.data(), width, width * 4, height, TJPF_BGRX, 0);
        times << timer.nsecsElapsed() / 1e6;
    }
    tjDestroy(handle);
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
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
    const QList<QtAV::VideoRenderer *> renderers = stripRenderers(holder);
    const int reduction = preview->neededReduction();

    const int rounds = matrix ? 60 : 300;
    const double bare = bareDecodeMs(jpeg, rounds);
    QVector<double> decode;
    QVector<double> deliver;
    QVector<double> cycle;
    PreviewDecoder decoder;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QImage picture = GetPreviewPicThread::decodePicture(decoder, jpeg, reduction);
        const double decoded = timer.nsecsElapsed() / 1e6;
        decode << decoded;
        timer.restart();
        preview->recivePicture(picture, reduction);
        const double delivered = timer.nsecsElapsed() / 1e6;
        deliver << delivered;
        cycle << decoded + delivered;
    }
    std::sort(decode.begin(), decode.end());
    std::sort(deliver.begin(), deliver.end());
    std::sort(cycle.begin(), cycle.end());
    const auto median = [](const QVector<double> &v) { return v.at(v.size() / 2); };
    std::printf("preview cycle %s picture %s (%d bytes JPEG), %d rounds, 8 strip renderers of 176x100: "
                "decode at 1/%d median %.3f ms, cut+deliver 8 tiles median %.3f ms, whole cycle median %.3f ms\n",
                matrix ? "matrix" : "wall", matrix ? "1920x1080" : "1920x135", int(jpeg.size()), rounds, reduction,
                median(decode), median(deliver), median(cycle));
    std::printf("  reference: bare full-size decode (libjpeg-turbo tjDecompress2) median %.3f ms; "
                "whole cycle / reference %.2f (goal at most 1.0)\n",
                bare, bare > 0 ? median(cycle) / bare : 0.0);
    std::printf("  (tile 3 got a %dx%d picture)\n", renderers.at(3)->currentFrame().width(),
                renderers.at(3)->currentFrame().height());
    for (QtAV::VideoRenderer *renderer : renderers)
        preview->removeRenderer(renderer);
    DeviceConfigManage::getInstance()->closeConnection();
}

// Lets the GUI thread's events run until done() holds (or a generous bound
// passes, so that a dead peer cannot hang the figures); false on the bound.
bool runUntil(const std::function<bool()> &done)
{
    QElapsedTimer bound;
    bound.start();
    while (!done()) {
        if (bound.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents();
        QThread::yieldCurrentThread();
    }
    return true;
}

struct Spread
{
    double median = 0;
    double max = 0;
};

Spread spread(QVector<double> values)
{
    if (values.isEmpty())
        return {};
    std::sort(values.begin(), values.end());
    return {values.at(values.size() / 2), values.last()};
}

// Pauses and resumes taken at every phase of the cycle: while a request is in
// flight, right after a picture arrived (the worker rests), and at once after
// a resume. The emulator runs on a thread of its own, as a device would.
void pauseFigures(bool matrix)
{
    EmulatorThread device(matrix ? DeviceModel::Kind::Matrix : DeviceModel::Kind::Wall);
    if (!device.start() || !device.connectDevice(DeviceConfigManage::getInstance())) {
        std::printf("pause latency: no emulator: %s\n", qPrintable(device.error()));
        return;
    }
    PreviewManage *preview = PreviewManage::getInstance();
    preview->init();
    preview->startPreview(QStringLiteral("127.0.0.1"), device.port());
    GetPreviewPicThread *worker = preview->worker();
    QWidget holder;
    const QList<QtAV::VideoRenderer *> renderers = stripRenderers(holder);
    if (!runUntil([&] { return renderers.first()->receivedFrames() > 0; })) {
        std::printf("pause latency: no picture from the emulator\n");
        preview->stopPreview();
        DeviceConfigManage::getInstance()->closeConnection();
        return;
    }

    const int pairs = 300;
    QVector<double> pauses;
    QVector<double> resumes;
    QVector<double> quiet;
    int lateFrames = 0;
    for (int i = 0; i < pairs; ++i) {
        const int cycles = worker->cycles();
        const quint64 frames = renderers.first()->receivedFrames();
        switch (i % 3) {
        case 0:
            runUntil([&] { return worker->cycles() > cycles; });
            break;
        case 1:
            runUntil([&] { return renderers.first()->receivedFrames() > frames; });
            break;
        default:
            break;
        }
        QElapsedTimer timer;
        timer.start();
        preview->pause();
        pauses << timer.nsecsElapsed() / 1e6;
        const quint64 atPause = renderers.first()->receivedFrames();
        runUntil([&] { return worker->isQuiet(); });
        quiet << timer.nsecsElapsed() / 1e6;
        if (renderers.first()->receivedFrames() != atPause)
            ++lateFrames;
        timer.restart();
        preview->resume();
        resumes << timer.nsecsElapsed() / 1e6;
    }
    const Spread pause = spread(pauses);
    const Spread resume = spread(resumes);
    const Spread toQuiet = spread(quiet);
    std::printf("pause latency on the GUI thread, %s picture, %d pause/resume pairs under a running cycle "
                "(a third each just after a request was sent, just after a picture arrived, at once after the "
                "resume): pause median %.3f ms max %.3f ms (goal: median < 1 ms, max < 10 ms); "
                "resume median %.3f ms max %.3f ms\n",
                matrix ? "matrix" : "wall", pairs, pause.median, pause.max, resume.median, resume.max);
    std::printf("  worker quiet after a pause: median %.1f ms, max %.1f ms (bound: one request, %d ms); "
                "pictures delivered after a pause: %d\n",
                toQuiet.median, toQuiet.max, GetPreviewPicThread::RequestTimeoutMs, lateFrames);
    preview->stopPreview();
    DeviceConfigManage::getInstance()->closeConnection();
}

void cpuFigure(bool matrix)
{
#ifdef KR_EMULATOR_PROGRAM
    // A program of its own, so that its work is not counted as the client's.
    // It picks a free port and reports it in its log.
    QProcess emulator;
    emulator.start(QStringLiteral(KR_EMULATOR_PROGRAM),
                   {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--search-port"), QStringLiteral("0"),
                    QStringLiteral("--kind"), matrix ? QStringLiteral("matrix") : QStringLiteral("wall")});
    if (!emulator.waitForStarted(5000)) {
        std::printf("client CPU while previewing: emulator did not start\n");
        return;
    }
    const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
    QString log;
    quint16 port = 0;
    runUntil([&] {
        log += QString::fromUtf8(emulator.readAllStandardError());
        const QRegularExpressionMatch match = listening.match(log);
        if (match.hasMatch())
            port = quint16(match.captured(1).toUInt());
        return port != 0 || emulator.state() == QProcess::NotRunning;
    });
    if (port == 0) {
        std::printf("client CPU while previewing: emulator reported no port\n");
        emulator.kill();
        emulator.waitForFinished(3000);
        return;
    }
    // Its log is read and dropped, so that it never waits on a full pipe.
    QObject::connect(&emulator, &QProcess::readyReadStandardError, &emulator,
                     [&emulator] { emulator.readAllStandardError(); });

    // Logged in as the client is, so that the tiles are those of this device's kind.
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    device->setRequestTimeout(KestraneFixture::RequestTimeout);
    if (!device->connectTcpServer(QStringLiteral("127.0.0.1"), port)
        || !device->Login(KestraneFixture::adminName(), KestraneFixture::adminPassword()) || !device->getDevInfo(true)
        || !device->getInitData()) {
        std::printf("client CPU while previewing: no login to the emulator\n");
        device->closeConnection();
        emulator.kill();
        emulator.waitForFinished(3000);
        return;
    }
    device->setAutoHeart(false);
    device->stopHeart();
    PreviewManage *preview = PreviewManage::getInstance();
    preview->init();
    // Starting deletes every renderer left from before: pages bind theirs after.
    preview->startPreview(QStringLiteral("127.0.0.1"), port);
    QWidget holder;
    const QList<QtAV::VideoRenderer *> renderers = stripRenderers(holder);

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
    device->closeConnection();
    std::printf("client CPU while previewing the %s picture at the 50 ms cadence: %.1f %% of one core "
                "(%.2f s CPU in %.2f s, %.1f pictures/s to 8 strip renderers of 176x100; goal under 5 %%)\n",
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
    pauseFigures(false);
    pauseFigures(true);
    cpuFigure(false);
    cpuFigure(true);
    return 0;
}

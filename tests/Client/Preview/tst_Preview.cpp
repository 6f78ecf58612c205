#include "ClientTestEnv.h"
#include "EmulatorThread.h"

#include "Preview/GetPreviewPicThread.h"
#include "Preview/PreviewManage.h"
#include "Preview/PreviewWidget.h"

#include "PreviewPicture.h"

#include <QtAV/GraphicsItemRenderer.h>
#include <QtAV/WidgetRenderer.h>

#include <QBuffer>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLayout>
#include <QListWidget>
#include <QNetworkProxy>
#include <QPainter>
#include <QRegion>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

// A picture whose tile n is filled with a colour of its own.
QImage tiledPicture(bool matrix)
{
    const QSize size = matrix ? QSize(1920, 1080) : QSize(1920, 135);
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    const QMap<int, QRect> tiles = PreviewManage::tileRects(matrix);
    for (auto it = tiles.cbegin(); it != tiles.cend(); ++it)
        painter.fillRect(it.value(), QColor(20 + it.key() * 25, 200 - it.key() * 20, 100));
    return picture;
}

QByteArray encode(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Accepts connections and never answers: a device that hangs.
class SilentServer : public QTcpServer
{
public:
    QList<QTcpSocket *> sockets;

    // A request was read on a connection that is still open.
    bool hasHangingRequest() const
    {
        for (QTcpSocket *socket : sockets) {
            if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesAvailable() > 0)
                return true;
        }
        return false;
    }

protected:
    void incomingConnection(qintptr handle) override
    {
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(handle);
        sockets << socket;
    }
};

// A widget renderer of the tile shown at `size` in the holder, as the strip
// shows its tiles.
QtAV::VideoRenderer *shownRenderer(QWidget &holder, int tile, const QSize &size)
{
    QtAV::VideoRenderer *renderer = PreviewManage::getInstance()->createWidgetRenderer(tile, &holder);
    renderer->widget()->resize(size);
    holder.resize(800, 300);
    holder.show();
    renderer->widget()->show();
    return renderer;
}

} // namespace

class tst_Preview : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void tileRects_data();
    void tileRects();
    void pauseAndResumeBeforeInitDoNothing();
    void picturesAreCutPerTile_data();
    void picturesAreCutPerTile();
    void removeRendererDeletesOnce();
    void stopDeletesRenderersHoldersSeeNull();
    void rendererDeletedByItsHolderLeavesTheRegistry();
    void decodeAcceptsOnlyBoundedJpeg_data();
    void decodeAcceptsOnlyBoundedJpeg();
    void previewFromEmulator();
    void decodedAtTheSizeShown_data();
    void decodedAtTheSizeShown();
    void nothingFetchedWhileNothingIsShown();
    void reducedPictureIsCutWithoutCopies();
    void linesOnlyThroughTheCategory();
    void pauseResumeStopWhilePaused();
    void hangingDevicePausesWithinTimeLimit();
    void pictureQueuedBeforePauseIsDropped();
    void proxyIsBypassed();
    void initWhileRunningReplacesWorker();
    void previewWidgetStill();

private:
    // An emulator on its own thread with the device library's singleton
    // logged in to it, and the preview started against it.
    void startAgainstEmulator(EmulatorThread &device);
};

namespace {

// The longest a pause or a stop may keep the GUI thread: far above what
// either costs (they wait for nothing), far below a request's time limit,
// which is what a pause that waits for the worker would cost on a hanging
// device.
constexpr qint64 GuiBlockLimitMs = GetPreviewPicThread::RequestTimeoutMs / 2;

} // namespace

void tst_Preview::cleanup()
{
    PreviewManage::getInstance()->stopPreview();
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    DeviceConfigManage::getInstance()->closeConnection();
}

void tst_Preview::tileRects_data()
{
    QTest::addColumn<bool>("matrix");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("unused");
    // The matrix picture is a 3x3 grid of which the last cell holds no input.
    QTest::newRow("matrix") << true << QSize(1920, 1080) << QRect(1280, 720, 640, 360);
    QTest::newRow("wall") << false << QSize(1920, 135) << QRect();
}

void tst_Preview::tileRects()
{
    QFETCH(bool, matrix);
    QFETCH(QSize, picture);
    QFETCH(QRect, unused);
    const QMap<int, QRect> tiles = PreviewManage::tileRects(matrix);
    QCOMPARE(tiles.keys(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));

    const QRect whole(QPoint(0, 0), picture);
    QRegion covered;
    QRect previous;
    for (auto it = tiles.cbegin(); it != tiles.cend(); ++it) {
        const QRect rect = it.value();
        const QByteArray where = QByteArray::number(it.key());
        QVERIFY2(!rect.isEmpty(), where);
        QVERIFY2(whole.contains(rect), where);
        QVERIFY2(!covered.intersects(rect), where);
        QVERIFY2(!rect.intersects(unused), where);
        // Inputs follow one another row by row, left to right.
        if (it.key() > 0) {
            QVERIFY2(rect.top() > previous.top() || (rect.top() == previous.top() && rect.left() > previous.right()), where);
        }
        covered += rect;
        previous = rect;
    }
    // Together the tiles fill the picture, but for the unused part.
    QVERIFY((covered ^ (QRegion(whole) - QRegion(unused))).isEmpty());
}

void tst_Preview::pauseAndResumeBeforeInitDoNothing()
{
    PreviewManage *preview = PreviewManage::getInstance();
    if (preview->isInitialized())
        QSKIP("the preview was initialised by an earlier test");
    preview->pause();
    preview->resume();
    QVERIFY(!preview->isPreviewing());
    QVERIFY(!preview->worker());
}

void tst_Preview::picturesAreCutPerTile_data()
{
    QTest::addColumn<bool>("matrix");
    QTest::newRow("wall 1920x135") << false;
    QTest::newRow("matrix 1920x1080") << true;
}

void tst_Preview::picturesAreCutPerTile()
{
    QFETCH(bool, matrix);
    // The tile layout follows the kind of the logged-in device.
    EmulatorThread device(matrix ? DeviceModel::Kind::Matrix : DeviceModel::Kind::Wall);
    QVERIFY2(device.start(), qPrintable(device.error()));
    QVERIFY2(device.connectDevice(DeviceConfigManage::getInstance()), qPrintable(device.error()));
    PreviewManage *preview = PreviewManage::getInstance();
    preview->init();

    QWidget holder;
    QList<QtAV::VideoRenderer *> renderers;
    for (int tile = 0; tile < 8; ++tile)
        renderers << preview->createWidgetRenderer(tile, &holder);
    QtAV::VideoRenderer *none = preview->createWidgetRenderer(-1, &holder);
    QtAV::VideoRenderer *noTile = preview->createWidgetRenderer(8, &holder);
    QtAV::GraphicsItemRenderer *item = preview->createGraphicsItemRenderer(3);
    QCOMPARE(item->quality(), QtAV::VideoRenderer::QualityFast);
    QCOMPARE(renderers.first()->quality(), QtAV::VideoRenderer::QualityDefault);
    QCOMPARE(item->outAspectRatioMode(), QtAV::VideoRenderer::RendererAspectRatio);

    const QImage picture = tiledPicture(matrix);
    preview->recivePicture(picture);
    preview->recivePicture(QImage()); // ignored

    const QMap<int, QRect> tiles = PreviewManage::tileRects(matrix);
    for (int tile = 0; tile < 8; ++tile) {
        QtAV::VideoRenderer *renderer = renderers.at(tile);
        QCOMPARE(renderer->receivedFrames(), quint64(1));
        const QImage got = renderer->currentFrame().toImage();
        QCOMPARE(got.size(), tiles.value(tile).size());
        QCOMPARE(got.pixel(got.width() / 2, got.height() / 2), picture.pixel(tiles.value(tile).center()));
    }
    QCOMPARE(item->currentFrame().size(), tiles.value(3).size());
    QCOMPARE(none->receivedFrames(), quint64(0));
    QCOMPARE(noTile->receivedFrames(), quint64(0));

    // A picture smaller than the layout: the part beyond the edge stays empty.
    preview->recivePicture(picture.copy(0, 0, 800, 100));
    QCOMPARE(renderers.at(1)->currentFrame().size(), tiles.value(1).size());
}

void tst_Preview::removeRendererDeletesOnce()
{
    PreviewManage *preview = PreviewManage::getInstance();
    preview->init();
    QtAV::VideoRenderer *renderer = preview->createWidgetRenderer(0, nullptr);
    QPointer<QWidget> watch(renderer->widget());
    const int before = preview->rendererCount();
    preview->removeRenderer(renderer);
    QVERIFY(watch.isNull());
    QCOMPARE(preview->rendererCount(), before - 1);
    preview->removeRenderer(renderer); // only compared: nothing happens
    preview->removeRenderer(nullptr);
    QCOMPARE(preview->rendererCount(), before - 1);
}

void tst_Preview::stopDeletesRenderersHoldersSeeNull()
{
    EmulatorThread device;
    startAgainstEmulator(device);
    PreviewManage *preview = PreviewManage::getInstance();

    QGraphicsScene scene;
    QPointer<QtAV::GraphicsItemRenderer> item = preview->createGraphicsItemRenderer(0);
    scene.addItem(item);
    QListWidget strip;
    auto *tile = new PreviewWidget(&strip);
    auto *listItem = new QListWidgetItem(&strip);
    tile->setItem(listItem);
    tile->setRenderer(preview->createWidgetRenderer(1, tile));
    QVERIFY(tile->renderer());

    preview->stopPreview();
    QVERIFY(!preview->isPreviewing());
    QCOMPARE(preview->rendererCount(), 0);
    QVERIFY(item.isNull());
    QVERIFY(scene.items().isEmpty());
    QVERIFY(!tile->renderer());
    preview->removeRenderer(tile->renderer()); // harmless
}

void tst_Preview::rendererDeletedByItsHolderLeavesTheRegistry()
{
    PreviewManage *preview = PreviewManage::getInstance();
    preview->init();
    QtAV::VideoRenderer *kept = nullptr;
    {
        QWidget holder;
        preview->createWidgetRenderer(0, &holder);
        kept = preview->createWidgetRenderer(1, nullptr);
        auto *scene = new QGraphicsScene;
        scene->addItem(preview->createGraphicsItemRenderer(2));
        QCOMPARE(preview->rendererCount(), 3);
        delete scene; // takes its items along
        QCOMPARE(preview->rendererCount(), 2);
    }
    QCOMPARE(preview->rendererCount(), 1);
    QCOMPARE(preview->rendererTile(kept), 1);
    preview->recivePicture(tiledPicture(false)); // no dangling renderer is fed
    preview->stopPreview();                      // nor deleted twice
    QCOMPARE(preview->rendererCount(), 0);
}

void tst_Preview::decodeAcceptsOnlyBoundedJpeg_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("decodes");
    QImage small(64, 32, QImage::Format_RGB32);
    small.fill(Qt::red);
    QTest::newRow("jpeg") << encode(small, "JPG") << true;
    QTest::newRow("png") << encode(small, "PNG") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("garbage") << QByteArray("\xff\xd8\xff garbage", 12) << false;
    QByteArray huge = encode(small, "JPG");
    huge.append(QByteArray(int(GetPreviewPicThread::MaxBodyBytes), '\0'));
    QTest::newRow("over the size cap") << huge << false;
    QImage wide(GetPreviewPicThread::MaxPictureSide + 1, 8, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    QTest::newRow("too large a picture") << encode(wide, "JPG") << false;
}

void tst_Preview::decodeAcceptsOnlyBoundedJpeg()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, decodes);
    QCOMPARE(!GetPreviewPicThread::decodePicture(body).isNull(), decodes);
}

void tst_Preview::startAgainstEmulator(EmulatorThread &device)
{
    QVERIFY2(device.start(), qPrintable(device.error()));
    QVERIFY2(device.connectDevice(DeviceConfigManage::getInstance()), qPrintable(device.error()));
    PreviewManage *preview = PreviewManage::getInstance();
    preview->init();
    preview->startPreview(QStringLiteral("127.0.0.1"), device.port());
    QVERIFY(preview->isPreviewing());
    QCOMPARE(preview->worker()->url().toString(),
             QStringLiteral("http://127.0.0.1:%1/PreviewPic.jpg").arg(device.port()));
}

void tst_Preview::previewFromEmulator()
{
    EmulatorThread device;
    startAgainstEmulator(device);
    QWidget holder;
    QtAV::VideoRenderer *renderer = shownRenderer(holder, 2, QSize(256, 135));
    QTRY_VERIFY_WITH_TIMEOUT(renderer->receivedFrames() >= 2, 10000);
    QCOMPARE(renderer->currentFrame().size(), QSize(256, 135));
    QVERIFY(device.call([](DeviceEmulator &e) { return e.model().previewFlag(); }));
    // One connection kept for every picture, as with a device's web server.
    QTRY_VERIFY_WITH_TIMEOUT(device.call([](DeviceEmulator &e) { return e.previewRequests() >= 3; }), 10000);
    QCOMPARE(device.call([](DeviceEmulator &e) { return e.clientCount(); }), 2);
}

void tst_Preview::decodedAtTheSizeShown_data()
{
    QTest::addColumn<bool>("matrix");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QSize>("frame");
    // Matrix tiles are 640 x 360, wall tile 2 is 256 x 135.
    QTest::newRow("matrix, strip tile") << true << QSize(176, 100) << QSize(320, 180);
    QTest::newRow("matrix, small window") << true << QSize(80, 45) << QSize(80, 45);
    QTest::newRow("matrix, full tile") << true << QSize(640, 360) << QSize(640, 360);
    QTest::newRow("matrix, larger than the tile") << true << QSize(900, 500) << QSize(640, 360);
    QTest::newRow("wall, half tile") << false << QSize(128, 60) << QSize(128, 68);
}

// Each picture is decoded no larger than the largest shown renderer needs,
// never smaller.
void tst_Preview::decodedAtTheSizeShown()
{
    QFETCH(bool, matrix);
    QFETCH(QSize, shown);
    QFETCH(QSize, frame);
    EmulatorThread device(matrix ? DeviceModel::Kind::Matrix : DeviceModel::Kind::Wall);
    startAgainstEmulator(device);
    QWidget holder;
    QtAV::VideoRenderer *renderer = shownRenderer(holder, 2, shown);
    QTRY_VERIFY_WITH_TIMEOUT(renderer->receivedFrames() >= 2, 10000);
    QCOMPARE(renderer->currentFrame().size(), frame);
    // A second, larger renderer of another tile: the pictures grow for it.
    QtAV::VideoRenderer *large = shownRenderer(holder, 4, PreviewManage::tileRects(matrix).value(4).size());
    const quint64 before = large->receivedFrames();
    QTRY_VERIFY_WITH_TIMEOUT(large->receivedFrames() > before
                                 && large->currentFrame().size() == PreviewManage::tileRects(matrix).value(4).size(),
                             10000);
}

// No renderer shown (the pages hidden, or none bound): the device is not
// asked and nothing is decoded; a renderer shown later gets pictures at once.
void tst_Preview::nothingFetchedWhileNothingIsShown()
{
    EmulatorThread device;
    startAgainstEmulator(device);
    PreviewManage *preview = PreviewManage::getInstance();
    GetPreviewPicThread *worker = preview->worker();
    QWidget holder;
    QtAV::VideoRenderer *renderer = preview->createWidgetRenderer(1, &holder); // holder not shown
    QtAV::GraphicsItemRenderer *item = preview->createGraphicsItemRenderer(1); // in no scene
    // Several turns of the worker, none of them a request.
    QTRY_VERIFY_WITH_TIMEOUT(worker->idleRests() >= 3, 10000);
    QCOMPARE(worker->cycles(), 0);
    QCOMPARE(renderer->receivedFrames(), quint64(0));
    QCOMPARE(device.call([](DeviceEmulator &e) { return e.previewRequests(); }), qint64(0));

    // A renderer item shown by a view: pictures at the size it takes there.
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    scene.addItem(item);
    item->setSize(QSizeF(1280, 540));
    view.scale(0.1, 0.1);
    view.resize(400, 300);
    view.show();
    QTRY_VERIFY_WITH_TIMEOUT(item->receivedFrames() >= 1, 10000);
    QCOMPARE(item->currentFrame().size(), QSize(256 / 2, 68)); // 128 x 54 shown
    QCOMPARE(renderer->currentFrame().size(), QSize(256 / 2, 68));

    view.hide();
    QTRY_COMPARE_WITH_TIMEOUT(worker->reduction(), 0, 10000);
    // Once the worker has rested idle, a cycle that was in flight has ended.
    const int idleBefore = worker->idleRests();
    QTRY_VERIFY_WITH_TIMEOUT(worker->idleRests() > idleBefore, 10000);
    const int cycles = worker->cycles();
    const int idleSince = worker->idleRests();
    QTRY_VERIFY_WITH_TIMEOUT(worker->idleRests() >= idleSince + 3, 10000);
    QCOMPARE(worker->cycles(), cycles);
}

// A reduced picture is cut into tiles of the reduced size; the tiles share
// the picture's pixels.
void tst_Preview::reducedPictureIsCutWithoutCopies()
{
    EmulatorThread device(DeviceModel::Kind::Matrix);
    QVERIFY2(device.start(), qPrintable(device.error()));
    QVERIFY2(device.connectDevice(DeviceConfigManage::getInstance()), qPrintable(device.error()));
    PreviewManage *preview = PreviewManage::getInstance();
    preview->init();
    QWidget holder;
    QList<QtAV::VideoRenderer *> renderers;
    for (int tile = 0; tile < 8; ++tile)
        renderers << preview->createWidgetRenderer(tile, &holder);
    const QImage full = tiledPicture(true);
    const QByteArray jpeg = encode(full, "jpeg");
    const QImage reduced = GetPreviewPicThread::decodePicture(jpeg, 4);
    QCOMPARE(reduced.size(), QSize(480, 270));
    preview->recivePicture(reduced, 4);
    const QMap<int, QRect> tiles = PreviewManage::tileRects(true);
    for (int tile = 0; tile < 8; ++tile) {
        const QImage got = renderers.at(tile)->currentFrame().toImage();
        QCOMPARE(got.size(), tiles.value(tile).size() / 4);
        const QColor want = full.pixelColor(tiles.value(tile).center());
        const QColor seen = got.pixelColor(got.width() / 2, got.height() / 2);
        QVERIFY(qAbs(want.red() - seen.red()) < 12 && qAbs(want.green() - seen.green()) < 12);
        // The tile's pixels are the picture's own.
        const uchar *first = reduced.constBits() + (tiles.value(tile).y() / 4) * reduced.bytesPerLine()
                             + (tiles.value(tile).x() / 4) * 4;
        QCOMPARE(got.constBits(), first);
    }
}

// The preview's own lines go through its logging category, off unless
// asked for: the terminal shows none of them at a start, pause or stop.
void tst_Preview::linesOnlyThroughTheCategory()
{
    static QStringList lines;
    lines.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        lines << text;
    });
    const auto exercise = [] {
        EmulatorThread device;
        if (!device.start() || !device.connectDevice(DeviceConfigManage::getInstance()))
            return false;
        PreviewManage *preview = PreviewManage::getInstance();
        preview->init();
        preview->startPreview(QStringLiteral("127.0.0.1"), device.port());
        preview->pause();
        preview->resume();
        preview->stopPreview();
        return true;
    };
    const bool ran = exercise();
    const QStringList quiet = lines;
    QLoggingCategory::setFilterRules(QStringLiteral("kr.client.preview.debug=true"));
    lines.clear();
    const bool ranAgain = exercise();
    const QStringList asked = lines;
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    QVERIFY(ran && ranAgain);
    for (const char *text : {"pauseThread", "resumeThread", "开始预览", "停止预览"}) {
        const QString line = QString::fromUtf8(text);
        QVERIFY2(!quiet.filter(line).size(), qPrintable(line));
        QVERIFY2(asked.filter(line).size(), qPrintable(line));
    }
}

void tst_Preview::pauseResumeStopWhilePaused()
{
    EmulatorThread device;
    startAgainstEmulator(device);
    PreviewManage *preview = PreviewManage::getInstance();
    GetPreviewPicThread *worker = preview->worker();
    QWidget holder;
    QtAV::VideoRenderer *renderer = shownRenderer(holder, 0, QSize(192, 135));
    QTRY_VERIFY_WITH_TIMEOUT(renderer->receivedFrames() >= 1, 10000);

    preview->pause();
    QVERIFY(worker->isPaused());
    const quint64 frames = renderer->receivedFrames();
    preview->pause(); // twice: nothing more
    // The cycle in progress ends and the worker waits; what it had fetched
    // never reaches a renderer.
    QTRY_VERIFY_WITH_TIMEOUT(worker->isQuiet(), 10000);
    const int cycles = worker->cycles();
    QCoreApplication::processEvents();
    QCOMPARE(renderer->receivedFrames(), frames);
    // A quiet worker sleeps on its wait condition until a resume or a stop
    // wakes it: with the queued events delivered it has still sent nothing.
    QCoreApplication::processEvents();
    QCOMPARE(worker->cycles(), cycles);
    QVERIFY(worker->isQuiet());
    QCOMPARE(renderer->receivedFrames(), frames);

    preview->resume();
    QVERIFY(!worker->isPaused());
    QTRY_VERIFY_WITH_TIMEOUT(renderer->receivedFrames() > frames, 10000);

    preview->pause();
    preview->stopPreview(); // ends the paused worker
    QVERIFY(!preview->isPreviewing());
    QVERIFY(worker->isFinished());
    preview->resume(); // on a stopped worker: nothing
    QVERIFY(worker->isPaused());
}

void tst_Preview::hangingDevicePausesWithinTimeLimit()
{
    SilentServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    PreviewManage *preview = PreviewManage::getInstance();
    preview->init();
    preview->startPreview(QStringLiteral("127.0.0.1"), server.serverPort());
    GetPreviewPicThread *worker = preview->worker();
    QWidget holder;
    shownRenderer(holder, 0, QSize(192, 135));

    // A request is in flight and will never be answered: the pause returns
    // at once all the same.
    QTRY_VERIFY_WITH_TIMEOUT(server.hasHangingRequest(), 10000);
    QElapsedTimer clock;
    clock.start();
    preview->pause();
    const qint64 pauseMs = clock.elapsed();
    QVERIFY(worker->isPaused());
    QVERIFY2(pauseMs < GuiBlockLimitMs, qPrintable(QStringLiteral("pause took %1 ms").arg(pauseMs)));

    // The worker gives the request up at its time limit and goes quiet.
    QTRY_VERIFY_WITH_TIMEOUT(worker->isQuiet(), 10 * GetPreviewPicThread::RequestTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!server.hasHangingRequest(), 10000);

    // Resumed, it asks again; stop ends the hanging request at once.
    preview->resume();
    QTRY_VERIFY_WITH_TIMEOUT(server.hasHangingRequest(), 10000);
    clock.restart();
    preview->stopPreview();
    const qint64 stopMs = clock.elapsed();
    QVERIFY(worker->isFinished());
    QVERIFY2(stopMs < GuiBlockLimitMs, qPrintable(QStringLiteral("stop took %1 ms").arg(stopMs)));
    QCOMPARE(worker->pictures(), 0);
}

void tst_Preview::pictureQueuedBeforePauseIsDropped()
{
    EmulatorThread device;
    startAgainstEmulator(device);
    PreviewManage *preview = PreviewManage::getInstance();
    GetPreviewPicThread *worker = preview->worker();
    QWidget holder;
    QtAV::VideoRenderer *renderer = shownRenderer(holder, 0, QSize(192, 135));
    QTRY_VERIFY_WITH_TIMEOUT(renderer->receivedFrames() >= 1, 10000);

    // Without letting the GUI thread's events run, wait until the worker has
    // queued one more picture for it, then pause: that picture is dropped.
    QCoreApplication::processEvents();
    const quint64 frames = renderer->receivedFrames();
    const int queued = worker->pictures();
    QDeadlineTimer deadline(10000);
    while (worker->pictures() == queued && !deadline.hasExpired())
        QThread::yieldCurrentThread();
    QVERIFY(worker->pictures() > queued);
    preview->pause();
    QCoreApplication::processEvents();
    QTRY_VERIFY_WITH_TIMEOUT(worker->isQuiet(), 10000);
    QCoreApplication::processEvents();
    QCOMPARE(renderer->receivedFrames(), frames);

    // After the resume pictures flow again, only fresh ones.
    preview->resume();
    QTRY_VERIFY_WITH_TIMEOUT(renderer->receivedFrames() > frames, 10000);
}

void tst_Preview::proxyIsBypassed()
{
    QTcpServer proxy;
    QVERIFY(proxy.listen(QHostAddress::LocalHost, 0));
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxy.serverPort()));
    EmulatorThread device;
    startAgainstEmulator(device);
    QWidget holder;
    QtAV::VideoRenderer *renderer = shownRenderer(holder, 5, QSize(256, 135));
    QTRY_VERIFY_WITH_TIMEOUT(renderer->receivedFrames() >= 1, 10000);
    QVERIFY(!proxy.hasPendingConnections());
}

void tst_Preview::initWhileRunningReplacesWorker()
{
    EmulatorThread device;
    startAgainstEmulator(device);
    PreviewManage *preview = PreviewManage::getInstance();
    QPointer<GetPreviewPicThread> first = preview->worker();
    QPointer<QWidget> renderer = preview->createWidgetRenderer(1, nullptr)->widget();
    preview->init();
    QVERIFY(first.isNull() || first->isFinished());
    QVERIFY(renderer.isNull());
    QVERIFY(!preview->isPreviewing());
    preview->startPreview(QStringLiteral("127.0.0.1"), device.port());
    QVERIFY(preview->worker()->isRunning());
}

void tst_Preview::previewWidgetStill()
{
    PreviewManage *preview = PreviewManage::getInstance();
    preview->init();
    QListWidget strip;
    auto *listItem = new QListWidgetItem(&strip);
    auto *tile = new PreviewWidget;
    strip.setItemWidget(listItem, tile);
    tile->setItem(listItem);
    QtAV::VideoRenderer *renderer = preview->createWidgetRenderer(0, tile);
    tile->setRenderer(renderer);
    QCOMPARE(tile->layout()->indexOf(renderer->widget()), 0);
    QCOMPARE(tile->layout()->contentsMargins(), QMargins(2, 2, 2, 0));
    strip.resize(300, 200);
    strip.show();
    QImage frame(64, 36, QImage::Format_RGB32);
    frame.fill(Qt::green);
    renderer->receive(QtAV::VideoFrame(frame));
    QVERIFY(listItem->icon().isNull());
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(tile, &enter);
    QTRY_VERIFY(!listItem->icon().isNull());
    QCOMPARE(listItem->icon().availableSizes().value(0), PreviewWidget::StillSize);
    preview->removeRenderer(tile->renderer());
    QVERIFY(!tile->renderer());
}

KR_CLIENT_TEST_MAIN(tst_Preview)
#include "tst_Preview.moc"

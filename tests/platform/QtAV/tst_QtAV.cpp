/*
 * Feeds small images of known colours through QtAV and reads the painted pixels back. A VideoFrame
 * wraps the image, receive() hands it to a renderer, and a grab or a scene render paints it, with
 * installed filters drawn on top. The widget and the graphics item renderers take frames through
 * the same call and differ in where they paint. Frames may arrive from a worker thread, while
 * painting is triggered from the test's own thread.
 */
#include <QtAV/QtAV.h>

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QTest>
#include <QThread>
#include <QtConcurrent>

using namespace QtAV;

namespace {

// A single colour survives scaling unchanged, so tests can compare pixels exactly whatever the
// quality setting. RGB32 has no transparency that could mix in a background.
QImage solid(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Draws a green rectangle over the middle of the output.
class MarkFilter : public VideoFilter
{
public:
    using VideoFilter::VideoFilter;
    // Runs as part of a repaint, on top of the picture. For an output of 100x100 the square spans
    // 45 to 55 both ways, so it covers pixel (50, 50) and leaves (10, 10) alone.
    void process(QPainter *painter, const QRectF &outputRect) override
    {
        ++calls;
        painter->fillRect(QRectF(outputRect.center() - QPointF(5, 5), QSizeF(10, 10)), Qt::green);
    }
    int calls = 0;
};

// Source and target have the same size, so scene point (x, y) lands on pixel (x, y). White marks
// the places where no item painted.
QImage renderScene(QGraphicsScene &scene, const QSize &size)
{
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), QRectF(QPointF(0, 0), QSizeF(size)));
    return out;
}

} // namespace

class tst_QtAV : public QObject
{
    Q_OBJECT

private slots:
    void frameWrapsImage();
    void widgetRendererPaintsFrame();
    void widgetRendererKeepsAspect();
    void widgetRendererWithoutFrameIsBlack();
    void frameFromWorkerThread();
    void graphicsItemRendererPaintsFrame();
    void graphicsItemResize();
    void filterDrawsOverFrame();
    void logLevels();
};

void tst_QtAV::frameWrapsImage()
{
    VideoFrame empty;
    QVERIFY(!empty.isValid());
    const VideoFrame a(solid(QSize(4, 3), Qt::red));
    QVERIFY(a.isValid());
    QCOMPARE(a.size(), QSize(4, 3));
    QCOMPARE(a.width(), 4);
    QCOMPARE(a.height(), 3);
    const VideoFrame b(a.toImage());
    // The serial belongs to the frame and not to its content: wrapping the same picture again
    // gives a new one, while a copy of the frame keeps it.
    QVERIFY(a.serial() != b.serial());
    const VideoFrame copy = a;
    QCOMPARE(copy.serial(), a.serial());
}

void tst_QtAV::widgetRendererPaintsFrame()
{
    WidgetRenderer renderer;
    // In this mode the picture fills the whole widget, even though 176x100 does not have the 2:1
    // shape of the frame below.
    renderer.setOutAspectRatioMode(VideoRenderer::RendererAspectRatio);
    renderer.setQuality(VideoRenderer::QualityDefault);
    QCOMPARE(renderer.widget(), &renderer);
    QCOMPARE(renderer.graphicsItem(), nullptr);
    renderer.resize(176, 100);
    renderer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&renderer));

    // A 4x2 frame: left half red, right half blue, stretched over the widget.
    QImage image(4, 2, QImage::Format_RGB32);
    // Everything is blue first, then columns 0 and 1 are painted red, which leaves 2 and 3 blue.
    image.fill(Qt::blue);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    QVERIFY(renderer.receive(VideoFrame(image)));
    QImage shot = renderer.grab().toImage();
    QCOMPARE(shot.size(), QSize(176, 100));
    // Both samples stay far from the border at x = 88, where smooth scaling may blend the colours.
    QCOMPARE(QColor(shot.pixel(10, 50)), QColor(Qt::red));
    QCOMPARE(QColor(shot.pixel(166, 50)), QColor(Qt::blue));
    // With the 2:1 shape kept, the picture would be 176x88 with bars of 6 rows, and row 2 would be
    // black.
    QCOMPARE(QColor(shot.pixel(10, 2)), QColor(Qt::red));

    // The next frame replaces the picture.
    renderer.receive(VideoFrame(solid(QSize(8, 8), Qt::yellow)));
    shot = renderer.grab().toImage();
    QCOMPARE(QColor(shot.pixel(88, 50)), QColor(Qt::yellow));
    QCOMPARE(renderer.receivedFrames(), quint64(2));

    // A resize refits the picture.
    renderer.resizeRenderer(QSize(60, 40));
    QCOMPARE(renderer.rendererSize(), QSize(60, 40));
    shot = renderer.grab().toImage();
    // The last pixel of 60x40 shows that the refitted picture reaches the far corner.
    QCOMPARE(QColor(shot.pixel(59, 39)), QColor(Qt::yellow));
}

void tst_QtAV::widgetRendererKeepsAspect()
{
    WidgetRenderer renderer;
    renderer.setOutAspectRatioMode(VideoRenderer::VideoAspectRatio);
    renderer.setQuality(VideoRenderer::QualityFast);
    renderer.resize(200, 100);
    renderer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&renderer));
    renderer.receive(VideoFrame(solid(QSize(10, 10), Qt::red)));
    const QImage shot = renderer.grab().toImage();
    // A square frame in a 2:1 widget: black bars left and right.
    QCOMPARE(QColor(shot.pixel(100, 50)), QColor(Qt::red));
    // The square is scaled to 100x100 and centred, so it covers x from 50 to 149; 10 and 190 fall
    // into the bars.
    QCOMPARE(QColor(shot.pixel(10, 50)), QColor(Qt::black));
    QCOMPARE(QColor(shot.pixel(190, 50)), QColor(Qt::black));
}

void tst_QtAV::widgetRendererWithoutFrameIsBlack()
{
    WidgetRenderer renderer;
    renderer.resize(50, 50);
    // grab() paints a widget that was not shown, so no window is needed here.
    const QImage shot = renderer.grab().toImage();
    QCOMPARE(QColor(shot.pixel(25, 25)), QColor(Qt::black));
    // An invalid frame is taken but shows nothing.
    QVERIFY(!renderer.receive(VideoFrame()));
    QCOMPARE(QColor(renderer.grab().toImage().pixel(25, 25)), QColor(Qt::black));
}

void tst_QtAV::frameFromWorkerThread()
{
    WidgetRenderer renderer;
    renderer.resize(64, 64);
    renderer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&renderer));
    // The lambda holds the renderer by reference, so the job has to finish before the test
    // returns.
    QFuture<void> done = QtConcurrent::run([&renderer] {
        QVERIFY(QThread::currentThread() != qApp->thread());
        renderer.receive(VideoFrame(solid(QSize(16, 16), Qt::magenta)));
    });
    // This thread handles no events while it waits, so receive() must not wait for it, or both
    // would stand still.
    done.waitForFinished();
    // The repeated check grabs afresh on each try, which leaves time for work queued to this
    // thread.
    QTRY_COMPARE(QColor(renderer.grab().toImage().pixel(32, 32)), QColor(Qt::magenta));
}

void tst_QtAV::graphicsItemRendererPaintsFrame()
{
    QGraphicsScene scene(0, 0, 200, 200);
    auto *renderer = new GraphicsItemRenderer;
    renderer->setOutAspectRatioMode(VideoRenderer::RendererAspectRatio);
    renderer->setQuality(VideoRenderer::QualityFast);
    scene.addItem(renderer);
    QCOMPARE(renderer->graphicsItem(), renderer);
    QCOMPARE(renderer->widget(), nullptr);
    QVERIFY(!(renderer->flags() & QGraphicsItem::ItemIsSelectable));

    // Placed at (20, 30) with size 100x50, the item covers x from 20 to 119 and y from 30 to 79.
    // The red samples lie inside or on that border, the white ones just beyond it.
    renderer->setPos(20, 30);
    renderer->resizeRenderer(100, 50);
    renderer->receive(VideoFrame(solid(QSize(192, 135), Qt::red)));
    const QImage out = renderScene(scene, QSize(200, 200));
    QCOMPARE(QColor(out.pixel(70, 55)), QColor(Qt::red));
    QCOMPARE(QColor(out.pixel(21, 31)), QColor(Qt::red));
    QCOMPARE(QColor(out.pixel(119, 79)), QColor(Qt::red));
    QCOMPARE(QColor(out.pixel(125, 55)), QColor(Qt::white));
    QCOMPARE(QColor(out.pixel(70, 85)), QColor(Qt::white));

    // Deleting the renderer takes it out of the scene.
    delete renderer;
    QVERIFY(scene.items().isEmpty());
}

void tst_QtAV::graphicsItemResize()
{
    GraphicsItemRenderer renderer;
    QCOMPARE(renderer.boundingRect(), QRectF());
    renderer.setSize(QSizeF(320, 180));
    QCOMPARE(renderer.boundingRect(), QRectF(0, 0, 320, 180));
    QCOMPARE(renderer.rendererSize(), QSize(320, 180));
    // Each side is limited on its own: the negative width becomes 0 while the height of 10 is
    // kept.
    renderer.resizeRenderer(QSize(-5, 10));
    QCOMPARE(renderer.size(), QSizeF(0, 10));
}

void tst_QtAV::filterDrawsOverFrame()
{
    WidgetRenderer renderer;
    renderer.resize(100, 100);
    auto *filter = new MarkFilter(&renderer);
    // Being a child of the renderer does not install the filter; this call does. A second call
    // with the same filter returns false and leaves one entry, so it is not drawn twice.
    QVERIFY(renderer.installFilter(filter));
    QVERIFY(!renderer.installFilter(filter));
    QCOMPARE(renderer.filters().size(), 1);
    renderer.receive(VideoFrame(solid(QSize(10, 10), Qt::red)));
    QImage shot = renderer.grab().toImage();
    QCOMPARE(QColor(shot.pixel(50, 50)), QColor(Qt::green));
    QCOMPARE(QColor(shot.pixel(10, 10)), QColor(Qt::red));
    QVERIFY(filter->calls > 0);

    // A disabled filter stays installed but is skipped, and the repaint uses the last frame again.
    filter->setEnabled(false);
    shot = renderer.grab().toImage();
    QCOMPARE(QColor(shot.pixel(50, 50)), QColor(Qt::red));

    filter->setEnabled(true);
    // Deleting a filter has to take it out of the renderer's list, or the next repaint would call
    // a dead object.
    delete filter;
    QVERIFY(renderer.filters().isEmpty());
    shot = renderer.grab().toImage();
    QCOMPARE(QColor(shot.pixel(50, 50)), QColor(Qt::red));
}

void tst_QtAV::logLevels()
{
    // The FFmpeg level is set and read as text, apart from the library's own level, which is an
    // enum.
    setFFmpegLogLevel("off");
    QCOMPARE(ffmpegLogLevel(), QByteArray("off"));
    setLogLevel(LogOff);
    QCOMPARE(logLevel(), LogOff);
    setLogLevel(LogAll);
    QCOMPARE(logLevel(), LogAll);
}

QTEST_MAIN(tst_QtAV)
#include "tst_QtAV.moc"

/*
 * Owns the worker thread and the renderers of the live preview and passes pictures from one to the
 * others. init makes the worker and the tile table, startPreview runs the worker, and
 * recivePicture cuts each picture into tiles for the renderers registered for them. After a
 * picture, the reduction that the shown renderers need goes back to the worker for the next
 * decode. A stopped worker is not run again, so init has to come before each startPreview.
 * m_registryLock guards the map of renderers.
 */
#include "Preview/PreviewManage.h"

#include "Preview/GetPreviewPicThread.h"
#include "Preview/PreviewDecoder.h"
#include "Preview/PreviewLogging.h"

#include "DeviceConfigManage.h"

#include <QtAV/GraphicsItemRenderer.h>
#include <QtAV/VideoFrame.h>
#include <QtAV/WidgetRenderer.h>

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMutexLocker>
#include <QWidget>

#include <cmath>

namespace {
bool g_initialized = false;

// Qt calls this when the last copy of a tile is gone, which drops the tile's hold on the whole
// picture.
void releaseTileSource(void *source)
{
    delete static_cast<QImage *>(source);
}

// The part of the picture in `rect`, sharing its pixels: the tile keeps the
// picture alive, nothing is copied. A part reaching beyond the picture is
// copied, its outside empty.
QImage tileOf(const QImage &picture, const QRect &rect)
{
    if (!picture.rect().contains(rect) || rect.isEmpty() || picture.depth() % 8 != 0)
        return picture.copy(rect);
    // The tile starts y lines and x pixels into the picture: for x 640, y 360 in a 1920 wide RGB32
    // picture that is 360 * 7680 + 640 * 4 = 2767360 bytes. The lines keep the stride of the whole
    // picture.
    const int depth = picture.depth() / 8;
    const uchar *first = picture.constBits() + qsizetype(rect.y()) * picture.bytesPerLine() + qsizetype(rect.x()) * depth;
    return QImage(first, rect.width(), rect.height(), picture.bytesPerLine(), picture.format(), releaseTileSource,
                  new QImage(picture));
}

// A tile of the full-size picture in a picture reduced by `reduction`, the
// way the decoder rounds (up).
QRect reducedRect(const QRect &rect, int reduction)
{
    if (reduction <= 1)
        return rect;
    // The near edges round down and the far edges up, so no pixel of the tile is lost: x 192,
    // width 256, height 135 reduced by 8 runs from 24 to 56 and is 17 high.
    const int left = rect.x() / reduction;
    const int top = rect.y() / reduction;
    const int right = (rect.x() + rect.width() + reduction - 1) / reduction;
    const int bottom = (rect.y() + rect.height() + reduction - 1) / reduction;
    return QRect(left, top, right - left, bottom - top);
}

// The pixels a renderer shows on screen; empty while it is not shown.
QSizeF shownSize(QtAV::VideoRenderer *renderer)
{
    if (QWidget *widget = renderer->widget()) {
        if (!widget->isVisible())
            return QSizeF();
        return QSizeF(widget->size()) * widget->devicePixelRatioF();
    }
    QGraphicsItem *item = renderer->graphicsItem();
    if (!item || !item->isVisible() || !item->scene())
        return QSizeF();
    QSizeF largest;
    const QList<QGraphicsView *> views = item->scene()->views();
    for (QGraphicsView *view : views) {
        if (!view->isVisible())
            continue;
        // The view's zoom counts here, so the same item can need more pixels in one view than in
        // another; the largest view decides.
        const QSizeF size = item->deviceTransform(view->viewportTransform()).mapRect(item->boundingRect()).size()
                            * view->devicePixelRatioF();
        largest = largest.expandedTo(size);
    }
    return largest;
}
}

PreviewManage *PreviewManage::getInstance()
{
    static PreviewManage instance;
    return &instance;
}

PreviewManage::PreviewManage()
    : QObject(nullptr)
{
    // While nothing is shown no picture comes to tell when one is: look at
    // the cadence of the cycle.
    m_shownCheck.setInterval(GetPreviewPicThread::CycleDelayMs);
    connect(&m_shownCheck, &QTimer::timeout, this, &PreviewManage::updateReduction);
}

PreviewManage::~PreviewManage()
{
    stopPreview();
}

QMap<int, QRect> PreviewManage::tileRects(bool matrix)
{
    QMap<int, QRect> tiles;
    if (matrix) {
        // Three tiles to a row: tile 5 lies in column 2 of row 1, at 1280, 360. The ninth place
        // stays unused.
        for (int tile = 0; tile < 8; ++tile)
            tiles.insert(tile, QRect((tile % 3) * 640, (tile / 3) * 360, 640, 360));
    } else {
        // One strip of eight: the outer tiles are 192 wide, the six between them 256, together
        // 1920. Tile 6 runs from 1472 to 1728, where tile 7 begins.
        tiles.insert(0, QRect(0, 0, 192, 135));
        for (int tile = 1; tile <= 6; ++tile)
            tiles.insert(tile, QRect(256 * tile - 64, 0, 256, 135));
        tiles.insert(7, QRect(1728, 0, 192, 135));
    }
    return tiles;
}

void PreviewManage::init()
{
    // The worker is replaced below, so a running one is stopped first, and its renderers go with
    // it.
    if (m_previewing)
        stopPreview();
    m_tiles = tileRects(DeviceConfigManage::getInstance()->isMatrix());
    qCDebug(lcPreview) << "preview tiles" << m_tiles;
    m_shownCheck.stop();
    m_worker = std::make_unique<GetPreviewPicThread>();
    connect(m_worker.get(), &GetPreviewPicThread::sendPicture, this, &PreviewManage::recivePicture);
    g_initialized = true;
}

void PreviewManage::startPreview(const QString &address, int port)
{
    qCDebug(lcPreview) << "开始预览";
    // This deletes every registered renderer, so one created before startPreview does not outlive
    // the call. A worker fresh from init is left alone, as m_previewing is still false.
    stopPreview();
    if (!DeviceConfigManage::getInstance()->setPreviewFlag(true))
        qWarning() << "setPreviewFlag failed!";
    if (!m_worker) // started without init: nothing to run
        return;
    m_previewing = true;
    // An empty address keeps the URL the worker already has.
    if (!address.isEmpty())
        m_worker->setHostAddress(address, port);
    // Needs m_previewing set: with no renderer shown yet the reduction is 0, and the timer that
    // looks for one starts only during a preview.
    updateReduction();
    m_worker->start();
}

void PreviewManage::stopPreview()
{
    // The worker ends before the renderers go; stop() waits for its thread, and a picture still
    // queued is then dropped as outdated.
    if (m_previewing && m_worker)
        m_worker->stop();
    // The delete happens outside the lock, because the destroyed handler from registerRenderer
    // takes the same non-recursive lock and would deadlock. The first key is looked up afresh each
    // turn, as one delete may take other renderers with it.
    for (;;) {
        QtAV::VideoRenderer *renderer = nullptr;
        {
            QMutexLocker locker(&m_registryLock);
            if (m_renderers.isEmpty())
                break;
            renderer = m_renderers.firstKey();
            m_renderers.remove(renderer);
        }
        delete renderer;
    }
    m_previewing = false;
    m_shownCheck.stop();
    qCDebug(lcPreview) << "停止预览";
}

void PreviewManage::pause()
{
    if (g_initialized && m_worker)
        m_worker->pauseThread();
}

void PreviewManage::resume()
{
    if (g_initialized && m_worker)
        m_worker->resumeThread();
}

bool PreviewManage::isPreviewing() const
{
    return m_previewing;
}

bool PreviewManage::isInitialized() const
{
    return g_initialized;
}

void PreviewManage::registerRenderer(QtAV::VideoRenderer *renderer, int tile)
{
    {
        QMutexLocker locker(&m_registryLock);
        m_renderers.insert(renderer, tile);
    }
    // A renderer deleted with its holder (a widget parent, a scene) leaves the
    // registry at once, so no dangling pointer is kept or deleted again.
    if (auto *object = dynamic_cast<QObject *>(renderer)) {
        // By the time destroyed is emitted the renderer is partly torn down, so the pointer serves
        // only as a key here and is not dereferenced.
        connect(object, &QObject::destroyed, this, [this, renderer] {
            QMutexLocker locker(&m_registryLock);
            m_renderers.remove(renderer);
        });
    }
}

QtAV::GraphicsItemRenderer *PreviewManage::createGraphicsItemRenderer(int tile)
{
    auto *renderer = new QtAV::GraphicsItemRenderer();
    renderer->setOutAspectRatioMode(QtAV::VideoRenderer::RendererAspectRatio);
    renderer->setQuality(QtAV::VideoRenderer::QualityFast);
    registerRenderer(renderer, tile);
    return renderer;
}

QtAV::VideoRenderer *PreviewManage::createWidgetRenderer(int tile, QWidget *parent)
{
    auto *renderer = new QtAV::WidgetRenderer(parent);
    renderer->setOutAspectRatioMode(QtAV::VideoRenderer::RendererAspectRatio);
    renderer->setQuality(QtAV::VideoRenderer::QualityDefault);
    registerRenderer(renderer, tile);
    return renderer;
}

void PreviewManage::removeRenderer(QtAV::VideoRenderer *renderer)
{
    {
        // The lookup guards against a second delete: a null or no longer registered pointer is
        // ignored. The lock is released before the delete for the destroyed handler's sake.
        QMutexLocker locker(&m_registryLock);
        if (!renderer || !m_renderers.contains(renderer))
            return;
        m_renderers.remove(renderer);
    }
    delete renderer;
}

int PreviewManage::rendererCount() const
{
    QMutexLocker locker(&m_registryLock);
    return m_renderers.size();
}

int PreviewManage::rendererTile(QtAV::VideoRenderer *renderer) const
{
    QMutexLocker locker(&m_registryLock);
    return m_renderers.value(renderer, -2);
}

int PreviewManage::neededReduction() const
{
    QMutexLocker locker(&m_registryLock);
    int reduction = 0;
    for (auto it = m_renderers.cbegin(); it != m_renderers.cend(); ++it) {
        if (it.value() < 0 || !m_tiles.contains(it.value()))
            continue;
        const QSizeF shown = shownSize(it.key());
        if (shown.isEmpty())
            continue;
        const QRect tile = m_tiles.value(it.value());
        // Both sides must be filled, so the smaller reduction counts: 150 x 100 shown of a 640 x
        // 360 tile allows 4 by width (160) but only 2 by height (180), which gives 2.
        const int fits = qMin(PreviewDecoder::reductionFor(shown.width(), tile.width()),
                              PreviewDecoder::reductionFor(shown.height(), tile.height()));
        // One picture serves all renderers, so the most demanding one decides; 0 stands for none
        // found so far.
        reduction = reduction == 0 ? fits : qMin(reduction, fits);
    }
    return reduction;
}

void PreviewManage::updateReduction()
{
    if (!m_worker)
        return;
    const int reduction = neededReduction();
    m_worker->setReduction(reduction);
    if (reduction == 0 && m_previewing)
        m_shownCheck.start();
    else
        m_shownCheck.stop();
}

void PreviewManage::recivePicture(QImage img, int reduction)
{
    if (img.isNull())
        return;
    {
        QMutexLocker locker(&m_registryLock);
        // Renderers of the same tile share one cut of this picture.
        QMap<int, QImage> cut;
        for (auto it = m_renderers.cbegin(); it != m_renderers.cend(); ++it) {
            const int tile = it.value();
            // An input without a tile (or -1, no input) gets nothing.
            if (tile < 0 || !m_tiles.contains(tile))
                continue;
            auto part = cut.find(tile);
            // The rectangle is scaled by the reduction this picture was decoded with, which may
            // differ from the one set on the worker since.
            if (part == cut.end())
                part = cut.insert(tile, tileOf(img, reducedRect(m_tiles.value(tile), reduction)));
            it.key()->receive(QtAV::VideoFrame(part.value()));
        }
    }
    // The next picture at the size the renderers now need.
    if (m_previewing)
        updateReduction();
}

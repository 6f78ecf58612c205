#include "Preview/PreviewManage.h"

#include "Preview/GetPreviewPicThread.h"

#include "DeviceConfigManage.h"

#include <QtAV/GraphicsItemRenderer.h>
#include <QtAV/VideoFrame.h>
#include <QtAV/WidgetRenderer.h>

#include <QDebug>
#include <QMutexLocker>

namespace {
bool g_initialized = false;
}

PreviewManage *PreviewManage::getInstance()
{
    static PreviewManage instance;
    return &instance;
}

PreviewManage::PreviewManage()
    : QObject(nullptr)
{
}

PreviewManage::~PreviewManage()
{
    stopPreview();
}

QMap<int, QRect> PreviewManage::tileRects(bool matrix)
{
    QMap<int, QRect> tiles;
    if (matrix) {
        for (int tile = 0; tile < 8; ++tile)
            tiles.insert(tile, QRect((tile % 3) * 640, (tile / 3) * 360, 640, 360));
    } else {
        tiles.insert(0, QRect(0, 0, 192, 135));
        for (int tile = 1; tile <= 6; ++tile)
            tiles.insert(tile, QRect(256 * tile - 64, 0, 256, 135));
        tiles.insert(7, QRect(1728, 0, 192, 135));
    }
    return tiles;
}

void PreviewManage::init()
{
    if (m_previewing)
        stopPreview();
    m_tiles = tileRects(DeviceConfigManage::getInstance()->isMatrix());
    qDebug() << "preview tiles" << m_tiles;
    m_worker = std::make_unique<GetPreviewPicThread>();
    connect(m_worker.get(), &GetPreviewPicThread::sendPicture, this, &PreviewManage::recivePicture);
    g_initialized = true;
}

void PreviewManage::startPreview(const QString &address, int port)
{
    qDebug() << "开始预览";
    stopPreview();
    if (!DeviceConfigManage::getInstance()->setPreviewFlag(true))
        qWarning() << "setPreviewFlag failed!";
    if (!m_worker) // started without init: nothing to run
        return;
    m_previewing = true;
    if (!address.isEmpty())
        m_worker->setHostAddress(address, port);
    m_worker->start();
}

void PreviewManage::stopPreview()
{
    if (m_previewing && m_worker)
        m_worker->stop();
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
    qDebug() << "停止预览";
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

void PreviewManage::recivePicture(QImage img)
{
    if (img.isNull())
        return;
    QMutexLocker locker(&m_registryLock);
    QMap<int, QImage> cut;
    for (auto it = m_renderers.cbegin(); it != m_renderers.cend(); ++it) {
        const int tile = it.value();
        // An input without a tile (or -1, no input) gets nothing.
        if (tile < 0 || !m_tiles.contains(tile))
            continue;
        auto part = cut.find(tile);
        if (part == cut.end())
            part = cut.insert(tile, img.copy(m_tiles.value(tile)));
        it.key()->receive(QtAV::VideoFrame(part.value()));
    }
}

#pragma once

#include <QImage>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>

#include <memory>

class GetPreviewPicThread;

namespace QtAV {
class GraphicsItemRenderer;
class VideoRenderer;
} // namespace QtAV

// The live preview: owns the worker that fetches the composite picture, the
// tile geometry and every renderer; cuts each picture into one tile per input
// and hands it to the renderers bound to that input. GUI thread only.
//
// Holders keep their renderers through weak pointers (QPointer on the
// renderer's QObject): stopPreview() deletes every renderer, whoever shows it.
class PreviewManage : public QObject
{
    Q_OBJECT

public:
    static PreviewManage *getInstance();

    // Tile rectangles of the composite picture of a device kind.
    static QMap<int, QRect> tileRects(bool matrix);

    void init();
    void startPreview(const QString &address, int port);
    void stopPreview();
    void pause();
    void resume();
    bool isPreviewing() const;
    bool isInitialized() const;

    QtAV::GraphicsItemRenderer *createGraphicsItemRenderer(int tile);
    QtAV::VideoRenderer *createWidgetRenderer(int tile, QWidget *parent);
    void removeRenderer(QtAV::VideoRenderer *renderer);

    QMap<int, QRect> tiles() const { return m_tiles; }
    int rendererCount() const;
    // -2 when the renderer is not registered.
    int rendererTile(QtAV::VideoRenderer *renderer) const;
    GetPreviewPicThread *worker() const { return m_worker.get(); }

    // The reduction of the pictures the shown renderers need (the largest
    // that still fills each of them), 0 when none is shown.
    int neededReduction() const;

public slots:
    // img is the device's picture reduced by `reduction` (1: full size).
    void recivePicture(QImage img, int reduction = 1);

private:
    PreviewManage();
    ~PreviewManage() override;
    Q_DISABLE_COPY(PreviewManage)

    void registerRenderer(QtAV::VideoRenderer *renderer, int tile);
    void updateReduction();

    bool m_previewing = false;
    QMap<int, QRect> m_tiles;
    QMap<QtAV::VideoRenderer *, int> m_renderers;
    std::unique_ptr<GetPreviewPicThread> m_worker;
    mutable QMutex m_registryLock;
    QTimer m_shownCheck;
};

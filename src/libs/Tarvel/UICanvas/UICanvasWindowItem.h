#pragma once

#include "UICanvasItemBase.h"

#include "NetSdkRecords.h"

#include <QtAV/GraphicsItemRenderer.h>

#include <QPointer>
#include <QRectF>

class NDBoolAttribute;
class NDColorAttribute;


// One video window (or, in matrix mode, one output route): title with the
// source and its signal state, information text, close and maximise buttons,
// snapping, and the live preview renderer placed under it (not owned).
class TARVEL_EXPORT UICanvasWindowItem : public UICanvasItemBase
{
    Q_OBJECT

public:
    enum { Type = QGraphicsItem::UserType + 5 };

    explicit UICanvasWindowItem(QGraphicsItem *parent = nullptr);
    ~UICanvasWindowItem() override;

    int type() const override;

    void setWindowInfo(const NET_SDK::_WINDOW_INFO &info);
    // The stored record with layer = z - 1 and x, y, width, height from the item.
    const NET_SDK::_WINDOW_INFO getWindowInfo();
    void setWindowInfoOld(const NET_SDK::_WINDOW_INFO &info);
    NET_SDK::_WINDOW_INFO getWindowInfoOld() const;

    void setZoomIn(bool zoomIn);
    bool isZoomIn() const;

    void setMatrixFlag();
    bool isMatrix() const;

    void setVideoRenderer(QtAV::GraphicsItemRenderer *renderer);
    QtAV::GraphicsItemRenderer *getVideoRenderer() const;

    // The title drawn in the strip (source name, clip, signal mark).
    QString titleText() const;
    // The information drawn below the strip (number, layer, position and
    // size of the stored record).
    QString infoText() const;
    QRectF closeButtonRect() const;
    QRectF maximizeButtonRect() const;

public slots:
    void resizeRenderer();
    void onValueChanged();

protected:
    void customPaint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    bool mousePressOperator(const QPointF &scenePos, const QPointF &pos) override;
    void mouseMoveMoveOperator(const QPointF &scenePos, const QPointF &pos) override;
    void mouseMoveResizeOperator(const QPointF &scenePos, const QPointF &pos) override;
    void mouseReleaseMoveOperator(const QPointF &scenePos, const QPointF &pos) override;
    void mouseReleaseResizeOperator(const QPointF &scenePos, const QPointF &pos) override;

    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QList<UICanvasItemBase *> snapCandidates() const;
    bool matrixGate();

    NET_SDK::_WINDOW_INFO m_windowInfo;
    NET_SDK::_WINDOW_INFO m_windowInfoOld;
    bool m_zoomIn = false;
    QRectF m_closeRect;
    QRectF m_maximizeRect;
    bool m_matrix = false;
    QPointer<QtAV::GraphicsItemRenderer> m_renderer;
    NDBoolAttribute *m_fillColorEnableAttribute = nullptr;
    NDColorAttribute *m_fillColorAttribute = nullptr;
};

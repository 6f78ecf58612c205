#pragma once

#include "TarvelGlobal.h"

#include <QColor>
#include <QGraphicsView>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QSharedPointer>

class NDNodeBase;
class UICanvasItemBase;
class UICanvasItemManager;
class UICanvasOperBase;
class UICanvasScene;

// The widget on which a wall is shown and edited. Its constructor creates a
// scene and an item manager, makes that manager current and serves it (with
// one view in the process it is manager 0).
//
// The view never deletes its scene, and the manager belongs to the scene.
// Whoever owns the view frees all three by deleting the view, then its scene:
//     UICanvasScene *scene = view->getCurrentScene();
//     delete view;
//     delete scene;
class TARVEL_EXPORT UICanvasView : public QGraphicsView
{
    Q_OBJECT

public:
    enum CanvasMode {
        NormalMode = 0,
        PenMode = 1,
    };

    explicit UICanvasView(QWidget *parent = nullptr);
    ~UICanvasView() override;

    void addToScene(UICanvasItemBase *item);
    void removeFromScene(UICanvasItemBase *item);
    void cleanAllSelected();

    // Undoable creations through the current item manager: the item is named,
    // selected and in the scene.
    QSharedPointer<UICanvasItemBase> createScreenItem();
    QSharedPointer<UICanvasItemBase> createVirtualScreenItem();
    QSharedPointer<UICanvasItemBase> createWindowItem();
    QSharedPointer<UICanvasItemBase> createTextItem();
    QSharedPointer<UICanvasItemBase> createRectItem();
    QSharedPointer<UICanvasItemBase> createEllipseItem();
    QSharedPointer<UICanvasItemBase> createImageItem();

    QPointF getCenterPos() const;

    CanvasMode getCurrentMode() const;
    void setCurrentMode(CanvasMode mode);

    // Takes ownership; the previous operator is deleted, but only after the
    // event that may have called this from inside it has returned.
    void setCurrentOperator(UICanvasOperBase *oper);
    UICanvasOperBase *getCurrentOperator() const;

    UICanvasScene *getCurrentScene() const;
    // The manager this view created; null once its scene has been deleted.
    UICanvasItemManager *getCanvasManager() const;
    NDNodeBase *getCurrentSceneNode() const;
    QList<UICanvasItemBase *> getCurrentSelectedItems() const;
    NDNodeBase *getCurrentSelectedNode() const;
    QList<NDNodeBase *> getCurrentSelectedNodes() const;

    int getMaxWindowCount() const;
    void setMaxWindowCount(int count);

    void resetSceneNode();
    void setSceneSize(int width, int height);
    void setZoom(double x, double y);

    void setSelectedRect(const QRect &viewRect);
    void setSelectedRectVisible(bool visible);
    QRect getSelectedRect() const;
    bool isSelectedRectVisible() const;

    // The canvas fitted into SnapshotSize, keeping its aspect ratio.
    static constexpr QSize SnapshotSize{1920, 1080};
    void saveToImage(QImage &image);
    // False when the folder cannot be made or the picture cannot be written.
    bool saveToImage(const QString &path);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

private:
    UICanvasScene *m_pScene = nullptr;
    QSharedPointer<UICanvasOperBase> m_currentOperator;
    bool m_selectedRectVisible = false;
    QRect m_selectedRect;
    QColor m_selectedRectPenColor = QColor(200, 100, 100, 255);
    QColor m_selectedRectBrushColor = QColor(0, 0, 200, 100);
    CanvasMode m_currentMode = NormalMode;
    QPixmap m_penCursorPixmap;
    QWidget *m_pParentWidget = nullptr;
    int m_nMaxWindowCount = 9;
    QPointer<UICanvasItemManager> m_pManager;
};

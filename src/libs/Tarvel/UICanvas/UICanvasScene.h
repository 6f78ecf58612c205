/*
 * Declares a scene whose size and zoom live in attributes. Writing an attribute is the way to
 * change them: its valueChanged signal reaches one of the slots, which adjusts the scene rect or
 * the view.
 */
#pragma once

#include "TarvelGlobal.h"

#include <QGraphicsScene>
#include <QVariant>

class NDIntAttribute;
class NDNodeBase;
class NDRealAttribute;

// The scene behind the canvas view: carries the canvas node (size, zoom),
// draws the background and takes drops of scenes.
class TARVEL_EXPORT UICanvasScene : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit UICanvasScene(QObject *parent = nullptr);
    ~UICanvasScene() override;

    NDNodeBase *getSceneNode() const;
    NDIntAttribute *getWidthAttribute() const;
    NDIntAttribute *getHeightAttribute() const;
    NDRealAttribute *getZoomXAttribute() const;
    NDRealAttribute *getZoomYAttribute() const;

public slots:
    // The size slots use the value they are given; the zoom slot reads both zoom attributes
    // instead, since either one may have changed.
    void onWidthAttributeValueChanged(const QVariant &value);
    void onHeightAttributeValueChanged(const QVariant &value);
    void onZoomAttributeValueChanged(const QVariant &value);

protected:
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    // A child of the scene, so it is deleted along with it. The attributes below are added to this
    // node in the constructor.
    NDNodeBase *m_pSceneNode = nullptr;
    NDIntAttribute *m_widthAttribute = nullptr;
    NDIntAttribute *m_heightAttribute = nullptr;
    NDRealAttribute *m_zoomXAttribute = nullptr;
    NDRealAttribute *m_zoomYAttribute = nullptr;
};

/*
 * Declares the canvas item for a drawn line. It keeps the line twice, as a path for painting and
 * as points for saving, and the two stop sharing coordinates once the line is finished.
 */
#pragma once

#include "UICanvasItemBase.h"

#include <QPainterPath>
#include <QPointF>
#include <QVector>

class NDColorAttribute;
class NDIntAttribute;

// A free-hand line: startPath, addPathPoint per move, finishPath.
class TARVEL_EXPORT UICanvasPathItem : public UICanvasItemBase
{
    Q_OBJECT

public:
    explicit UICanvasPathItem(QGraphicsItem *parent = nullptr);
    ~UICanvasPathItem() override;

    void startPath(const QPointF &scenePos);
    void addPathPoint(const QPointF &scenePos);
    void finishPath();

    QPainterPath getPath() const;
    QVector<QPointF> getPoints() const;

    QJsonObject getStoreJson(int offset = 0) override;
    void fillJsonInfo(const QJsonObject &json) override;

public slots:
    void onValueChanged();

protected:
    void customPaint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    QRectF getCustomRect() const override;

private:
    NDIntAttribute *m_outlineWidthAttribute = nullptr;
    NDColorAttribute *m_outlineColorAttribute = nullptr;
    // Centred on the item's origin after finishPath.
    QPainterPath m_path;
    // Stays in the coordinates of the drawing, which is what getStoreJson writes.
    QVector<QPointF> m_points;
};

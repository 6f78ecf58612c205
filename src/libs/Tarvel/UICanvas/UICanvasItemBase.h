#pragma once

#include "TarvelGlobal.h"

#include <QGraphicsObject>
#include <QFont>
#include <QImage>
#include <QJsonObject>
#include <QPixmap>
#include <QSize>
#include <QStringList>
#include <QVariant>

class NDNodeBase;
class NDIntAttribute;
class QGraphicsScene;

// Base of every canvas item: own size, a node whose attributes mirror the
// geometry, selection frame and resize handle (constant size on screen at any
// zoom), mouse move and resize ending in one undo step, the JSON form, and the
// window-resource marking of screens while items are dragged.
class TARVEL_EXPORT UICanvasItemBase : public QGraphicsObject
{
    Q_OBJECT

public:
    enum ItemOperator {
        OperatorNone = 0,   // the program itself changes the item: no requests
        OperatorIdle = 1,   // attribute changes of a window item become requests
        OperatorMove = 2,
        OperatorResize = 3,
    };

    explicit UICanvasItemBase(QGraphicsItem *parent = nullptr);
    ~UICanvasItemBase() override;

    NDNodeBase *getCurrentNode() const;
    int getCurrentIndex() const;
    void setCurrentIndex(int index);

    ItemOperator getItemOperator() const;
    void setItemOperator(ItemOperator itemOperator);

    void setItemMoveable(bool moveable);
    bool isItemMoveable() const;
    void setItemResizeable(bool resizeable);
    bool isItemResizeable() const;
    void setItemResizeRatio(bool keepRatio, double ratio);
    bool isKeepRatio() const;
    double getResizeRatio() const;

    // Stores the size, writes it into the width and height attributes (no
    // undo step) and repaints.
    void setSize(int width, int height);
    void setSize(const QSize &size);
    QSize size() const;

    NDIntAttribute *getXAttribute() const;
    NDIntAttribute *getYAttribute() const;
    NDIntAttribute *getZAttribute() const;
    NDIntAttribute *getWidthAttribute() const;
    NDIntAttribute *getHeightAttribute() const;

    virtual void updateAttribute();
    virtual QJsonObject getStoreJson(int offset = 0);
    virtual void fillJsonInfo(const QJsonObject &json);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Window-layer units per output port, counted over the scene's screen and
    // window items; a screen whose port holds at least `threshold` units is
    // marked as resource limited. The item drag uses 10 and counts background
    // pictures, the rubber band the view's maximum window count and no
    // background.
    static void markResourceLimitedScreens(QGraphicsScene *scene, int threshold, bool countBackground);
    static void clearResourceLimitedScreens(QGraphicsScene *scene);

    // Handle size and pen width in screen pixels.
    int getHandleSize() const;
    int getFramePenWidth() const;

public slots:
    void onXPostionAttributeValueChanged(const QVariant &value);
    void onYPostionAttributeValueChanged(const QVariant &value);
    void onZPostionAttributeValueChanged(const QVariant &value);
    void onWidthAttributeValueChanged(const QVariant &value);
    void onHeightAttributeValueChanged(const QVariant &value);

protected:
    virtual void customPaint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget);
    virtual QRectF getCustomRect() const;
    virtual bool mousePressOperator(const QPointF &scenePos, const QPointF &pos);
    virtual void mouseMoveMoveOperator(const QPointF &scenePos, const QPointF &pos);
    virtual void mouseMoveResizeOperator(const QPointF &scenePos, const QPointF &pos);
    virtual void mouseReleaseMoveOperator(const QPointF &scenePos, const QPointF &pos);
    virtual void mouseReleaseResizeOperator(const QPointF &scenePos, const QPointF &pos);

    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;

    // Horizontal scale of the current view's transform (1 without a view).
    static qreal viewScale();
    // Horizontal scale of the painter's transform (1 when degenerate).
    static qreal painterScale(const QPainter *painter);
    // The font with its size divided by the scale, so labels keep their
    // screen size (point- or pixel-sized fonts alike).
    static QFont scaledFont(const QFont &font, qreal scale);
    // The pen and font of a screen's number and port texts: white solid
    // lines in the width of basePen, the painter's font at its on-screen size.
    static void setLabelPen(QPainter *painter, const QPen &basePen, qreal scale);
    // Connects the attribute (xPt or width of a wall item) so that a value off
    // the device's horizontal grid is written again rounded toward zero, with
    // the cmd flag of the change.
    static void keepOnHorizontalGrid(NDIntAttribute *attribute);

    // Dashed green lines (width `penWidth`) along the edges of this item that
    // lie exactly on an edge of one of `others`, drawn while it is dragged.
    void drawAlignmentGuides(QPainter *painter, const QList<UICanvasItemBase *> &others, qreal penWidth);
    // Snapping while dragged: the item's scene rectangle moved to where the
    // pointer takes it; a candidate edge difference replaces the running one
    // when that is 0 or the candidate is closer; the target moved by the
    // closer difference of each axis within `threshold`, placed and repainted.
    QRectF dragTarget(const QPointF &scenePos) const;
    static void takeCloser(qreal &running, qreal candidate);
    void placeSnapped(QRectF target, qreal dl, qreal dt, qreal dr, qreal db, qreal threshold);
    // Drag enter: a payload of one of `kinds` is accepted and shows the drag
    // hover; anything else goes to the graphics item's default handler.
    void acceptSourceDrag(QGraphicsSceneDragDropEvent *event, const QStringList &kinds);
    void endDragHover();
    // Drop of the items that take inputs only: ends the drag hover; true, with
    // the event accepted, for an "input" payload (its index and clip); any
    // other payload of the model type is accepted with the ignore action.
    bool takeInputDrop(QGraphicsSceneDragDropEvent *event, int &index, int &clip);
    // The size alone, announced as a geometry change: the width and height
    // attributes are not written and nothing is repainted.
    void setSizeOnly(int width, int height);
    // The rounded switch of the screen items: resizable, ratio 1:1 kept while
    // rounded, and a rounded item squared at once (size only).
    void applyRoundedSizeOnly(bool rounded);

    NDIntAttribute *m_xAttribute = nullptr;
    NDIntAttribute *m_yAttribute = nullptr;
    NDIntAttribute *m_zAttribute = nullptr;
    NDIntAttribute *m_widthAttribute = nullptr;
    NDIntAttribute *m_heightAttribute = nullptr;
    QSize m_size = QSize(100, 100);
    ItemOperator m_itemOperator = OperatorNone;
    NDNodeBase *m_pCurrentNode = nullptr;
    QPointF m_pressPos;
    QPointF m_pressScenePos;
    QPointF m_pressItemPos;
    QSize m_pressSize;
    int m_frameMargin = 0;
    int m_handleSize = 24;
    int m_minWidth = 24;
    int m_minHeight = 24;
    QColor m_frameColor = QColor(253, 135, 50, 255);
    int m_framePenWidth = 2;
    QColor m_handleColor = QColor(58, 123, 213, 255);
    QPixmap m_resizePixmap;
    QPixmap m_closeNormalPixmap;
    QPixmap m_maximizeNormalPixmap;
    QPixmap m_restoreNormalPixmap;
    QPixmap m_closeHoverPixmap;
    QPixmap m_maximizeHoverPixmap;
    QPixmap m_restoreHoverPixmap;
    bool m_resizeable = true;
    bool m_moveable = true;
    bool m_keepRatio = false;
    double m_resizeRatio = 1.0;
    int m_nItemId = 0;
    bool m_dragHover = false;

    static QImage m_resizeIcon;
    static QImage m_closeIconNormal;
    static QImage m_maximizeIconNormal;
    static QImage m_restoreIconNormal;
    static QImage m_closeIconHover;
    static QImage m_maximizeIconHover;
    static QImage m_restoreIconHover;

private:
    void applyWidthHeight(int width, int height, bool fromWidth);

    bool m_syncingSize = false;
};

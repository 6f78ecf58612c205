/*
 * Declares a canvas item that combines the geometry of its base class with a set of shape
 * attributes and a number label; the setters for the label repaint at once.
 */
#pragma once

#include "UICanvasItemBase.h"
#include "UICanvasShapeAttributes.h"

// One cell of a split layout, numbered from 1; takes input drops.
class TARVEL_EXPORT UICanvasVirtualScreenItem : public UICanvasItemBase
{
    Q_OBJECT

public:
    // UICanvasWindowItem compares type() with this value to find the cell a window is released on,
    // so it must stay unique among the canvas items.
    enum { Type = QGraphicsItem::UserType + 4 };

    explicit UICanvasVirtualScreenItem(QGraphicsItem *parent = nullptr);
    ~UICanvasVirtualScreenItem() override;

    int type() const override;

    void setIndex(int index);
    int getIndex() const;
    void setTextVisible(bool visible);
    bool isTextVisible() const;

    // Item size only: the width and height attributes are not written.
    void setSize(int width, int height);

public slots:
    void onValueChanged();
    void onRoundValueChanged(const QVariant &value);

protected:
    void customPaint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    // Counts from 0; -1 until setIndex is called.
    int m_index = -1;
    bool m_textVisible = true;
    UICanvasShapeAttributes m_shape;
};

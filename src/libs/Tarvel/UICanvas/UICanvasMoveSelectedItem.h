#pragma once

#include "UICanvasOperBase.h"

#include <QList>
#include <QPointer>
#include <QPointF>
#include <QVariant>
#include <QVector>

class NDAttributeBase;
class UICanvasItemBase;

// Moves every movable selected item together; the release is one undo step.
class TARVEL_EXPORT UICanvasMoveSelectedItem : public UICanvasOperBase
{
public:
    explicit UICanvasMoveSelectedItem(UICanvasView *view);

    bool mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointF m_lastScenePos;
    // Guarded: a page may delete items while the gesture runs.
    QList<QPointer<UICanvasItemBase>> m_items;
    QList<QPointer<NDAttributeBase>> m_xAttributes;
    QList<QPointer<NDAttributeBase>> m_yAttributes;
    QVector<QVariant> m_newX;
    QVector<QVariant> m_newY;
    QVector<QVariant> m_oldX;
    QVector<QVariant> m_oldY;
    QVector<int> m_savedOperators;
    // Positions follow the pointer from the press: windows keep x on the
    // 64 grid, so small steps added one by one would never add up.
    QPointF m_pressScenePos;
    QVector<QPointF> m_startPositions;
    // The selected item the press landed on: a click that moves nothing
    // selects it alone, as a click on an item does.
    QPointer<UICanvasItemBase> m_pressed;
};

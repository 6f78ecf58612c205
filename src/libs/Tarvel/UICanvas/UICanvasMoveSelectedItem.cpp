/*
 * Drags the selected items as a group. The press fills parallel lists with each movable selected
 * item, its start position, its x and y attributes with their values, and its operator, so index i
 * means the same item in all of them. Moves place the items relative to those start positions and
 * note the coordinates they end up with. The release hands old and new values to the manager, puts
 * the operators back, announces moved windows and then lets the default operator take over.
 */
#include "UICanvasMoveSelectedItem.h"

#include "UICanvasItemBase.h"
#include "UICanvasItemManager.h"
#include "UICanvasView.h"
#include "UICanvasWindowItem.h"
#include "UndoCmdCore.h"

#include "NDIntAttribute.h"

#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPointer>
#include <QUndoStack>

UICanvasMoveSelectedItem::UICanvasMoveSelectedItem(UICanvasView *view)
    : UICanvasOperBase(view)
{
}

bool UICanvasMoveSelectedItem::mousePressEvent(QMouseEvent *event)
{
    m_lastScenePos = m_pView->mapToScene(event->pos());
    m_pressScenePos = m_lastScenePos;
    const QList<QGraphicsItem *> atPos = m_pView->items(event->pos());
    for (QGraphicsItem *graphicsItem : atPos) {
        // The view lists the topmost item first, so the loop stops at the uppermost selected item
        // under the pointer.
        if ((graphicsItem->flags() & QGraphicsItem::ItemIsSelectable) && graphicsItem->isSelected()) {
            m_pressed = dynamic_cast<UICanvasItemBase *>(graphicsItem);
            break;
        }
    }
    const QList<QGraphicsItem *> selected = m_pView->scene()->selectedItems();
    for (QGraphicsItem *graphicsItem : selected) {
        auto *item = dynamic_cast<UICanvasItemBase *>(graphicsItem);
        // Maximised windows and fixed screens stay where the device has them.
        if (!item || !item->isItemMoveable())
            continue;
        m_items.append(item);
        m_startPositions.append(item->pos());
        m_xAttributes.append(item->getXAttribute());
        m_yAttributes.append(item->getYAttribute());
        m_oldX.append(item->getXAttribute()->getValue());
        m_oldY.append(item->getYAttribute()->getValue());
        // No requests while the group is under way.
        m_savedOperators.append(item->getItemOperator());
        item->setItemOperator(UICanvasItemBase::OperatorMove);
    }
    // A press without any move must compare as unchanged at release, so the new values start out
    // equal to the old ones.
    m_newX = m_oldX;
    m_newY = m_oldY;
    return false;
}

void UICanvasMoveSelectedItem::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF scenePos = m_pView->mapToScene(event->pos());
    m_lastScenePos = scenePos;
    const QPointF delta = scenePos - m_pressScenePos;
    for (int i = 0; i < m_items.size(); ++i) {
        UICanvasItemBase *item = m_items.at(i);
        if (!item)
            continue;
        // The offset is measured from the press, not from the last event: pressed at scene x 100
        // and now at 180, an item that started at 128 is asked to go to 208.
        item->setPos(m_startPositions.at(i) + delta);
        // Read back from the item, because the position it settles on may differ from the one
        // asked for.
        m_newX[i] = int(item->x());
        m_newY[i] = int(item->y());
    }
}

void UICanvasMoveSelectedItem::mouseReleaseEvent(QMouseEvent *event)
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    bool clicked = true;
    if (manager && !m_items.isEmpty()) {
        QList<NDAttributeBase *> attributes;
        for (const QPointer<NDAttributeBase> &attribute : m_xAttributes + m_yAttributes)
            attributes.append(attribute.data());
        // Values must follow the order of the attributes, all x before all y: for two items that
        // is x0, x1, y0, y1.
        manager->changedAttributeValues(attributes, m_oldX + m_oldY, false);
        manager->changedAttributeValues(attributes, m_newX + m_newY, true);

        QList<QPointer<UICanvasWindowItem>> moved;
        for (int i = 0; i < m_items.size(); ++i) {
            UICanvasItemBase *item = m_items.at(i);
            if (!item)
                continue;
            // Restored before the test for OperatorIdle below, which could not succeed while the
            // item still carries OperatorMove.
            item->setItemOperator(UICanvasItemBase::ItemOperator(m_savedOperators.at(i)));
            const bool changed = m_newX.at(i) != m_oldX.at(i) || m_newY.at(i) != m_oldY.at(i);
            clicked = clicked && !changed;
            if (changed && item->type() == UICanvasWindowItem::Type
                && item->getItemOperator() == UICanvasItemBase::OperatorIdle)
                moved.append(static_cast<UICanvasWindowItem *>(item));
        }
        // The group's step is on the stack now; a page that refuses one
        // window undoes the whole gesture, and the rest is not asked.
        QUndoStack *stack = manager->getCurrentUndoCmdCore()->undoStack();
        const int pushed = stack->index();
        for (const QPointer<UICanvasWindowItem> &window : qAsConst(moved)) {
            if (!window || stack->index() != pushed)
                break;
            emit manager->preMoveWindow(window.data());
        }
    }
    // A handler of preMoveWindow may have deleted the pressed item or taken it out of the scene;
    // the guarded pointer and the scene comparison cover both.
    if (clicked && m_pressed && m_pressed->scene() == m_pView->scene()) {
        m_pView->cleanAllSelected();
        m_pressed->setSelected(true);
    }
    UICanvasOperBase::mouseReleaseEvent(event);
}

/*
 * Decides at each press which gesture begins and, for drawing, rubber band and group move,
 * installs another operator and forwards the same press to it, so that operator sees the gesture
 * from its start. Its own move and release handlers are therefore empty. Key presses act on the
 * current manager and the view's selection; arrow keys go through nudgeSelection(), which changes
 * attributes as one step and then announces the moved windows.
 */
#include "UICanvasDefaultOper.h"

#include "UICanvasItemBase.h"
#include "UICanvasItemManager.h"
#include "UICanvasMoveSelectedItem.h"
#include "UICanvasPenOper.h"
#include "UICanvasRectSelectOper.h"
#include "UICanvasView.h"
#include "UICanvasWindowItem.h"
#include "UndoCmdCore.h"

#include "NDIntAttribute.h"
#include "NDNodeBase.h"

#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QUndoStack>

UICanvasDefaultOper::UICanvasDefaultOper(UICanvasView *view)
    : UICanvasOperBase(view)
{
}

bool UICanvasDefaultOper::mousePressEvent(QMouseEvent *event)
{
    const QList<QGraphicsItem *> selected = m_pView->scene()->selectedItems();
    QList<QGraphicsItem *> under;
    // The view lists items topmost first, so the first one kept in under is the selectable item
    // seen at the cursor.
    const QList<QGraphicsItem *> atPos = m_pView->items(event->pos());
    for (QGraphicsItem *item : atPos) {
        if (item->flags() & QGraphicsItem::ItemIsSelectable)
            under.append(item);
    }

    // Pen mode is tested before the selection, so drawing can start on top of items as well.
    if (m_pView->getCurrentMode() == UICanvasView::PenMode) {
        m_pView->setCurrentOperator(new UICanvasPenOper(m_pView));
        return m_pView->getCurrentOperator()->mousePressEvent(event);
    }
    // A group move needs at least two selected items and something under the cursor. With one
    // selected item a press on it just returns true, while a press on empty canvas starts the
    // rubber band in normal mode, even with three selected.
    if (selected.size() < 2 || under.isEmpty()) {
        if (under.isEmpty() && m_pView->getCurrentMode() == UICanvasView::NormalMode) {
            m_pView->setCurrentOperator(new UICanvasRectSelectOper(m_pView));
            return m_pView->getCurrentOperator()->mousePressEvent(event);
        }
        return true;
    }
    // The buttons of a selected window are its own, in a selection of
    // several too.
    if (under.first()->isSelected() && under.first()->type() == UICanvasWindowItem::Type) {
        auto *window = static_cast<UICanvasWindowItem *>(under.first());
        // The button rectangles are in the window's own coordinates, so the position goes from
        // view to scene to item.
        const QPointF local = window->mapFromScene(m_pView->mapToScene(event->pos()));
        if (window->closeButtonRect().contains(local) || window->maximizeButtonRect().contains(local))
            return true;
    }
    // The whole stack is searched, so a selected item covered by an unselected one still starts
    // the group move.
    for (QGraphicsItem *item : qAsConst(under)) {
        if (item->isSelected()) {
            m_pView->setCurrentOperator(new UICanvasMoveSelectedItem(m_pView));
            return m_pView->getCurrentOperator()->mousePressEvent(event);
        }
    }
    return true;
}

void UICanvasDefaultOper::mouseMoveEvent(QMouseEvent *)
{
}

void UICanvasDefaultOper::mouseReleaseEvent(QMouseEvent *)
{
}

void UICanvasDefaultOper::keyPressEvent(QKeyEvent *event)
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager)
        return;
    switch (event->key()) {
    case Qt::Key_Delete: {
        QStringList names;
        const QList<UICanvasItemBase *> items = m_pView->getCurrentSelectedItems();
        for (UICanvasItemBase *item : items)
            names.append(item->getCurrentNode()->getNodeName());
        // An empty selection makes no delete request.
        if (!names.isEmpty())
            manager->deleteCanvasItemByCmd(names);
        return;
    }
    case Qt::Key_Left:
        nudgeSelection(-2, 0);
        return;
    case Qt::Key_Right:
        nudgeSelection(2, 0);
        return;
    case Qt::Key_Up:
        // Scene y grows downwards, so up is negative.
        nudgeSelection(0, -2);
        return;
    case Qt::Key_Down:
        nudgeSelection(0, 2);
        return;
    case Qt::Key_C:
        if (event->modifiers() & Qt::ControlModifier)
            manager->copySelectNodes();
        return;
    case Qt::Key_V:
        if (event->modifiers() & Qt::ControlModifier)
            manager->pasteCmd();
        return;
    default:
        return;
    }
}

void UICanvasDefaultOper::nudgeSelection(int dx, int dy)
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager)
        return;
    QList<NDAttributeBase *> attributes;
    QVector<QVariant> values;
    QList<QPointer<UICanvasItemBase>> windows;
    const QList<UICanvasItemBase *> items = m_pView->getCurrentSelectedItems();
    for (UICanvasItemBase *item : items) {
        // One axis is moved per call, and a non-zero dx picks x. With x at 10, a call with (-2, 0)
        // gives 8.
        NDIntAttribute *attribute = dx != 0 ? item->getXAttribute() : item->getYAttribute();
        attributes.append(attribute);
        // Values and attributes are matched by position, so both lists must grow together.
        values.append(attribute->getValue().toInt() + (dx != 0 ? dx : dy));
        // Only movable windows that are idle are announced; the other selected items are still
        // nudged. This type check also justifies the cast below.
        if (item->type() == UICanvasWindowItem::Type && item->isItemMoveable()
            && item->getItemOperator() == UICanvasItemBase::OperatorIdle)
            windows.append(item);
    }
    // The push runs the step at once; the requests follow once the step is
    // on the stack, so a page that refuses takes back exactly this nudge.
    manager->changedAttributeValues(attributes, values, true);
    QUndoStack *stack = manager->getCurrentUndoCmdCore()->undoStack();
    // Remembers where the stack stands after the nudge. If it is 5 and a handler undoes the step,
    // it becomes 4 and the remaining windows are not announced.
    const int pushed = stack->index();
    for (const QPointer<UICanvasItemBase> &window : qAsConst(windows)) {
        // A handler may also destroy a window, which is why guarded pointers are held across the
        // signals.
        if (!window || stack->index() != pushed)
            break;
        emit manager->preMoveWindow(static_cast<UICanvasWindowItem *>(window.data()));
    }
}

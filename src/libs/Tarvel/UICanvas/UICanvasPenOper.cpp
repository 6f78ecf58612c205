/*
 * Draws one line with the mouse. The path item is already created when the operator is
 * constructed; press, moves and release then start, extend and finish it. Without an item the
 * handlers skip their work, but the release still ends the gesture.
 */
#include "UICanvasPenOper.h"

#include "UICanvasItemManager.h"
#include "UICanvasView.h"

#include <QMouseEvent>

UICanvasPenOper::UICanvasPenOper(UICanvasView *view)
    : UICanvasOperBase(view)
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager)
        return;
    const auto item = manager->createCanvasItemByCmd(UICanvasItemManager::PathNode);
    m_pPathItem = qobject_cast<UICanvasPathItem *>(item.data());
    if (m_pPathItem) {
        // At the origin, item and scene coordinates agree, which finishPath relies on when it
        // turns the path's centre into the position.
        m_pPathItem->setPos(0, 0);
        m_pPathItem->setSelected(false);
    }
}

bool UICanvasPenOper::mousePressEvent(QMouseEvent *event)
{
    if (m_pPathItem)
        m_pPathItem->startPath(m_pView->mapToScene(event->pos()));
    return false;
}

void UICanvasPenOper::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pPathItem)
        m_pPathItem->addPathPoint(m_pView->mapToScene(event->pos()));
}

void UICanvasPenOper::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pPathItem) {
        m_pPathItem->finishPath();
        m_pView->cleanAllSelected();
        m_pPathItem->setSelected(true);
    }
    UICanvasOperBase::mouseReleaseEvent(event);
}

/*
 * Turns a drag into a selection band and, when the band is large enough, into a request to open a
 * window. The band is shown in view coordinates, while the release judges the area in scene
 * coordinates, so the press stores its point in both.
 */
#include "UICanvasRectSelectOper.h"

#include "UICanvasItemBase.h"
#include "UICanvasItemManager.h"
#include "UICanvasView.h"

#include <QGraphicsScene>
#include <QMouseEvent>

UICanvasRectSelectOper::UICanvasRectSelectOper(UICanvasView *view)
    : UICanvasOperBase(view)
{
}

bool UICanvasRectSelectOper::mousePressEvent(QMouseEvent *event)
{
    m_pView->setSelectedRect(QRect());
    m_pView->setSelectedRectVisible(true);
    m_pView->cleanAllSelected();
    m_startPos = event->pos();
    m_startScenePos = m_pView->mapToScene(event->pos());
    return false;
}

void UICanvasRectSelectOper::mouseMoveEvent(QMouseEvent *event)
{
    m_pView->setSelectedRect(QRect(m_startPos, event->pos()));
    UICanvasItemBase::markResourceLimitedScreens(m_pView->scene(), m_pView->getMaxWindowCount(), false);
}

void UICanvasRectSelectOper::mouseReleaseEvent(QMouseEvent *event)
{
    m_pView->setSelectedRectVisible(false);
    UICanvasItemBase::clearResourceLimitedScreens(m_pView->scene());
    const QRectF rect = QRectF(m_startScenePos, m_pView->mapToScene(event->pos())).normalized();
    UICanvasView *view = m_pView;
    // Normalizing lets the drag run in any direction: (500,400) to (300,300) gives 200 x 100. The
    // limit counts scene units, so at half zoom 32 view pixels are enough, and the band need only
    // overlap the scene.
    if (rect.intersects(view->sceneRect()) && rect.width() >= 64 && rect.height() >= 64) {
        if (UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager())
            emit manager->preOpenWindow(rect);
    }
    UICanvasOperBase::mouseReleaseEvent(event);
}

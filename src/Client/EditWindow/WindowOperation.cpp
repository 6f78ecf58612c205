#include "EditWindow/WindowOperation.h"

#include "EditWindow/WindowGestureGate.h"

#include "NDNodeBase.h"
#include "UICanvasItemManager.h"
#include "UICanvasWindowItem.h"

#include <QCoreApplication>
#include <QTimer>

WindowOperation::WindowOperation(WindowGestureGate &gate, UICanvasWindowItem *item)
    : m_gate(&gate)
    , m_manager(UICanvasItemManager::getCurrentCanvasManager())
{
    if (!item || !m_manager || !gate.close())
        return;
    m_running = true;
    m_nodeName = item->getCurrentNode()->getNodeName();
    m_hold = m_manager->getCanvasItem(m_nodeName);
}

WindowOperation::~WindowOperation()
{
    if (!m_running)
        return;
    if (m_gate)
        m_gate->open();
    // The operation runs inside the item's own event handler: an item the
    // canvas let go meanwhile must outlive that handler, so the last
    // reference is dropped from the event loop.
    if (m_hold && !item())
        QTimer::singleShot(0, QCoreApplication::instance(), [hold = m_hold] { Q_UNUSED(hold) });
}

UICanvasWindowItem *WindowOperation::item() const
{
    if (!m_hold || !m_manager || m_manager->getCanvasItem(m_nodeName) != m_hold || !m_hold->scene())
        return nullptr;
    return static_cast<UICanvasWindowItem *>(m_hold.data());
}

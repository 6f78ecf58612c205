#pragma once

#include <QPointer>
#include <QSharedPointer>
#include <QString>

class UICanvasItemBase;
class UICanvasItemManager;
class UICanvasWindowItem;
class WindowGestureGate;

// One window operation of the wall editing page, from the canvas request to
// the device's answer: closes the gesture gate and holds the window item for
// the whole run. A device change handled during the wait may take the item
// off the canvas; it is then still a valid object here, and item() says null.
class WindowOperation
{
public:
    WindowOperation(WindowGestureGate &gate, UICanvasWindowItem *item);
    ~WindowOperation();

    WindowOperation(const WindowOperation &) = delete;
    WindowOperation &operator=(const WindowOperation &) = delete;

    // False when another operation is running or there is no item.
    bool isRunning() const { return m_running; }
    // The item while the canvas still shows it, else null.
    UICanvasWindowItem *item() const;

private:
    // The page (and its gate) may go while the device answers.
    QPointer<WindowGestureGate> m_gate;
    bool m_running = false;
    QPointer<UICanvasItemManager> m_manager;
    QString m_nodeName;
    QSharedPointer<UICanvasItemBase> m_hold;
};

#include "EditWindow/WindowGestureGate.h"

#include <QCoreApplication>
#include <QMouseEvent>

WindowGestureGate::WindowGestureGate(QObject *parent)
    : QObject(parent)
{
}

void WindowGestureGate::watch(QObject *target)
{
    if (!target)
        return;
    for (const QPointer<QObject> &known : qAsConst(m_targets)) {
        if (known == target)
            return;
    }
    m_targets.append(target);
    target->installEventFilter(this);
}

void WindowGestureGate::unwatch(QObject *target)
{
    if (!target)
        return;
    target->removeEventFilter(this);
    for (int i = m_targets.size() - 1; i >= 0; --i) {
        if (m_targets.at(i).isNull() || m_targets.at(i) == target)
            m_targets.remove(i);
    }
}

bool WindowGestureGate::close()
{
    if (m_closed)
        return false;
    m_closed = true;
    return true;
}

void WindowGestureGate::open()
{
    m_closed = false;
    // Posted, so each arrives after the handler that opened the gate has
    // returned, when no item is in the middle of its own release any more.
    const QVector<HeldRelease> releases = std::move(m_releases);
    m_releases.clear();
    for (const HeldRelease &held : releases) {
        if (held.target)
            QCoreApplication::postEvent(held.target, new QMouseEvent(QEvent::MouseButtonRelease, held.localPos,
                                                                     held.windowPos, held.screenPos, held.button,
                                                                     held.buttons, held.modifiers));
    }
}

bool WindowGestureGate::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_closed)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    // A release is held back, not dropped: it ends a press the scene has seen
    // (the one that started the operation), and delivered now it would reach
    // that item again while the item still handles its own gesture.
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        m_releases.append(HeldRelease{watched, mouse->localPos(), mouse->windowPos(), mouse->screenPos(),
                                      mouse->button(), mouse->buttons(), mouse->modifiers()});
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::ContextMenu:
        event->ignore();
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

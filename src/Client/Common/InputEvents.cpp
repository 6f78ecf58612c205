/*
 * Looks an event type up in a fixed set; a type that is not listed, such as a paint or resize, is
 * not input.
 */
#include "Common/InputEvents.h"

#include <QSet>

bool InputEvents::isInput(QEvent::Type type)
{
    // Built once, on the first call, because event filters may ask for every event.
    static const QSet<QEvent::Type> input = {
        QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick, QEvent::MouseMove,
        QEvent::KeyPress,         QEvent::KeyRelease,         QEvent::Wheel,               QEvent::ContextMenu,
        QEvent::DragEnter,        QEvent::DragMove,           QEvent::DragLeave,           QEvent::Drop,
        QEvent::TouchBegin,       QEvent::TouchUpdate,        QEvent::TouchEnd,            QEvent::TabletPress,
        QEvent::TabletMove,       QEvent::TabletRelease,      QEvent::Shortcut,            QEvent::ShortcutOverride,
    };
    return input.contains(type);
}

#pragma once

#include <QEvent>

// The events by which an operator acts on a widget: mouse, keys, wheel,
// context menu, drag and drop, touch and tablet, shortcuts. Lists locked
// while the device plays a plan swallow these and let painting, resizes and
// layout pass.
class InputEvents
{
public:
    static bool isInput(QEvent::Type type);
};

#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <utility>

// A page reads the device after it is shown, not while: a device call waits
// in a nested event loop, and Qt is still showing the page's children when
// showEvent runs; a deferred delete that fires there frees a child Qt is
// about to touch. queue() runs the work once the show has been delivered,
// and not at all when the page is hidden or gone by then.
class AfterShow
{
public:
    AfterShow() = delete;

    template <typename Work>
    static void queue(QWidget *page, Work work)
    {
        const QPointer<QWidget> guard(page);
        QMetaObject::invokeMethod(
            page,
            [guard, work = std::move(work)]() mutable {
                if (guard && guard->isVisible())
                    work();
            },
            Qt::QueuedConnection);
    }
};

/*
 * An event filter that is a child of the dialog it watches, so it is deleted with it.
 */
#include "Common/DialogEnabledKeeper.h"

#include <QEvent>
#include <QWidget>

DialogEnabledKeeper::DialogEnabledKeeper(QWidget *dialog)
    : QObject(dialog)
{
    dialog->installEventFilter(this);
}

void DialogEnabledKeeper::attach(QWidget *dialog)
{
    // A dialog that already has a keeper gets no second one.
    if (!dialog || dialog->findChild<DialogEnabledKeeper *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new DialogEnabledKeeper(dialog);
}

bool DialogEnabledKeeper::eventFilter(QObject *watched, QEvent *event)
{
    // Enabling the dialog sends another EnabledChange, but by then it is enabled, so this does not
    // loop.
    if (event->type() == QEvent::Show || event->type() == QEvent::EnabledChange) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // Enabling a window works even under a disabled parent.
        if (widget && widget->isWindow() && !widget->isEnabled())
            widget->setEnabled(true);
    }
    return QObject::eventFilter(watched, event);
}

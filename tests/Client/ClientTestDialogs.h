#pragma once

// Small helpers for driving the client's dialogs in tests.

#include "ModalAnswer.h"

#include "MessageBox/MessageBoxDialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMenu>
#include <QTimer>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QtTest>

#include <functional>

namespace ClientTestDialogs {

template<typename T>
T *child(QObject *root, const char *name)
{
    return root ? root->findChild<T *>(QLatin1String(name)) : nullptr;
}

inline QString messageText(QWidget *modal)
{
    auto *label = modal ? modal->findChild<QLabel *>(QStringLiteral("labelMsg")) : nullptr;
    return label ? label->text() : QString();
}

inline void click(QWidget *root, const char *name)
{
    auto *button = root ? root->findChild<QAbstractButton *>(QLatin1String(name)) : nullptr;
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Answers the next modal box with Ok and records its title and text.
struct BoxRecord
{
    bool seen = false;
    QString title;
    QString text;
};

inline void answerBox(BoxRecord *record, QWidget *ignore = nullptr)
{
    answerNextModal(
        [record](QWidget *modal) {
            record->seen = true;
            record->title = modal->windowTitle();
            record->text = messageText(modal);
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->accept();
        },
        ignore);
}

// Counts the visible top-level windows of a class.
template<typename T>
int visibleCount()
{
    int count = 0;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (qobject_cast<T *>(w) && w->isVisible())
            ++count;
    }
    return count;
}

// A drop of data at pos of target (a view's viewport), as a drag from
// another widget ends there; true when the target took it.
inline bool dropOnto(QWidget *target, const QPoint &pos, const QMimeData *data,
                     Qt::MouseButtons buttons = Qt::LeftButton)
{
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(pos, actions, data, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(pos, actions, data, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(pos, actions, data, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// A context menu asked for at pos of the view, as a right click does.
inline void requestMenu(QAbstractItemView *view, const QPoint &pos)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(view->viewport(), &event);
}

// The next popup menu: its first entry chosen with the keyboard.
inline void chooseFirstMenuEntry(bool *shown)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, shown] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        timer->stop();
        timer->deleteLater();
        *shown = true;
        menu->setActiveAction(menu->actions().value(0));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    timer->start();
}

} // namespace ClientTestDialogs

#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Picks an entry of a push button's drop-down menu as the operator does: a
// click on the button opens the menu (in its own event loop), a click on the
// entry closes it. False when the button shows no menu or the entry is not
// in it.
inline bool chooseFromButtonMenu(QPushButton *button, QAction *entry)
{
    if (!button || !entry || !button->isVisible() || !button->isEnabled())
        return false;
    bool clicked = false;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        timer.stop();
        const QRect where = menu->actionGeometry(entry);
        if (!menu->actions().contains(entry) || where.isEmpty()) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        // The entry reacts on release; the move lets the menu mark it first.
        QTest::mouseMove(menu, where.center());
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, where.center());
        clicked = true;
    });
    timer.start();
    QTest::mouseClick(button, Qt::LeftButton);
    // The press returns once the menu is gone; a stray popup is closed.
    timer.stop();
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    return clicked;
}

#pragma once

// Small helpers for driving the client's dialogs in tests.

#include "ModalAnswer.h"

#include "MessageBox/MessageBoxDialog.h"

#include <QAbstractButton>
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

} // namespace ClientTestDialogs

#pragma once

// Small helpers for driving the client's dialogs in tests.

#include "ModalAnswer.h"

#include "MessageBox/MessageBoxDialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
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

// Types path into the file dialog's name field and presses Return, as the
// operator does; false when the dialog has no such field.
inline bool typeFileName(QFileDialog *files, const QString &path)
{
    auto *edit = files ? files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
    if (!edit)
        return false;
    edit->clear();
    QTest::keyClicks(edit, path);
    QTest::keyClick(edit, Qt::Key_Return);
    return true;
}

// Answers the next modal, which must be a file dialog, with path; look runs
// on the dialog first.
inline void answerFileDialog(const QString &path, std::function<void(QFileDialog *)> look = nullptr)
{
    answerNextModal([path, look](QWidget *modal) {
        auto *files = qobject_cast<QFileDialog *>(modal);
        QVERIFY2(files, "no file dialog");
        if (look)
            look(files);
        QVERIFY2(typeFileName(files, path), "no file name field");
    });
}

// Answers every modal a page opens while it lives: a file dialog gets
// filePath typed in (cancelled when filePath is empty), a message box is
// confirmed and its text recorded. other, when set, looks first at any modal
// that is not a file dialog and returns true when it answered it. Lives for
// one scope, so nothing leaks into the next test.
class ModalAnswerer
{
public:
    explicit ModalAnswerer(QString path = QString())
        : filePath(std::move(path))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start();
    }

    QString filePath;
    QStringList boxes;
    std::function<bool(QWidget *)> other;

private:
    void tick()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            // Its overwrite question would open inside this tick, out of reach.
            files->setOption(QFileDialog::DontConfirmOverwrite);
            if (filePath.isEmpty() || !typeFileName(files, filePath))
                files->reject();
            return;
        }
        if (other && other(modal))
            return;
        if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            boxes << messageText(modal);
            dialog->accept();
        }
    }

    QTimer m_timer;
};

} // namespace ClientTestDialogs

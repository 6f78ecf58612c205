#pragma once

// Answers the next modal dialog from inside its exec(): waits until a modal widget
// other than the ones already open is shown, then hands it to the callback.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

inline void answerNextModal(std::function<void(QWidget *)> answer, QWidget *ignore = nullptr)
{
    auto *timer = new QTimer;
    QPointer<QWidget> skip(ignore);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer, skip] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == skip)
            return;
        timer->stop();
        timer->deleteLater();
        QPointer<QWidget> guard(modal);
        answer(modal);
        // A failed check inside the answer must not leave the test hanging in exec().
        if (guard && guard->isVisible()) {
            if (auto *dialog = qobject_cast<QDialog *>(guard.data()))
                dialog->done(-1);
        }
    });
    timer->start();
}

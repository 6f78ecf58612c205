#pragma once

#include <QObject>
#include <QPointer>

#include "Toast/ToastDlg.h"

class QWidget;

// Shows the toast window with a text and hides it 3000 ms after the last notice.
class Toast : public QObject
{
    Q_OBJECT

public:
    static constexpr int HideAfterMs = 3000;

    // parent: the window the toast is placed on (the main window).
    explicit Toast(QWidget *parent);
    ~Toast() override;

    void showSuccess(const QString &text);
    void showWarning(const QString &text);
    void showError(const QString &text);

    ToastDlg *window() const;
    int timerId() const;

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void show(int level, const QString &text);

    QPointer<ToastDlg> m_window;
    int m_timerId = 0;
};

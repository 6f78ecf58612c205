#pragma once

#include <QDialog>

class QLabel;

// The toast window: a frameless notice with a text and a close picture, placed near
// the top of its parent.
class ToastDlg : public QDialog
{
    Q_OBJECT

public:
    explicit ToastDlg(QWidget *parent = nullptr);

    // level: 0 success, 1 warning, anything else error.
    void showMessage(int level, const QString &text);
    static QColor levelColor(int level);

    QLabel *textLabel() const;
    QLabel *closeLabel() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_label = nullptr;
    QLabel *m_closeLabel = nullptr;
};

#pragma once

#include <QWidget>

namespace Ui {
class MessageBoxDialog;
}

// Central form of MessageBoxDialog: icon, message and the Ok and Cancel buttons.
class MessageBoxWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MessageBoxWidget(QWidget *parent = nullptr);
    ~MessageBoxWidget() override;

    // icon: a MessageBoxDialog::Icon value.
    void setMessage(int icon, const QString &text);
    Ui::MessageBoxDialog *form() const;

signals:
    void accepted();
    void rejected();

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();

private:
    Ui::MessageBoxDialog *ui;
};

#pragma once

#include <QWidget>

namespace Ui {
class InputDialog;
}

// Central form of InputDialog: a prompt and a one-line name field.
class InputWidget : public QWidget
{
    Q_OBJECT

public:
    explicit InputWidget(QWidget *parent = nullptr);
    ~InputWidget() override;

    Ui::InputDialog *form() const;

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void on_lineEdit_textChanged(const QString &text);

private:
    Ui::InputDialog *ui;
};

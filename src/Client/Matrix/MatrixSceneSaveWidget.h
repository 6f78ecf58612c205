#pragma once

#include <QWidget>

namespace Ui {
class MatrixSceneSaveDialog;
}

class QAbstractButton;

// The form of the matrix preset save dialog: sixteen preset slots (the used
// ones named after their preset) and the name to save under.
class MatrixSceneSaveWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MatrixSceneSaveWidget(QWidget *parent = nullptr);
    ~MatrixSceneSaveWidget() override;

    Ui::MatrixSceneSaveDialog *form() const { return ui; }

public slots:
    void on_buttonGroup_buttonClicked(QAbstractButton *button);
    void on_lineEdit_textChanged(const QString &text);
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();

private:
    Ui::MatrixSceneSaveDialog *ui = nullptr;
};

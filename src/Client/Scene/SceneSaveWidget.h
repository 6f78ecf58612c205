#pragma once

#include <QWidget>

namespace Ui {
class SceneSaveDialog;
}

// Form of the save dialog: the scene's name and number (counted from 1).
// Choosing a number proposes the name of the scene stored there.
class SceneSaveWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SceneSaveWidget(QWidget *parent = nullptr);
    ~SceneSaveWidget() override;

    Ui::SceneSaveDialog *form() const { return ui; }

private slots:
    void on_spinBox_valueChanged(int value);
    void on_lineEdit_textChanged(const QString &text);
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();

private:
    Ui::SceneSaveDialog *ui = nullptr;
};

/*
 * Declares a form that knows nothing of the device: its holder fills in and reads the line edit
 * through form().
 */
#pragma once

#include <QWidget>

namespace Ui {
// Callers of form() need ui_SceneRenameWidget.h to reach the controls.
class SceneRenameDialog;
}

// Form of the rename dialog: the scene's new name.
class SceneRenameWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SceneRenameWidget(QWidget *parent = nullptr);
    ~SceneRenameWidget() override;

    Ui::SceneRenameDialog *form() const { return ui; }

private slots:
    void on_lineEdit_textChanged(const QString &text);
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();

private:
    Ui::SceneRenameDialog *ui = nullptr;
};

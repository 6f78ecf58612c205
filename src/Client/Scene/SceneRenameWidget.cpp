/*
 * Checks the name while it is typed and again on Ok, and ends the surrounding dialog through
 * DialogForm.
 */
#include "Scene/SceneRenameWidget.h"

#include "Common/DialogForm.h"
#include "Common/NameLengthRule.h"
#include "MessageBox/MessageBoxDialog.h"
#include "ui_SceneRenameWidget.h"

SceneRenameWidget::SceneRenameWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::SceneRenameDialog)
{
    ui->setupUi(this);
}

SceneRenameWidget::~SceneRenameWidget()
{
    delete ui;
}

void SceneRenameWidget::on_lineEdit_textChanged(const QString &text)
{
    NameLengthRule::apply(ui->lineEdit, text);
}

void SceneRenameWidget::on_pushButtonOk_clicked()
{
    // Trimming serves the test alone: three spaces are refused, while a name with a space at its
    // end is passed on as typed.
    if (ui->lineEdit->text().trimmed().isEmpty()) {
        MessageBoxDialog::critical(this, tr("场景名称不能为空！"), __FILE__, __LINE__, Q_FUNC_INFO);
        ui->lineEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    DialogForm::acceptHolder(this);
}

void SceneRenameWidget::on_pushButtonCancel_clicked()
{
    DialogForm::rejectHolder(this);
}

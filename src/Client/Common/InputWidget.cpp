/*
 * Checks the entered name and finishes the dialog around it: the length is enforced on each
 * change, emptiness only on OK.
 */
#include "Common/InputWidget.h"

#include "Common/DialogForm.h"
#include "Common/NameLengthRule.h"
#include "MessageBox/MessageBoxDialog.h"
#include "ui_InputWidget.h"

InputWidget::InputWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::InputDialog)
{
    ui->setupUi(this);
}

InputWidget::~InputWidget()
{
    delete ui;
}

Ui::InputDialog *InputWidget::form() const
{
    return ui;
}

void InputWidget::on_pushButtonOk_clicked()
{
    // Trimmed only for this test; the field keeps its spaces.
    if (ui->lineEdit->text().trimmed().isEmpty()) {
        MessageBoxDialog::critical(this, tr("输入内容不能为空！"), __FILE__, __LINE__, Q_FUNC_INFO);
        ui->lineEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    DialogForm::acceptHolder(this);
}

void InputWidget::on_pushButtonCancel_clicked()
{
    DialogForm::rejectHolder(this);
}

void InputWidget::on_lineEdit_textChanged(const QString &text)
{
    // Cutting the text fires this slot again; that second pass finds it fitting and stops.
    NameLengthRule::apply(ui->lineEdit, text);
}

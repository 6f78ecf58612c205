/*
 * Turns the two buttons into the result of the dialog holding this form: a successful wake-up
 * request accepts it, cancel rejects it.
 */
#include "Standby/StandbyWidget.h"

#include "ui_StandbyWidget.h"

#include "Common/DialogForm.h"
#include "MessageBox/MessageBoxDialog.h"

#include "DeviceConfigManage.h"

StandbyWidget::StandbyWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::StandbyWidget)
{
    ui->setupUi(this);
}

StandbyWidget::~StandbyWidget()
{
    delete ui;
}

void StandbyWidget::on_pushButtonWakeup_clicked()
{
    if (DeviceConfigManage::getInstance()->setDeviceStatus(1)) {
        DialogForm::acceptHolder(this);
        return;
    }
    // The dialog stays open after a failure, so the operator can try again.
    MessageBoxDialog::critical(this, tr("设备唤醒失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void StandbyWidget::on_pushButtonCancel_clicked()
{
    DialogForm::rejectHolder(this);
}

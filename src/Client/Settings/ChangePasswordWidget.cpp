/*
 * Collects the old password and the new one twice, and sends the change for the account given to
 * setUserInfo. OK compares the two new entries here and leaves the other checks to the device
 * call, whose result either closes the holding dialog or shows an error.
 */
#include "Settings/ChangePasswordWidget.h"

#include "Common/DialogForm.h"
#include "Mask/MaskGuard.h"
#include "MessageBox/MessageBoxDialog.h"
#include "Settings/AccountInputRules.h"

#include "UserManager.h"

#include "ui_ChangePasswordWidget.h"

#include <QCoreApplication>

ChangePasswordWidget::ChangePasswordWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ChangePasswordWidget)
{
    ui->setupUi(this);
    ui->lineEditUsername->setMaxLength(AccountInputRules::MaxLength);
    AccountInputRules::applyPassword(ui->lineEditPasswordOld);
    AccountInputRules::applyPassword(ui->lineEditPasswordNew);
    AccountInputRules::applyPassword(ui->lineEditPasswordConfirm);
}

ChangePasswordWidget::~ChangePasswordWidget()
{
    delete ui;
}

void ChangePasswordWidget::setUserInfo(const NET_SDK::_USER_INFO &user)
{
    m_user = user;
    // The kept copy holds no password, so userInfo() returns none either.
    m_user.password.clear();
    ui->lineEditUsername->setText(m_user.name);
}

void ChangePasswordWidget::clearPasswords()
{
    ui->lineEditPasswordOld->clear();
    ui->lineEditPasswordNew->clear();
    ui->lineEditPasswordConfirm->clear();
}

void ChangePasswordWidget::on_pushButtonOk_clicked()
{
    // Spaces at both ends are dropped before comparing and sending: " abc" and "abc" count as the
    // same password.
    const QString oldPassword = ui->lineEditPasswordOld->text().trimmed();
    const QString newPassword = ui->lineEditPasswordNew->text().trimmed();
    const QString confirm = ui->lineEditPasswordConfirm->text().trimmed();
    // Empty fields are the device's to refuse.
    if (newPassword != confirm) {
        MessageBoxDialog::critical(this, tr("新密码和确认密码不一致！"), __FILE__, __LINE__, Q_FUNC_INFO);
        ui->lineEditPasswordConfirm->setFocus(Qt::OtherFocusReason);
        return;
    }
    MaskGuard mask;
    // Pending events run first, so the mask can be drawn before the device call.
    QCoreApplication::processEvents();
    if (UserManager::getInstance()->ModifyPwd(m_user.id, oldPassword, newPassword)) {
        DialogForm::acceptHolder(this);
        return;
    }
    // The dialog stays open and the fields keep their text for another try.
    MessageBoxDialog::critical(this, tr("修改用户密码失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void ChangePasswordWidget::on_pushButtonCancel_clicked()
{
    DialogForm::rejectHolder(this);
}

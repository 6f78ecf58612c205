/*
 * Changes an account's role in two device steps: the typed name and password are verified, and
 * only then is the chosen role sent for the loaded id. A failure in either step shows its own
 * message and leaves the dialog open.
 */
#include "Settings/ModifyUserRoleWidget.h"

#include "Common/DialogForm.h"
#include "Mask/MaskGuard.h"
#include "MessageBox/MessageBoxDialog.h"
#include "Settings/AccountInputRules.h"

#include "UserManager.h"

#include "ui_ModifyUserRoleWidget.h"

#include <QCoreApplication>

ModifyUserRoleWidget::ModifyUserRoleWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ModifyUserRoleWidget)
{
    ui->setupUi(this);
    AccountInputRules::applyName(ui->lineEditUsername);
    AccountInputRules::applyPassword(ui->lineEditPassword);
}

ModifyUserRoleWidget::~ModifyUserRoleWidget()
{
    delete ui;
}

void ModifyUserRoleWidget::setUserInfo(const NET_SDK::_USER_INFO &user)
{
    m_user = user;
    m_user.password.clear();
    ui->lineEditUsername->setText(m_user.name);
    // The role number doubles as the combo box index: role 1 selects the second entry, and OK
    // sends the index back as the role. The entries must therefore stay in role order.
    ui->comboBoxRole->setCurrentIndex(m_user.role);
}

void ModifyUserRoleWidget::clearPasswords()
{
    ui->lineEditPassword->clear();
}

void ModifyUserRoleWidget::on_pushButtonOk_clicked()
{
    const QString name = ui->lineEditUsername->text().trimmed();
    const QString password = ui->lineEditPassword->text().trimmed();
    const int role = ui->comboBoxRole->currentIndex();
    // Stops before the mask is raised, so a form that is not filled in never reaches the device.
    if (!AccountInputRules::checkFilled(this, ui->lineEditUsername, ui->lineEditPassword))
        return;
    MaskGuard mask;
    QCoreApplication::processEvents();
    UserManager *users = UserManager::getInstance();
    // The password asked for is the changed account's own.
    NET_SDK::_USER_INFO proof;
    proof.id = 0;
    proof.name = name;
    proof.password = password;
    const bool verified = users->verify(&proof);
    proof.password.clear();
    if (!verified) {
        MessageBoxDialog::critical(this, tr("用户密码校验失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // Runs only after a successful verification, so a refused password leaves the role as it was.
    if (users->ModifyUserRole(m_user.id, role)) {
        DialogForm::acceptHolder(this);
        return;
    }
    MessageBoxDialog::critical(this, tr("修改用户权限失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void ModifyUserRoleWidget::on_pushButtonCancel_clicked()
{
    DialogForm::rejectHolder(this);
}

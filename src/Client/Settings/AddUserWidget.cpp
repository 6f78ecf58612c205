/*
 * Collects the name, password and role of a new account and has UserManager create it. OK checks
 * the fields, then whether the name is taken, and only then fills m_user and sends it. Success
 * accepts the surrounding dialog; a refusal leaves it open with the typed text in place for
 * another try.
 */
#include "Settings/AddUserWidget.h"

#include "Common/DialogForm.h"
#include "Mask/MaskGuard.h"
#include "MessageBox/MessageBoxDialog.h"
#include "Settings/AccountInputRules.h"

#include "UserManager.h"

#include "ui_AddUserWidget.h"

#include <QCoreApplication>

AddUserWidget::AddUserWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::AddUserWidget)
{
    ui->setupUi(this);
    AccountInputRules::applyName(ui->lineEditUsername);
    AccountInputRules::applyPassword(ui->lineEditPassword);
    AccountInputRules::applyPassword(ui->lineEditPasswordConfirm);
    ui->comboBoxRole->setCurrentIndex(0);
}

AddUserWidget::~AddUserWidget()
{
    delete ui;
}

void AddUserWidget::clearPasswords()
{
    ui->lineEditPassword->clear();
    ui->lineEditPasswordConfirm->clear();
    m_user.password.clear();
}

void AddUserWidget::on_pushButtonOk_clicked()
{
    const QString name = ui->lineEditUsername->text().trimmed();
    const QString password = ui->lineEditPassword->text().trimmed();
    const QString confirm = ui->lineEditPasswordConfirm->text().trimmed();
    const int role = ui->comboBoxRole->currentIndex();
    // Comes before the comparison, since two empty passwords would pass as equal.
    if (!AccountInputRules::checkFilled(this, ui->lineEditUsername, ui->lineEditPassword))
        return;
    if (password != confirm) {
        MessageBoxDialog::critical(this, tr("密码和确认密码不一致！"), __FILE__, __LINE__, Q_FUNC_INFO);
        ui->lineEditPasswordConfirm->setFocus(Qt::OtherFocusReason);
        return;
    }
    UserManager *users = UserManager::getInstance();
    // Every attempt asks again: after a refused add the device may hold that
    // name by now, and the id taken then may be in use.
    if (users->getUserInfo(name).name == name) {
        // The lookup returned a record bearing the very name asked for; a record with another name
        // counts as not found.
        MessageBoxDialog::critical(this, tr("用户名已存在！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    MaskGuard mask;
    // Lets the mask be painted before addUser() runs.
    QCoreApplication::processEvents();
    m_user.id = users->getFreeIndex();
    m_user.name = name;
    m_user.password = password;
    m_user.role = role;
    const bool added = users->addUser(m_user);
    // Cleared before the result is looked at, so the member keeps no password after success or
    // failure.
    m_user.password.clear();
    if (added) {
        DialogForm::acceptHolder(this);
        return;
    }
    MessageBoxDialog::critical(this, tr("添加用户失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void AddUserWidget::on_pushButtonCancel_clicked()
{
    DialogForm::rejectHolder(this);
}

#include "Settings/ResetWidget.h"

#include "Common/AfterShow.h"

#include "Log/ClientLogging.h"
#include "Login/PasswordVault.h"
#include "Common/MainWindowHook.h"
#include "Common/Notice.h"
#include "Mask/MaskGuard.h"
#include "MessageBox/MessageBoxDialog.h"
#include "Startup/AppExit.h"

#include "DeviceConfigManage.h"
#include "VodaCommunication.h"

#include "ui_ResetWidget.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

ResetWidget::ResetWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ResetWidget)
{
    ui->setupUi(this);
    ui->pushButtonReboot->hide();
    connect(DeviceConfigManage::getInstance(), &DeviceConfigManage::Initialized, this, [this] {
        if (!isHidden())
            followLogin();
    });
}

ResetWidget::~ResetWidget()
{
    delete ui;
}

void ResetWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    AfterShow::queue(this, [this] { followLogin(); });
}

void ResetWidget::followLogin()
{
    setEnabled(DeviceConfigManage::getInstance()->getLoginUserInfo().role == 0);
}

// Relative to the per-user working folder the program runs in, nothing else.
void ResetWidget::wipeLocalState()
{
    QDir(QStringLiteral("./data")).removeRecursively();
    QDir(QStringLiteral("./scene")).removeRecursively();
    // The remembered password goes with the settings that point at it.
    PasswordVault::clear();
    QSettings settings;
    settings.clear();
    settings.setValue(QStringLiteral("skin"), QString());
    settings.sync();
}

void ResetWidget::on_pushButtonRestoreFactory_clicked()
{
    if (MessageBoxDialog::question(this, tr("确定要恢复出厂配置吗？"), __FILE__, __LINE__, Q_FUNC_INFO)
        != QDialog::Accepted)
        return;
    MaskGuard mask;
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    if (!device->restoreFactory()) {
        MessageBoxDialog::critical(this, tr("恢复出厂配置失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    wipeLocalState();
    // The program restarts: closing the link must not open the login.
    if (QWidget *window = MainWindowHook::mainWindow())
        QObject::disconnect(device, &DeviceConfigManage::disconnected, window, nullptr);
    device->closeConnection();
    MessageBoxDialog::warning(this,
                              tr("恢复出厂配置成功，软件即将重启，请将设备断电重启！"),
                              __FILE__, __LINE__, Q_FUNC_INFO);
    AppExit::restart();
}

void ResetWidget::on_pushButtonReboot_clicked()
{
    if (MessageBoxDialog::question(this, tr("确定要重启设备吗？"), __FILE__, __LINE__, Q_FUNC_INFO)
        != QDialog::Accepted)
        return;
    MaskGuard mask;
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    // The card goes first: the device drops the link as soon as it has
    // answered its own reboot. A card that did not take it is worth a
    // warning; the device's reboot decides the outcome.
    if (device->isAdvanceCtrlCard() && !VodaCommunication::getInstance()->reboot())
        qCWarning(lcClient) << "the advanced control card did not take the reboot";
    if (!device->reboot()) {
        MessageBoxDialog::critical(this, tr("重启设备失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    Notice::success(tr("重启设备成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
    QCoreApplication::processEvents();
    if (device->m_linkLost)
        device->closeConnection();
}

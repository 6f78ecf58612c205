#include "Device/CtrlCardSettingsWidget.h"

#include "MessageBox/MessageBoxDialog.h"
#include "Settings/NetWorkApply.h"
#include "ui_CtrlCardSettingsWidget.h"

#include "DeviceConfigManage.h"

CtrlCardSettingsWidget::CtrlCardSettingsWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::CtrlCardSettingsWidget)
{
    ui->setupUi(this);
    for (QWidget *field : {ui->lineEditIP, ui->lineEditSubmask, ui->lineEditGateway, ui->lineEditDNS})
        field->setAttribute(Qt::WA_InputMethodEnabled, false);
}

CtrlCardSettingsWidget::~CtrlCardSettingsWidget()
{
    delete ui;
}

void CtrlCardSettingsWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    load();
}

void CtrlCardSettingsWidget::load()
{
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    if (!device->getNetCfg(&m_loaded)) {
        MessageBoxDialog::critical(nullptr, tr("获取网络配置失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    ui->lineEditIP->setText(m_loaded.ip);
    ui->lineEditSubmask->setText(m_loaded.subnetMask);
    ui->lineEditGateway->setText(m_loaded.gateway);
    ui->lineEditDNS->setText(m_loaded.dns);
    ui->lineEditMAC->setText(m_loaded.mac);

    const NET_SDK::_DEV_INFO *info = device->getDevInfo(false);
    if (!info) {
        MessageBoxDialog::critical(nullptr, tr("获取设备信息失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    ui->labelDeviceVersion->setText(QStringLiteral("V%1").arg(device->getVersionInfo()));
    ui->labelSerial->setText(info->serialNumber);
    ui->labelCountInput->setText(QString::number(info->hdInputCount));
    ui->labelCountOutput->setText(QString::number(info->hdOutputCount));
    ui->labelCountScrSplit->setText(QString::number(info->windowCount));
    // A matrix switcher opens no windows.
    const bool windows = !device->isMatrix();
    ui->labelCountScrSplit1->setVisible(windows);
    ui->labelCountScrSplit->setVisible(windows);
}

void CtrlCardSettingsWidget::on_pushButtonOk_clicked()
{
    NetWorkApply::Fields fields;
    fields.ip = ui->lineEditIP;
    fields.mask = ui->lineEditSubmask;
    fields.gateway = ui->lineEditGateway;
    fields.fourth = ui->lineEditDNS;
    NetWorkApply::run(NetWorkApply::ControlCard, metaObject()->className(), fields, m_loaded);
}

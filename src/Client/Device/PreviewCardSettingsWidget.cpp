#include "Device/PreviewCardSettingsWidget.h"

#include "MessageBox/MessageBoxDialog.h"
#include "Settings/NetWorkApply.h"
#include "ui_PreviewCardSettingsWidget.h"

#include "DeviceConfigManage.h"

PreviewCardSettingsWidget::PreviewCardSettingsWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::PreviewCardSettingsWidget)
{
    ui->setupUi(this);
    for (QWidget *field : {ui->lineEditIP, ui->lineEditSubmask, ui->lineEditGateway})
        field->setAttribute(Qt::WA_InputMethodEnabled, false);
}

PreviewCardSettingsWidget::~PreviewCardSettingsWidget()
{
    delete ui;
}

void PreviewCardSettingsWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    load();
}

void PreviewCardSettingsWidget::load()
{
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    if (!device->getNetCfg(&m_loaded)) {
        MessageBoxDialog::critical(nullptr, tr("获取网络配置失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    ui->lineEditIP->setText(m_loaded.ip);
    ui->lineEditSubmask->setText(m_loaded.subnetMask);
    ui->lineEditGateway->setText(m_loaded.gateway);
    ui->spinBoxPort->setValue(m_loaded.port);
    ui->lineEditMAC->setText(m_loaded.mac);

    const NET_SDK::_DEV_INFO *info = device->getDevInfo(false);
    if (!info) {
        MessageBoxDialog::critical(nullptr, tr("获取数据失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    ui->labelHardVer->setText(QStringLiteral("V%1").arg(info->hardwareVersion));
    ui->labelFpgaVer->setText(QStringLiteral("V%1").arg(info->fpgaVersion));
    ui->labelSoftVer->setText(QStringLiteral("V%1").arg(info->mcuVersion));
}

void PreviewCardSettingsWidget::on_pushButtonOk_clicked()
{
    NetWorkApply::Fields fields;
    fields.ip = ui->lineEditIP;
    fields.mask = ui->lineEditSubmask;
    fields.gateway = ui->lineEditGateway;
    fields.fourth = ui->lineEditMAC;
    fields.port = ui->spinBoxPort;
    NetWorkApply::run(NetWorkApply::PreviewCard, metaObject()->className(), fields, m_loaded);
}

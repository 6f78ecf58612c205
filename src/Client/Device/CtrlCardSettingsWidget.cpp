/*
 * Fills the control card's page after each show and applies its network fields on OK. load() reads
 * the network settings into the fields and m_loaded, then the device record into the labels; the
 * OK slot hands the current fields and m_loaded to the shared apply sequence.
 */
#include "Device/CtrlCardSettingsWidget.h"

#include "Common/AfterShow.h"

#include "MessageBox/MessageBoxDialog.h"
#include "Settings/NetWorkApply.h"
#include "Settings/NetWorkForm.h"
#include "ui_CtrlCardSettingsWidget.h"

#include "DeviceConfigManage.h"

namespace {

// The form only wraps the page's own edits and is built anew for each use, so nothing but m_loaded
// is kept between loading and applying.
NetWorkForm netWorkForm(const Ui::CtrlCardSettingsWidget *ui)
{
    return NetWorkForm(ui->lineEditIP, ui->lineEditSubmask, ui->lineEditGateway, ui->lineEditDNS, ui->lineEditMAC);
}

} // namespace

CtrlCardSettingsWidget::CtrlCardSettingsWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::CtrlCardSettingsWidget)
{
    ui->setupUi(this);
    netWorkForm(ui).setUp();
}

CtrlCardSettingsWidget::~CtrlCardSettingsWidget()
{
    delete ui;
}

void CtrlCardSettingsWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    AfterShow::queue(this, [this] { load(); });
}

void CtrlCardSettingsWidget::load()
{
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    // A failed network read ends the load here, so the labels below keep their earlier text.
    if (!netWorkForm(ui).load(nullptr, tr("获取网络配置失败！"), m_loaded))
        return;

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
    NetWorkApply::run(NetWorkApply::ControlCard, metaObject()->className(), netWorkForm(ui).applyFields(), m_loaded);
}

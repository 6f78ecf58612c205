/*
 * Shows the network settings and three version numbers of the preview card's page after each show,
 * and applies the fields on OK. load() keeps the settings it read in m_loaded, which the OK slot
 * passes on together with the fields as they stand then.
 */
#include "Device/PreviewCardSettingsWidget.h"

#include "Common/AfterShow.h"

#include "MessageBox/MessageBoxDialog.h"
#include "Settings/NetWorkApply.h"
#include "Settings/NetWorkForm.h"
#include "ui_PreviewCardSettingsWidget.h"

#include "DeviceConfigManage.h"

namespace {

// No DNS field here; the apply sequence checks the MAC field in its place.
NetWorkForm netWorkForm(const Ui::PreviewCardSettingsWidget *ui)
{
    // The arguments go by position, so the null must hold the DNS place for the MAC edit and the
    // port box to land in theirs.
    return NetWorkForm(ui->lineEditIP, ui->lineEditSubmask, ui->lineEditGateway, nullptr, ui->lineEditMAC,
                       ui->spinBoxPort);
}

} // namespace

PreviewCardSettingsWidget::PreviewCardSettingsWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::PreviewCardSettingsWidget)
{
    ui->setupUi(this);
    netWorkForm(ui).setUp();
}

PreviewCardSettingsWidget::~PreviewCardSettingsWidget()
{
    delete ui;
}

void PreviewCardSettingsWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    AfterShow::queue(this, [this] { load(); });
}

void PreviewCardSettingsWidget::load()
{
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    // The versions are read only after the network settings succeed, so one failure brings up one
    // message and not two.
    if (!netWorkForm(ui).load(nullptr, tr("获取网络配置失败！"), m_loaded))
        return;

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
    NetWorkApply::run(NetWorkApply::PreviewCard, metaObject()->className(), netWorkForm(ui).applyFields(), m_loaded);
}

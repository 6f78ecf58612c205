/*
 * Shows the decoder's network settings in a form and writes a change to two places, the device's
 * entry for the IP card port and the decoder itself. m_stored holds the settings last read: Reset
 * restores the form from it and OK compares the form with it. OK leaves it untouched, so it
 * changes only when loadSettings succeeds again. The checks in OK run before the first write, so a
 * rejected input changes nothing.
 */
#include "Decoder/DecoderNetWorkWidget.h"

#include "Common/NetAddressRule.h"
#include "Decoder/DecoderLeftWidget.h"
#include "Mask/MaskGuard.h"
#include "MessageBox/MessageBoxDialog.h"
#include "ui_DecoderNetWorkWidget.h"

#include "DeviceConfigManage.h"

#include "Mirandel/DecoderCommunication.h"

namespace pb = com::qz::protobuf;

namespace {

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

// The caller passes its own function name, so the message is tied to the slot; file and line are
// those of this helper.
void box(bool success, const QString& message, const char* function)
{
    if (success)
        MessageBoxDialog::success(nullptr, message, __FILE__, __LINE__, function);
    else
        MessageBoxDialog::critical(nullptr, message, __FILE__, __LINE__, function);
}

} // namespace

DecoderNetWorkWidget::DecoderNetWorkWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::DecoderNetWorkWidget)
{
    ui->setupUi(this);
    // Gives Reset a usable port before any settings were read; the text fields are empty until
    // then.
    m_stored.set_port(DecoderCommunication::DefaultPort);
}

DecoderNetWorkWidget::~DecoderNetWorkWidget()
{
    delete ui;
}

void DecoderNetWorkWidget::loadSettings()
{
    pb::NetworkConfig config;
    // A failed read leaves both m_stored and the form as they were.
    if (!DecoderCommunication::getInstance()->getNetworkPara(&config)) {
        box(false, tr("获取网络配置失败！"), Q_FUNC_INFO);
        return;
    }
    m_stored = config;
    on_pushButtonReset_clicked();
}

void DecoderNetWorkWidget::on_pushButtonReset_clicked()
{
    ui->lineEditIP->setText(text(m_stored.hostaddr()));
    ui->lineEditSubmask->setText(text(m_stored.submask()));
    ui->lineEditGateway->setText(text(m_stored.gateway()));
    ui->lineEditMAC->setText(text(m_stored.mac()));
    ui->spinBoxPort->setValue(m_stored.port());
    // The address of the hardware is for display only, yet OK sends it back with the other values.
    ui->lineEditMAC->setEnabled(false);
}

void DecoderNetWorkWidget::on_pushButtonOk_clicked()
{
    const QString address = ui->lineEditIP->text().trimmed();
    const QString mask = ui->lineEditSubmask->text().trimmed();
    const QString gateway = ui->lineEditGateway->text().trimmed();
    const QString mac = ui->lineEditMAC->text().trimmed();
    const int port = ui->spinBoxPort->value();
    // Unchanged values count as a success without a connection. As this comes before the address
    // check, settings that came from the decoder are not judged again.
    if (address == text(m_stored.hostaddr()) && mask == text(m_stored.submask()) && gateway == text(m_stored.gateway())
        && mac == text(m_stored.mac()) && port == m_stored.port()) {
        box(true, tr("修改网络成功！"), Q_FUNC_INFO);
        return;
    }
    const NetAddressRule::Fault fault =
        NetAddressRule::firstFault(metaObject()->className(), ui->lineEditIP, ui->lineEditSubmask, ui->lineEditGateway);
    if (fault.field) {
        box(false, fault.message, Q_FUNC_INFO);
        fault.field->setFocus();
        return;
    }
    DecoderLeftWidget* panel = DecoderLeftWidget::instance();
    DecoderCommunication* decoder = DecoderCommunication::getInstance();
    // The panel's port is needed as well as the connection, because it selects the device entry
    // that belongs to this decoder.
    if (!panel || panel->currentPort() < 0 || !decoder->isConnected()) {
        box(false, tr("修改网络失败！"), Q_FUNC_INFO);
        return;
    }
    const int ipPort = panel->currentPort();
    MaskGuard guard(nullptr, nullptr);
    DeviceConfigManage* device = DeviceConfigManage::getInstance();
    // Has to be read before the next call overwrites the entry.
    const QString previous = device->getInputCardPortInfo(ipPort).ipAddress;
    if (!device->setIpCardNetCfg(ipPort, address, false)) {
        guard.close();
        box(false, tr("修改网络失败！"), Q_FUNC_INFO);
        return;
    }
    pb::NetworkConfig config;
    config.set_hostaddr(address.toStdString());
    config.set_submask(mask.toStdString());
    config.set_gateway(gateway.toStdString());
    config.set_port(port);
    config.set_mac(mac.toStdString());
    // A success closes the connection: the decoder answers at its new address.
    panel->expectDisconnect();
    if (!decoder->setNetworkPara(config)) {
        // No disconnect is due after a refusal, and a flag left set would hide the next real loss.
        panel->expectDisconnect(false);
        device->setIpCardNetCfg(ipPort, previous, false);
        guard.close();
        box(false, tr("修改网络失败！"), Q_FUNC_INFO);
        return;
    }
    guard.close();
    box(true, tr("修改网络成功！"), Q_FUNC_INFO);
}

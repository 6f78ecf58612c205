/*
 * Edits the address the client connects to and changes the network settings of a device found by
 * broadcast. The constructor loads the stored address and schedules a search; each reply arrives
 * in findDevice and becomes a table row and a record at the same index. Selecting a row copies
 * that record into the fields. Apply then writes only the client's own settings and closes the
 * dialog, while Modify sends the device fields out by broadcast and leaves the dialog open.
 */
#include "Communicate/CommunicateSettingWidget.h"

#include "ui_CommunicateSettingWidget.h"

#include "Common/DialogForm.h"
#include "Common/NetAddressRule.h"
#include "MessageBox/MessageBoxDialog.h"

#include "DeviceConfigManage.h"
#include "Helper.h"
#include "NetSdkRules.h"

#include <QSettings>
#include <QTimer>

CommunicateSettingWidget::CommunicateSettingWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::CommunicateSettingWidget)
{
    ui->setupUi(this);
    ui->tableWidgetSearch->setColumnWidth(0, 50);
    ui->tableWidgetSearch->verticalHeader()->setVisible(false);
    ui->lineEditMAC->setEnabled(false);
    // The device's own settings start from its factory address until a found
    // device fills them.
    ui->lineEditIP_1->setText(NET_SDK::defaultDeviceAddress());
    ui->groupBoxAdvance->hide();
    ui->pushButtonAdv->hide();

    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    device->initBroadcast();
    // Connected before the search is scheduled, so no reply can arrive unheard.
    connect(device, &DeviceConfigManage::findDevice, this, &CommunicateSettingWidget::findDevice);

    QSettings settings;
    settings.beginGroup(QStringLiteral("Communicate"));
    ui->lineEditIP->setText(settings.value(QStringLiteral("IP"), NET_SDK::defaultDeviceAddress()).toString());
    ui->spinBoxPort->setValue(settings.value(QStringLiteral("Port"), NET_SDK::DefaultDevicePort).toInt());
    settings.endGroup();

    // Runs from the event loop after the constructor has returned, and is dropped if the form is
    // destroyed first.
    QTimer::singleShot(SearchDelayMs, this, &CommunicateSettingWidget::startSearch);
}

CommunicateSettingWidget::~CommunicateSettingWidget()
{
    delete ui;
}

void CommunicateSettingWidget::startSearch()
{
    // Rows and records are emptied together, because a row number is used as the index into
    // m_devices.
    ui->tableWidgetSearch->clearContents();
    ui->tableWidgetSearch->setRowCount(0);
    m_devices.clear();
    DeviceConfigManage::getInstance()->searchDevice();
}

void CommunicateSettingWidget::critical(const QString &text)
{
    MessageBoxDialog::critical(this, text, __FILE__, __LINE__, Q_FUNC_INFO);
}

void CommunicateSettingWidget::findDevice(QSharedPointer<NET_SDK::NET_CFG> netCfg)
{
    if (!netCfg)
        return;
    // Devices are told apart by MAC. A second reply with a known MAC is dropped, even if its
    // address differs, until the next search clears the list.
    for (const NET_SDK::NET_CFG &known : qAsConst(m_devices)) {
        if (known.mac == netCfg->mac)
            return;
    }
    QTableWidget *table = ui->tableWidgetSearch;
    const int row = table->rowCount();
    table->insertRow(row);
    // The first cell counts from 1, so the device shown as 1 is record 0. Columns 1 and 2 are read
    // back as address and port on selection, so they must keep their places.
    const QStringList cells = {QString::number(row + 1),
                               netCfg->ip,
                               QString::number(netCfg->port),
                               QString::number(netCfg->deviceType),
                               netCfg->serialNumber,
                               netCfg->deviceName};
    for (int column = 0; column < cells.size(); ++column) {
        auto *item = new QTableWidgetItem(cells.at(column));
        item->setTextAlignment(Qt::AlignCenter);
        table->setItem(row, column, item);
    }
    m_devices.append(*netCfg);
}

void CommunicateSettingWidget::on_pushButtonSearch_clicked()
{
    startSearch();
}

void CommunicateSettingWidget::on_pushButtonApply_clicked()
{
    const QString ip = ui->lineEditIP->text().trimmed();
    // A bad address stops here with nothing stored and the dialog still open.
    if (ip.isEmpty() || !Helper::isIP(ip)) {
        critical(tr("IP地址不正确！"));
        ui->lineEditIP->setFocus();
        return;
    }
    {
        QSettings settings;
        settings.beginGroup(QStringLiteral("Communicate"));
        settings.setValue(QStringLiteral("CommunicateType"), 0);
        settings.setValue(QStringLiteral("IP"), ip);
        settings.setValue(QStringLiteral("Port"), ui->spinBoxPort->value());
        settings.endGroup();
        // Flushes the values before the dialog closes, so a reader that follows finds the new
        // address.
        settings.sync();
    }
    DialogForm::acceptHolder(this);
}

void CommunicateSettingWidget::on_pushButtonCancel_clicked()
{
    DialogForm::rejectHolder(this);
}

void CommunicateSettingWidget::on_pushButtonAdv_clicked()
{
    ui->groupBoxAdvance->setVisible(!ui->groupBoxAdvance->isVisible());
}

void CommunicateSettingWidget::on_tableWidgetSearch_currentItemChanged(QTableWidgetItem *current,
                                                                       QTableWidgetItem *previous)
{
    Q_UNUSED(previous)
    if (!current)
        return;
    const int row = current->row();
    // A row is inserted before its record is appended, so a row may briefly have no record.
    if (row < 0 || row >= m_devices.size())
        return;
    QTableWidget *table = ui->tableWidgetSearch;
    const QString ip = table->item(row, 1) ? table->item(row, 1)->text() : QString();
    ui->lineEditIP->setText(ip);
    // The found address goes to both places: the one the client will use and the one Modify sends
    // to the device.
    ui->lineEditIP_1->setText(ip);
    if (table->item(row, 2))
        ui->spinBoxPort->setValue(table->item(row, 2)->text().toInt());
    const NET_SDK::NET_CFG &cfg = m_devices.at(row);
    ui->lineEditMask->setText(cfg.subnetMask);
    ui->lineEditGateWay->setText(cfg.gateway);
    ui->lineEditMAC->setText(cfg.mac);
}

void CommunicateSettingWidget::on_pushButtonModify_clicked()
{
    const QString ip = ui->lineEditIP_1->text().trimmed();
    const QString mask = ui->lineEditMask->text().trimmed();
    const QString gateway = ui->lineEditGateWay->text().trimmed();
    // The field is disabled for input, so the operator cannot type a MAC; it comes from the
    // selected record.
    const QString mac = ui->lineEditMAC->text().trimmed();
    // The class name is the translation context, so the rule's messages are looked up under this
    // form first.
    const NetAddressRule::Fault fault =
        NetAddressRule::firstFault(metaObject()->className(), ui->lineEditIP_1, ui->lineEditMask, ui->lineEditGateWay);
    if (fault.field) {
        critical(fault.message);
        fault.field->setFocus();
        return;
    }
    NET_SDK::NET_CFG cfg;
    cfg.ip = ip;
    cfg.mac = mac;
    cfg.subnetMask = mask;
    cfg.gateway = gateway;
    // Shares the spin box with Apply, so one port value serves both the client's settings and the
    // device.
    cfg.port = ui->spinBoxPort->value();
    if (DeviceConfigManage::getInstance()->setNetCfgBroadcast(cfg))
        MessageBoxDialog::success(this, tr("修改网络成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
    else
        critical(tr("修改网络失败！"));
}

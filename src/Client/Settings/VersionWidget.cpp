/*
 * Fills a two-column table with labels and values taken from the program and the device. Both a
 * show and the Refresh button end in refresh(), which empties the table and then appends one row
 * at a time through addRow(), so the order of those calls is the order on screen.
 */
#include "Settings/VersionWidget.h"

#include "Common/AfterShow.h"

#include "MainWindow/VersionDialog.h"
#include "MessageBox/MessageBoxDialog.h"

#include "DeviceConfigManage.h"

#include "ui_VersionWidget.h"

VersionWidget::VersionWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::VersionWidget)
{
    ui->setupUi(this);
}

VersionWidget::~VersionWidget()
{
    delete ui;
}

void VersionWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // refresh() can end in a message box, so it is queued here and not called inside the event.
    AfterShow::queue(this, [this] { refresh(); });
}

void VersionWidget::on_pushButtonRefresh_clicked()
{
    refresh();
}

void VersionWidget::addRow(const QString &label, const QString &value)
{
    const int row = ui->tableWidget->rowCount();
    ui->tableWidget->insertRow(row);
    ui->tableWidget->setItem(row, 0, new QTableWidgetItem(label));
    ui->tableWidget->setItem(row, 1, new QTableWidgetItem(value));
    // Some languages need more than the default column for the labels.
    const int width = ui->tableWidget->columnWidth(0);
    // Fitting can also shrink the column, so the width from before serves as a minimum: 100 fitted
    // to 80 goes back to 100, while 130 stays.
    ui->tableWidget->resizeColumnToContents(0);
    if (ui->tableWidget->columnWidth(0) < width)
        ui->tableWidget->setColumnWidth(0, width);
}

void VersionWidget::refresh()
{
    ui->tableWidget->clearContents();
    ui->tableWidget->setRowCount(0);
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    addRow(tr("控制软件："), QStringLiteral("V%1").arg(VersionDialog::softwareVersion()));
    addRow(tr("服务端版本："), QStringLiteral("V%1").arg(device->getVersionInfo()));
    const NET_SDK::_DEV_INFO *info = device->getDevInfo(true);
    // The two version rows are already in the table and stay there after this failure.
    if (!info) {
        MessageBoxDialog::critical(this, tr("获取设备信息失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    addRow(tr("序列号："), info->serialNumber);
    addRow(tr("高清输入端口数量："), QString::number(info->hdInputCount));
    addRow(tr("高清输出端口数量："), QString::number(info->hdOutputCount));
    addRow(tr("4K输入端口数量："), QString::number(info->uhdInputCount));
    addRow(tr("4K输出端口数量："), QString::number(info->uhdOutputCount));
    if (device->isMatrix())
        return;
    addRow(tr("开窗数量："), QString::number(info->windowCount));
}

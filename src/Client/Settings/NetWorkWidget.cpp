#include "Settings/NetWorkWidget.h"

#include "MessageBox/MessageBoxDialog.h"
#include "Settings/NetWorkApply.h"
#include "ui_NetWorkWidget.h"

#include "DeviceConfigManage.h"

#include <QKeyEvent>

NetWorkWidget::NetWorkWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::NetWorkWidget)
{
    ui->setupUi(this);
    for (QWidget *field : {ui->lineEditIP, ui->lineEditSubmask, ui->lineEditGateway, ui->lineEditDNS})
        field->setAttribute(Qt::WA_InputMethodEnabled, false);
}

NetWorkWidget::~NetWorkWidget()
{
    delete ui;
}

void NetWorkWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    load();
}

void NetWorkWidget::keyPressEvent(QKeyEvent *event)
{
    // The page keeps its keys: Escape or Return must not reach the window.
    event->accept();
}

void NetWorkWidget::load()
{
    if (!DeviceConfigManage::getInstance()->getNetCfg(&m_loaded)) {
        MessageBoxDialog::critical(this, tr("获取网络配置失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    ui->lineEditIP->setText(m_loaded.ip);
    ui->lineEditSubmask->setText(m_loaded.subnetMask);
    ui->lineEditGateway->setText(m_loaded.gateway);
    ui->lineEditDNS->setText(m_loaded.dns);
    ui->lineEditMAC->setText(m_loaded.mac);
}

void NetWorkWidget::on_pushButtonOk_clicked()
{
    NetWorkApply::Fields fields;
    fields.ip = ui->lineEditIP;
    fields.mask = ui->lineEditSubmask;
    fields.gateway = ui->lineEditGateway;
    fields.fourth = ui->lineEditDNS;
    NetWorkApply::run(NetWorkApply::NetworkPage, metaObject()->className(), fields, m_loaded);
}

void NetWorkWidget::on_pushButtonReset_clicked()
{
    load();
}

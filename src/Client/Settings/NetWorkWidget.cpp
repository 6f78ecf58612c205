/*
 * Shows the device's network record and applies the user's edits. Each show and each reset reads
 * the record into m_loaded, which OK then passes on as the base that tells whether anything
 * changed.
 */
#include "Settings/NetWorkWidget.h"

#include "Common/AfterShow.h"

#include "Settings/NetWorkApply.h"
#include "Settings/NetWorkForm.h"
#include "ui_NetWorkWidget.h"

#include <QKeyEvent>

namespace {

NetWorkForm netWorkForm(const Ui::NetWorkWidget *ui)
{
    // No port field is passed, so applying keeps the port of the loaded record.
    return NetWorkForm(ui->lineEditIP, ui->lineEditSubmask, ui->lineEditGateway, ui->lineEditDNS, ui->lineEditMAC);
}

} // namespace

NetWorkWidget::NetWorkWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::NetWorkWidget)
{
    ui->setupUi(this);
    netWorkForm(ui).setUp();
}

NetWorkWidget::~NetWorkWidget()
{
    delete ui;
}

void NetWorkWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    AfterShow::queue(this, [this] { load(); });
}

void NetWorkWidget::keyPressEvent(QKeyEvent *event)
{
    // The page keeps its keys: Escape or Return must not reach the window.
    event->accept();
}

void NetWorkWidget::load()
{
    netWorkForm(ui).load(this, tr("获取网络配置失败！"), m_loaded);
}

void NetWorkWidget::on_pushButtonOk_clicked()
{
    // The class name serves as the translation context of the messages.
    NetWorkApply::run(NetWorkApply::NetworkPage, metaObject()->className(), netWorkForm(ui).applyFields(), m_loaded);
}

void NetWorkWidget::on_pushButtonReset_clicked()
{
    load();
}

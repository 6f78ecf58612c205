/*
 * Keeps one top-level tree item for each IP card port, found again by the port index stored under
 * SourceIndexRole. A double click on a port ends a running connection, starts a new one, or does
 * both in turn. After a login a short timer reads the decoder's source list, hangs it under the
 * port item and then announces decoderReady. m_disconnectExpected tells disconnects the client
 * asked for from lost ones, so it has to be set before the call that causes the signal.
 */
#include "Decoder/DecoderLeftWidget.h"

#include "Decoder/DecoderLogin.h"
#include "Common/Notice.h"
#include "Decoder/DecoderSourceItems.h"
#include "Log/ClientLogging.h"
#include "Mask/MaskGuard.h"
#include "MessageBox/MessageBoxDialog.h"
#include "ui_DecoderLeftWidget.h"

#include "DeviceConfigManage.h"
#include "Helper.h"
#include "UICanvas/SourceItemRole.h"

#include "DecoderProto.pb.h"
#include "Mirandel/DecoderCommunication.h"

#include <QApplication>
#include <QTimer>

namespace pb = com::qz::protobuf;

DecoderLeftWidget* DecoderLeftWidget::s_instance = nullptr;

DecoderLeftWidget::DecoderLeftWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::DecoderLeftWidget)
{
    ui->setupUi(this);
    s_instance = this;
    ui->decoderTreeWidget->setHeaderHidden(true);
    ui->decoderTreeWidget->setDragEnabled(true);
    ui->decoderTreeWidget->setDragDropMode(QAbstractItemView::DragOnly);
    connect(DeviceConfigManage::getInstance(), &DeviceConfigManage::inputcardChanged, this, &DecoderLeftWidget::reloadPorts);
    connect(DecoderCommunication::getInstance(), &DecoderCommunication::disconnected, this,
            &DecoderLeftWidget::onDecoderDisconnected);
    reloadPorts();
}

DecoderLeftWidget::~DecoderLeftWidget()
{
    // A panel created later takes the pointer over, so this one clears it only while it is still
    // the registered one.
    if (s_instance == this)
        s_instance = nullptr;
    delete ui;
}

DecoderLeftWidget* DecoderLeftWidget::instance()
{
    return s_instance;
}

void DecoderLeftWidget::reloadPorts()
{
    const std::set<NET_SDK::_CARD_PORT_INFO> ports = DeviceConfigManage::getInstance()->getInputCardPortList();
    // Ports that are still there keep their items (and the sources under them).
    QList<int> wanted;
    for (NET_SDK::_CARD_PORT_INFO port : ports) {
        if (port.cardType != NET_SDK::CARD_TYPE_IP)
            continue;
        // Ports of other card types never get into this list, so an item whose port is no longer
        // an IP card is removed by the loop at the end as well.
        wanted << port.portIndex;
        QTreeWidgetItem* item = portItem(port.portIndex);
        if (!item) {
            // In port order, not in the order of the texts ("IP 10" before "IP 3").
            int row = 0;
            // With items for ports 3 and 10, port 5 stops at row 1 and is inserted between them.
            while (row < ui->decoderTreeWidget->topLevelItemCount()
                   && ui->decoderTreeWidget->topLevelItem(row)->data(0, SourceIndexRole).toInt() < port.portIndex)
                ++row;
            item = new QTreeWidgetItem;
            item->setData(0, SourceIndexRole, port.portIndex);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            ui->decoderTreeWidget->insertTopLevelItem(row, item);
        }
        // Set for existing items too, so a renamed port shows its new name and keeps its sources.
        item->setText(0, port.displayName());
    }
    // Runs backwards because deleting an item moves the later rows up. The delete takes the item
    // out of the tree together with its children.
    for (int i = ui->decoderTreeWidget->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* item = ui->decoderTreeWidget->topLevelItem(i);
        if (!wanted.contains(item->data(0, SourceIndexRole).toInt()))
            delete item;
    }
}

QTreeWidgetItem* DecoderLeftWidget::portItem(int port) const
{
    for (int i = 0; i < ui->decoderTreeWidget->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ui->decoderTreeWidget->topLevelItem(i);
        if (item->data(0, SourceIndexRole).toInt() == port)
            return item;
    }
    return nullptr;
}

void DecoderLeftWidget::logout()
{
    DecoderCommunication* decoder = DecoderCommunication::getInstance();
    if (!decoder->isConnected())
        return;
    // Set before the call, so that a signal emitted during it is not reported. It is cleared
    // afterwards for the case that no signal came, which would otherwise silence the next real
    // loss.
    m_disconnectExpected = true;
    decoder->disconnect();
    m_disconnectExpected = false;
}

void DecoderLeftWidget::onDecoderDisconnected()
{
    // The flag covers a single disconnect and is used up here.
    if (m_disconnectExpected) {
        m_disconnectExpected = false;
        return;
    }
    Notice::warning(tr("连接已断开！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void DecoderLeftWidget::on_decoderTreeWidget_itemDoubleClicked(QTreeWidgetItem* item, int)
{
    if (!item || item->parent())
        return;
    MaskGuard mask(nullptr, nullptr);
    QApplication::processEvents();
    const int port = item->data(0, SourceIndexRole).toInt();
    DecoderCommunication* decoder = DecoderCommunication::getInstance();
    // With m_currentPort at 3 and a live connection, a double click on port 3 only logs out, while
    // one on port 5 logs out and goes on to log in there. Without a connection the clicked port is
    // logged in to, even if it is the last one used.
    if (decoder->isConnected()) {
        logout();
        if (port == m_currentPort)
            return;
    }
    const NET_SDK::_CARD_PORT_INFO info = DeviceConfigManage::getInstance()->getInputCardPortInfo(port);
    // An address that is not a dotted IPv4 one is no decoder to reach.
    if (info.cardType != NET_SDK::CARD_TYPE_IP || !Helper::isIP(info.ipAddress)) {
        Notice::warning(tr("无效的IP卡节点！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    if (!DecoderLogin::connect(info.ipAddress)) {
        // Without this the mask would last until the function returns, past the message box call.
        mask.close();
        MessageBoxDialog::critical(nullptr, tr("连接失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // Set only after a successful login and kept after a logout, so it names the last port used;
    // isConnected() tells whether it is live.
    m_currentPort = port;
    // Runs from the event loop once this slot has returned and its mask is gone. With the panel as
    // context, the call is dropped if the panel is destroyed first.
    QTimer::singleShot(100, this, [this] {
        refreshVideoSource();
        // The connection can end while the sources are being read, and decoderReady must not
        // announce a decoder that is gone.
        if (DecoderCommunication::getInstance()->isConnected())
            emit decoderReady();
    });
    Notice::success(tr("登录成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void DecoderLeftWidget::refreshVideoSource()
{
    DecoderCommunication* decoder = DecoderCommunication::getInstance();
    if (m_currentPort == -1 || !decoder->isConnected())
        return;
    QTreeWidgetItem* port = portItem(m_currentPort);
    if (!port)
        return;
    pb::VideoSourceGroupManage groups;
    if (!decoder->getVideoSource(&groups)) {
        MessageBoxDialog::critical(nullptr, tr("获取视频源失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // The wait above ran events: the port item may be gone.
    port = portItem(m_currentPort);
    if (!port)
        return;
    // The old sources are dropped only after a successful read, so a failed one leaves the list as
    // it was. takeChildren() hands over ownership, hence the delete.
    qDeleteAll(port->takeChildren());
    for (const pb::VideoSourceGroup& group : groups.videosourcegroup()) {
        QTreeWidgetItem* parent = port;
        // A group without a name gets no item of its own; its sources hang directly under the
        // port.
        if (!group.groupname().empty()) {
            parent = DecoderSourceItems::makeGroupItem(QString::fromStdString(group.groupname()));
            port->addChild(parent);
        }
        for (const pb::VideoSource& source : group.videosource())
            parent->addChild(DecoderSourceItems::makeSourceItem(source, false));
    }
    port->setExpanded(true);
    ui->decoderTreeWidget->expandAll();
}

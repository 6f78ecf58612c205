#include "InputPanel/InputSignalWidget.h"

#include "Common/InputDialog.h"
#include "InputPanel/InputCardTreeWidget.h"
#include "MessageBox/MessageBoxDialog.h"
#include "ui_InputSignalWidget.h"

#include "DeviceConfigManage.h"
#include "RallBlockSignal.h"
#include "SourceItemRole.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QShowEvent>

namespace {
const QString InputKind = QStringLiteral("input");
}

InputSignalWidget::InputSignalWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::InputSignalWidget)
{
    ui->setupUi(this);
    InputCardTreeWidget *tree = ui->treeWidgetInputSignal;
    tree->setAcceptDrops(false);
    tree->setDragEnabled(true);
    tree->setDragDropMode(QAbstractItemView::DragOnly);

    m_root = new QTreeWidgetItem(tree, QStringList(tr("Video Inputs")));
    m_root->setIcon(0, QIcon(QStringLiteral(":/icons/folder")));
    m_root->setExpanded(true);

    m_menu = new QMenu(this);
    QAction *rename = m_menu->addAction(QIcon(QStringLiteral(":/resource/icons/edit.png")), tr("重命名"));
    connect(rename, &QAction::triggered, this, &InputSignalWidget::reName);
    // The clip dialog joins with the input clip feature.
    QAction *clip = m_menu->addAction(QIcon(QStringLiteral(":/resource/icons/clip.png")), tr("输入裁剪"));
    clip->setEnabled(false);

    connect(DeviceConfigManage::getInstance(), &DeviceConfigManage::inputcardChanged, this,
            &InputSignalWidget::refresh);
}

InputSignalWidget::~InputSignalWidget()
{
    delete ui;
}

InputCardTreeWidget *InputSignalWidget::treeWidget() const
{
    return ui->treeWidgetInputSignal;
}

QString InputSignalWidget::signalIconPath(const QString &defaultName, bool signalPresent)
{
    QString path = QStringLiteral(":/device/resource/device/%1_signal").arg(defaultName);
    if (!signalPresent)
        path += QStringLiteral("_loss");
    path += QStringLiteral(".png");
    return path.toLower();
}

bool InputSignalWidget::offersContextMenu(const QTreeWidgetItem *item)
{
    if (!item || !(item->flags() & Qt::ItemIsDragEnabled))
        return false;
    const QVariant index = item->data(0, SourceIndexRole);
    return index.isValid() && index.toInt() >= 0 && item->data(0, SourceKindRole).toString() == InputKind;
}

void InputSignalWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

QTreeWidgetItem *InputSignalWidget::inputItem(int index) const
{
    for (int i = 0; i < m_root->childCount(); ++i) {
        QTreeWidgetItem *child = m_root->child(i);
        const QVariant value = child->data(0, SourceIndexRole);
        if (value.isValid() && value.toInt() == index)
            return child;
    }
    return nullptr;
}

void InputSignalWidget::makeCurrent(QTreeWidgetItem *item)
{
    item->setSelected(true);
    ui->treeWidgetInputSignal->setCurrentItem(item);
}

void InputSignalWidget::refresh()
{
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    {
        RallBlockSignal blocker(ui->treeWidgetInputSignal);
        qDeleteAll(m_root->takeChildren());
    }
    const std::set<NET_SDK::_CARD_PORT_INFO> ports = device->getInputCardPortList(false);
    for (NET_SDK::_CARD_PORT_INFO port : ports) {
        auto *item = new QTreeWidgetItem(m_root);
        item->setText(0, port.displayName());
        item->setIcon(0, QIcon(signalIconPath(port.defaultName, port.signalPresent)));
        if (!port.signalPresent)
            item->setFlags(item->flags() & ~Qt::ItemIsDragEnabled);
        item->setData(0, SourceIndexRole, port.portIndex);
        item->setData(0, SourceKindRole, InputKind);
        item->setData(0, SourceExtraRole, -1);
    }
    m_root->setExpanded(true);

    if (m_currentIndex == -1 && m_currentClip == -1) {
        for (int i = 0; i < m_root->childCount(); ++i) {
            QTreeWidgetItem *child = m_root->child(i);
            const QVariant value = child->data(0, SourceIndexRole);
            if (value.isValid() && device->getInputCardPortInfo(value.toInt()).signalPresent) {
                makeCurrent(child);
                break;
            }
        }
        if (m_currentIndex == -1 && m_currentClip == -1 && m_root->childCount() > 0)
            makeCurrent(m_root->child(0));
    } else if (QTreeWidgetItem *item = inputItem(m_currentIndex)) {
        makeCurrent(item);
    }
}

SourceSelection InputSignalWidget::currentSource() const
{
    SourceSelection source;
    source.insert(QStringLiteral("index"), -1);
    source.insert(QStringLiteral("clip"), -1);
    const QTreeWidgetItem *item = ui->treeWidgetInputSignal->currentItem();
    if (!item)
        return source;
    const QVariant index = item->data(0, SourceIndexRole);
    const QVariant clip = item->data(0, SourceExtraRole);
    if (index.isValid())
        source.insert(QStringLiteral("index"), index.toInt());
    if (clip.isValid())
        source.insert(QStringLiteral("clip"), clip.toInt());
    return source;
}

void InputSignalWidget::on_treeWidgetInputSignal_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *)
{
    if (!current)
        return;
    const QVariant index = current->data(0, SourceIndexRole);
    const QVariant clip = current->data(0, SourceExtraRole);
    if (index.isValid())
        m_currentIndex = index.toInt();
    if (clip.isValid())
        m_currentClip = clip.toInt();
    // The root names no input: the strip shows none selected either, while
    // the tree keeps the input it had for its next rebuild.
    emit currentIndexChanged(index.isValid() ? m_currentIndex : -1);
}

void InputSignalWidget::setCurrentIndex(int index)
{
    QTreeWidgetItem *item = inputItem(index);
    if (!item)
        return;
    makeCurrent(item);
    m_currentIndex = index;
    m_currentClip = -1;
}

void InputSignalWidget::on_treeWidgetInputSignal_customContextMenuRequested(const QPoint &pos)
{
    if (!offersContextMenu(ui->treeWidgetInputSignal->itemAt(pos)))
        return;
    m_menu->exec(QCursor::pos());
}

void InputSignalWidget::reName()
{
    const QTreeWidgetItem *current = ui->treeWidgetInputSignal->currentItem();
    if (!current || !current->data(0, SourceIndexRole).isValid())
        return;
    const int index = current->data(0, SourceIndexRole).toInt();
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    NET_SDK::_CARD_PORT_INFO port = device->getInputCardPortInfo(index);
    if (port.portIndex < 0)
        return;
    const QString title = tr("输入") + QString::number(index + 1) + QStringLiteral("-") + tr("重命名");
    // The dialog and the request run the event loop: the widget may go, and
    // the tree may be rebuilt meanwhile.
    QPointer<InputSignalWidget> self(this);
    QString name;
    {
        InputDialog dialog(nullptr, title, tr("请输入信号名称："), port.displayName());
        if (dialog.exec() != QDialog::Accepted || !self)
            return;
        name = dialog.text().trimmed();
    }
    if (name.isEmpty()) {
        MessageBoxDialog::critical(nullptr, tr("名称不能为空！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    const bool renamed = device->reNameInputCardPort(index, name);
    if (!renamed) {
        MessageBoxDialog::critical(nullptr, tr("修改名称失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    if (!self)
        return;
    if (QTreeWidgetItem *item = inputItem(index)) {
        item->setToolTip(0, name);
        item->setText(0, name);
    }
}

/*
 * Lists the device's input ports under one root item and keeps the last chosen input in
 * m_currentIndex and m_currentClip, so that the choice outlives the rebuilds. refresh() deletes
 * and remakes the items, then makes the remembered input current again; setCurrentItem() leads
 * through the currentItemChanged slot, which updates the two fields and emits currentIndexChanged.
 * Because of the rebuilds an item pointer must not be kept over anything that runs the event loop:
 * look the item up again by its port index. The static functions work on a tree passed in, so
 * another panel can use them with its own.
 */
#include "InputPanel/InputSignalWidget.h"

#include "Common/AfterShow.h"

#include "Common/InputDialog.h"
#include "InputClip/InputClipDialog.h"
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

    // The root gets no SourceIndexRole data; the checks for a valid index elsewhere rely on that
    // to tell it from an input.
    m_root = new QTreeWidgetItem(tree, QStringList(tr("Video Inputs")));
    m_root->setIcon(0, QIcon(QStringLiteral(":/icons/folder")));
    m_root->setExpanded(true);

    m_menu = new QMenu(this);
    QAction *rename = m_menu->addAction(QIcon(QStringLiteral(":/resource/icons/edit.png")), tr("重命名"));
    connect(rename, &QAction::triggered, this, &InputSignalWidget::reName);
    QAction *clip = m_menu->addAction(QIcon(QStringLiteral(":/resource/icons/clip.png")), tr("输入裁剪"));
    connect(clip, &QAction::triggered, this, &InputSignalWidget::setClip);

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

// The whole path is lowered at the end, so the resource names have to be lower case: "HDMI"
// without a signal gives ":/device/resource/device/hdmi_signal_loss.png".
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
    // refresh() takes the drag flag from inputs without a signal, so this test also keeps the menu
    // away from them.
    if (!item || !(item->flags() & Qt::ItemIsEnabled) || !(item->flags() & Qt::ItemIsDragEnabled))
        return false;
    const QVariant index = item->data(0, SourceIndexRole);
    return index.isValid() && index.toInt() >= 0 && item->data(0, SourceKindRole).toString() == InputKind;
}

void InputSignalWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    AfterShow::queue(this, [this] { refresh(); });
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
    // If the item is already current, setCurrentItem() reports no change and the slot that updates
    // the fields does not run.
    item->setSelected(true);
    ui->treeWidgetInputSignal->setCurrentItem(item);
}

void InputSignalWidget::refresh()
{
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    {
        // Taking out the current item moves the tree's current item elsewhere; unblocked, that
        // would reach the slot and could report -1 or another input in the middle of the rebuild.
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

    // Both at -1 means that no input was chosen yet: the first one with a signal is taken.
    if (m_currentIndex == -1 && m_currentClip == -1) {
        for (int i = 0; i < m_root->childCount(); ++i) {
            QTreeWidgetItem *child = m_root->child(i);
            const QVariant value = child->data(0, SourceIndexRole);
            if (value.isValid() && device->getInputCardPortInfo(value.toInt()).signalPresent) {
                makeCurrent(child);
                break;
            }
        }
        // makeCurrent() above has already set m_currentIndex through the slot, so this holds only
        // when no input had a signal; the first input is taken then.
        if (m_currentIndex == -1 && m_currentClip == -1 && m_root->childCount() > 0)
            makeCurrent(m_root->child(0));
    } else if (QTreeWidgetItem *item = inputItem(m_currentIndex)) {
        // A remembered input that is no longer listed selects nothing, and the fields keep it for
        // a later rebuild.
        makeCurrent(item);
    }
}

SourceSelection InputSignalWidget::currentSource() const
{
    return currentSourceOf(ui->treeWidgetInputSignal);
}

SourceSelection InputSignalWidget::currentSourceOf(const QTreeWidget *tree)
{
    SourceSelection source;
    // Both keys are set up front, so callers find them even with no current item or with the root,
    // which yields -1 for each.
    source.insert(QStringLiteral("index"), -1);
    source.insert(QStringLiteral("clip"), -1);
    const QTreeWidgetItem *item = tree->currentItem();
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
    // This emits currentIndexChanged through the slot when the current item changes. An unknown
    // index has returned above and leaves the selection and the fields alone.
    makeCurrent(item);
    m_currentIndex = index;
    m_currentClip = -1;
}

void InputSignalWidget::on_treeWidgetInputSignal_customContextMenuRequested(const QPoint &pos)
{
    openContextMenu(ui->treeWidgetInputSignal, m_menu, pos);
}

void InputSignalWidget::openContextMenu(const QTreeWidget *tree, QMenu *menu, const QPoint &pos)
{
    if (offersContextMenu(tree->itemAt(pos)))
        menu->exec(QCursor::pos());
}

// input clipping
void InputSignalWidget::setClip()
{
    const QTreeWidgetItem *current = ui->treeWidgetInputSignal->currentItem();
    // The root can be the current item too, and it has no port to crop.
    if (!current || !current->data(0, SourceIndexRole).isValid())
        return;
    InputClipDialog dialog;
    dialog.setInputIndex(current->data(0, SourceIndexRole).toInt());
    dialog.exec();
}

// Runs in three steps: read the current port, ask for the name, send it. The outputs are written
// only on success; on false the caller must not touch its own members, since the panel may be
// gone.
bool InputSignalWidget::renameCurrentInput(QTreeWidget *tree, int *index, QString *name)
{
    const QTreeWidgetItem *current = tree->currentItem();
    if (!current || !current->data(0, SourceIndexRole).isValid())
        return false;
    const int port = current->data(0, SourceIndexRole).toInt();
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    NET_SDK::_CARD_PORT_INFO info = device->getInputCardPortInfo(port);
    if (info.portIndex < 0)
        return false;
    // Ports count from 0 and the title from 1: port 3 is shown as input 4.
    const QString title = tr("输入") + QString::number(port + 1) + QStringLiteral("-") + tr("重命名");
    // The dialog and the request run the event loop: the panel may go, and
    // the tree may be rebuilt meanwhile (the caller looks its item up again).
    QPointer<QTreeWidget> alive(tree);
    // Kept outside the block so that the dialog is destroyed before a message box opens or the
    // request is sent.
    QString typed;
    {
        InputDialog dialog(nullptr, title, tr("请输入信号名称："), info.displayName());
        if (dialog.exec() != QDialog::Accepted || !alive)
            return false;
        // Trimmed before the empty test, so a name of blanks only is refused as well.
        typed = dialog.text().trimmed();
    }
    if (typed.isEmpty()) {
        MessageBoxDialog::critical(nullptr, tr("名称不能为空！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return false;
    }
    if (!device->reNameInputCardPort(port, typed)) {
        MessageBoxDialog::critical(nullptr, tr("修改名称失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return false;
    }
    // The name may have been taken by the device even though this returns false; there is just no
    // tree left to show it in.
    if (!alive)
        return false;
    *index = port;
    *name = typed;
    return true;
}

void InputSignalWidget::reName()
{
    int index = -1;
    QString name;
    if (!renameCurrentInput(ui->treeWidgetInputSignal, &index, &name))
        return;
    // Searched by port again, as a refresh during the dialog deletes the old items. The signal
    // goes out even if the input is no longer listed.
    if (QTreeWidgetItem *item = inputItem(index)) {
        item->setToolTip(0, name);
        item->setText(0, name);
    }
    emit inputRenamed(index, name);
}

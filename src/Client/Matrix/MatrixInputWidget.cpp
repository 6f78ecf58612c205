/*
 * Fills a tree with the device's input ports and tracks the current one. refresh() rebuilds the
 * items under a lasting root when the input cards change or the widget is shown, then selects an
 * input again. Selection from code goes through makeCurrent() to the tree, whose current-item slot
 * stores m_currentIndex and emits currentIndexChanged, so clicks and calls take the same path.
 * m_polling, read from the device, tells the event filter when to lock the tree.
 */
#include "Matrix/MatrixInputWidget.h"

#include "Common/AfterShow.h"

#include "Common/InputEvents.h"
#include "InputPanel/InputCardTreeWidget.h"
#include "InputPanel/InputSignalWidget.h"
#include "ui_MatrixInputWidget.h"

#include "DeviceConfigManage.h"
#include "RallBlockSignal.h"
#include "SourceItemRole.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QShowEvent>

#include <algorithm>

namespace {

// Card kinds that show the picture of card type 1.
constexpr int SameAsTypeOne[] = {17, 24};

} // namespace

MatrixInputWidget::MatrixInputWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MatrixInputWidget)
{
    // setupUi also connects the on_treeWidgetInputSignal_ slots by name, so renaming the tree or a
    // slot breaks the link without a compile error.
    ui->setupUi(this);
    InputCardTreeWidget *tree = ui->treeWidgetInputSignal;
    tree->viewport()->installEventFilter(this);
    // The keyboard and the menu key reach the tree itself, not its viewport.
    tree->installEventFilter(this);
    tree->setAcceptDrops(false);
    tree->setDragEnabled(true);
    tree->setDragDropMode(QAbstractItemView::DragOnly);

    m_root = new QTreeWidgetItem;
    m_root->setText(0, tr("Video Inputs"));
    m_root->setIcon(0, QIcon(QStringLiteral(":/icons/folder")));
    tree->addTopLevelItem(m_root);

    m_menu = new QMenu(this);
    QAction *rename = m_menu->addAction(tr("重命名"));
    rename->setIconVisibleInMenu(false);
    connect(rename, &QAction::triggered, this, &MatrixInputWidget::reName);

    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    connect(device, &DeviceConfigManage::inputcardChanged, this, &MatrixInputWidget::refresh);
    connect(device, &DeviceConfigManage::pollingStatus, this, &MatrixInputWidget::updatePolling);
}

MatrixInputWidget::~MatrixInputWidget()
{
    delete ui;
}

InputCardTreeWidget *MatrixInputWidget::treeWidget() const
{
    return ui->treeWidgetInputSignal;
}

QString MatrixInputWidget::iconPath(int cardType, const QString &defaultName, bool signalPresent)
{
    const bool typeOne = std::find(std::begin(SameAsTypeOne), std::end(SameAsTypeOne), cardType)
                         != std::end(SameAsTypeOne);
    return InputSignalWidget::signalIconPath(typeOne ? NET_SDK::getDefaultCardName(1) : defaultName, signalPresent);
}

void MatrixInputWidget::updatePolling()
{
    m_polling = DeviceConfigManage::getInstance()->isPollingScene();
}

void MatrixInputWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    AfterShow::queue(this, [this] { refresh(); });
}

bool MatrixInputWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (m_polling) {
        // The viewport loses everything but painting, hover and drag events included. The tree
        // itself loses only input events, so its other events are still handled.
        if (watched == ui->treeWidgetInputSignal->viewport() && event->type() != QEvent::Paint)
            return true;
        if (watched == ui->treeWidgetInputSignal && InputEvents::isInput(event->type()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MatrixInputWidget::refresh()
{
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    {
        // Signals are blocked because deleting the current item would move the current item
        // elsewhere, and the slot would then overwrite m_currentIndex, which the selection below
        // still needs.
        RallBlockSignal blocker(ui->treeWidgetInputSignal);
        m_polling = device->isPollingScene();
        while (m_root->childCount() > 0)
            delete m_root->takeChild(0);
    }
    for (NET_SDK::_CARD_PORT_INFO port : device->getInputCardPortList(false)) {
        // Ports with a negative index get no item, which keeps -1 free to mean that no input is
        // current yet.
        if (port.portIndex < 0)
            continue;
        auto *item = new QTreeWidgetItem;
        item->setText(0, port.displayName());
        item->setIcon(0, QIcon(iconPath(port.cardType, port.defaultName, port.signalPresent)));
        item->setData(0, SourceIndexRole, port.portIndex);
        item->setData(0, SourceKindRole, QStringLiteral("input"));
        item->setData(0, SourceExtraRole, -1);
        m_root->addChild(item);
    }
    m_root->setExpanded(true);

    // The previous input stays current while it exists; otherwise the first
    // with a signal, else the first at all.
    for (int i = 0; i < m_root->childCount(); ++i) {
        QTreeWidgetItem *child = m_root->child(i);
        const QVariant value = child->data(0, SourceIndexRole);
        if (!value.isValid())
            continue;
        // Example: m_currentIndex is -1 and of the inputs 0, 1 and 2 only 2 has a signal. The loop
        // passes 0 and 1 and makes 2 current; the slot then sets m_currentIndex to 2, so the
        // fallback below is skipped.
        if (m_currentIndex == -1) {
            if (device->getInputCardPortInfo(value.toInt()).signalPresent) {
                makeCurrent(child);
                break;
            }
        } else if (value.toInt() == m_currentIndex) {
            makeCurrent(child);
        }
    }
    // Still -1 means that no input had a signal. An empty list leaves it at -1.
    if (m_currentIndex == -1) {
        for (int i = 0; i < m_root->childCount(); ++i) {
            if (m_root->child(i)->data(0, SourceIndexRole).isValid()) {
                makeCurrent(m_root->child(i));
                break;
            }
        }
    }
}

void MatrixInputWidget::makeCurrent(QTreeWidgetItem *item)
{
    item->setSelected(true);
    ui->treeWidgetInputSignal->setCurrentItem(item);
}

void MatrixInputWidget::on_treeWidgetInputSignal_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *)
{
    // The tree can be left without a current item; the last index is then kept and nothing is
    // emitted.
    if (!current)
        return;
    const QVariant value = current->data(0, SourceIndexRole);
    if (value.isValid())
        m_currentIndex = value.toInt();
    // The root repeats the previous input, so the preview strip keeps it.
    emit currentIndexChanged(m_currentIndex);
}

void MatrixInputWidget::on_treeWidgetInputSignal_customContextMenuRequested(const QPoint &pos)
{
    InputSignalWidget::openContextMenu(ui->treeWidgetInputSignal, m_menu, pos);
}

// An index that is not in the list changes nothing, neither the selection nor m_currentIndex.
void MatrixInputWidget::setCurrentIndex(int index)
{
    for (int i = 0; i < m_root->childCount(); ++i) {
        QTreeWidgetItem *child = m_root->child(i);
        const QVariant value = child->data(0, SourceIndexRole);
        if (value.isValid() && value.toInt() == index) {
            makeCurrent(child);
            // The slot has stored this already if the current item changed; an item that was
            // current before sends no signal, so the index is set here too.
            m_currentIndex = index;
            return;
        }
    }
}

void MatrixInputWidget::reName()
{
    int index = -1;
    QString name;
    if (!InputSignalWidget::renameCurrentInput(ui->treeWidgetInputSignal, &index, &name))
        return;
    // Only the renamed input's item is updated, so the selection stays and no rebuild is needed.
    for (int i = 0; i < m_root->childCount(); ++i) {
        QTreeWidgetItem *child = m_root->child(i);
        if (child->data(0, SourceIndexRole).toInt() == index) {
            child->setText(0, name);
            child->setToolTip(0, name);
            return;
        }
    }
}

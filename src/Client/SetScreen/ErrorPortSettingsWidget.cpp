/*
 * Sorts the device's output ports into two lists by their usable flag, lets the user shift items
 * between them, and on Ok sends the port numbers of the second list. The list items are the
 * working state: they carry the port index in PortRole, and moving them changes nothing on the
 * device. Moves end in sortByPort() on the target, which first converts plain items left by a drop
 * and then sorts.
 */
#include "SetScreen/ErrorPortSettingsWidget.h"

#include "ui_ErrorPortSettingsWidget.h"

#include "Common/DialogForm.h"
#include "MessageBox/MessageBoxDialog.h"
#include "SetScreen/DevicePicture.h"
#include "SetScreen/MyListWidgetItem.h"

#include "DeviceConfigManage.h"

#include <QIcon>

using namespace NET_SDK;

ErrorPortSettingsWidget::ErrorPortSettingsWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ErrorPortSettingsDialog)
{
    ui->setupUi(this);
    fill();
}

ErrorPortSettingsWidget::~ErrorPortSettingsWidget()
{
    delete ui;
}

QListWidget *ErrorPortSettingsWidget::usableList() const
{
    return ui->listWidget1;
}

QListWidget *ErrorPortSettingsWidget::faultyList() const
{
    return ui->listWidget2;
}

void ErrorPortSettingsWidget::fill()
{
    ui->listWidget1->clear();
    ui->listWidget2->clear();
    for (_CARD_PORT_INFO port : DeviceConfigManage::getInstance()->getOutputCardPortList(false)) {
        if (port.portIndex < 0)
            continue;
        auto *item = new MyListWidgetItem;
        // The label the output list shows, so that unnamed ports are told apart.
        item->setText(port.displayName());
        item->setIcon(DevicePicture::icon(port.defaultName, !port.portUsable));
        item->setData(MyListWidgetItem::PortRole, port.portIndex);
        item->setSizeHint(QSize(212, 48));
        item->setTextAlignment(Qt::AlignCenter);
        (port.portUsable ? ui->listWidget1 : ui->listWidget2)->addItem(item);
    }
    // Makes a port current from the start, so the add button has something to move.
    if (ui->listWidget1->count() > 0)
        ui->listWidget1->setCurrentRow(0);
}

void ErrorPortSettingsWidget::adoptDroppedItems(QListWidget *list)
{
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem *item = list->item(row);
        // The class is tested because a copied item does not take over type(); converted items are
        // skipped on later runs.
        if (dynamic_cast<MyListWidgetItem *>(item))
            continue;
        // Has to be read before takeItem(), which shifts the current item to another row.
        const bool current = list->currentItem() == item;
        auto *adopted = new MyListWidgetItem(*item);
        delete list->takeItem(row);
        list->insertItem(row, adopted);
        if (current)
            list->setCurrentItem(adopted);
    }
}

int ErrorPortSettingsWidget::rowOfPort(QListWidget *list, int port)
{
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->data(MyListWidgetItem::PortRole).toInt() == port)
            return row;
    }
    return -1;
}

void ErrorPortSettingsWidget::sortByPort(QListWidget *list)
{
    adoptDroppedItems(list);
    // Relies on the adoption above: a plain item would compare by its text instead of its port.
    list->sortItems(Qt::AscendingOrder);
}

void ErrorPortSettingsWidget::moveCurrent(QListWidget *from, QListWidget *to)
{
    QListWidgetItem *item = from->currentItem();
    if (!item)
        return;
    // Adopting a dropped item replaces it: the moved port is found by number.
    const int port = item->data(MyListWidgetItem::PortRole).toInt();
    // takeItem() releases the item from one list and addItem() gives it to the other, so one list
    // owns it at a time.
    to->addItem(from->takeItem(from->row(item)));
    sortByPort(to);
    to->setCurrentRow(rowOfPort(to, port));
}

void ErrorPortSettingsWidget::moveAll(QListWidget *from, QListWidget *to)
{
    // Taking row 0 each time keeps the order, and the last item moved ends up current. An empty
    // source still leaves the target sorted.
    while (from->count() > 0) {
        QListWidgetItem *item = from->takeItem(0);
        to->addItem(item);
        to->setCurrentItem(item);
    }
    sortByPort(to);
}

void ErrorPortSettingsWidget::on_pushButtonAdd_clicked()
{
    moveCurrent(ui->listWidget1, ui->listWidget2);
}

void ErrorPortSettingsWidget::on_pushButtonRemove_clicked()
{
    moveCurrent(ui->listWidget2, ui->listWidget1);
}

void ErrorPortSettingsWidget::on_pushButtonAddAll_clicked()
{
    moveAll(ui->listWidget1, ui->listWidget2);
}

void ErrorPortSettingsWidget::on_pushButtonRemoveAll_clicked()
{
    moveAll(ui->listWidget2, ui->listWidget1);
}

// The first press of the double click has already made the item current, so the button's handler
// moves the right one.
void ErrorPortSettingsWidget::on_listWidget1_itemDoubleClicked(QListWidgetItem *item)
{
    Q_UNUSED(item)
    on_pushButtonAdd_clicked();
}

void ErrorPortSettingsWidget::on_listWidget2_itemDoubleClicked(QListWidgetItem *item)
{
    Q_UNUSED(item)
    on_pushButtonRemove_clicked();
}

void ErrorPortSettingsWidget::on_pushButtonOk_clicked()
{
    QList<int> ports;
    // Reads the role data, which dropped plain items carry too, so no adoption is needed here.
    // With no faulty ports an empty list is sent.
    for (int row = 0; row < ui->listWidget2->count(); ++row)
        ports.append(ui->listWidget2->item(row)->data(MyListWidgetItem::PortRole).toInt());
    if (!DeviceConfigManage::getInstance()->setErrorPortList(ports)) {
        MessageBoxDialog::critical(nullptr, tr("保存故障端口列表失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        // The form stays open with both lists as they were, so the user can try again or cancel.
        return;
    }
    DialogForm::acceptHolder(this);
}

void ErrorPortSettingsWidget::on_pushButtonCancel_clicked()
{
    DialogForm::rejectHolder(this);
}

/*
 * Collects a name and a set of input ports and offers them to the device as a new group.
 * fillInputs() puts the inputs into the available list, the buttons move the items between the two
 * lists, and OK reads the ports back from the member items. A successful add accepts the dialog,
 * while a refusal shows a message and leaves the form open with its entries.
 */
#include "AddInputGroupDialog/AddInputGroupWidget.h"

#include "Common/DialogForm.h"
#include "Common/NameLengthRule.h"
#include "Mask/MaskGuard.h"
#include "MessageBox/MessageBoxDialog.h"

#include "DeviceConfigManage.h"
#include "InputGroupManager.h"

#include "ui_AddInputGroupWidget.h"

#include <QCoreApplication>
#include <QPointer>

AddInputGroupWidget::AddInputGroupWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::AddInputGroupWidget)
{
    ui->setupUi(this);
    connect(ui->lineEditName, &QLineEdit::textChanged, this,
            [this](const QString &text) { NameLengthRule::apply(ui->lineEditName, text); });
}

AddInputGroupWidget::~AddInputGroupWidget()
{
    delete ui;
}

void AddInputGroupWidget::fillInputs()
{
    ui->listWidgetAvailable->clear();
    ui->listWidgetMembers->clear();
    for (NET_SDK::_CARD_PORT_INFO port : DeviceConfigManage::getInstance()->getInputCardPortList(false)) {
        auto *item = new QListWidgetItem(port.displayName(), ui->listWidgetAvailable);
        item->setData(Qt::UserRole, port.portIndex);
    }
}

void AddInputGroupWidget::moveItem(QListWidget *from, int row, QListWidget *to)
{
    // takeItem() gives up ownership of the item and addItem() passes it to the other list. With no
    // current item the row is -1, the result is null and nothing moves.
    QListWidgetItem *item = from->takeItem(row);
    if (!item)
        return;
    to->addItem(item);
    to->setCurrentItem(item);
}

void AddInputGroupWidget::on_pushButtonAdd_clicked()
{
    moveItem(ui->listWidgetAvailable, ui->listWidgetAvailable->currentRow(), ui->listWidgetMembers);
}

void AddInputGroupWidget::on_pushButtonRemove_clicked()
{
    moveItem(ui->listWidgetMembers, ui->listWidgetMembers->currentRow(), ui->listWidgetAvailable);
}

void AddInputGroupWidget::on_pushButtonAddAll_clicked()
{
    // Taking an item shifts the rest up, so row 0 is the next one until the list is empty, and the
    // order is kept.
    while (ui->listWidgetAvailable->count() > 0)
        moveItem(ui->listWidgetAvailable, 0, ui->listWidgetMembers);
}

void AddInputGroupWidget::on_pushButtonRemoveAll_clicked()
{
    while (ui->listWidgetMembers->count() > 0)
        moveItem(ui->listWidgetMembers, 0, ui->listWidgetAvailable);
}

void AddInputGroupWidget::on_pushButtonOk_clicked()
{
    // The form stays usable under the main window's mask; while the device
    // answers it takes no second click (a double click would add the group
    // twice), and it may be gone when the answer comes.
    QPointer<AddInputGroupWidget> self(this);
    bool added = false;
    setEnabled(false);
    {
        MaskGuard mask;
        // Events handled here may close and delete the form, so self is checked before any member
        // is touched.
        QCoreApplication::processEvents();
        if (!self)
            return;
        InputGroupManager *groups = InputGroupManager::getInstance();
        NET_SDK::_INPUT_GROUP_INFO group;
        group.index = groups->getFreeIndex();
        group.name = ui->lineEditName->text().trimmed();
        for (int row = 0; row < ui->listWidgetMembers->count(); ++row)
            group.inputPorts.insert(ui->listWidgetMembers->item(row)->data(Qt::UserRole).toInt());
        // Stored before the device is asked, so group() returns the offered group even after a
        // refusal.
        m_group = group;
        added = groups->add(group, true);
    }
    // The mask's scope has ended here, so it no longer covers the closing of the dialog or the
    // error message.
    if (!self)
        return;
    setEnabled(true);
    if (added) {
        DialogForm::acceptHolder(this);
        return;
    }
    MessageBoxDialog::critical(nullptr, tr("添加输入信号分组失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void AddInputGroupWidget::on_pushButtonCancel_clicked()
{
    DialogForm::rejectHolder(this);
}

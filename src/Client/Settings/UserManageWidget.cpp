/*
 * Lists the accounts the logged-in user may see and runs the actions on them. refresh rebuilds the
 * whole table from the device, giving each row its own buttons bound to the account's id. Those
 * buttons open the role or password dialog or delete the account, and the table is read again
 * after a change that shows in it. Role 0 sees every account and may add new ones; other roles see
 * only their own row.
 */
#include "Settings/UserManageWidget.h"

#include "Common/AfterShow.h"

#include "Mask/MaskGuard.h"
#include "MessageBox/MessageBoxDialog.h"
#include "Settings/AddUserDialog.h"
#include "Settings/ChangePasswordDialog.h"
#include "Settings/ModifyUserRoleDialog.h"

#include "DeviceConfigManage.h"
#include "UserManager.h"

#include "ui_UserManageWidget.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QPushButton>

namespace {
// The client's default account: its role stays and it is never deleted here.
const QLatin1String BuiltInAccount("wexor");
} // namespace

UserManageWidget::UserManageWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::UserManageWidget)
{
    ui->setupUi(this);
    ui->pushButtonAdd->setIcon(QIcon(QStringLiteral(":/mode/Add")));
    QHeaderView *header = ui->tableWidget->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->setSectionResizeMode(1, QHeaderView::Fixed);
    header->setSectionResizeMode(2, QHeaderView::Fixed);
    // The last column holds the buttons and takes the width the three fixed ones leave.
    header->setSectionResizeMode(3, QHeaderView::Stretch);
    ui->tableWidget->setColumnWidth(2, 200);
    connect(DeviceConfigManage::getInstance(), &DeviceConfigManage::Initialized, this, [this] {
        // A hidden page skips the reload, since showEvent queues one anyway.
        if (!isHidden())
            refresh();
    });
}

UserManageWidget::~UserManageWidget()
{
    delete ui;
}

QString UserManageWidget::roleText(int role)
{
    switch (role) {
    case 0:
        return tr("管理员");
    case 1:
        return tr("操作员");
    // Every number besides 0 and 1 ends up here, so an unknown role still gets a text.
    default:
        return tr("web操作员");
    }
}

void UserManageWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    AfterShow::queue(this, [this] { refresh(); });
}

void UserManageWidget::refresh()
{
    // Starts from an empty table, so that no row or button of the previous list remains.
    ui->tableWidget->clearContents();
    ui->tableWidget->setRowCount(0);
    const std::set<NET_SDK::_USER_INFO> users = UserManager::getInstance()->getAllUser();
    const NET_SDK::_USER_INFO me = DeviceConfigManage::getInstance()->getLoginUserInfo();
    // Decided on every refresh, because another user may have logged in since the last one.
    ui->pushButtonAdd->setVisible(me.role == 0);
    int row = 0;
    for (const NET_SDK::_USER_INFO &user : users) {
        // Skipped accounts do not advance row, so the numbering has no gaps: a role 1 user sees a
        // single row numbered 1.
        if (me.role > 0 && user.name != me.name)
            continue;
        ui->tableWidget->insertRow(row);
        auto *number = new QTableWidgetItem(QString::number(row + 1));
        // The shown number is just the position; the account id travels in the item's user data.
        number->setData(Qt::UserRole, user.id);
        const QList<QTableWidgetItem *> items = {number, new QTableWidgetItem(user.name),
                                                 new QTableWidgetItem(roleText(user.role))};
        for (int column = 0; column < items.size(); ++column) {
            items.at(column)->setTextAlignment(Qt::AlignCenter);
            // The table takes ownership of the items, as it does of the button cell below.
            ui->tableWidget->setItem(row, column, items.at(column));
        }
        // For a role 1 user the own row is protected too, which leaves just the password button
        // enabled.
        const bool protectedRow = user.name == BuiltInAccount || me.role > 0;
        ui->tableWidget->setCellWidget(row, 3, rowButtons(row, user, protectedRow));
        ++row;
    }
}

QWidget *UserManageWidget::rowButtons(int row, const NET_SDK::_USER_INFO &user, bool protectedRow)
{
    // Created without a parent: setCellWidget in refresh hands it to the table, which deletes it
    // with the row.
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(10, 0, 0, 0);
    auto *role = new QPushButton(tr("Modify Role"), cell);
    auto *password = new QPushButton(tr("Modify Password"), cell);
    auto *remove = new QPushButton(tr("Delete"), cell);
    role->setObjectName(QStringLiteral("pushButtonModifyRole"));
    password->setObjectName(QStringLiteral("pushButtonModifyPassword"));
    remove->setObjectName(QStringLiteral("pushButtonDelete"));
    layout->addStretch();
    layout->addWidget(role);
    layout->addWidget(password);
    layout->addWidget(remove);
    layout->addStretch();
    role->setDisabled(protectedRow);
    remove->setDisabled(protectedRow);

    // The row's own copy: the table may be rebuilt while an action runs.
    const int id = user.id;
    // The captured row stays correct because every refresh creates new buttons along with the new
    // rows. Selecting it marks the account while the dialog is open.
    connect(role, &QPushButton::clicked, this, [this, row, id] {
        ui->tableWidget->selectRow(row);
        pushButtonEdit_clicked(id);
    });
    connect(password, &QPushButton::clicked, this, [this, row, id] {
        ui->tableWidget->selectRow(row);
        pushButtonChangePassword_clicked(id);
    });
    connect(remove, &QPushButton::clicked, this, [this, row, id] {
        ui->tableWidget->selectRow(row);
        pushButtonDelete_clicked(id);
    });
    return cell;
}

void UserManageWidget::on_pushButtonAdd_clicked()
{
    // Counts the rows of the last refresh. The add button shows only for role 0, whose table holds
    // every account.
    if (ui->tableWidget->rowCount() >= MaxRows) {
        MessageBoxDialog::critical(this, tr("资源超限，操作无效！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    AddUserDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The table is rebuilt before the message, so the new account is already visible behind the
    // box.
    refresh();
    MessageBoxDialog::success(this, tr("添加用户成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

// Despite its name, index is the account id captured by the row's button, not a table row; the
// same holds for the two slots below.
void UserManageWidget::pushButtonEdit_clicked(int index)
{
    ModifyUserRoleDialog dialog(this);
    dialog.setUserId(index);
    if (dialog.exec() != QDialog::Accepted)
        return;
    refresh();
    MessageBoxDialog::success(this, tr("修改用户成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void UserManageWidget::pushButtonChangePassword_clicked(int index)
{
    ChangePasswordDialog dialog(this);
    dialog.setUserId(index);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // No refresh here, since the table shows nothing that a new password changes.
    MessageBoxDialog::success(this, tr("修改密码成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void UserManageWidget::pushButtonDelete_clicked(int index)
{
    if (MessageBoxDialog::question(this, tr("Are you sure you want to delete!"), __FILE__, __LINE__, Q_FUNC_INFO)
        != QDialog::Accepted)
        return;
    // Raised only after the question is confirmed, and held until the slot returns, so it spans
    // the removal, the refresh and the closing message.
    MaskGuard mask;
    QCoreApplication::processEvents();
    if (UserManager::getInstance()->remove(index)) {
        refresh();
        MessageBoxDialog::success(this, tr("删除用户成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // The account list was not changed by this path, so the table is left as it stands.
    MessageBoxDialog::critical(this, tr("Delete failed!"), __FILE__, __LINE__, Q_FUNC_INFO);
}

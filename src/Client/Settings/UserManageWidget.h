#pragma once

#include "NetSdkRecords.h"

#include <QWidget>

namespace Ui {
class UserManageWidget;
}

// The device's accounts in a table, with add, role, password and delete.
// What a role may do is the device's to decide; the disabled buttons only
// keep the operator from asking for what would be refused.
class UserManageWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MaxRows = 12;

    explicit UserManageWidget(QWidget *parent = nullptr);
    ~UserManageWidget() override;

    Ui::UserManageWidget *form() const { return ui; }
    // Rebuilds the table from the device.
    void refresh();
    // The role's text in this page's language.
    static QString roleText(int role);

public slots:
    void on_pushButtonAdd_clicked();
    // Each for the account whose id is index.
    void pushButtonEdit_clicked(int index);
    void pushButtonChangePassword_clicked(int index);
    void pushButtonDelete_clicked(int index);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *rowButtons(int row, const NET_SDK::_USER_INFO &user, bool protectedRow);

    Ui::UserManageWidget *ui;
};

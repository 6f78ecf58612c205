#pragma once

#include "NetSdkRecords.h"

#include <QWidget>

namespace Ui {
class ModifyUserRoleWidget;
}

// Form of the role dialog: the account's name, its password and the new role.
class ModifyUserRoleWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ModifyUserRoleWidget(QWidget *parent = nullptr);
    ~ModifyUserRoleWidget() override;

    Ui::ModifyUserRoleWidget *form() const { return ui; }
    void setUserInfo(const NET_SDK::_USER_INFO &user);
    NET_SDK::_USER_INFO userInfo() const { return m_user; }
    void clearPasswords();

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();

private:
    Ui::ModifyUserRoleWidget *ui;
    NET_SDK::_USER_INFO m_user;
};

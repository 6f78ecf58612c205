#pragma once

#include "NetSdkRecords.h"

#include <QWidget>

namespace Ui {
class ChangePasswordWidget;
}

// Form of the password dialog: the account's name, its old password and the
// new one twice.
class ChangePasswordWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ChangePasswordWidget(QWidget *parent = nullptr);
    ~ChangePasswordWidget() override;

    Ui::ChangePasswordWidget *form() const { return ui; }
    void setUserInfo(const NET_SDK::_USER_INFO &user);
    NET_SDK::_USER_INFO userInfo() const { return m_user; }
    void clearPasswords();

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();

private:
    Ui::ChangePasswordWidget *ui;
    NET_SDK::_USER_INFO m_user;
};

#pragma once

#include "NetSdkRecords.h"

#include <QWidget>

namespace Ui {
class AddUserWidget;
}

// Form of the new-account dialog: name, password twice and role.
class AddUserWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AddUserWidget(QWidget *parent = nullptr);
    ~AddUserWidget() override;

    Ui::AddUserWidget *form() const { return ui; }
    // The record the last OK sent to the device.
    NET_SDK::_USER_INFO userInfo() const { return m_user; }
    void clearPasswords();

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();

private:
    Ui::AddUserWidget *ui;
    NET_SDK::_USER_INFO m_user;
};

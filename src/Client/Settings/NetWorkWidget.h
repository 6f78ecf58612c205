#pragma once

#include "NetSdkRecords.h"

#include <QWidget>

namespace Ui {
class NetWorkWidget;
}

// The Settings tab's network page: the device's address, mask, gateway, DNS
// and MAC; an applied change is remembered for the next login, and the link
// is closed so that the shell logs in again at the new address.
class NetWorkWidget : public QWidget
{
    Q_OBJECT

public:
    explicit NetWorkWidget(QWidget *parent = nullptr);
    ~NetWorkWidget() override;

    NET_SDK::_NET_CFG loadedRecord() const { return m_loaded; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonReset_clicked();

private:
    void load();

    Ui::NetWorkWidget *ui;
    NET_SDK::_NET_CFG m_loaded;
};

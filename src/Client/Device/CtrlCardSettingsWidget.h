#pragma once

#include "NetSdkRecords.h"

#include <QWidget>

namespace Ui {
class CtrlCardSettingsWidget;
}

// The control card's page: the device's version, serial number, port and
// window counts, and its network settings, applied as on the network page.
class CtrlCardSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CtrlCardSettingsWidget(QWidget *parent = nullptr);
    ~CtrlCardSettingsWidget() override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButtonOk_clicked();

private:
    void load();

    Ui::CtrlCardSettingsWidget *ui;
    NET_SDK::_NET_CFG m_loaded;
};

#pragma once

#include "NetSdkRecords.h"

#include <QList>
#include <QSharedPointer>
#include <QWidget>

class QTableWidgetItem;

namespace Ui {
class CommunicateSettingWidget;
}

// Central form of CommunicateSettingDialog: the device address and port, the
// broadcast device search and the network change of a found device.
class CommunicateSettingWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int SearchDelayMs = 100;

    explicit CommunicateSettingWidget(QWidget *parent = nullptr);
    ~CommunicateSettingWidget() override;

    Ui::CommunicateSettingWidget *form() const { return ui; }
    // The records of the found devices, one per table row.
    QList<NET_SDK::NET_CFG> foundDevices() const { return m_devices; }

public slots:
    void findDevice(QSharedPointer<NET_SDK::NET_CFG> netCfg);

private slots:
    void on_pushButtonSearch_clicked();
    void on_pushButtonApply_clicked();
    void on_pushButtonCancel_clicked();
    void on_pushButtonAdv_clicked();
    void on_tableWidgetSearch_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *previous);
    void on_pushButtonModify_clicked();

private:
    void startSearch();
    void critical(const QString &text);

    Ui::CommunicateSettingWidget *ui;
    QList<NET_SDK::NET_CFG> m_devices;
};

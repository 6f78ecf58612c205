#pragma once

#include "NetSdkRecords.h"

#include <QWidget>

namespace Ui {
class PreviewCardSettingsWidget;
}

// The preview card's page: its versions and the device's network settings.
// The device page shows it disabled, for reading only.
class PreviewCardSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PreviewCardSettingsWidget(QWidget *parent = nullptr);
    ~PreviewCardSettingsWidget() override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButtonOk_clicked();

private:
    void load();

    Ui::PreviewCardSettingsWidget *ui;
    NET_SDK::_NET_CFG m_loaded;
};

#pragma once

#include "Device/CardPortSettingsWidget.h"

// The page of one output port: its name, renamed on the device.
class OutputCardSettingsWidget : public CardPortSettingsWidget
{
    Q_OBJECT

public:
    explicit OutputCardSettingsWidget(QWidget *parent = nullptr);

protected:
    NET_SDK::_CARD_PORT_INFO readPort(int port) const override;
    bool renamePort(int port, const QString &name) override;
};

#pragma once

#include "Device/CardPortSettingsWidget.h"

// The page of one input port: its name, renamed on the device.
class InputCardSettingsWidget : public CardPortSettingsWidget
{
    Q_OBJECT

public:
    explicit InputCardSettingsWidget(QWidget *parent = nullptr);

protected:
    NET_SDK::_CARD_PORT_INFO readPort(int port) const override;
    bool renamePort(int port, const QString &name) override;
};

#pragma once

#include "DeviceResult.h"
#include "DeviceState.h"

// The device's network settings, set over the link or by a search broadcast.
class NetworkSettings
{
public:
    explicit NetworkSettings(DeviceState& state);

    // Four dot-separated numbers 0..255.
    static bool validIPv4(const QString& text);
    // The rules a device applies to a new record (see set()); success or the reason.
    static DeviceResult check(const NET_SDK::_NET_CFG& cfg);

    DeviceResult set(const NET_SDK::_NET_CFG& cfg);
    // Applies the settings only when the MAC names this device.
    DeviceResult setByBroadcast(const NET_SDK::_NET_CFG& cfg);

private:
    DeviceState& m_state;
};

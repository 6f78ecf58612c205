#pragma once

#include "NetSdkRules.h"

#include <QString>

// The device stores names (ports, screen groups, windows, scenes) in at most
// 32 bytes of UTF-8 and cuts longer ones, whole characters only.
class DeviceNameRule
{
public:
    static constexpr int MaxBytes = NET_SDK::MaxDeviceNameBytes;

    // The longest start of name that fits, a surrogate pair never split. One pass
    // over at most MaxBytes characters, however long the name.
    static QString cut(const QString& name);
};

#include "DeviceNameRule.h"

// The device keeps the library's rule, so both cut a name alike.
QString DeviceNameRule::cut(const QString& name)
{
    return NET_SDK::fitUtf8(name, MaxBytes);
}

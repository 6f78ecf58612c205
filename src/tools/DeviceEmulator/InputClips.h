#pragma once

#include "DeviceResult.h"
#include "NetSdkRecords.h"

#include <QStringList>

#include <set>

// The crop of an input picture: pixels cut off at each edge before the
// picture reaches the windows.
class InputClips
{
public:
    // Refused when a value is negative or left + right exceeds the input's
    // width or top + bottom its height (a crop may leave no picture).
    static DeviceResult check(const NET_SDK::_CARD_PORT_INFO& port, int left, int top, int right, int bottom);
    // One line per cropped input; one line saying so when none is.
    static QStringList status(const std::set<NET_SDK::_CARD_PORT_INFO>& inputs);
};

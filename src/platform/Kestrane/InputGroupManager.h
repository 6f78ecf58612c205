#pragma once

#include "KestraneGlobal.h"
#include "NetSdkRecords.h"

#include <QObject>

// Device-side input groups; its operations travel over the
// link of DeviceConfigManage.
class KESTRANE_EXPORT InputGroupManager : public QObject
{
    Q_OBJECT

public:
    static InputGroupManager *getInstance();

    // The input groups as last read, ordered by index.
    std::set<NET_SDK::_INPUT_GROUP_INFO> items() const { return m_items; }

private:
    InputGroupManager() = default;
    std::set<NET_SDK::_INPUT_GROUP_INFO> m_items;
};

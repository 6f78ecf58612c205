#pragma once

#include "KestraneGlobal.h"
#include "NetSdkRecords.h"

#include <QObject>

class DeviceConfigManage;

// Device-side input groups; its operations travel over the
// link of DeviceConfigManage.
class KESTRANE_EXPORT InputGroupManager : public QObject
{
    Q_OBJECT

public:
    static InputGroupManager *getInstance();

    // The input groups as last read or changed here, ordered by index.
    std::set<NET_SDK::_INPUT_GROUP_INFO> items() const { return m_items; }
    // Re-reads the device's groups; false when it did not answer.
    bool refresh();
    // Empties the list held here; the device keeps its groups until saveData.
    void clear();
    // Adds a group under its index; save true stores it on the device at
    // once, false only here (saveData stores the list). False for an index
    // already held or one the device refused.
    bool add(const NET_SDK::_INPUT_GROUP_INFO &group, bool save);
    // Stores the list held here on the device, in place of its own.
    bool saveData();
    // The lowest index no group holds.
    int getFreeIndex() const;

    // The device the operations go to; the library's singleton by default.
    void setDevice(DeviceConfigManage *device) { m_device = device; }

private:
    InputGroupManager() = default;
    DeviceConfigManage *device() const;

    DeviceConfigManage *m_device = nullptr;
    std::set<NET_SDK::_INPUT_GROUP_INFO> m_items;
};

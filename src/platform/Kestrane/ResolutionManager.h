#pragma once

#include "KestraneGlobal.h"
#include "NetSdkRecords.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <set>

class DeviceConfigManage;

// The output resolutions the device knows, ordered by index. It mirrors the
// device's list: getInitData fills it, syncResolutionList replaces it, and
// add, remove and import change the device first. Before any login it holds
// the built-in list the process carries (":/data/resolutions.dat") with the
// two fixed indexes 23 and 42.
class KESTRANE_EXPORT ResolutionManager : public QObject
{
    Q_OBJECT

public:
    static constexpr int BuiltInIndex = 23;
    static constexpr int CustomIndex = 42;

    static ResolutionManager *getInstance();

    // The record with that index; for a missing one a new record: index -1,
    // 1920x1080@60 with the clock pair 4/22.
    NET_SDK::_RESOLUTION_INFO item(int index) const;
    std::set<NET_SDK::_RESOLUTION_INFO> items() const { return m_items; }
    QList<NET_SDK::_RESOLUTION_INFO> itemList() const;
    // The smallest index, counted from 0, that no record uses.
    int getFreeIndex() const;
    // Stores record under its index, replacing one held there. save true
    // sends it to the device first (false when refused), false keeps it here
    // only. The name is cut to the device's 32 bytes.
    bool add(const NET_SDK::_RESOLUTION_INFO &record, bool save);
    // Removes the record from the device and from here.
    bool remove(int index);
    // A whole resolution list file, header included, in place of the
    // device's list and of this one. All or nothing.
    bool import(const QByteArray &data);

    // The device's list in place of the one held. The built-in resolution
    // stays when the list lacks it: its index has a fixed meaning.
    void setItems(const std::set<NET_SDK::_RESOLUTION_INFO> &items);
    // The device's list as a change notification gives it, kept as setItems
    // keeps it; itemsChanged follows.
    void replaceItems(const std::set<NET_SDK::_RESOLUTION_INFO> &items);

    // The device the operations go to; the library's singleton by default.
    void setDevice(DeviceConfigManage *device) { m_device = device; }

signals:
    // The list changed on the device by another client or the device itself.
    void itemsChanged();

private:
    ResolutionManager();
    DeviceConfigManage *device() const;
    static NET_SDK::_RESOLUTION_INFO builtIn();
    static NET_SDK::_RESOLUTION_INFO custom();
    std::set<NET_SDK::_RESOLUTION_INFO> m_items;
    DeviceConfigManage *m_device = nullptr;
};

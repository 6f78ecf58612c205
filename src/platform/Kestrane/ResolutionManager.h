#pragma once

#include "KestraneGlobal.h"
#include "NetSdkRecords.h"

#include <QList>
#include <QObject>

#include <set>

// The output resolutions the device knows, ordered by index. Starts with the
// built-in 1920x1080@60Hz (index 23).
class KESTRANE_EXPORT ResolutionManager : public QObject
{
    Q_OBJECT

public:
    static constexpr int BuiltInIndex = 23;
    static constexpr int CustomIndex = 42;

    static ResolutionManager *getInstance();

    // The record with that index; a default record (index -1, 1920x1080@60Hz
    // timing) when there is none.
    NET_SDK::_RESOLUTION_INFO item(int index) const;
    std::set<NET_SDK::_RESOLUTION_INFO> items() const { return m_items; }
    QList<NET_SDK::_RESOLUTION_INFO> itemList() const;
    // The smallest index, counted from 0, that no record uses.
    int getFreeIndex() const;
    // The device's list in place of the one held. The built-in resolution
    // stays when the list lacks it: its index has a fixed meaning.
    void setItems(const std::set<NET_SDK::_RESOLUTION_INFO> &items);

private:
    ResolutionManager();
    static NET_SDK::_RESOLUTION_INFO builtIn();
    std::set<NET_SDK::_RESOLUTION_INFO> m_items;
};

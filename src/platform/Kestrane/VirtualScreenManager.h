#pragma once

#include "KestraneGlobal.h"
#include "NetSdkRecords.h"

#include <QObject>

#include <map>
#include <set>

// Device-side virtual screens: the custom split layout of each screen group,
// a set of window records whose rectangles are its areas. Its operations
// travel over the link of DeviceConfigManage and act on the current group.
class KESTRANE_EXPORT VirtualScreenManager : public QObject
{
    Q_OBJECT

public:
    static VirtualScreenManager *getInstance();

    // The current group's custom layout as the device holds it; when the
    // device does not answer, the set last read or stored for that group.
    std::set<NET_SDK::_WINDOW_INFO> getWindows();
    // Stores the set as the current group's custom layout; false when the
    // device refused it or did not answer (the held set is then unchanged).
    bool setWindows(std::set<NET_SDK::_WINDOW_INFO> windows);

private:
    VirtualScreenManager() = default;

    std::map<int, std::set<NET_SDK::_WINDOW_INFO>> m_layouts;
};

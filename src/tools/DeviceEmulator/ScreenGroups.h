#pragma once

#include "DeviceResult.h"
#include "DeviceState.h"

// The screen groups (walls) of a video-wall processor, their screens and the
// outputs feeding them, the faulty outputs and the subtitle.
class ScreenGroups
{
public:
    static constexpr int MaxGroups = 16;
    static constexpr int MaxGridSize = 16;
    static constexpr int MaxScreenSize = 8192;

    ScreenGroups(DeviceState& state, ChangeNotifier notify);

    // Could the group be stored as it is? Its outputs must exist and feed no
    // other group.
    DeviceResult check(const NET_SDK::_SCREEN_GROUP_INFO& group) const;

    DeviceResult setCurrent(int group);
    DeviceResult store(const NET_SDK::_SCREEN_GROUP_INFO& group);
    DeviceResult remove(int group);
    DeviceResult rename(int group, const QString& name);
    DeviceResult setCurrentSplitLayout(int layout);
    DeviceResult setErrorPorts(const QList<int>& ports);
    DeviceResult setOsd(const NET_SDK::_SCREEN_OSD_INFO& osd);
    // Shows or hides the subtitle as it stands.
    DeviceResult setOsdVisible(bool visible);

private:
    void notify(const QString& signal, const QCborMap& args) const;

    DeviceState& m_state;
    ChangeNotifier m_notify;
};

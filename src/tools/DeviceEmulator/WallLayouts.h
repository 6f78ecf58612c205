#pragma once

#include "DeviceResult.h"
#include "DeviceState.h"

#include <QStringList>

#include <map>
#include <set>

// The custom split layout of every screen group: a set of window records
// whose rectangles are the layout's areas (the client draws them as virtual
// screens). One set per group; storing replaces it whole.
class WallLayouts
{
public:
    // Areas one group's custom layout holds at most.
    static constexpr int MaxAreas = 1024;

    explicit WallLayouts(DeviceState& state);

    // The group's areas; empty for a group without a custom layout.
    std::set<NET_SDK::_WINDOW_INFO> areas(int group) const;
    // Refused for a group that does not exist, too many areas or an area of
    // no size; each record is stored as belonging to the group.
    DeviceResult store(int group, const std::set<NET_SDK::_WINDOW_INFO>& areas);
    // A deleted group takes its layout along.
    void forget(int group) { m_layouts.erase(group); }
    // A factory reset or a new configuration: no custom layout is left.
    void reset() { m_layouts.clear(); }

    // The group's lines for the emulator's status: its split layout and the
    // custom areas.
    QStringList status(const NET_SDK::_SCREEN_GROUP_INFO& group) const;

private:
    DeviceState& m_state;
    std::map<int, std::set<NET_SDK::_WINDOW_INFO>> m_layouts;
};

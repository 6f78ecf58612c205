/*
 * Keeps the custom areas by group number in a map of its own, and asks the DeviceState just
 * whether a group exists. Because the map is separate, removing a group from the state does not
 * drop its areas; forget does.
 */
#include "WallLayouts.h"

using namespace NET_SDK;

WallLayouts::WallLayouts(DeviceState& state)
    : m_state(state)
{
}

std::set<WINDOW_INFO> WallLayouts::areas(int group) const
{
    // Looked up with find, so asking for a group without a layout adds no empty entry.
    const auto it = m_layouts.find(group);
    return it == m_layouts.end() ? std::set<WINDOW_INFO>() : it->second;
}

DeviceResult WallLayouts::store(int group, const std::set<WINDOW_INFO>& areas)
{
    if (m_state.screenGroup(group).index < 0)
        return DeviceResult::failure(QStringLiteral("no such group"));
    if (int(areas.size()) > MaxAreas)
        return DeviceResult::failure(QStringLiteral("too many areas"));
    // Collected apart from the map, so a bad area halfway through leaves the former layout whole.
    // An empty set is accepted and leaves the group without areas.
    std::set<WINDOW_INFO> stored;
    for (WINDOW_INFO area : areas) {
        if (area.width <= 0 || area.height <= 0)
            return DeviceResult::failure(QStringLiteral("bad area size"));
        // Overwrites whatever group the record arrived with.
        area.groupIndex = group;
        stored.insert(area);
    }
    m_layouts[group] = stored;
    return DeviceResult::success();
}

QStringList WallLayouts::status(const SCREEN_GROUP_INFO& group) const
{
    const std::set<WINDOW_INFO> custom = areas(group.index);
    QStringList lines;
    lines << QStringLiteral("  split layout %1, %2 custom area(s)").arg(group.splitLayout).arg(custom.size());
    for (const WINDOW_INFO& a : custom)
        lines << QStringLiteral("  area %1: %2,%3 %4x%5").arg(a.id).arg(a.x).arg(a.y).arg(a.width).arg(a.height);
    return lines;
}

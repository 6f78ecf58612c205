/*
 * Finds and replaces records in the ordered sets of the device state. Lookups by index or id fill
 * only the key fields of a blank record and search with it, so they rely on the set's ordering
 * comparing just those fields. Results are copies: a changed record counts only once a replace
 * method stores it back.
 */
#include "DeviceState.h"

using namespace NET_SDK;

namespace {

// The stored record equal to key by its ordering, or a default record.
template<typename T>
T findOr(const std::set<T>& records, const T& key)
{
    const auto it = records.find(key);
    return it == records.end() ? T() : *it;
}

template<typename T>
std::set<T> ofGroup(const std::set<T>& records, int group)
{
    std::set<T> result;
    // Records come in set order, so the hint at the end keeps each insert cheap.
    for (const T& r : records) {
        if (r.groupIndex == group)
            result.insert(result.end(), r);
    }
    return result;
}

CARD_PORT_INFO portKey(int port)
{
    CARD_PORT_INFO key;
    key.portIndex = port;
    return key;
}

} // namespace

CARD_PORT_INFO DeviceState::inputPort(int port) const
{
    return findOr(inputs, portKey(port));
}

CARD_PORT_INFO DeviceState::outputPort(int port) const
{
    return findOr(outputs, portKey(port));
}

SCREEN_GROUP_INFO DeviceState::screenGroup(int index) const
{
    SCREEN_GROUP_INFO key;
    key.index = index;
    return findOr(groups, key);
}

std::set<WINDOW_INFO> DeviceState::groupWindows(int group) const
{
    return ofGroup(windows, group);
}

WINDOW_INFO DeviceState::window(int group, int id) const
{
    WINDOW_INFO key;
    key.groupIndex = group;
    key.id = id;
    return findOr(windows, key);
}

std::set<SCENE_INFO> DeviceState::groupScenes(int group) const
{
    return ofGroup(scenes, group);
}

USER_INFO DeviceState::user(const QString& name) const
{
    for (const USER_INFO& u : users) {
        if (u.name == name)
            return u;
    }
    return USER_INFO();
}

QRect DeviceState::wallRect(int group) const
{
    // A null QRect adds nothing to a union, so the first screen sets the wall; 1920x1080 screens
    // at x 0 and 1920 give 3840x1080.
    QRect wall;
    for (const SCREEN_MAP_INFO& m : screenGroup(group).screens)
        wall |= QRect(m.x, m.y, m.width, m.height);
    return wall;
}

void DeviceState::replaceWindow(const WINDOW_INFO& window)
{
    // Set elements are const and insert keeps an equal record that is already there, so the old
    // one has to go first.
    windows.erase(window);
    windows.insert(window);
}

void DeviceState::replaceGroup(const SCREEN_GROUP_INFO& group)
{
    groups.erase(group);
    groups.insert(group);
}

void DeviceState::replacePort(std::set<CARD_PORT_INFO>& ports, const CARD_PORT_INFO& port)
{
    ports.erase(port);
    ports.insert(port);
}

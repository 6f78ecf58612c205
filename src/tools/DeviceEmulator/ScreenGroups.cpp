/*
 * Changes the screen groups, the faulty outputs and the subtitle in the DeviceState shared with
 * the other parts of the device, and tells the clients what changed. A method tests its arguments
 * before it writes, so a refused request leaves the state as it was and sends no notification.
 * Group changes are made on a copy of the record that replaceGroup puts back. The notification
 * comes last because its arguments carry the state after the change.
 */
#include "ScreenGroups.h"

#include "DeviceNameRule.h"
#include "NetSdkCodec.h"

#include <QSet>

using namespace NET_SDK;

namespace {

DeviceResult noSuchGroup()
{
    return DeviceResult::failure(QStringLiteral("no such group"));
}

// Shared by check and setCurrentSplitLayout, so a layout refused when a group is stored is also
// refused when it is set alone.
bool validSplitLayout(int layout)
{
    return layout >= 0 && layout <= 9;
}

} // namespace

ScreenGroups::ScreenGroups(DeviceState& state, ChangeNotifier notify)
    : m_state(state)
    , m_notify(std::move(notify))
{
}

void ScreenGroups::notify(const QString& signal, const QCborMap& args) const
{
    // Without a notifier the change still takes effect; it is just not reported.
    if (m_notify)
        m_notify(signal, args);
}

DeviceResult ScreenGroups::check(const SCREEN_GROUP_INFO& group) const
{
    auto inGrid = [](int n) { return n >= 1 && n <= MaxGridSize; };
    if (group.index < 0 || group.index >= MaxGroups)
        return DeviceResult::failure(QStringLiteral("bad group index"));
    if (!inGrid(group.rows) || !inGrid(group.columns) || !inGrid(group.logicRows) || !inGrid(group.logicColumns))
        return DeviceResult::failure(QStringLiteral("bad group size"));
    if (!validSplitLayout(group.splitLayout))
        return DeviceResult::failure(QStringLiteral("bad split layout"));
    // Outputs held by the other groups. The stored record with the same index is skipped, or a
    // group could not be stored again with its own outputs: with port 3 on group 0, storing group
    // 0 with port 3 passes, while group 1 with port 3 is refused.
    QSet<int> otherPorts;
    for (const SCREEN_GROUP_INFO& g : m_state.groups) {
        if (g.index == group.index)
            continue;
        for (const SCREEN_MAP_INFO& m : g.screens) {
            if (m.outputPort >= 0)
                otherPorts.insert(m.outputPort);
        }
    }
    for (const SCREEN_MAP_INFO& m : group.screens) {
        // -1 is a screen without an output; anything else must name one.
        if (m.outputPort != -1 && m_state.outputPort(m.outputPort).portIndex < 0)
            return DeviceResult::failure(QStringLiteral("no such output"));
        if (m.outputPort >= 0 && otherPorts.contains(m.outputPort))
            return DeviceResult::failure(QStringLiteral("output used by another group"));
        if (m.width <= 0 || m.height <= 0 || m.width > MaxScreenSize || m.height > MaxScreenSize)
            return DeviceResult::failure(QStringLiteral("bad screen size"));
    }
    return DeviceResult::success();
}

DeviceResult ScreenGroups::setCurrent(int group)
{
    // The lookup answers an unknown group with a record whose index is negative; the other methods
    // here test for that too.
    if (m_state.screenGroup(group).index < 0)
        return noSuchGroup();
    // Nothing changes: no client hears of it (two clients that follow each
    // other's switches would otherwise never stop).
    if (group == m_state.currentGroup)
        return DeviceResult::success();
    m_state.currentGroup = group;
    QCborMap args;
    args.insert(QStringLiteral("group"), group);
    args.insert(QStringLiteral("windows"), NetSdkCodec::toCborArray(m_state.groupWindows(group)));
    notify(QStringLiteral("syncSwitchScreen"), args);
    return DeviceResult::success();
}

DeviceResult ScreenGroups::store(const SCREEN_GROUP_INFO& group)
{
    if (const DeviceResult checked = check(group); !checked)
        return checked;
    // Must be read before replaceGroup overwrites the record, since the rename test below compares
    // the two names. For a new group its index is negative.
    const SCREEN_GROUP_INFO old = m_state.screenGroup(group.index);
    SCREEN_GROUP_INFO stored = group;
    // check does not look at the name: an overlong one is cut, not refused. The cut name is what
    // gets stored, sent and compared, so a name that differs only in the part cut off counts as no
    // rename.
    stored.name = DeviceNameRule::cut(group.name);
    m_state.replaceGroup(stored);
    QCborMap args;
    args.insert(QStringLiteral("group"), NetSdkCodec::toCbor(stored));
    notify(QStringLiteral("syncSaveScreen"), args);
    // A new group is announced by syncSaveScreen alone; a changed name on an existing group sends
    // syncScreenRename as a second notification.
    if (old.index >= 0 && old.name != stored.name) {
        QCborMap rename;
        rename.insert(QStringLiteral("group"), stored.index);
        rename.insert(QStringLiteral("name"), stored.name);
        notify(QStringLiteral("syncScreenRename"), rename);
    }
    return DeviceResult::success();
}

DeviceResult ScreenGroups::remove(int group)
{
    const SCREEN_GROUP_INFO stored = m_state.screenGroup(group);
    if (stored.index < 0)
        return noSuchGroup();
    m_state.groups.erase(stored);
    // Windows and scenes are tied to the group by its number. Left behind, they would turn up in a
    // group stored later under the same index. The custom split layout is not part of DeviceState
    // and is not touched here.
    for (const WINDOW_INFO& w : m_state.groupWindows(group))
        m_state.windows.erase(w);
    for (const SCENE_INFO& s : m_state.groupScenes(group))
        m_state.scenes.erase(s);
    // A polling plan has nothing to play once the scenes of its group are gone.
    if (m_state.pollingGroup == group)
        m_state.pollingGroup = -1;
    // The current group must exist or be -1. The removed group is already out of the set, so the
    // first one left takes over; with none left it becomes -1 and setCurrentSplitLayout answers
    // that there is no such group.
    if (m_state.currentGroup == group)
        m_state.currentGroup = m_state.groups.empty() ? -1 : m_state.groups.begin()->index;
    QCborMap args;
    args.insert(QStringLiteral("group"), group);
    notify(QStringLiteral("syncDeleteScreen"), args);
    return DeviceResult::success();
}

DeviceResult ScreenGroups::rename(int group, const QString& name)
{
    SCREEN_GROUP_INFO g = m_state.screenGroup(group);
    if (g.index < 0)
        return noSuchGroup();
    // Trimming serves this test only: a name of blanks is refused, but other names reach the cut
    // with their outer spaces.
    if (name.trimmed().isEmpty())
        return DeviceResult::failure(QStringLiteral("empty name"));
    g.name = DeviceNameRule::cut(name);
    m_state.replaceGroup(g);
    QCborMap args;
    args.insert(QStringLiteral("group"), group);
    args.insert(QStringLiteral("name"), g.name);
    notify(QStringLiteral("syncScreenRename"), args);
    return DeviceResult::success();
}

DeviceResult ScreenGroups::setCurrentSplitLayout(int layout)
{
    SCREEN_GROUP_INFO g = m_state.screenGroup(m_state.currentGroup);
    if (g.index < 0)
        return noSuchGroup();
    if (!validSplitLayout(layout))
        return DeviceResult::failure(QStringLiteral("bad split layout"));
    // The layout is part of the group record, so the change is announced as a saved group, with
    // the whole record.
    g.splitLayout = layout;
    m_state.replaceGroup(g);
    QCborMap args;
    args.insert(QStringLiteral("group"), NetSdkCodec::toCbor(g));
    notify(QStringLiteral("syncSaveScreen"), args);
    return DeviceResult::success();
}

DeviceResult ScreenGroups::setErrorPorts(const QList<int>& ports)
{
    // The whole list is tested before anything is stored, so one unknown port refuses all of it.
    for (int p : ports) {
        if (m_state.outputPort(p).portIndex < 0)
            return DeviceResult::failure(QStringLiteral("no such output"));
    }
    m_state.errorPorts = ports;
    // Elements of a std::set cannot be changed in place, so the outputs are copied into a new set.
    // The list replaces the former one: with outputs 0, 1 and 2 and the list {1}, port 1 becomes
    // unusable and 0 and 2 usable, even if they were faulty before. An empty list makes all of
    // them usable.
    std::set<CARD_PORT_INFO> outputs;
    for (CARD_PORT_INFO port : m_state.outputs) {
        port.portUsable = !ports.contains(port.portIndex);
        outputs.insert(port);
    }
    m_state.outputs = outputs;
    QCborMap args;
    args.insert(QStringLiteral("ports"), NetSdkCodec::toCborArray(m_state.outputs));
    notify(QStringLiteral("outputcardChanged"), args);
    return DeviceResult::success();
}

DeviceResult ScreenGroups::setOsdVisible(bool visible)
{
    m_state.osd.visible = visible;
    QCborMap args;
    args.insert(QStringLiteral("osd"), NetSdkCodec::toCbor(m_state.osd));
    notify(QStringLiteral("syncOSDInfo"), args);
    return DeviceResult::success();
}

DeviceResult ScreenGroups::setOsd(const SCREEN_OSD_INFO& osd)
{
    if (osd.scrollSpeed < 0 || osd.scrollSpeed > 5)
        return DeviceResult::failure(QStringLiteral("bad scroll speed"));
    // Replaces the whole record, the visible flag included; setOsdVisible changes that flag alone.
    m_state.osd = osd;
    QCborMap args;
    args.insert(QStringLiteral("osd"), NetSdkCodec::toCbor(osd));
    notify(QStringLiteral("syncOSDInfo"), args);
    return DeviceResult::success();
}

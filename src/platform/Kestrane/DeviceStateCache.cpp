/*
 * Keeps a local copy of the device's ports, groups, windows, scenes and state, fed by replies
 * through the apply functions and by notifications through a table of handlers. Input is decoded
 * into locals and stored only when all of it could be read, so bad data leaves the cache as it
 * was. A notification changes the cache at once but yields its signal as an emitter, to be run
 * later against the facade. Window lists are kept only for known groups, so groups must be stored
 * before their windows. The getters hand out copies.
 */
#include "DeviceStateCache.h"

#include "DeviceConfigManage.h"
#include "KestraneLogging.h"
#include "NetSdkCodec.h"

using namespace NET_SDK;
using Emitter = DeviceStateCache::Emitter;

namespace {

// The records of a cache keyed by index, in key order.
template<typename T>
std::set<T> cachedValues(const std::map<int, T> &cache)
{
    // The set orders by T's own comparison, not by the map key. The end() hint makes insertion
    // cheap when both orders agree and is only a hint otherwise; records that compare equal
    // collapse into one.
    std::set<T> result;
    for (const auto &entry : cache)
        result.insert(result.end(), entry.second);
    return result;
}

template<typename T>
T cachedValue(const std::map<int, T> &cache, int key)
{
    // An absent key gives a default-constructed T, for a window list an empty set, which the
    // caller cannot tell from a stored value that looks the same.
    const auto it = cache.find(key);
    return it == cache.end() ? T() : it->second;
}

// Replaces the whole cache by records keyed by the given member.
template<typename T>
void fillCache(std::map<int, T> &cache, const std::set<T> &records, int T::*key)
{
    // Keys missing from the new records vanish. If two records share a key, the one later in set
    // order wins.
    cache.clear();
    for (const T &record : records)
        cache[record.*key] = record;
}

QCborValue arg(const QCborMap &args, const char *key)
{
    return args.value(QLatin1String(key));
}

// Group, port and scene numbers of the peer: -1 ("none") and up.
bool readIndex(const QCborMap &args, const char *key, int &out)
{
    return NetSdkCodec::readInt(arg(args, key), out, -1);
}

// The signal with its arguments, copied now and emitted when the facade
// runs the emitter.
template<typename... Params, typename... Args>
Emitter emitterOf(void (DeviceConfigManage::*signal)(Params...), Args... args)
{
    // Params and Args are deduced apart, so a signal taking a const reference can be paired with
    // an argument held by value. The copies are needed because the handler's locals are gone by
    // the time the emitter runs.
    return [signal, args...](DeviceConfigManage &device) { (device.*signal)(args...); };
}

} // namespace

// One row per notification: how it changes the cache and the signal that
// follows. A row hands back no emitter for bad arguments and then has
// stored nothing.
const QHash<QString, DeviceStateCache::Handler> &DeviceStateCache::notificationTable()
{
    using D = DeviceConfigManage;
    using C = DeviceStateCache;
    // Built on the first call and shared by all instances, which is why a handler receives the
    // cache as a parameter instead of capturing it.
    static const QHash<QString, Handler> table = {
        {QStringLiteral("syncOpenWindow"),
         [](C &c, const QCborMap &a) { return c.windowChange(a, &D::syncOpenWindow); }},
        {QStringLiteral("syncMoveWindow"),
         [](C &c, const QCborMap &a) { return c.windowChange(a, &D::syncMoveWindow); }},
        {QStringLiteral("syncCloseWindow"),
         [](C &c, const QCborMap &a) { return c.windowChange(a, &D::syncCloseWindow); }},
        {QStringLiteral("syncChangeSource"),
         [](C &c, const QCborMap &a) { return c.windowChange(a, &D::syncChangeSource); }},
        {QStringLiteral("syncTopWindow"),
         [](C &c, const QCborMap &a) { return c.windowChange(a, &D::syncTopWindow); }},
        {QStringLiteral("syncBottomWindow"),
         [](C &c, const QCborMap &a) { return c.windowChange(a, &D::syncBottomWindow); }},
        {QStringLiteral("syncWindowProp"),
         [](C &c, const QCborMap &a) { return c.windowChange(a, &D::syncWindowProp); }},
        {QStringLiteral("windowListChanged"),
         [](C &c, const QCborMap &a) -> Emitter {
             // A group the device has not reported still yields the signal: applyWindowList()
             // gives true for a readable list even when storeWindows() declines to keep it.
             int group = -1;
             if (!readIndex(a, "group", group) || !c.applyWindowList(group, arg(a, "windows")))
                 return {};
             return emitterOf(&D::windowListChanged);
         }},
        {QStringLiteral("syncClearWindow"),
         [](C &c, const QCborMap &a) -> Emitter {
             int group = -1;
             if (!readIndex(a, "group", group))
                 return {};
             // The list is emptied but its entry stays, so windowGroups() goes on naming the
             // group. A group without an entry gets none.
             const auto it = c.m_windows.find(group);
             if (it != c.m_windows.end())
                 it->second.clear();
             return emitterOf(&D::syncClearWindow, group);
         }},
        {QStringLiteral("syncSwitchScreen"),
         [](C &c, const QCborMap &a) -> Emitter {
             int group = -1;
             std::set<_WINDOW_INFO> windows;
             const QCborValue list = arg(a, "windows");
             // windows is optional here. When absent, the cached windows of the group stay; when
             // present but unreadable, the notification is refused before the current group moves.
             if (!readIndex(a, "group", group) || (!list.isUndefined() && !NetSdkCodec::fromCborArray(list, windows)))
                 return {};
             if (!list.isUndefined())
                 c.storeWindows(group, windows);
             c.m_currentGroup = group;
             return emitterOf(&D::syncSwitchScreen, group);
         }},
        {QStringLiteral("syncSaveScreen"),
         [](C &c, const QCborMap &a) -> Emitter {
             return c.applyGroup(arg(a, "group")) ? emitterOf(&D::syncSaveScreen) : Emitter();
         }},
        {QStringLiteral("syncDeleteScreen"),
         [](C &c, const QCborMap &a) -> Emitter {
             int group = -1;
             if (!readIndex(a, "group", group))
                 return {};
             // A group and its windows go together, so no window list outlives its group.
             c.m_groups.erase(group);
             c.m_windows.erase(group);
             return emitterOf(&D::syncDeleteScreen, group);
         }},
        {QStringLiteral("syncScreenRename"),
         [](C &c, const QCborMap &a) -> Emitter {
             int group = -1;
             QString name;
             if (!readIndex(a, "group", group) || !NetSdkCodec::readText(arg(a, "name"), name))
                 return {};
             // Renaming a group that is not cached creates no record, since it would hold nothing
             // but a name; the signal is sent all the same.
             const auto it = c.m_groups.find(group);
             if (it != c.m_groups.end())
                 it->second.name = name;
             return emitterOf(&D::syncScreenRename, group, name);
         }},
        {QStringLiteral("syncInputRename"),
         [](C &c, const QCborMap &a) -> Emitter {
             int port = -1;
             QString name;
             if (!readIndex(a, "port", port) || !NetSdkCodec::readText(arg(a, "name"), name))
                 return {};
             const auto it = c.m_inputs.find(port);
             if (it != c.m_inputs.end())
                 it->second.name = name;
             return emitterOf(&D::syncInputRename, port, name);
         }},
        {QStringLiteral("inputcardChanged"),
         [](C &c, const QCborMap &a) -> Emitter {
             // The list replaces all input ports, so a port it no longer names disappears from the
             // cache.
             return c.applyPortList(arg(a, "ports"), true) ? emitterOf(&D::inputcardChanged) : Emitter();
         }},
        {QStringLiteral("outputcardChanged"),
         [](C &c, const QCborMap &a) -> Emitter {
             return c.applyPortList(arg(a, "ports"), false) ? emitterOf(&D::outputcardChanged) : Emitter();
         }},
        {QStringLiteral("syncDeviceMode"),
         [](C &c, const QCborMap &a) -> Emitter {
             bool matrix = false;
             if (!NetSdkCodec::readBool(arg(a, "matrix"), matrix))
                 return {};
             c.m_matrix = matrix;
             return emitterOf(&D::syncDeviceMode);
         }},
        // Bytes from the external-control port, handed on as they came: the
        // caller parses them.
        {QStringLiteral("exctrlData"),
         [](C &, const QCborMap &a) -> Emitter {
             const QCborValue data = arg(a, "data");
             return data.isByteArray() ? emitterOf(&D::exctrlData, data.toByteArray()) : Emitter();
         }},
        {QStringLiteral("syncStandby"), [](C &, const QCborMap &) { return emitterOf(&D::syncStandby); }},
        {QStringLiteral("syncWakeup"), [](C &, const QCborMap &) { return emitterOf(&D::syncWakeup); }},
        {QStringLiteral("presetLoaded"),
         [](C &c, const QCborMap &a) -> Emitter {
             int index = -1;
             int group = -1;
             // The order of the tests matters: applyWindowList() writes to the cache, so it runs
             // last, after both numbers have been read.
             if (!readIndex(a, "index", index) || !readIndex(a, "group", group)
                 || !c.applyWindowList(group, arg(a, "windows")))
                 return {};
             return emitterOf(&D::presetLoaded, index);
         }},
        {QStringLiteral("pollingStatus"),
         [](C &c, const QCborMap &a) -> Emitter {
             int group = -1;
             bool running = false;
             if (!readIndex(a, "group", group) || !NetSdkCodec::readBool(arg(a, "running"), running))
                 return {};
             if (running)
                 c.m_pollingGroups.insert(group);
             else
                 c.m_pollingGroups.erase(group);
             return emitterOf(&D::pollingStatus, group, running);
         }},
        {QStringLiteral("syncOSDInfo"),
         [](C &c, const QCborMap &a) -> Emitter {
             _SCREEN_OSD_INFO osd;
             if (!NetSdkCodec::fromCbor(arg(a, "osd"), osd))
                 return {};
             c.m_osd = osd;
             return emitterOf(&D::syncOSDInfo, osd);
         }},
        {QStringLiteral("syncSceneSave"),
         [](C &, const QCborMap &a) -> Emitter {
             _SCENE_INFO scene;
             return NetSdkCodec::fromCbor(arg(a, "scene"), scene) ? emitterOf(&D::syncSceneSave, scene) : Emitter();
         }},
        {QStringLiteral("syncSceneInfo"),
         [](C &, const QCborMap &a) -> Emitter {
             _SCENE_INFO scene;
             return NetSdkCodec::fromCbor(arg(a, "scene"), scene) ? emitterOf(&D::syncSceneInfo, scene) : Emitter();
         }},
        {QStringLiteral("syncScenePollingPara"),
         [](C &c, const QCborMap &a) -> Emitter {
             return c.applyGroup(arg(a, "group")) ? emitterOf(&D::syncScenePollingPara) : Emitter();
         }},
        {QStringLiteral("syncClipChanged"),
         [](C &c, const QCborMap &a) -> Emitter {
             return c.applyPortList(arg(a, "ports"), true) ? emitterOf(&D::syncClipChanged) : Emitter();
         }},
        // The routes of a matrix switcher: every output port with its input,
        // and the windows that stand for the routes, by their groups.
        {QStringLiteral("syncSwitchVideo"),
         [](C &c, const QCborMap &a) -> Emitter {
             std::set<_CARD_PORT_INFO> outputs;
             std::set<_WINDOW_INFO> windows;
             const QCborValue list = arg(a, "windows");
             if (!NetSdkCodec::fromCborArray(arg(a, "ports"), outputs)
                 || (!list.isUndefined() && !NetSdkCodec::fromCborArray(list, windows)))
                 return {};
             c.storePorts(outputs, false);
             // storeWindows() replaces a group's whole list, so the windows are gathered by group
             // first. With windows of groups 0, 0 and 2 it runs twice, storing two windows for 0
             // and one for 2; storing them one at a time would leave only the last for 0. Groups
             // without a window in the message keep their old list.
             std::map<int, std::set<_WINDOW_INFO>> byGroup;
             for (const _WINDOW_INFO &window : windows)
                 byGroup[window.groupIndex].insert(window);
             for (const auto &entry : byGroup)
                 c.storeWindows(entry.first, entry.second);
             return emitterOf(&D::syncSwitchVideo);
         }},
        // custom EDID slots: another client renamed one. The slot names are
        // not cached; the signal carries the name as the device keeps it.
        {QStringLiteral("syncCustomEdidName"),
         [](C &, const QCborMap &a) -> Emitter {
             int slot = -1;
             QString name;
             if (!NetSdkCodec::readInt(arg(a, "slot"), slot, 0) || !NetSdkCodec::readText(arg(a, "name"), name))
                 return {};
             return emitterOf(&D::syncCustomEdidName, slot, name);
         }},
    };
    return table;
}

// *emitter is written only when the result is true. With a null emitter the cache is still
// updated, but the signal is dropped. Unknown events and bad arguments both give false and differ
// only in how they are logged.
bool DeviceStateCache::applyNotification(const QString &event, const QCborMap &args, Emitter *emitter)
{
    const auto row = notificationTable().constFind(event);
    if (row == notificationTable().constEnd()) {
        qCDebug(lcKestrane).noquote() << "DeviceConfigManage: notification" << event << "not handled";
        return false;
    }
    Emitter result = row.value()(*this, args);
    if (!result) {
        qCWarning(lcKestrane).noquote() << "DeviceConfigManage: notification" << event << "with bad arguments ignored";
        return false;
    }
    if (emitter)
        *emitter = std::move(result);
    return true;
}

// A window notification has the same shape as a window reply, the changed window plus a window
// list, so the arguments are wrapped as a value and run through applyWindowResult().
Emitter DeviceStateCache::windowChange(const QCborMap &args, WindowSignal signal)
{
    _WINDOW_INFO window;
    if (!applyWindowResult(QCborValue(args), &window))
        return {};
    return emitterOf(signal, window);
}

// ---------------------------------------------------------------- replies

void DeviceStateCache::storeWindows(int group, const std::set<_WINDOW_INFO> &windows)
{
    // Keeps the rule that a list is stored only under a known group. The callers are not told, so
    // they can report success with nothing stored.
    if (!hasGroup(group)) {
        qCWarning(lcKestrane) << "DeviceConfigManage: windows of group" << group
                              << "not kept: the device has not reported that group";
        return;
    }
    // Only windows of that group belong in its list.
    std::set<_WINDOW_INFO> own;
    // For group 2 and windows of groups 2, 2 and 3, two windows are stored. A list that comes out
    // empty is stored too and replaces the old one.
    for (const auto &window : windows) {
        if (window.groupIndex == group)
            own.insert(window);
    }
    m_windows[group] = own;
}

void DeviceStateCache::storePorts(const std::set<_CARD_PORT_INFO> &ports, bool input)
{
    fillCache(input ? m_inputs : m_outputs, ports, &_CARD_PORT_INFO::portIndex);
}

bool DeviceStateCache::applyInitData(const QCborValue &reply)
{
    const QCborMap map = reply.toMap();
    std::set<_CARD_PORT_INFO> inputs;
    std::set<_CARD_PORT_INFO> outputs;
    std::set<_SCREEN_GROUP_INFO> groups;
    std::set<_WINDOW_INFO> windows;
    std::set<_SCENE_INFO> scenes;
    const QCborValue sceneList = arg(map, "scenes");
    _SCREEN_OSD_INFO osd;
    const QCborValue osdRecord = arg(map, "osd");
    int current = -1;
    int maxWindows = 0;
    bool preview = false;
    // isMap() is tested because toMap() turns any other value into an empty map. scenes and osd
    // may be absent; then an empty scene set and a default osd are stored below and replace what
    // was cached before.
    const bool ok = reply.isMap() && NetSdkCodec::fromCborArray(arg(map, "inputs"), inputs)
        && NetSdkCodec::fromCborArray(arg(map, "outputs"), outputs)
        && NetSdkCodec::fromCborArray(arg(map, "groups"), groups)
        && NetSdkCodec::fromCborArray(arg(map, "windows"), windows)
        && NetSdkCodec::readInt(arg(map, "currentGroup"), current, -1)
        && NetSdkCodec::readInt(arg(map, "maxWindowCount"), maxWindows, 0)
        && NetSdkCodec::readBool(arg(map, "preview"), preview)
        && (sceneList.isUndefined() || NetSdkCodec::fromCborArray(sceneList, scenes))
        && (osdRecord.isUndefined() || NetSdkCodec::fromCbor(osdRecord, osd));
    if (!ok)
        return false;
    storePorts(inputs, true);
    storePorts(outputs, false);
    // Groups must be in place before the window loop below, as hasGroup() decides which windows
    // are kept. Windows of other groups are dropped without a warning, and a group without windows
    // gets no entry.
    fillCache(m_groups, groups, &_SCREEN_GROUP_INFO::index);
    m_windows.clear();
    for (const auto &window : windows) {
        if (hasGroup(window.groupIndex))
            m_windows[window.groupIndex].insert(window);
    }
    m_scenes = scenes;
    m_osd = osd;
    // A plan that plays is reported again by the device when it changes.
    m_pollingGroups.clear();
    m_currentGroup = current;
    m_maxWindowCount = maxWindows;
    m_previewFlag = preview;
    return true;
}

bool DeviceStateCache::applyPortList(const QCborValue &ports, bool input)
{
    std::set<_CARD_PORT_INFO> list;
    if (!NetSdkCodec::fromCborArray(ports, list))
        return false;
    storePorts(list, input);
    return true;
}

bool DeviceStateCache::applyGroupList(const QCborValue &groups)
{
    std::set<_SCREEN_GROUP_INFO> list;
    if (!NetSdkCodec::fromCborArray(groups, list))
        return false;
    fillCache(m_groups, list, &_SCREEN_GROUP_INFO::index);
    // Removes the window lists of groups that are gone: with lists for 1, 2 and 3 and new groups 1
    // and 3, list 2 goes. The loop continues from the iterator erase() returns, since the erased
    // one is no longer valid.
    for (auto it = m_windows.begin(); it != m_windows.end();)
        it = hasGroup(it->first) ? std::next(it) : m_windows.erase(it);
    return true;
}

// Adds or replaces one group and leaves the other groups and all window lists alone. A negative
// index is refused because -1 stands for no group.
bool DeviceStateCache::applyGroup(const QCborValue &group)
{
    _SCREEN_GROUP_INFO info;
    if (!NetSdkCodec::fromCbor(group, info) || info.index < 0)
        return false;
    m_groups[info.index] = info;
    return true;
}

// Adds or replaces a single port, where applyPortList() would replace them all.
bool DeviceStateCache::applyInputPort(const QCborValue &port)
{
    _CARD_PORT_INFO info;
    if (!NetSdkCodec::fromCbor(port, info) || info.portIndex < 0)
        return false;
    m_inputs[info.portIndex] = info;
    return true;
}

bool DeviceStateCache::applyOutputPort(const QCborValue &port)
{
    _CARD_PORT_INFO info;
    if (!NetSdkCodec::fromCbor(port, info) || info.portIndex < 0)
        return false;
    m_outputs[info.portIndex] = info;
    return true;
}

bool DeviceStateCache::applyWindowList(int group, const QCborValue &windows)
{
    std::set<_WINDOW_INFO> list;
    if (!NetSdkCodec::fromCborArray(windows, list))
        return false;
    storeWindows(group, list);
    return true;
}

// The reply names its own group, unlike in applyWindowList(), where the caller supplies it. *group
// is written only on success, and a null pointer is allowed.
bool DeviceStateCache::applyGroupWindows(const QCborValue &reply, int *group)
{
    const QCborMap map = reply.toMap();
    int index = -1;
    std::set<_WINDOW_INFO> windows;
    if (!NetSdkCodec::readInt(arg(map, "group"), index, -1)
        || !NetSdkCodec::fromCborArray(arg(map, "windows"), windows))
        return false;
    storeWindows(index, windows);
    if (group)
        *group = index;
    return true;
}

// The group number is taken from the changed window. The list replaces the one cached for that
// group, so the single window is not merged into it but only handed out through changed, which may
// be null.
bool DeviceStateCache::applyWindowResult(const QCborValue &reply, _WINDOW_INFO *changed)
{
    const QCborMap map = reply.toMap();
    _WINDOW_INFO window;
    std::set<_WINDOW_INFO> list;
    if (!reply.isMap() || !NetSdkCodec::fromCbor(arg(map, "window"), window)
        || !NetSdkCodec::fromCborArray(arg(map, "windows"), list))
        return false;
    storeWindows(window.groupIndex, list);
    if (changed)
        *changed = window;
    return true;
}

bool DeviceStateCache::applySceneList(const QCborValue &scenes)
{
    std::set<_SCENE_INFO> list;
    if (!NetSdkCodec::fromCborArray(scenes, list))
        return false;
    m_scenes = std::move(list);
    return true;
}

void DeviceStateCache::dropScenes(int group)
{
    // The scenes are not keyed by group, so the whole set is scanned.
    for (auto it = m_scenes.begin(); it != m_scenes.end();)
        it = it->groupIndex == group ? m_scenes.erase(it) : std::next(it);
}

void DeviceStateCache::setLogin(const _USER_INFO &user, bool matrix)
{
    m_loginUser = user;
    // The cached user is kept without the password; the caller's record is not changed.
    m_loginUser.password.clear();
    m_matrix = matrix;
}

void DeviceStateCache::setDevInfo(const _DEV_INFO *info)
{
    // Null marks the info as absent but leaves the old record in m_devInfo, so m_hasDevInfo must
    // be tested before that record is used.
    m_hasDevInfo = info != nullptr;
    if (info)
        m_devInfo = *info;
}

// ---------------------------------------------------------------- getters

_CARD_PORT_INFO DeviceStateCache::inputPort(int index) const
{
    return cachedValue(m_inputs, index);
}

_CARD_PORT_INFO DeviceStateCache::outputPort(int index) const
{
    return cachedValue(m_outputs, index);
}

std::set<_CARD_PORT_INFO> DeviceStateCache::inputPorts() const
{
    return cachedValues(m_inputs);
}

std::set<_CARD_PORT_INFO> DeviceStateCache::outputPorts() const
{
    return cachedValues(m_outputs);
}

std::set<_SCREEN_GROUP_INFO> DeviceStateCache::groups() const
{
    return cachedValues(m_groups);
}

_SCREEN_GROUP_INFO DeviceStateCache::group(int index) const
{
    return cachedValue(m_groups, index);
}

std::set<_WINDOW_INFO> DeviceStateCache::windows(int group) const
{
    // Empty both for a group whose list is empty and for one without a list; windowGroups() tells
    // the two apart.
    return cachedValue(m_windows, group);
}

std::set<int> DeviceStateCache::windowGroups() const
{
    std::set<int> groups;
    // The map runs in ascending key order, so each key belongs at the end and the hint makes its
    // insertion constant time. A group whose list was emptied is still included.
    for (const auto &entry : m_windows)
        groups.insert(groups.end(), entry.first);
    return groups;
}

/*
 * Carries out window requests on a DeviceState. A request is checked against the stored windows,
 * the wall and the resource limit, and the state is written after the last check, so a refused
 * request leaves the windows as they were. Closing, changing the source and raising or lowering
 * then renumber the group's layers through stackOrder and restack, a layer being the sum of the
 * units below it. The notification comes last, because it sends the window list as the state holds
 * it at that moment.
 */
#include "WallWindows.h"

#include "DeviceNameRule.h"
#include "NetSdkCodec.h"
#include "NetSdkRules.h"

#include <algorithm>

using namespace NET_SDK;

namespace {

QRect rectOf(const WINDOW_INFO& w)
{
    return QRect(w.x, w.y, w.width, w.height);
}

QRect rectOf(const SCREEN_MAP_INFO& m)
{
    return QRect(m.x, m.y, m.width, m.height);
}

DeviceResult noSuchWindow()
{
    return DeviceResult::failure(QStringLiteral("no such window"));
}

} // namespace

WallWindows::WallWindows(DeviceState& state, ChangeNotifier notify)
    : m_state(state)
    , m_notify(std::move(notify))
{
}

// The weight comes from the card of the source input, so changing the source can alter it while
// moving or resizing cannot.
int WallWindows::units(const WINDOW_INFO& window) const
{
    return layerUnits(m_state.inputPort(window.source).cardType);
}

// One pixel shared with a screen on an ultra-high-definition card is enough for 2. The rectangle
// decides, so open and move work the mode out again, while changeSource keeps it.
int WallWindows::mode(const WINDOW_INFO& window) const
{
    const QRect rect = rectOf(window);
    for (const SCREEN_MAP_INFO& m : m_state.screenGroup(window.groupIndex).screens) {
        if (isUhdCard(m_state.outputPort(m.outputPort).cardType) && rect.intersects(rectOf(m)))
            return 2;
    }
    return 1;
}

QList<WINDOW_INFO> WallWindows::stackOrder(int group) const
{
    QList<WINDOW_INFO> order;
    for (const WINDOW_INFO& w : m_state.groupWindows(group))
        order.append(w);
    // Stable, so windows on equal layers keep the order in which groupWindows lists them.
    std::stable_sort(order.begin(), order.end(),
                     [](const WINDOW_INFO& a, const WINDOW_INFO& b) { return a.layer < b.layer; });
    return order;
}

// Windows of 1, 2 and 1 units get the layers 0, 1 and 3.
void WallWindows::restack(const QList<WINDOW_INFO>& order)
{
    int layer = 0;
    for (WINDOW_INFO w : order) {
        w.layer = layer;
        layer += units(w);
        m_state.replaceWindow(w);
    }
}

// Call this after the state has changed: the list is read from the state here, while the single
// window is the copy the caller passes.
void WallWindows::notifyWindow(const QString& signal, const WINDOW_INFO& window) const
{
    if (!m_notify)
        return;
    QCborMap args;
    args.insert(QStringLiteral("window"), NetSdkCodec::toCbor(window));
    args.insert(QStringLiteral("windows"), NetSdkCodec::toCborArray(m_state.groupWindows(window.groupIndex)));
    m_notify(signal, args);
}

DeviceResult WallWindows::checkGeometry(const WINDOW_INFO& w) const
{
    // Both limits are inclusive: a width of 65536 passes, 65537 does not. With x and width limited
    // like this, their sum stays far inside int.
    if (w.width <= 0 || w.height <= 0 || w.width > MaxCoordinate || w.height > MaxCoordinate)
        return DeviceResult::failure(QStringLiteral("bad window size"));
    if (w.x < MinCoordinate || w.y < MinCoordinate || w.x > MaxCoordinate || w.y > MaxCoordinate)
        return DeviceResult::failure(QStringLiteral("window outside the wall"));
    // Overlapping the wall by one pixel is enough. On a wall starting at x 0, a window at x -100
    // with width 200 covers -100 to 99 and passes; at x -200 it ends at -1 and is refused.
    if (!m_state.wallRect(w.groupIndex).intersects(rectOf(w)))
        return DeviceResult::failure(QStringLiteral("window outside the wall"));
    return DeviceResult::success();
}

DeviceResult WallWindows::checkResources(const WINDOW_INFO& candidate) const
{
    // The candidate counts with its new geometry and source; screens without an
    // existing output carry nothing.
    QVector<ResourceScreen> screens;
    for (const SCREEN_MAP_INFO& m : m_state.screenGroup(candidate.groupIndex).screens) {
        if (m_state.outputPort(m.outputPort).portIndex >= 0)
            screens.append(ResourceScreen{m.outputPort, QRectF(rectOf(m)), false});
    }
    std::set<WINDOW_INFO> all = m_state.groupWindows(candidate.groupIndex);
    // std::set::insert leaves an equivalent element in place, so the stored version has to go
    // first, or its old geometry and source would be counted instead of the new ones.
    all.erase(candidate);
    all.insert(candidate);
    QVector<ResourceWindow> windows;
    for (const WINDOW_INFO& w : all)
        windows.append(ResourceWindow{QRectF(rectOf(w)), units(w)});
    if (!resourcesWithin(resourceUnitsPerPort(screens, windows), m_state.devInfo.windowCount))
        return DeviceResult::failure(QStringLiteral("resource limit"));
    return DeviceResult::success();
}

DeviceResult WallWindows::open(const WINDOW_INFO& window)
{
    if (m_state.isMatrix())
        return DeviceResult::failure(QStringLiteral("only on a video-wall processor (this device is a matrix switcher)"));
    if (m_state.screenGroup(window.groupIndex).index < 0)
        return DeviceResult::failure(QStringLiteral("no such group"));
    if (window.id < 0 || window.id >= MaxWindows)
        return DeviceResult::failure(QStringLiteral("bad window id"));
    // Looked up directly rather than through operatorWindow, so an id held by the background
    // picture counts as taken too.
    if (m_state.window(window.groupIndex, window.id).id >= 0)
        return DeviceResult::failure(QStringLiteral("window already open"));
    const std::set<WINDOW_INFO> group = m_state.groupWindows(window.groupIndex);
    // The background picture is no window the operator opened: it takes its
    // resource unit on each screen (checkResources) but no place in the count.
    const auto opened = std::count_if(group.begin(), group.end(), [](const WINDOW_INFO& w) { return !w.background; });
    // The new window is not in the count yet: with a limit of 4 the fourth window is accepted and
    // the fifth refused.
    if (opened >= m_state.devInfo.windowCount)
        return DeviceResult::failure(QStringLiteral("too many windows"));
    if (m_state.inputPort(window.source).portIndex < 0)
        return DeviceResult::failure(QStringLiteral("no such input"));
    if (window.clip < -1)
        return DeviceResult::failure(QStringLiteral("bad clip"));
    if (const DeviceResult geometry = checkGeometry(window); !geometry)
        return geometry;
    WINDOW_INFO stored = window;
    // A new window opens on top of its group.
    stored.layer = 0;
    // The units of the whole group, background included, give the layer: above windows of 1 and 2
    // units it is 3. The others keep their layers, so no restack is needed.
    for (const WINDOW_INFO& w : group)
        stored.layer += units(w);
    stored.mode = mode(stored);
    if (const DeviceResult resources = checkResources(stored); !resources)
        return resources;
    m_state.windows.insert(stored);
    notifyWindow(QStringLiteral("syncOpenWindow"), stored);
    return DeviceResult::success();
}

WINDOW_INFO WallWindows::operatorWindow(const WINDOW_INFO& window) const
{
    WINDOW_INFO stored = m_state.window(window.groupIndex, window.id);
    // Changes the copy alone, so callers can test one condition for a missing window and for the
    // background.
    if (stored.background)
        stored.id = -1;
    return stored;
}

DeviceResult WallWindows::move(const WINDOW_INFO& window)
{
    WINDOW_INFO stored = operatorWindow(window);
    if (stored.id < 0)
        return noSuchWindow();
    // Geometry and the maximized flag come from the request; source, clip, name, lock and layer
    // stay as stored, whatever the request carries.
    stored.x = window.x;
    stored.y = window.y;
    stored.width = window.width;
    stored.height = window.height;
    stored.maximized = window.maximized;
    if (const DeviceResult geometry = checkGeometry(stored); !geometry)
        return geometry;
    if (const DeviceResult resources = checkResources(stored); !resources)
        return resources;
    stored.mode = mode(stored);
    m_state.replaceWindow(stored);
    notifyWindow(QStringLiteral("syncMoveWindow"), stored);
    return DeviceResult::success();
}

DeviceResult WallWindows::close(const WINDOW_INFO& window)
{
    const WINDOW_INFO stored = operatorWindow(window);
    if (stored.id < 0)
        return noSuchWindow();
    if (m_state.isMatrix())
        return DeviceResult::failure(QStringLiteral("only on a video-wall processor (this device is a matrix switcher)"));
    m_state.windows.erase(stored);
    // Closes the gap after the erase: units 1, 2, 1 on layers 0, 1, 3 become layers 0 and 1 when
    // the middle window goes.
    restack(stackOrder(stored.groupIndex));
    notifyWindow(QStringLiteral("syncCloseWindow"), stored);
    return DeviceResult::success();
}

DeviceResult WallWindows::changeSource(const WINDOW_INFO& window)
{
    WINDOW_INFO stored = operatorWindow(window);
    if (stored.id < 0)
        return noSuchWindow();
    if (m_state.inputPort(window.source).portIndex < 0)
        return DeviceResult::failure(QStringLiteral("no such input"));
    if (window.clip < -1)
        return DeviceResult::failure(QStringLiteral("bad clip"));
    stored.source = window.source;
    stored.clip = window.clip;
    stored.name = DeviceNameRule::cut(window.name);
    if (const DeviceResult resources = checkResources(stored); !resources)
        return resources;
    // Stored before restack, because stackOrder reads the windows from the state and their units
    // must follow the new source.
    m_state.replaceWindow(stored);
    // The new source may weigh differently: renumber the layers above it.
    restack(stackOrder(stored.groupIndex));
    // Read again from the state: restack writes the layers there and the local copy does not
    // follow.
    notifyWindow(QStringLiteral("syncChangeSource"), m_state.window(stored.groupIndex, stored.id));
    return DeviceResult::success();
}

DeviceResult WallWindows::top(const WINDOW_INFO& window)
{
    return moveToStackEnd(window, true, QStringLiteral("syncTopWindow"));
}

DeviceResult WallWindows::bottom(const WINDOW_INFO& window)
{
    return moveToStackEnd(window, false, QStringLiteral("syncBottomWindow"));
}

// Takes the window out of the order, puts it back at the chosen end and renumbers the whole group,
// so layers stay without gaps even when the units differ.
DeviceResult WallWindows::moveToStackEnd(const WINDOW_INFO& window, bool top, const QString& signal)
{
    const WINDOW_INFO stored = operatorWindow(window);
    if (stored.id < 0)
        return noSuchWindow();
    QList<WINDOW_INFO> order = stackOrder(stored.groupIndex);
    order.erase(std::remove_if(order.begin(), order.end(),
                               [&](const WINDOW_INFO& w) { return w.id == stored.id; }),
                order.end());
    if (top) {
        order.append(stored);
    } else {
        // Under every window, still above the background picture.
        const auto firstWindow =
            std::find_if(order.begin(), order.end(), [](const WINDOW_INFO& w) { return !w.background; });
        // With a background, A and B of 1, 2 and 1 units, lowering B gives background 0, B 1, A 2.
        // If nothing but the background is left, firstWindow is the end and the window lands above
        // it.
        order.insert(firstWindow, stored);
    }
    restack(order);
    notifyWindow(signal, m_state.window(stored.groupIndex, stored.id));
    return DeviceResult::success();
}

DeviceResult WallWindows::setAttribute(const WINDOW_INFO& window, const QString& name, bool value)
{
    WINDOW_INFO stored = operatorWindow(window);
    if (stored.id < 0)
        return noSuchWindow();
    // The lock is a flag without effect on geometry or layers, so neither a resource check nor a
    // restack follows.
    if (name != QLatin1String("lock"))
        return DeviceResult::failure(QStringLiteral("unknown attribute"));
    stored.locked = value;
    m_state.replaceWindow(stored);
    notifyWindow(QStringLiteral("syncWindowProp"), stored);
    return DeviceResult::success();
}

DeviceResult WallWindows::clear(int group)
{
    if (m_state.screenGroup(group).index < 0)
        return DeviceResult::failure(QStringLiteral("no such group"));
    if (m_state.isMatrix())
        return DeviceResult::failure(QStringLiteral("only on a video-wall processor (this device is a matrix switcher)"));
    // Clearing takes the operator's windows; the background stays until it is
    // switched off.
    bool kept = false;
    for (const WINDOW_INFO& w : m_state.groupWindows(group)) {
        if (w.background)
            kept = true;
        else
            m_state.windows.erase(w);
    }
    if (m_notify) {
        QCborMap args;
        args.insert(QStringLiteral("group"), group);
        m_notify(QStringLiteral("syncClearWindow"), args);
    }
    // The others emptied their list: they learn the background is still there.
    if (kept)
        announce(group);
    return DeviceResult::success();
}

// clear calls this after passing the same group and device checks, so it can ignore the result.
// Without a notifier the answer is still success.
DeviceResult WallWindows::announce(int group)
{
    if (m_state.screenGroup(group).index < 0)
        return DeviceResult::failure(QStringLiteral("no such group"));
    if (m_state.isMatrix())
        return DeviceResult::failure(QStringLiteral("only on a video-wall processor (this device is a matrix switcher)"));
    if (m_notify) {
        QCborMap args;
        args.insert(QStringLiteral("group"), group);
        args.insert(QStringLiteral("windows"), NetSdkCodec::toCborArray(m_state.groupWindows(group)));
        m_notify(QStringLiteral("windowListChanged"), args);
    }
    return DeviceResult::success();
}

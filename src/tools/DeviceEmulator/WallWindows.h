#pragma once

#include "DeviceResult.h"
#include "DeviceState.h"

// Windows on the walls of a video-wall processor: where they may stand, the
// layer units they weigh and their stacking order. Works on any state, so a
// configuration can open its windows under the same rules before it is used.
class WallWindows
{
public:
    static constexpr int MinCoordinate = -4096;
    static constexpr int MaxCoordinate = 1 << 16;
    // Windows one group can hold at most (window ids 0 up to one below).
    static constexpr int MaxWindows = 1024;

    // notify may be empty: the changes then tell nobody.
    WallWindows(DeviceState& state, ChangeNotifier notify);

    DeviceResult open(const NET_SDK::_WINDOW_INFO& window);
    DeviceResult move(const NET_SDK::_WINDOW_INFO& window);
    DeviceResult close(const NET_SDK::_WINDOW_INFO& window);
    DeviceResult changeSource(const NET_SDK::_WINDOW_INFO& window);
    DeviceResult top(const NET_SDK::_WINDOW_INFO& window);
    DeviceResult bottom(const NET_SDK::_WINDOW_INFO& window);
    DeviceResult setAttribute(const NET_SDK::_WINDOW_INFO& window, const QString& name, bool value);
    DeviceResult clear(int group);
    // Tells every client the group's whole window list again.
    DeviceResult announce(int group);

private:
    DeviceResult checkGeometry(const NET_SDK::_WINDOW_INFO& window) const;
    DeviceResult checkResources(const NET_SDK::_WINDOW_INFO& candidate) const;
    int units(const NET_SDK::_WINDOW_INFO& window) const;
    // 2 over a screen fed by an ultra-high-definition output card, else 1.
    int mode(const NET_SDK::_WINDOW_INFO& window) const;
    QList<NET_SDK::_WINDOW_INFO> stackOrder(int group) const;
    // The stored window the request names, id -1 when there is none or it is
    // the background picture, which the operator's window requests never touch.
    NET_SDK::_WINDOW_INFO operatorWindow(const NET_SDK::_WINDOW_INFO& window) const;
    // Layers from 0 upwards in the given order, each window its units high.
    void restack(const QList<NET_SDK::_WINDOW_INFO>& order);
    // Raises (top) or lowers the window to the end of its group's stack.
    DeviceResult moveToStackEnd(const NET_SDK::_WINDOW_INFO& window, bool top, const QString& signal);
    void notifyWindow(const QString& signal, const NET_SDK::_WINDOW_INFO& window) const;

    DeviceState& m_state;
    ChangeNotifier m_notify;
};

#pragma once

#include "DeviceResult.h"
#include "DeviceState.h"

// Scenes of the current screen group (a matrix switcher's scenes hold its
// routes) and the polling plan that calls them in turn.
class SceneBook
{
public:
    static constexpr int MaxScenes = 64;
    static constexpr int MatrixScenes = 16;
    static constexpr int MinPollingSeconds = 5;
    static constexpr int MaxPollingSeconds = 120;

    SceneBook(DeviceState& state, ChangeNotifier notify);

    int freeIndex() const;
    DeviceResult save(int index, const QString& name);
    DeviceResult call(int index);
    DeviceResult remove(int index);
    DeviceResult rename(int index, const QString& name);
    DeviceResult clear();

    DeviceResult setPolling(const QList<int>& scenes, int seconds);
    DeviceResult startPolling();
    DeviceResult stopPolling();
    // The polling plan's next scene on the polling group (device-side timer).
    DeviceResult advancePolling();
    // Seconds between polled scenes, 0 while no plan runs.
    int pollingInterval() const;
    bool isPolling(int group) const;

private:
    int limit() const;
    DeviceResult load(int group, int index);
    std::set<NET_SDK::_SCENE_INFO>::const_iterator find(int group, int index) const;
    void notify(const QString& signal, const QCborMap& args) const;

    DeviceState& m_state;
    ChangeNotifier m_notify;
};

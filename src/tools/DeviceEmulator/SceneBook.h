#pragma once

#include "DeviceResult.h"
#include "DeviceState.h"

#include <QByteArray>
#include <QMap>
#include <QStringList>

// Scenes of the screen groups (a matrix switcher's scenes hold its routes),
// the polling plan that calls them in turn, and the snapshot pictures the
// clients upload for them.
class SceneBook
{
public:
    static constexpr int MaxScenes = 64;
    static constexpr int MatrixScenes = 16;
    static constexpr int MinPollingSeconds = 5;
    static constexpr int MaxPollingSeconds = 120;
    // Snapshot pictures: a JPEG of at most this size under a name of at most
    // MaxSnapName characters.
    static constexpr int MaxSnapBytes = 2 * 1024 * 1024;
    static constexpr int MaxSnapName = 64;
    // A snapshot per stored scene is what a device keeps; a client cannot
    // fill its memory with pictures under ever new names.
    static constexpr int MaxSnapshots = 256;

    SceneBook(DeviceState& state, ChangeNotifier notify);

    int freeIndex() const;
    // On the current group.
    DeviceResult save(int index, const QString& name);
    // On any group, as the front panel does.
    DeviceResult saveOn(int group, int index, const QString& name);
    DeviceResult call(int index);
    DeviceResult remove(int index);
    DeviceResult rename(int index, const QString& name);
    DeviceResult clear();
    // {"scene": the scene last saved, renamed or deleted (as it was stored),
    // "group": its group, "scenes": that group's whole list}: the reply of
    // the change and the arguments of its notification.
    QCborMap lastChange() const { return m_lastChange; }

    DeviceResult setPolling(const QList<int>& scenes, int seconds);
    DeviceResult startPolling();
    DeviceResult stopPolling();
    // The polling plan's next scene on the polling group (device-side timer).
    DeviceResult advancePolling();
    // Seconds between polled scenes, 0 while no plan runs.
    int pollingInterval() const;
    bool isPolling(int group) const;
    // The group whose plan plays, -1 none.
    int pollingGroup() const { return m_state.pollingGroup; }

    // Keeps picture as the snapshot of scene name when it is a JPEG that decodes.
    DeviceResult storeSnapshot(const QString& name, const QByteArray& picture);
    QMap<QString, QByteArray> snapshots() const { return m_snapshots; }

    // Control channel: the lines of its help, and the scenes of each group
    // with the plan for its status.
    static QString controlHelp();
    QStringList statusLines() const;

private:
    int limit() const;
    DeviceResult load(int group, int index);
    std::set<NET_SDK::_SCENE_INFO>::const_iterator find(int group, int index) const;
    void notify(const QString& signal, const QCborMap& args) const;
    // Records scene as the last change of its group and tells the clients.
    void announce(const QString& signal, const NET_SDK::_SCENE_INFO& scene, int group);

    DeviceState& m_state;
    ChangeNotifier m_notify;
    QCborMap m_lastChange;
    QMap<QString, QByteArray> m_snapshots;
};

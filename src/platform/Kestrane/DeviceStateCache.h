#pragma once

#include "KestraneGlobal.h"
#include "NetSdkRecords.h"

#include <QCborMap>
#include <QCborValue>
#include <QHash>
#include <QString>

#include <functional>
#include <map>
#include <set>

class DeviceConfigManage;

// What the library knows of the device: the records the getters answer from,
// and the notifications that change them. A reply or notification is read in
// full before anything is stored, so a bad one leaves the cache as it was.
// Window lists are kept only for groups the device has reported: a group
// number from the peer never makes an entry of its own.
class KESTRANE_EXPORT DeviceStateCache
{
public:
    // Emits the change signal that follows a notification; the facade runs
    // it queued, after the cache was updated.
    using Emitter = std::function<void(DeviceConfigManage &)>;

    // Updates the cache from one notification and hands back its signal.
    // False for a notification the library does not know or one with bad
    // arguments; the cache is then unchanged.
    bool applyNotification(const QString &event, const QCborMap &args, Emitter *emitter);

    // --- replies ---
    bool applyInitData(const QCborValue &reply);
    bool applyPortList(const QCborValue &ports, bool input);
    bool applyGroupList(const QCborValue &groups);
    // One whole group record, stored under its index.
    bool applyGroup(const QCborValue &group);
    bool applyInputPort(const QCborValue &port);
    bool applyOutputPort(const QCborValue &port);
    // One group's window list.
    bool applyWindowList(int group, const QCborValue &windows);
    // {"group": int, "windows": [window]}; group receives the group.
    bool applyGroupWindows(const QCborValue &reply, int *group);
    // {"window": window, "windows": [its group's windows]}.
    bool applyWindowResult(const QCborValue &reply, NET_SDK::_WINDOW_INFO *changed);
    // Every scene of every group.
    bool applySceneList(const QCborValue &scenes);
    void dropScenes(int group);

    void setLogin(const NET_SDK::_USER_INFO &user, bool matrix);
    void setDevInfo(const NET_SDK::_DEV_INFO *info);
    void setPreviewFlag(bool flag) { m_previewFlag = flag; }
    void setCurrentGroup(int group) { m_currentGroup = group; }
    void setAdvanceCtrlCard(bool present) { m_advanceCtrlCard = present; }

    // --- getters: copies, default records for what the cache lacks ---
    bool isMatrix() const { return m_matrix; }
    NET_SDK::_USER_INFO loginUser() const { return m_loginUser; }
    // Null while there is no record; otherwise lives as long as the cache.
    const NET_SDK::_DEV_INFO *devInfo() const { return m_hasDevInfo ? &m_devInfo : nullptr; }
    bool previewFlag() const { return m_previewFlag; }
    bool advanceCtrlCard() const { return m_advanceCtrlCard; }
    int currentGroup() const { return m_currentGroup; }
    int maxWindowCount() const { return m_maxWindowCount; }
    // The subtitle as the device last reported it.
    NET_SDK::_SCREEN_OSD_INFO osdInfo() const { return m_osd; }
    // A scene plan plays on that group.
    bool isPolling(int group) const { return m_pollingGroups.count(group) != 0; }
    NET_SDK::_CARD_PORT_INFO inputPort(int index) const;
    NET_SDK::_CARD_PORT_INFO outputPort(int index) const;
    std::set<NET_SDK::_CARD_PORT_INFO> inputPorts() const;
    std::set<NET_SDK::_CARD_PORT_INFO> outputPorts() const;
    std::set<NET_SDK::_SCREEN_GROUP_INFO> groups() const;
    NET_SDK::_SCREEN_GROUP_INFO group(int index) const;
    std::set<NET_SDK::_WINDOW_INFO> windows(int group) const;
    // The groups that hold a window list.
    std::set<int> windowGroups() const;
    std::set<NET_SDK::_SCENE_INFO> scenes() const { return m_scenes; }

private:
    using Handler = Emitter (*)(DeviceStateCache &cache, const QCborMap &args);
    using WindowSignal = void (DeviceConfigManage::*)(NET_SDK::WINDOW_INFO);

    static const QHash<QString, Handler> &notificationTable();
    Emitter windowChange(const QCborMap &args, WindowSignal signal);
    void storeWindows(int group, const std::set<NET_SDK::_WINDOW_INFO> &windows);
    void storePorts(const std::set<NET_SDK::_CARD_PORT_INFO> &ports, bool input);
    bool hasGroup(int group) const { return m_groups.count(group) != 0; }

    bool m_matrix = false;
    bool m_previewFlag = false;
    bool m_advanceCtrlCard = false;
    bool m_hasDevInfo = false;
    NET_SDK::_USER_INFO m_loginUser;
    NET_SDK::_DEV_INFO m_devInfo;
    std::map<int, NET_SDK::_CARD_PORT_INFO> m_inputs;
    std::map<int, NET_SDK::_CARD_PORT_INFO> m_outputs;
    std::map<int, NET_SDK::_SCREEN_GROUP_INFO> m_groups;
    std::map<int, std::set<NET_SDK::_WINDOW_INFO>> m_windows;
    std::set<NET_SDK::_SCENE_INFO> m_scenes;
    int m_currentGroup = -1;
    int m_maxWindowCount = 0;
    NET_SDK::_SCREEN_OSD_INFO m_osd;
    std::set<int> m_pollingGroups;
};

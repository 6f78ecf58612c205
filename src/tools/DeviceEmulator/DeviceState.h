#pragma once

#include "NetSdkRecords.h"

#include <QCborMap>
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QRect>
#include <QString>

#include <functional>
#include <set>

enum class DeviceKind { Wall, Matrix };

// Receives every change once: the name of the device library's change signal
// and its arguments in wire form.
using ChangeNotifier = std::function<void(const QString& signal, const QCborMap& args)>;

// Everything an emulated device holds. Kept whole and copyable: a factory reset
// returns to a copy, and a configuration is built in a state of its own that
// replaces the live one only when all of it is good.
struct DeviceState
{
    DeviceKind kind = DeviceKind::Wall;
    NET_SDK::_NET_CFG netCfg;
    NET_SDK::_DEV_INFO devInfo;
    std::set<NET_SDK::_USER_INFO> users;
    std::set<NET_SDK::_CARD_PORT_INFO> inputs;
    std::set<NET_SDK::_CARD_PORT_INFO> outputs;
    std::set<NET_SDK::_SCREEN_GROUP_INFO> groups;
    // Windows of all groups; on a matrix switcher one route record per output.
    std::set<NET_SDK::_WINDOW_INFO> windows;
    std::set<NET_SDK::_SCENE_INFO> scenes;
    std::set<NET_SDK::_RESOLUTION_INFO> resolutions;
    NET_SDK::_SCREEN_OSD_INFO osd;
    QList<int> errorPorts;
    int currentGroup = 0;
    bool standby = false;
    bool previewFlag = true;
    // The advanced control card, restarted on its own by rebootCtrlCard.
    bool advanceCtrlCard = false;
    int audioOut = -1;
    int pollingGroup = -1;
    // Input groups, the device scene data of a matrix switcher (opaque to
    // clients), files stored by uploads, and the card slots (empty: one per
    // card of the ports).
    std::set<NET_SDK::_INPUT_GROUP_INFO> inputGroups;
    QByteArray sceneData;
    QMap<QString, QByteArray> files;
    QList<NET_SDK::_CARD_SLOT_INFO> inputSlots;
    QList<NET_SDK::_CARD_SLOT_INFO> outputSlots;

    bool isMatrix() const { return kind == DeviceKind::Matrix; }
    // Lookups give a default record (index or id -1) when there is none.
    NET_SDK::_CARD_PORT_INFO inputPort(int port) const;
    NET_SDK::_CARD_PORT_INFO outputPort(int port) const;
    NET_SDK::_SCREEN_GROUP_INFO screenGroup(int index) const;
    std::set<NET_SDK::_WINDOW_INFO> groupWindows(int group) const;
    NET_SDK::_WINDOW_INFO window(int group, int id) const;
    std::set<NET_SDK::_SCENE_INFO> groupScenes(int group) const;
    NET_SDK::_USER_INFO user(const QString& name) const;
    // The wall of a screen group: the union of its screens (empty when none).
    QRect wallRect(int group) const;

    // Store a record in place of the one with its key.
    void replaceWindow(const NET_SDK::_WINDOW_INFO& window);
    void replaceGroup(const NET_SDK::_SCREEN_GROUP_INFO& group);
    static void replacePort(std::set<NET_SDK::_CARD_PORT_INFO>& ports, const NET_SDK::_CARD_PORT_INFO& port);
};

#pragma once

#include "AccountBook.h"
#include "CardPorts.h"
#include "DeviceResult.h"
#include "DeviceState.h"
#include "EdidStore.h"
#include "ExternalControlArea.h"
#include "MaintenanceArea.h"
#include "MatrixAudio.h"
#include "MatrixRouting.h"
#include "NetworkSettings.h"
#include "ResolutionBook.h"
#include "SceneBook.h"
#include "ScreenGroups.h"
#include "WallWindows.h"
// split layouts and the background picture
#include "WallBackground.h"
#include "WallLayouts.h"
// subtitle bitmap
#include "WallSubtitle.h"

#include <QCborMap>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include <set>

// State and rules of an emulated video-wall processor or matrix switcher.
// No I/O: the server feeds it requests and forwards its change notifications.
// Every change emits changed(signal, args) once, with signal the name of the
// device library's change signal and args its arguments in wire form.
// The rules live in one class per area, all working on one state.
class DeviceModel : public QObject
{
    Q_OBJECT

public:
    using Kind = DeviceKind;
    using Result = DeviceResult;

    static constexpr int MaxUsers = AccountBook::MaxUsers;
    static constexpr int MaxScenes = SceneBook::MaxScenes;
    static constexpr int MaxGroups = ScreenGroups::MaxGroups;
    static constexpr int MatrixScenes = SceneBook::MatrixScenes;

    explicit DeviceModel(QObject* parent = nullptr);

    // Built-in default state of a device kind (accounts and network included).
    void loadDefaults(Kind kind);
    // Initial state from a JSON document; sections left out keep the built-in
    // default of the kind the document names. All or nothing: on bad input the
    // state stays as it was and error says what was wrong.
    bool loadConfig(const QJsonObject& config, QString* error);

    // --- identity and state (read) ---
    Kind kind() const { return m_state.kind; }
    bool isMatrix() const { return m_state.isMatrix(); }
    NET_SDK::_NET_CFG netCfg() const { return m_state.netCfg; }
    NET_SDK::_DEV_INFO devInfo() const { return m_state.devInfo; }
    std::set<NET_SDK::_USER_INFO> users() const { return m_state.users; }
    std::set<NET_SDK::_CARD_PORT_INFO> inputPorts() const { return m_state.inputs; }
    std::set<NET_SDK::_CARD_PORT_INFO> outputPorts() const { return m_state.outputs; }
    NET_SDK::_CARD_PORT_INFO inputPort(int port) const { return m_state.inputPort(port); }
    NET_SDK::_CARD_PORT_INFO outputPort(int port) const { return m_state.outputPort(port); }
    std::set<NET_SDK::_SCREEN_GROUP_INFO> screenGroups() const { return m_state.groups; }
    NET_SDK::_SCREEN_GROUP_INFO screenGroup(int index) const { return m_state.screenGroup(index); }
    int currentGroupIndex() const { return m_state.currentGroup; }
    std::set<NET_SDK::_WINDOW_INFO> windows() const { return m_state.windows; }
    std::set<NET_SDK::_WINDOW_INFO> windows(int group) const { return m_state.groupWindows(group); }
    NET_SDK::_WINDOW_INFO window(int group, int id) const { return m_state.window(group, id); }
    std::set<NET_SDK::_SCENE_INFO> scenes() const { return m_state.scenes; }
    std::set<NET_SDK::_SCENE_INFO> scenes(int group) const { return m_state.groupScenes(group); }
    NET_SDK::_SCREEN_OSD_INFO osdInfo() const { return m_state.osd; }
    std::set<NET_SDK::_RESOLUTION_INFO> resolutions() const { return m_state.resolutions; }
    QList<int> errorPorts() const { return m_state.errorPorts; }
    bool isStandby() const { return m_state.standby; }
    bool previewFlag() const { return m_state.previewFlag; }
    int audioOut() const { return m_state.audioOut; }
    bool isPolling(int group) const { return m_scenes.isPolling(group); }
    // The group whose plan plays; -1 when none does.
    int pollingGroup() const { return m_state.pollingGroup; }
    // The most windows one screen group holds.
    int maxWindowCount() const { return m_state.devInfo.windowCount; }
    // The wall of a screen group: the union of its screens (empty when none).
    QRect wallRect(int group) const { return m_state.wallRect(group); }

    // --- accounts and rights ---
    // Checks the name and the password; fills user (password blanked) on success.
    Result login(const QString& name, const QString& password, NET_SDK::_USER_INFO* user) const;
    // The same with proof = HMAC-SHA256(key = UTF-8 password, message = nonce).
    Result loginWithProof(const QString& name, const QByteArray& nonce, const QByteArray& proof,
                          NET_SDK::_USER_INFO* user) const;
    // May this account, as the device holds it now, use a right (NET_SDK::RIGHT_*,
    // -1: none needed) and, when administratorOnly, is it an administrator?
    Result authorize(const NET_SDK::_USER_INFO& actor, int right, bool administratorOnly) const;
    NET_SDK::_USER_INFO user(const QString& name) const { return m_state.user(name); }

    Result addUser(const NET_SDK::_USER_INFO& user);
    Result removeUser(const NET_SDK::_USER_INFO& actor, int id);
    Result modifyPassword(const NET_SDK::_USER_INFO& actor, int id, const QString& oldPassword,
                          const QString& newPassword);
    Result modifyUserRole(const NET_SDK::_USER_INFO& actor, int id, int role);

    // --- windows ---
    Result openWindow(const NET_SDK::_WINDOW_INFO& window);
    Result moveWindow(const NET_SDK::_WINDOW_INFO& window);
    Result closeWindow(const NET_SDK::_WINDOW_INFO& window);
    Result changeWindowSource(const NET_SDK::_WINDOW_INFO& window);
    Result topWindow(const NET_SDK::_WINDOW_INFO& window);
    Result bottomWindow(const NET_SDK::_WINDOW_INFO& window);
    Result setWindowAttribut(const NET_SDK::_WINDOW_INFO& window, const QString& name, bool value);
    Result clearWindow(int group);
    // The group's window list to every client (windowListChanged).
    Result announceWindows(int group);

    // --- screen groups ---
    Result setCurrentGroupIndex(int group);
    Result setScreenGroupInfo(const NET_SDK::_SCREEN_GROUP_INFO& group);
    Result deleteScreenGroup(int group);
    Result renameScreenGroup(int group, const QString& name);
    Result setCurrentGroupSplitLayout(int layout);
    Result setErrorPortList(const QList<int>& ports);
    Result setScreenOSDInfo(const NET_SDK::_SCREEN_OSD_INFO& osd);
    // flag is the client's; the device has no use for it.
    Result setScreenOSDVisible(bool visible, bool flag);

    // --- ports ---
    Result renameInputPort(int port, const QString& name);
    Result setIpCardAddress(int port, const QString& address);
    Result renameOutputPort(int port, const QString& name);
    Result setInputSignal(int port, bool present);
    Result setInputClip(int port, int left, int top, int right, int bottom);

    // --- scenes ---
    Result saveScene(int index, const QString& name);
    Result callScene(int index);
    Result deleteScene(int index);
    Result renameScene(int index, const QString& name);
    Result clearScene();
    int freeSceneIndex() const;
    Result pollingScene(const QList<int>& scenes, int seconds);
    Result startPollingScene();
    Result stopPollingScene();
    // The polling plan's next scene on the polling group (device-side timer).
    Result advancePolling();
    // Seconds between polled scenes, 0 while no plan runs.
    int pollingInterval() const;
    // Scenes, plans and snapshots: the area itself, for its replies and knobs.
    SceneBook& sceneBook() { return m_scenes; }
    const SceneBook& sceneBook() const { return m_scenes; }

    // --- matrix and audio ---
    Result switchVideo(int input, const QList<int>& outputs, int type);
    Result switchVideoOneByOne();
    // matrix routing: front-panel routes and their read-back
    MatrixRouting& matrix() { return m_matrix; }
    Result setAudioOut(int source, bool on);

    // --- device ---
    Result setDeviceStatus(int status); // 0 standby, 1 awake
    Result setKind(Kind kind);
    Result setNetCfg(const NET_SDK::_NET_CFG& cfg);
    // Applies the settings only when the MAC names this device; false otherwise.
    Result setNetCfgBroadcast(const NET_SDK::_NET_CFG& cfg);
    Result setPreviewFlag(bool on);
    Result restoreFactory();
    bool hasAdvanceCtrlCard() const { return m_state.advanceCtrlCard; }
    // Refused on a device without the card.
    Result rebootCtrlCard();
    // Restarts of the advanced control card since the emulator started.
    int ctrlCardReboots() const { return m_ctrlCardReboots; }
    // Records where the device listens (network settings, search answers).
    void setListenAddress(const QString& ip, int port);

    // --- maintenance: text commands, firmware, input groups, files ---
    MaintenanceArea& maintenance() { return m_maintenance; }
    const MaintenanceArea& maintenance() const { return m_maintenance; }

    // --- external-control port and the control processor behind it ---
    ExternalControlArea& externalControl() { return m_externalControl; }
    const ExternalControlArea& externalControl() const { return m_externalControl; }

    // --- EDID slots, input EDIDs and the file store ---
    EdidStore& edidStore() { return m_edidStore; }
    const EdidStore& edidStore() const { return m_edidStore; }

    // --- output resolution list and the custom output timing ---
    ResolutionBook& resolutionBook() { return m_resolutionBook; }
    const ResolutionBook& resolutionBook() const { return m_resolutionBook; }

    // --- audio output and matrix audio routes ---
    MatrixAudio& audio() { return m_audio; }
    const MatrixAudio& audio() const { return m_audio; }

    // --- split layouts and the background picture ---
    WallLayouts& layouts() { return m_layouts; }
    const WallLayouts& layouts() const { return m_layouts; }
    WallBackground& background() { return m_background; }
    const WallBackground& background() const { return m_background; }

    // --- subtitle bitmap ---
    WallSubtitle& subtitle() { return m_subtitle; }
    const WallSubtitle& subtitle() const { return m_subtitle; }

signals:
    void changed(const QString& signal, const QCborMap& args);

private:
    // Hands the areas' changes on as changed().
    ChangeNotifier forwarder();
    // A new state keeps where the device listens.
    void replaceState(const DeviceState& state);

    DeviceState m_state;
    DeviceState m_factory;
    AccountBook m_accounts;
    WallWindows m_windows;
    ScreenGroups m_groups;
    CardPorts m_ports;
    SceneBook m_scenes;
    MatrixRouting m_matrix;
    // audio output and matrix audio routes
    MatrixAudio m_audio;
    NetworkSettings m_network;
    MaintenanceArea m_maintenance;
    ExternalControlArea m_externalControl;
    // EDID slots, input EDIDs and the file store
    EdidStore m_edidStore;
    // output resolutions
    ResolutionBook m_resolutionBook;
    // split layouts and the background picture
    WallLayouts m_layouts;
    WallBackground m_background;
    // subtitle bitmap
    WallSubtitle m_subtitle;
    int m_ctrlCardReboots = 0;
};

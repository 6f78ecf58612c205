#pragma once

#include "NetSdkRecords.h"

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
class DeviceModel : public QObject
{
    Q_OBJECT

public:
    enum class Kind { Wall, Matrix };

    // Page permission flags of an account that guard device operations.
    enum Right {
        RightWallConfig = 1,
        RightSwitching = 2,
        RightDevice = 3,
        RightAudio = 4,
        RightUsers = 6,
        RightNetwork = 11,
        RightReset = 13,
        RightOptions = 14,
    };

    struct Result
    {
        bool ok = true;
        QString error;

        static Result success() { return Result(); }
        static Result failure(const QString& text) { return Result{false, text}; }
        explicit operator bool() const { return ok; }
    };

    static constexpr int MaxUsers = 12;
    static constexpr int MaxScenes = 64;
    static constexpr int MaxGroups = 16;
    static constexpr int MatrixScenes = 16;

    explicit DeviceModel(QObject* parent = nullptr);

    // Built-in default state of a device kind (accounts and network included).
    void loadDefaults(Kind kind);
    // Initial state from a JSON document; sections left out keep the built-in
    // default of the kind the document names. False with a reason on bad input.
    bool loadConfig(const QJsonObject& config, QString* error);

    // --- identity and state (read) ---
    Kind kind() const { return m_state.kind; }
    bool isMatrix() const { return m_state.kind == Kind::Matrix; }
    NET_SDK::_NET_CFG netCfg() const { return m_state.netCfg; }
    NET_SDK::_DEV_INFO devInfo() const { return m_state.devInfo; }
    std::set<NET_SDK::_USER_INFO> users() const { return m_state.users; }
    std::set<NET_SDK::_CARD_PORT_INFO> inputPorts() const { return m_state.inputs; }
    std::set<NET_SDK::_CARD_PORT_INFO> outputPorts() const { return m_state.outputs; }
    NET_SDK::_CARD_PORT_INFO inputPort(int port) const;
    NET_SDK::_CARD_PORT_INFO outputPort(int port) const;
    std::set<NET_SDK::_SCREEN_GROUP_INFO> screenGroups() const { return m_state.groups; }
    NET_SDK::_SCREEN_GROUP_INFO screenGroup(int index) const;
    int currentGroupIndex() const { return m_state.currentGroup; }
    std::set<NET_SDK::_WINDOW_INFO> windows() const { return m_state.windows; }
    std::set<NET_SDK::_WINDOW_INFO> windows(int group) const;
    NET_SDK::_WINDOW_INFO window(int group, int id) const;
    std::set<NET_SDK::_SCENE_INFO> scenes() const { return m_state.scenes; }
    std::set<NET_SDK::_SCENE_INFO> scenes(int group) const;
    NET_SDK::_SCREEN_OSD_INFO osdInfo() const { return m_state.osd; }
    std::set<NET_SDK::_RESOLUTION_INFO> resolutions() const { return m_state.resolutions; }
    QList<int> errorPorts() const { return m_state.errorPorts; }
    bool isStandby() const { return m_state.standby; }
    bool previewFlag() const { return m_state.previewFlag; }
    int audioOut() const { return m_state.audioOut; }
    bool isPolling(int group) const;
    // The most windows one screen group holds.
    int maxWindowCount() const { return m_state.devInfo.windowCount; }
    // The wall of a screen group: the union of its screens (empty when none).
    QRect wallRect(int group) const;

    // --- accounts and rights ---
    // Checks the name and the password; fills user (password blanked) on success.
    Result login(const QString& name, const QString& password, NET_SDK::_USER_INFO* user) const;
    // The same with proof = HMAC-SHA256(key = UTF-8 password, message = nonce).
    Result loginWithProof(const QString& name, const QByteArray& nonce, const QByteArray& proof,
                          NET_SDK::_USER_INFO* user) const;
    // May this account run the operation? Operations not in the rule table need only a login.
    Result authorize(const NET_SDK::_USER_INFO& user, const QString& op) const;
    // The permission flag an operation needs, -1 for none.
    static int requiredRight(const QString& op);
    // True when the operation needs the administrator role (0).
    static bool requiresAdministrator(const QString& op);
    NET_SDK::_USER_INFO user(const QString& name) const;

    Result addUser(const NET_SDK::_USER_INFO& user);
    Result removeUser(const NET_SDK::_USER_INFO& actor, int id);
    Result modifyPassword(const NET_SDK::_USER_INFO& actor, int id, const QString& oldPassword,
                          const QString& newPassword);
    Result modifyUserRole(const NET_SDK::_USER_INFO& actor, int id, int role);
    int freeUserId() const;

    // --- windows ---
    Result openWindow(const NET_SDK::_WINDOW_INFO& window);
    Result moveWindow(const NET_SDK::_WINDOW_INFO& window);
    Result closeWindow(const NET_SDK::_WINDOW_INFO& window);
    Result changeWindowSource(const NET_SDK::_WINDOW_INFO& window);
    Result topWindow(const NET_SDK::_WINDOW_INFO& window);
    Result bottomWindow(const NET_SDK::_WINDOW_INFO& window);
    Result setWindowAttribut(const NET_SDK::_WINDOW_INFO& window, const QString& name, bool value);
    Result clearWindow(int group);

    // --- screen groups ---
    Result setCurrentGroupIndex(int group);
    Result setScreenGroupInfo(const NET_SDK::_SCREEN_GROUP_INFO& group);
    Result deleteScreenGroup(int group);
    Result renameScreenGroup(int group, const QString& name);
    Result setCurrentGroupSplitLayout(int layout);
    Result setErrorPortList(const QList<int>& ports);
    Result setScreenOSDInfo(const NET_SDK::_SCREEN_OSD_INFO& osd);

    // --- ports ---
    Result renameInputPort(int port, const QString& name);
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

    // --- matrix and audio ---
    Result switchVideo(int input, const QList<int>& outputs, int type);
    Result switchVideoOneByOne();
    Result setAudioOut(int source, bool on);

    // --- device ---
    Result setDeviceStatus(int status); // 0 standby, 1 awake
    Result setKind(Kind kind);
    Result setNetCfg(const NET_SDK::_NET_CFG& cfg);
    // Applies the settings only when the MAC names this device; false otherwise.
    Result setNetCfgBroadcast(const NET_SDK::_NET_CFG& cfg);
    Result setPreviewFlag(bool on);
    Result restoreFactory();
    // Records where the device listens (network settings, search answers).
    void setListenAddress(const QString& ip, int port);

signals:
    void changed(const QString& signal, const QCborMap& args);

private:
    Result loadScene(int group, int index);
    Result openWindowSilently(const NET_SDK::_WINDOW_INFO& window);
    Result checkWindowGeometry(const NET_SDK::_WINDOW_INFO& window) const;
    Result checkResources(const NET_SDK::_WINDOW_INFO& candidate) const;
    int windowUnits(const NET_SDK::_WINDOW_INFO& window) const;
    void restack(const QList<NET_SDK::_WINDOW_INFO>& order);
    QList<NET_SDK::_WINDOW_INFO> stackOrder(int group) const;
    void replaceWindow(const NET_SDK::_WINDOW_INFO& window);
    void replacePort(std::set<NET_SDK::_CARD_PORT_INFO>& ports, const NET_SDK::_CARD_PORT_INFO& port);
    void emitWindow(const QString& signal, const NET_SDK::_WINDOW_INFO& window);
    void emitPorts(const QString& signal, const std::set<NET_SDK::_CARD_PORT_INFO>& ports);
    // Raises (top) or lowers the window to the end of its group's stack.
    void storeRoute(int output, int input);
    void emitRoutes();
    Result moveToStackEnd(const NET_SDK::_WINDOW_INFO& window, bool top, const QString& signal);

    // Everything a factory reset returns to; kept whole so that it can be copied.
    struct State
    {
        Kind kind = Kind::Wall;
        NET_SDK::_NET_CFG netCfg;
        NET_SDK::_DEV_INFO devInfo;
        std::set<NET_SDK::_USER_INFO> users;
        std::set<NET_SDK::_CARD_PORT_INFO> inputs;
        std::set<NET_SDK::_CARD_PORT_INFO> outputs;
        std::set<NET_SDK::_SCREEN_GROUP_INFO> groups;
        std::set<NET_SDK::_WINDOW_INFO> windows;
        std::set<NET_SDK::_SCENE_INFO> scenes;
        std::set<NET_SDK::_RESOLUTION_INFO> resolutions;
        NET_SDK::_SCREEN_OSD_INFO osd;
        QList<int> errorPorts;
        int currentGroup = 0;
        bool standby = false;
        bool previewFlag = true;
        int audioOut = -1;
        int pollingGroup = -1;
    };

    static State defaultState(Kind kind);
    static void buildPorts(State& state);

    State m_state;
    State m_factory;
};

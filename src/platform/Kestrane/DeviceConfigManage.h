#pragma once

#include "KestraneGlobal.h"
#include "NetSdkRecords.h"

#include <QCborMap>
#include <QCborValue>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>

class DeviceRequestChannel;
class DeviceSearch;
class DeviceStateCache;

// The device: one link (TCP or serial), synchronous operations, a cache of the
// device state that getters answer from, and change signals. Everything runs
// on the thread that owns the object (the GUI thread). The link, the waits and
// the heartbeat are DeviceRequestChannel's; the records and the notifications
// that change them are DeviceStateCache's; this class puts the two together
// under the names the client calls.
//
// Synchronous operations send one request and wait for its reply in a local
// event loop, so timers and signals keep running meanwhile; a reply that does
// not come within requestTimeout() gives false. Signals are always emitted
// queued, after the library has finished handling the message that caused
// them, never from inside the link's read handler.
class KESTRANE_EXPORT DeviceConfigManage : public QObject
{
    Q_OBJECT

public:
    static DeviceConfigManage *getInstance();

    // For a second client beside the singleton (tests, tools); the singleton
    // itself is made by getInstance().
    explicit DeviceConfigManage(QObject *parent = nullptr);
    ~DeviceConfigManage() override;

    // Set just before disconnected() is emitted for a link that was lost
    // (peer closed it, link error, bad frame, missed heartbeats); cleared by
    // connectTcpServer, openSerialPort and closeConnection. A closeConnection
    // the client asked for never sets it. Read by the client on a lost
    // connection to stop what depends on the link.
    bool m_linkLost = false;

    // --- connection, login and identity ---
    bool connectTcpServer(const QString &ip, int port);
    bool openSerialPort(const QString &portName);
    bool Login(const QString &name, const QString &password);
    // Closes the link and keeps isMatrix() and the login user. A link that
    // had logged in is reported closed by one queued disconnected(), with
    // m_linkLost clear: the client then logs in again, as after a loss. A
    // link that never logged in (a failed login attempt) emits nothing.
    void closeConnection();
    bool isConnected() const;
    bool getNetCfg(NET_SDK::_NET_CFG &netCfg);
    // The same for callers that hold a pointer; false for null.
    bool getNetCfg(NET_SDK::_NET_CFG *netCfg);
    // True when the device took the settings. A changed address or port
    // moves the device: the caller closes this link and logs in there.
    bool setNetCfg(const NET_SDK::_NET_CFG &netCfg);
    // refresh true re-reads from the device; null when the library has no
    // record (never read, or the re-read failed). The record lives as long
    // as this object.
    const NET_SDK::_DEV_INFO *getDevInfo(bool refresh = false);
    // Fills the cache: ports, screen groups, windows, current group, limits.
    bool getInitData();
    // Kind of the device of the last login (kept after the link is closed);
    // a device's own report of a changed kind (syncDeviceMode) updates it.
    bool isMatrix() const;
    NET_SDK::_USER_INFO getLoginUserInfo() const;
    bool getPreviewFlag() const;
    bool setPreviewFlag(bool flag);
    void setAutoHeart(bool enable);
    bool isAutoHeart() const;
    void startHeart();
    void stopHeart();
    // True while heartbeats are being sent; a lost link stops them.
    bool isHeartRunning() const;
    // 0 standby, 1 wake up.
    bool setDeviceStatus(int status);
    // The device takes its factory configuration back; true when it accepted.
    bool restoreFactory();
    // The device restarts; true when it accepted (it then drops the link).
    bool reboot();
    // The device carries the advanced control card (from getInitData).
    bool isAdvanceCtrlCard() const;
    // The device's own software version, from the device information of the
    // last getDevInfo; empty when there is none.
    QString getVersionInfo() const;

    // --- broadcast search over UDP ---
    bool initBroadcast();
    void searchDevice();
    bool setNetCfgBroadcast(const NET_SDK::_NET_CFG &netCfg);
    // Where search datagrams go; defaults from the settings keys
    // Kestrane/SearchAddress and Kestrane/SearchPort, else
    // NET_SDK::defaultSearchAddress() and NET_SDK::DefaultSearchPort.
    void setSearchTarget(const QHostAddress &address, quint16 port);
    QHostAddress searchAddress() const;
    quint16 searchPort() const;

    // --- ports ---
    NET_SDK::_CARD_PORT_INFO getInputCardPortInfo(int index) const;
    NET_SDK::_CARD_PORT_INFO getOutputCardPortInfo(int index) const;
    // refresh true re-reads the list from the device first.
    std::set<NET_SDK::_CARD_PORT_INFO> getInputCardPortList(bool refresh = false);
    std::set<NET_SDK::_CARD_PORT_INFO> getOutputCardPortList(bool refresh = false);
    bool reNameInputCardPort(int index, const QString &name);
    // The cache takes the port record of the reply.
    bool reNameOutputCardPort(int index, const QString &name);
    // Tells the device the new address of the decoder behind IP card input
    // port; the flag is carried for callers and not sent.
    bool setIpCardNetCfg(int port, const QString &address, bool flag);

    // --- screen groups ---
    std::set<NET_SDK::_SCREEN_GROUP_INFO> getScreenGroupInfoList(bool refresh = false);
    // The current group; a default record when there is none.
    NET_SDK::_SCREEN_GROUP_INFO getScreenGroupInfo() const;
    NET_SDK::_SCREEN_GROUP_INFO getScreenGroupInfo(int index) const;
    bool setScreenGroupInfo(const NET_SDK::_SCREEN_GROUP_INFO &groupInfo);
    int currentGroupIndex() const;
    bool setCurrentGroupIndex(int index);
    // Marks the listed output ports faulty and every other one usable. The
    // device tells only the other clients; this one takes the new flags from
    // the reply before it returns.
    bool setErrorPortList(const QList<int> &ports);
    // Size of the current group's wall: the far edges of its screens.
    QSize getScreenSize() const;
    // Window-layer units one output port can show.
    int getMaxWindowCount() const;
    // The subtitle as the device reported it last (initial data, syncOSDInfo).
    NET_SDK::_SCREEN_OSD_INFO getScreenOSDInfo() const;
    // True while a scene plan plays on the current group (pollingStatus).
    bool isPollingSceneCurrent() const;

    // --- split layouts and the background picture ---
    // Stores the split layout (0..9) of the current group; the cached group
    // record takes it, since the device tells only the other clients.
    bool setCurrentGroupSplitLayout(int layout);
    // Sends the encoded background picture; true when the device took it.
    bool uploadScreenBKG(const QByteArray &picture);
    // Switch the background of the current group on or off. The device tells
    // only the other clients: the cache takes the window list of the reply
    // and windowListChanged follows, as for the others.
    bool setScreenBKGOpen();
    bool setScreenBKGClose();

    // --- windows ---
    // The current group's windows, ordered by group, then id.
    std::set<NET_SDK::_WINDOW_INFO> getWindowInfoList() const;
    // Re-reads one group's windows from the device into the cache.
    std::set<NET_SDK::_WINDOW_INFO> getWindowInfoListFromServer(int groupIndex);
    // Re-reads the current group's windows; false when the device did not answer.
    bool updateWindowInfoList();
    bool openWindow(const NET_SDK::_WINDOW_INFO &windowInfo);
    bool moveWindow(const NET_SDK::_WINDOW_INFO &windowInfo);
    bool closeWindow(const NET_SDK::_WINDOW_INFO &windowInfo);
    bool changeWindowSource(const NET_SDK::_WINDOW_INFO &windowInfo);
    bool topWindow(const NET_SDK::_WINDOW_INFO &windowInfo, bool flag);
    bool bottomWindow(const NET_SDK::_WINDOW_INFO &windowInfo, bool flag);
    bool setWindowAttribut(const NET_SDK::_WINDOW_INFO &windowInfo, const QString &name, bool value);
    // Closes every window of the current group.
    bool clearWindow();

    // --- scenes and subtitle ---
    // Scenes of every group; refresh true re-reads them from the device first.
    std::set<NET_SDK::_SCENE_INFO> getSceneInfoListAll(bool refresh = false);
    // Deletes every scene of the current group.
    bool clearScene();
    // --- scenes of the current group (scene list and plan pages) ---
    // From the cache: the initial data, syncSceneSave and syncSceneInfo (which
    // carry the group's whole list) and the replies of this client's calls.
    std::set<NET_SDK::_SCENE_INFO> getSceneInfoList();
    // A default record (index -1) for a slot that holds no scene.
    NET_SDK::_SCENE_INFO getSceneInfo(int index);
    // The device's proposal for a new scene; -1 when it is full or silent.
    int getFreeSceneIndex();
    bool saveScene(int index, const QString &name);
    // flag is carried for callers and not sent.
    bool callScene(int index, bool flag);
    bool deleteScene(int index, bool flag);
    bool reNameScene(int index, const QString &name);
    // The largest snapshot the device stores.
    static constexpr int MaxSceneSnapBytes = 2 * 1024 * 1024;
    // Sends the picture file at path as the snapshot of the scene name; false
    // for a missing, empty or oversized file and when the device refuses it.
    bool uploadSceneSnap(const QString &name, const QString &path);
    // The device tells only the other clients of a start or stop: after its
    // own successful call the library emits pollingStatus itself.
    bool startPollingScene();
    bool stopPollingScene();
    // True while a scene plan plays on any group.
    bool isPollingScene() const;
    // Shows or hides the subtitle; flag is handed to the device as it is.
    bool setScreenOSDVisible(bool visible, bool flag);

    // --- subtitle bitmap and input clipping ---
    // refresh true re-reads the subtitle from the device into the cache
    // (getScreenOSDInfo); false when that read failed, the cache unchanged.
    bool getScreenOSD(bool refresh);
    // Sends the packed subtitle bitmap (Helper::bitsToBytes2); width and
    // height are the text's, a row is bitmap.size() * 8 / height bits.
    bool uploadScreenOSD(const QByteArray &bitmap, int width, int height);
    // Stores the subtitle record; the cache takes it, since the device tells
    // only the other clients (syncOSDInfo).
    bool setScreenOSDInfo(const NET_SDK::_SCREEN_OSD_INFO &osdInfo);
    // Re-reads the input's port record, crop included, into the cache.
    bool getInputCardClip(int port);
    // Pixels cut off at each edge of the input. The cache takes the inputs of
    // the reply, so the caller sees the crop at once.
    bool setInputCardClip(int port, int left, int top, int right, int bottom);

    // --- maintenance: backup and restore, firmware, front panel ---
    // Hands bytes to the device (text commands such as "{Qscene}\r\n",
    // firmware packets) and waits at most timeoutMs for its answer; true when
    // the device took them, reply then holds its answer. waitReply and text
    // are the caller's and travel with the request. A command the device
    // refuses gives false.
    bool sendData(const QByteArray &data, bool waitReply, QByteArray &reply, int timeoutMs, const QString &text);
    // Passes the bytes unchanged through the device to its external-control
    // serial port at the given baud rate; true when the device took them.
    // Answers from the port come later, one exctrlData each.
    bool sendDataEx(const QByteArray &data, int baud);
    // Every group's windows, re-read from the device when refresh is true.
    std::set<NET_SDK::_WINDOW_INFO> getWindowInfoListAll(bool refresh = false);
    // Replaces the scenes of every group the set names.
    bool setSceneInfoList(const std::set<NET_SDK::_SCENE_INFO> &scenes);
    // Routing of a matrix switcher: output -> input.
    QMap<int, int> getMatrixStatus(bool refresh = false);
    // flag true empties the device's screen groups, scenes, windows and input
    // groups ahead of a restore; the cache follows.
    bool setRecoverFlag(bool flag);
    // The current group's polling plan; loop and start are the caller's.
    bool pollingScene(const QList<int> &scenes, bool loop, int seconds, bool start);
    // The same for the matrix pages, which keep the plan in a std::list.
    bool pollingScene(const std::list<int> &scenes, bool loop, int seconds, bool start);
    bool setMatrixSplicing(bool flag, int param1, int param2);
    // line 1 or 2 of the front-panel display.
    bool setLcdText(int line, const QString &text);
    bool setFanSpeed(NET_SDK::_FAN_SPEED speed);
    bool setExctrlBaudRate(int baudRate);
    // The card in a slot; a default record (slotIndex -1) when none.
    NET_SDK::_CARD_SLOT_INFO getInputCardInfo(int slot);
    NET_SDK::_CARD_SLOT_INFO getOutputCardInfo(int slot);
    // Every input (or output) card slot in slot order; empty when unread.
    QList<NET_SDK::_CARD_SLOT_INFO> getCardSlotList(bool input);

    // --- custom EDID slots ---
    // The names of the device's custom EDID slots in slot order; false (names
    // untouched) when the device did not answer or answered badly.
    bool getCustomEdidNames(QStringList &names);
    // Renames custom EDID slot index; the name is cut to the device's
    // 32 bytes of UTF-8 before it is sent.
    bool setCustomEdidName(int index, const QString &name);

    // --- output resolutions (the list itself is ResolutionManager's) ---
    // Sends a custom output timing to the device (a matrix switcher takes it
    // for its outputs); true when the device took it.
    bool setResolutionCustom(const NET_SDK::_RESOLUTION_INFO &record);

    // --- audio output ---
    // The source the audio output plays: 0..7 an input, 8 the audio input,
    // -1 none. From the cache: getInitData, the setAudioOut reply and
    // syncAudioOut.
    int getAudioOut() const;
    // on false switches the output off, whatever the source.
    bool setAudioOut(int source, bool on);

    // --- matrix routing ---
    // Routes input (-1: none) to the output(s); type 3 video, 2 audio. The
    // reply's output ports, routed inputs included, go into the cache, so the
    // caller reads the new routes without a second request.
    bool switchVideo(int input, int output, NET_SDK::_MATRIX_SWITCH_TYPE type);
    bool switchVideo(int input, const QList<int> &outputs, NET_SDK::_MATRIX_SWITCH_TYPE type);
    // The device's own one-to-one routing; the reply's output ports as above.
    bool switchVideoOneByOne();

    // --- link settings ---
    void setRequestTimeout(int ms);
    int requestTimeout() const;
    void setHeartInterval(int ms);
    int heartInterval() const;
    void setHeartMissLimit(int count);
    int heartMissLimit() const;

    // Generic request path: sends op with args and waits for the reply.
    // True on ok:true; result receives "res", error the device's "err" or
    // the library's reason ("timeout", "not connected", "link lost").
    bool request(const QString &op, const QCborMap &args = QCborMap(), QCborValue *result = nullptr,
                 QString *error = nullptr);
    QString lastError() const;

signals:
    void Initialized();
    void disconnected();
    void findDevice(QSharedPointer<NET_SDK::NET_CFG> netCfg);
    void inputcardChanged();
    void outputcardChanged();
    void syncDeviceMode();
    void syncStandby();
    void syncWakeup();

    void syncOpenWindow(NET_SDK::WINDOW_INFO windowInfo);
    void syncMoveWindow(NET_SDK::WINDOW_INFO windowInfo);
    void syncCloseWindow(NET_SDK::WINDOW_INFO windowInfo);
    void syncChangeSource(NET_SDK::WINDOW_INFO windowInfo);
    void syncTopWindow(NET_SDK::WINDOW_INFO windowInfo);
    void syncBottomWindow(NET_SDK::WINDOW_INFO windowInfo);
    void syncWindowProp(NET_SDK::WINDOW_INFO windowInfo);
    void windowListChanged();
    void syncSwitchScreen(int groupIndex);
    void syncClearWindow(int groupIndex);
    void syncDeleteScreen(int groupIndex);
    void syncSaveScreen();
    void syncScreenRename(int groupIndex, const QString &name);
    void syncInputRename(int index, const QString &name);

    // Scene, polling, subtitle and clip changes; their operations come later.
    void presetLoaded(int index);
    void pollingStatus(int groupIndex, bool running);
    void syncOSDInfo(const NET_SDK::_SCREEN_OSD_INFO &osdInfo);
    void syncSceneSave(const NET_SDK::_SCENE_INFO &scene);
    void syncSceneInfo(const NET_SDK::_SCENE_INFO &scene);
    void syncScenePollingPara();
    void syncClipChanged();
    // The routes of a matrix switcher changed; the output ports and the
    // windows that stand for the routes are cached already.
    void syncSwitchVideo();
    // One answer from the equipment on the external-control port, as received.
    void exctrlData(const QByteArray &data);
    // Another client changed the audio output's source (-1 none).
    void syncAudioOut(int source);
    // --- custom EDID slots ---
    // Another client renamed custom EDID slot index.
    void syncCustomEdidName(int index, const QString &name);

private:
    void onNotification(const QString &event, const QCborMap &args);
    // syncResolutionList: the device's list into ResolutionManager.
    void applyResolutionList(const QCborMap &args);
    void onLinkLost();
    void postSignal(std::function<void()> emitter);
    void flushSignals();
    bool badReply(const QString &op);
    bool windowRequest(const QString &op, const NET_SDK::_WINDOW_INFO &windowInfo, QCborMap args);
    // A background switch: its reply's window list into the cache, then
    // windowListChanged.
    bool backgroundRequest(const QString &op);
    // Scenes: the reply or notification {"scene", "group", "scenes"} brought
    // into the cache (removed true: the scene is gone); false when malformed.
    bool applySceneChange(const QCborMap &map, bool removed);
    bool sceneRequest(const QString &op, const QCborMap &args, bool removed);
    // The polling state of group as the cache keeps it; post true emits
    // pollingStatus afterwards.
    void setPollingState(int group, bool running, bool post);

    DeviceRequestChannel *m_channel = nullptr;
    DeviceSearch *m_search = nullptr;
    std::unique_ptr<DeviceStateCache> m_cache;
    QList<std::function<void()>> m_signalQueue;
    bool m_flushQueued = false;
    // Between a successful Login and the end of that link.
    bool m_loggedIn = false;
    // audio output: the source the device reported last, -1 none
    int m_audioOut = -1;
    bool applyAudioOut(const QCborValue &source, const char *from);
    // subtitle: a record from the device into the cache; false when malformed
    bool storeOsdInfo(const QCborValue &record);
};

Q_DECLARE_METATYPE(NET_SDK::WINDOW_INFO)
Q_DECLARE_METATYPE(QSharedPointer<NET_SDK::NET_CFG>)
Q_DECLARE_METATYPE(NET_SDK::_SCREEN_OSD_INFO)
Q_DECLARE_METATYPE(NET_SDK::_SCENE_INFO)

/*
 * Turns method calls into requests to one device and keeps a picture of its state. A command goes
 * out through request(), and state the reply carries is mostly stored in m_cache, from which the
 * plain getters answer without traffic. The device's own reports arrive in onNotification(),
 * change the stored state and then reach listeners through postSignal(), which defers emission to
 * the event loop. Work starts with a link, then Login() and getInitData(), which fill the cache. A
 * reply of the wrong shape usually ends in badReply(), so false from a command may mean a failed
 * request or an unreadable answer.
 */
#include "DeviceConfigManage.h"

#include "DeviceRequestChannel.h"
#include "DeviceSearch.h"
#include "DeviceStateCache.h"
#include "KestraneLogging.h"
#include "NetSdkCodec.h"
#include "NetSdkRules.h" // custom EDID slots: the device name rule
#include "ResolutionManager.h"

#include <QCborArray>
#include <QFile>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

using namespace NET_SDK;

namespace {
// Arguments of an operation that takes a single value.
QCborMap argument(const char *key, const QCborValue &value)
{
    QCborMap args;
    args.insert(QLatin1String(key), value);
    return args;
}
} // namespace

DeviceConfigManage *DeviceConfigManage::getInstance()
{
    static DeviceConfigManage instance;
    return &instance;
}

DeviceConfigManage::DeviceConfigManage(QObject *parent)
    : QObject(parent)
    , m_channel(new DeviceRequestChannel(this))
    , m_search(new DeviceSearch(this))
    , m_cache(std::make_unique<DeviceStateCache>())
{
    // Registered by name so that values of these types can travel through queued connections.
    qRegisterMetaType<NET_SDK::WINDOW_INFO>("NET_SDK::WINDOW_INFO");
    qRegisterMetaType<QSharedPointer<NET_SDK::NET_CFG>>("QSharedPointer<NET_SDK::NET_CFG>");
    qRegisterMetaType<NET_SDK::_SCREEN_OSD_INFO>("NET_SDK::_SCREEN_OSD_INFO");
    qRegisterMetaType<NET_SDK::_SCENE_INFO>("NET_SDK::_SCENE_INFO");

    connect(m_channel, &DeviceRequestChannel::notificationReceived, this, &DeviceConfigManage::onNotification);
    connect(m_channel, &DeviceRequestChannel::linkLost, this, &DeviceConfigManage::onLinkLost);
    // Queued like the cache's signals, so a listener that sends a request from its handler does
    // not run inside the search's own call.
    connect(m_search, &DeviceSearch::found, this, [this](QSharedPointer<NET_CFG> netCfg) {
        postSignal([this, netCfg]() { emit findDevice(netCfg); });
    });
}

DeviceConfigManage::~DeviceConfigManage()
{
    // The channel goes first: nothing it still reports may reach the cache.
    delete m_channel;
}

// ---------------------------------------------------------------- link

bool DeviceConfigManage::connectTcpServer(const QString &ip, int port)
{
    // Cleared before the attempt, so a failed connection also leaves the object logged out;
    // Login() has to run again on a new link.
    m_linkLost = false;
    m_loggedIn = false;
    return m_channel->connectTcp(ip, port);
}

bool DeviceConfigManage::openSerialPort(const QString &portName)
{
    m_linkLost = false;
    m_loggedIn = false;
    return m_channel->openSerial(portName);
}

bool DeviceConfigManage::isConnected() const
{
    return m_channel->isConnected();
}

void DeviceConfigManage::closeConnection()
{
    // Both facts are read before they are wiped below. disconnected() is posted here only when a
    // logged-in link is closed: after onLinkLost() m_loggedIn is already false, so one loss is not
    // reported twice.
    const bool reportClosed = m_loggedIn && m_channel->isConnected();
    m_loggedIn = false;
    m_channel->close();
    m_linkLost = false;
    if (reportClosed)
        postSignal([this]() { emit disconnected(); });
}

// Unlike closeConnection(), this reports the loss even if no login took place.
void DeviceConfigManage::onLinkLost()
{
    m_loggedIn = false;
    m_linkLost = true;
    postSignal([this]() { emit disconnected(); });
}

void DeviceConfigManage::onNotification(const QString &event, const QCborMap &args)
{
    // Output resolutions: the list is kept by ResolutionManager, not the cache.
    if (event == QLatin1String("syncResolutionList")) {
        applyResolutionList(args);
        return;
    }
    // Audio output: the source is kept here, not in the cache.
    if (event == QLatin1String("syncAudioOut")) {
        // A value out of range is logged and leaves m_audioOut alone, and no signal is posted for
        // it.
        if (applyAudioOut(args.value(QLatin1String("source")), "syncAudioOut")) {
            // Copied now, because the signal runs later and m_audioOut may have changed by then.
            const int source = m_audioOut;
            postSignal([this, source]() { emit syncAudioOut(source); });
        }
        return;
    }
    DeviceStateCache::Emitter emitter;
    // State is stored at once and the signal waits, so a listener reads a cache that already holds
    // the change. The emitter is filled in by the cache, which ties the event to its signal.
    if (!m_cache->applyNotification(event, args, &emitter))
        return;
    // Scenes: the changed scene's group list, and the scene a group shows.
    if (event == QLatin1String("syncSceneSave") || event == QLatin1String("syncSceneInfo")) {
        if (!applySceneChange(args, false))
            qCWarning(lcKestrane).noquote() << event << ": scene list not taken";
    } else if (event == QLatin1String("presetLoaded")) {
        // A missing group number reads as -1. An index of 0 or above marks a record the cache
        // knows; otherwise there is nothing to write the scene into.
        _SCREEN_GROUP_INFO record = m_cache->group(int(args.value(QLatin1String("group")).toInteger(-1)));
        if (record.index >= 0) {
            record.currentScene = int(args.value(QLatin1String("index")).toInteger(-1));
            m_cache->applyGroup(NetSdkCodec::toCbor(record));
        }
    }
    postSignal([this, emitter]() { emitter(*this); });
}

// The one place in this class that calls the channel's request(). A true return says nothing about
// the shape of the reply, so callers that need a result check it themselves.
bool DeviceConfigManage::request(const QString &op, const QCborMap &args, QCborValue *result, QString *error)
{
    return m_channel->request(op, args, result, error);
}

QString DeviceConfigManage::lastError() const
{
    return m_channel->lastError();
}

// Returns false in every case, which lets callers join the apply step and badReply() with ||: the
// error is recorded when applying fails and skipped when it succeeds. The text replaces the
// channel's last error, because the request itself went through.
bool DeviceConfigManage::badReply(const QString &op)
{
    m_channel->setLastError(QStringLiteral("bad reply"));
    qCWarning(lcKestrane).noquote() << op << ": malformed reply";
    return false;
}

// Collects signals for one pass of the event loop. Three calls before control returns to the loop
// queue three emitters but a single flushSignals(), which runs them in the order they were posted.
void DeviceConfigManage::postSignal(std::function<void()> emitter)
{
    m_signalQueue.append(std::move(emitter));
    if (m_flushQueued)
        return;
    m_flushQueued = true;
    QMetaObject::invokeMethod(this, &DeviceConfigManage::flushSignals, Qt::QueuedConnection);
}

void DeviceConfigManage::flushSignals()
{
    // Lowered before the emitters run, so a signal posted by a listener schedules a new flush
    // instead of waiting unseen in the queue.
    m_flushQueued = false;
    // The list is taken out first: a listener that posts appends to m_signalQueue, not to the list
    // being walked.
    const QList<std::function<void()>> queue = std::move(m_signalQueue);
    // A moved-from list has no promised content, so it is emptied explicitly.
    m_signalQueue.clear();
    for (const auto &emitter : queue)
        emitter();
}

// ---------------------------------------------------------------- settings

void DeviceConfigManage::setRequestTimeout(int ms)
{
    m_channel->setRequestTimeout(ms);
}

int DeviceConfigManage::requestTimeout() const
{
    return m_channel->requestTimeout();
}

void DeviceConfigManage::setHeartInterval(int ms)
{
    m_channel->setHeartInterval(ms);
}

int DeviceConfigManage::heartInterval() const
{
    return m_channel->heartInterval();
}

void DeviceConfigManage::setHeartMissLimit(int count)
{
    m_channel->setHeartMissLimit(count);
}

int DeviceConfigManage::heartMissLimit() const
{
    return m_channel->heartMissLimit();
}

// ---------------------------------------------------------------- login

bool DeviceConfigManage::Login(const QString &name, const QString &password)
{
    // Challenge and response: hello fetches a nonce, the proof is computed from it and the
    // password, and login sends the name with that proof. The password itself is not part of the
    // request. User and login flag are set only after the whole reply has been decoded.
    QCborValue hello;
    if (!request(QStringLiteral("hello"), QCborMap(), &hello))
        return false;
    const QByteArray nonce = hello.toMap().value(QLatin1String("nonce")).toByteArray();
    // A missing nonce or one of another type becomes an empty byte array, size 0, and fails here
    // as well. 8 and 256 bytes are the accepted ends.
    if (nonce.size() < 8 || nonce.size() > 256) {
        m_channel->setLastError(QStringLiteral("bad hello"));
        qCWarning(lcKestrane) << "Login: the device sent no usable nonce";
        return false;
    }
    // HMAC-SHA256 with the nonce as message and the UTF-8 password as key, giving 32 bytes; the
    // two roles and the encoding must stay as they are for the device to reach the same value.
    const QByteArray proof =
        QMessageAuthenticationCode::hash(nonce, password.toUtf8(), QCryptographicHash::Sha256);
    QCborMap args;
    args.insert(QLatin1String("name"), name);
    args.insert(QLatin1String("proof"), proof);
    QCborValue res;
    if (!request(QStringLiteral("login"), args, &res))
        return false;
    const QCborMap map = res.toMap();
    _USER_INFO user;
    const QCborValue matrix = map.value(QLatin1String("matrix"));
    // matrix has to be a real boolean; a missing one fails the login instead of counting as false.
    if (!NetSdkCodec::fromCbor(map.value(QLatin1String("user")), user) || !matrix.isBool()) {
        m_channel->setLastError(QStringLiteral("bad login reply"));
        qCWarning(lcKestrane) << "Login: malformed reply";
        return false;
    }
    m_cache->setLogin(user, matrix.toBool());
    m_loggedIn = true;
    if (m_channel->isAutoHeart())
        m_channel->startHeart();
    return true;
}

bool DeviceConfigManage::getNetCfg(_NET_CFG &netCfg)
{
    QCborValue res;
    if (!request(QStringLiteral("getNetCfg"), QCborMap(), &res))
        return false;
    // Decoded into a local record, so a failed request or a malformed reply leaves the caller's
    // netCfg as it was.
    _NET_CFG cfg;
    if (!NetSdkCodec::fromCbor(res, cfg))
        return badReply(QStringLiteral("getNetCfg"));
    netCfg = cfg;
    return true;
}

bool DeviceConfigManage::getNetCfg(_NET_CFG *netCfg)
{
    if (!netCfg) {
        m_channel->setLastError(QStringLiteral("no record"));
        return false;
    }
    return getNetCfg(*netCfg);
}

bool DeviceConfigManage::setNetCfg(const _NET_CFG &netCfg)
{
    return request(QStringLiteral("setNetCfg"), argument("cfg", NetSdkCodec::toCbor(netCfg)));
}

// With refresh false this answers from the cache, which may hold nothing yet. A failed refresh
// hands null to the cache instead of keeping the old record, unlike the port and group list
// getters, which fall back on what they have. The pointer comes from the cache, so copy what must
// outlast the next refresh.
const _DEV_INFO *DeviceConfigManage::getDevInfo(bool refresh)
{
    if (refresh) {
        QCborValue res;
        _DEV_INFO info;
        if (!request(QStringLiteral("getDevInfo"), QCborMap(), &res) || !NetSdkCodec::fromCbor(res, info)) {
            qCWarning(lcKestrane) << "getDevInfo: no device information";
            m_cache->setDevInfo(nullptr);
            return nullptr;
        }
        m_cache->setDevInfo(&info);
    }
    return m_cache->devInfo();
}

// Loads the device's state from one reply. The order limits what a bad reply can disturb: the
// resolution list is decoded into a local set before the cache is touched, and ResolutionManager
// gets it after the cache has accepted the rest. The card flag, the playing group and the audio
// source follow as optional fields.
bool DeviceConfigManage::getInitData()
{
    QCborValue res;
    if (!request(QStringLiteral("getInitData"), QCborMap(), &res))
        return false;
    // The resolution list is optional; one that is there must be sound.
    std::set<_RESOLUTION_INFO> resolutions;
    const QCborValue resolutionList = res.toMap().value(QLatin1String("resolutions"));
    if (!resolutionList.isUndefined() && !NetSdkCodec::fromCborArray(resolutionList, resolutions))
        return badReply(QStringLiteral("getInitData"));
    if (!m_cache->applyInitData(res))
        return badReply(QStringLiteral("getInitData"));
    if (!resolutionList.isUndefined())
        ResolutionManager::getInstance()->setItems(resolutions);
    // Absent on a device that predates the card: no card.
    m_cache->setAdvanceCtrlCard(res.toMap().value(QLatin1String("advanceCtrlCard")).toBool(false));
    // The group whose scene plan plays, -1 none (absent: none).
    int pollingGroup = -1;
    // The last argument keeps this silent: the state is loaded, not changed, so no signal is
    // posted. A value below -1 is refused by readInt() and counts as none.
    if (NetSdkCodec::readInt(res.toMap().value(QLatin1String("pollingGroup")), pollingGroup, -1) && pollingGroup >= 0)
        setPollingState(pollingGroup, true, false);
    // Audio output: absent on a device without one, none; a bad value costs
    // only this field.
    m_audioOut = -1;
    const QCborValue audioOut = res.toMap().value(QLatin1String("audioOut"));
    // applyAudioOut() keeps the old value when it refuses one, so the reset to -1 above is what
    // turns a bad field into none.
    if (!audioOut.isUndefined())
        applyAudioOut(audioOut, "getInitData");
    return true;
}

bool DeviceConfigManage::isMatrix() const
{
    return m_cache->isMatrix();
}

_USER_INFO DeviceConfigManage::getLoginUserInfo() const
{
    return m_cache->loginUser();
}

bool DeviceConfigManage::getPreviewFlag() const
{
    return m_cache->previewFlag();
}

bool DeviceConfigManage::setPreviewFlag(bool flag)
{
    if (!request(QStringLiteral("setPreviewFlag"), argument("flag", flag)))
        return false;
    m_cache->setPreviewFlag(flag);
    return true;
}

bool DeviceConfigManage::setDeviceStatus(int status)
{
    return request(QStringLiteral("setDeviceStatus"), argument("status", status));
}

bool DeviceConfigManage::restoreFactory()
{
    return request(QStringLiteral("restoreFactory"));
}

bool DeviceConfigManage::reboot()
{
    return request(QStringLiteral("reboot"));
}

bool DeviceConfigManage::isAdvanceCtrlCard() const
{
    return m_cache->advanceCtrlCard();
}

QString DeviceConfigManage::getVersionInfo() const
{
    const _DEV_INFO *info = m_cache->devInfo();
    return info ? info->serverVersion : QString();
}

// ---------------------------------------------------------------- heartbeat

void DeviceConfigManage::setAutoHeart(bool enable)
{
    m_channel->setAutoHeart(enable);
}

bool DeviceConfigManage::isAutoHeart() const
{
    return m_channel->isAutoHeart();
}

void DeviceConfigManage::startHeart()
{
    m_channel->startHeart();
}

void DeviceConfigManage::stopHeart()
{
    m_channel->stopHeart();
}

bool DeviceConfigManage::isHeartRunning() const
{
    return m_channel->isHeartRunning();
}

// ---------------------------------------------------------------- search

bool DeviceConfigManage::initBroadcast()
{
    return m_search->open();
}

void DeviceConfigManage::setSearchTarget(const QHostAddress &address, quint16 port)
{
    m_search->setTarget(address, port);
}

QHostAddress DeviceConfigManage::searchAddress() const
{
    return m_search->address();
}

quint16 DeviceConfigManage::searchPort() const
{
    return m_search->port();
}

void DeviceConfigManage::searchDevice()
{
    m_search->search();
}

bool DeviceConfigManage::setNetCfgBroadcast(const _NET_CFG &netCfg)
{
    return m_search->setNetCfg(netCfg, m_channel->requestTimeout());
}

// ---------------------------------------------------------------- ports

_CARD_PORT_INFO DeviceConfigManage::getInputCardPortInfo(int index) const
{
    return m_cache->inputPort(index);
}

_CARD_PORT_INFO DeviceConfigManage::getOutputCardPortInfo(int index) const
{
    return m_cache->outputPort(index);
}

// A caller cannot tell a fresh list from a cached one by the result: if the request fails or the
// reply is refused, a warning is logged and the ports in the cache are returned. Without refresh
// nothing is sent.
std::set<_CARD_PORT_INFO> DeviceConfigManage::getInputCardPortList(bool refresh)
{
    QCborValue res;
    // The order of the conditions matters: no refresh ends the test at once, and the reply is
    // applied only after a successful request. The flag true stands for input ports, false for
    // outputs.
    if (refresh && (!request(QStringLiteral("getInputCardPortList"), QCborMap(), &res) || !m_cache->applyPortList(res, true)))
        qCWarning(lcKestrane) << "getInputCardPortList: re-read failed, answering from the cache";
    return m_cache->inputPorts();
}

std::set<_CARD_PORT_INFO> DeviceConfigManage::getOutputCardPortList(bool refresh)
{
    QCborValue res;
    if (refresh && (!request(QStringLiteral("getOutputCardPortList"), QCborMap(), &res) || !m_cache->applyPortList(res, false)))
        qCWarning(lcKestrane) << "getOutputCardPortList: re-read failed, answering from the cache";
    return m_cache->outputPorts();
}

// The cache takes the port record from the reply, not the name passed in, so it shows what the
// device reports as stored.
bool DeviceConfigManage::reNameInputCardPort(int index, const QString &name)
{
    QCborMap args;
    args.insert(QLatin1String("port"), index);
    args.insert(QLatin1String("name"), name);
    QCborValue res;
    if (!request(QStringLiteral("reNameInputCardPort"), args, &res))
        return false;
    return m_cache->applyInputPort(res.toMap().value(QLatin1String("port")))
        || badReply(QStringLiteral("reNameInputCardPort"));
}

bool DeviceConfigManage::reNameOutputCardPort(int index, const QString &name)
{
    QCborMap args;
    args.insert(QLatin1String("port"), index);
    args.insert(QLatin1String("name"), name);
    QCborValue res;
    if (!request(QStringLiteral("reNameOutputCardPort"), args, &res))
        return false;
    return m_cache->applyOutputPort(res.toMap().value(QLatin1String("port")))
        || badReply(QStringLiteral("reNameOutputCardPort"));
}

// flag is accepted but not sent. The reply brings an input port record, stored as after a rename.
bool DeviceConfigManage::setIpCardNetCfg(int port, const QString &address, bool flag)
{
    Q_UNUSED(flag)
    QCborMap args;
    args.insert(QLatin1String("port"), port);
    args.insert(QLatin1String("address"), address);
    QCborValue res;
    if (!request(QStringLiteral("setIpCardNetCfg"), args, &res))
        return false;
    return m_cache->applyInputPort(res.toMap().value(QLatin1String("port"))) || badReply(QStringLiteral("setIpCardNetCfg"));
}

// ---------------------------------------------------------------- groups

std::set<_SCREEN_GROUP_INFO> DeviceConfigManage::getScreenGroupInfoList(bool refresh)
{
    QCborValue res;
    if (refresh && (!request(QStringLiteral("getScreenGroupInfoList"), QCborMap(), &res) || !m_cache->applyGroupList(res)))
        qCWarning(lcKestrane) << "getScreenGroupInfoList: re-read failed, answering from the cache";
    return m_cache->groups();
}

_SCREEN_GROUP_INFO DeviceConfigManage::getScreenGroupInfo() const
{
    return m_cache->group(m_cache->currentGroup());
}

_SCREEN_GROUP_INFO DeviceConfigManage::getScreenGroupInfo(int index) const
{
    return m_cache->group(index);
}

bool DeviceConfigManage::setScreenGroupInfo(const _SCREEN_GROUP_INFO &groupInfo)
{
    QCborValue res;
    if (!request(QStringLiteral("setScreenGroupInfo"), argument("group", NetSdkCodec::toCbor(groupInfo)), &res))
        return false;
    return m_cache->applyGroup(res.toMap().value(QLatin1String("group")))
        || badReply(QStringLiteral("setScreenGroupInfo"));
}

int DeviceConfigManage::currentGroupIndex() const
{
    return m_cache->currentGroup();
}

// The reply names the group and brings its windows. They are stored first and the current group is
// switched afterwards, to the number in the reply, so getWindowInfoList() does not point at a
// group whose windows are still missing.
bool DeviceConfigManage::setCurrentGroupIndex(int index)
{
    QCborValue res;
    if (!request(QStringLiteral("setCurrentGroupIndex"), argument("group", index), &res))
        return false;
    int group = -1;
    if (!m_cache->applyGroupWindows(res, &group))
        return badReply(QStringLiteral("setCurrentGroupIndex"));
    m_cache->setCurrentGroup(group);
    return true;
}

bool DeviceConfigManage::setErrorPortList(const QList<int> &ports)
{
    QCborValue res;
    if (!request(QStringLiteral("setErrorPortList"), argument("ports", NetSdkCodec::toCborArray(ports)), &res))
        return false;
    return m_cache->applyPortList(res.toMap().value(QLatin1String("ports")), false)
        || badReply(QStringLiteral("setErrorPortList"));
}

// Measures from the origin to the farthest right and bottom edges. Two 1920 by 1080 screens at x 0
// and x 1920 give width max(1920, 3840) = 3840 and height 1080. A gap at the left or top counts
// in, and a group without screens gives 0 by 0.
QSize DeviceConfigManage::getScreenSize() const
{
    const _SCREEN_GROUP_INFO group = getScreenGroupInfo();
    int width = 0;
    int height = 0;
    for (const auto &screen : group.screens) {
        width = qMax(width, screen.x + screen.width);
        height = qMax(height, screen.y + screen.height);
    }
    return QSize(width, height);
}

int DeviceConfigManage::getMaxWindowCount() const
{
    return m_cache->maxWindowCount();
}

_SCREEN_OSD_INFO DeviceConfigManage::getScreenOSDInfo() const
{
    return m_cache->osdInfo();
}

bool DeviceConfigManage::isPollingSceneCurrent() const
{
    return m_cache->isPolling(m_cache->currentGroup());
}

// ---------------------------------------------------------------- split layouts and the background picture

bool DeviceConfigManage::setCurrentGroupSplitLayout(int layout)
{
    // Nothing is read from this reply, so the cached group record is fetched, changed and written
    // back through applyGroup(). An index below 0 means there is no current group record to
    // change.
    if (!request(QStringLiteral("setCurrentGroupSplitLayout"), argument("layout", layout)))
        return false;
    _SCREEN_GROUP_INFO group = m_cache->group(m_cache->currentGroup());
    if (group.index >= 0) {
        group.splitLayout = layout;
        m_cache->applyGroup(NetSdkCodec::toCbor(group));
    }
    return true;
}

bool DeviceConfigManage::uploadScreenBKG(const QByteArray &picture)
{
    return request(QStringLiteral("uploadScreenBKG"), argument("picture", picture));
}

// Shared by opening and closing the background picture. The reply is applied as a group's windows,
// and windowListChanged() is posted after that, so listeners that read the list find the new one.
bool DeviceConfigManage::backgroundRequest(const QString &op)
{
    QCborValue res;
    if (!request(op, QCborMap(), &res))
        return false;
    if (!m_cache->applyGroupWindows(res, nullptr))
        return badReply(op);
    postSignal([this]() { emit windowListChanged(); });
    return true;
}

bool DeviceConfigManage::setScreenBKGOpen()
{
    return backgroundRequest(QStringLiteral("setScreenBKGOpen"));
}

bool DeviceConfigManage::setScreenBKGClose()
{
    return backgroundRequest(QStringLiteral("setScreenBKGClose"));
}

// ---------------------------------------------------------------- windows

std::set<_WINDOW_INFO> DeviceConfigManage::getWindowInfoList() const
{
    return m_cache->windows(m_cache->currentGroup());
}

// On failure the windows cached for this group are returned with a warning in the log;
// updateWindowInfoList() is the variant that reports failure to the caller.
std::set<_WINDOW_INFO> DeviceConfigManage::getWindowInfoListFromServer(int groupIndex)
{
    QCborValue res;
    if (!request(QStringLiteral("getWindowInfoList"), argument("group", groupIndex), &res)
        || !m_cache->applyWindowList(groupIndex, res))
        qCWarning(lcKestrane) << "getWindowInfoListFromServer: re-read failed, answering from the cache";
    return m_cache->windows(groupIndex);
}

bool DeviceConfigManage::updateWindowInfoList()
{
    // Kept in a local, so the reply is stored under the group that was asked for even if the
    // current group changes during the wait.
    const int group = m_cache->currentGroup();
    QCborValue res;
    if (!request(QStringLiteral("getWindowInfoList"), argument("group", group), &res))
        return false;
    return m_cache->applyWindowList(group, res) || badReply(QStringLiteral("updateWindowInfoList"));
}

// Common path of the commands that act on one window. The caller passes the extra arguments, for
// topWindow a flag, and this adds the window record to its own copy of the map. The cache then
// follows the reply, not the record that was sent.
bool DeviceConfigManage::windowRequest(const QString &op, const _WINDOW_INFO &windowInfo, QCborMap args)
{
    args.insert(QLatin1String("window"), NetSdkCodec::toCbor(windowInfo));
    QCborValue res;
    if (!request(op, args, &res))
        return false;
    return m_cache->applyWindowResult(res, nullptr) || badReply(op);
}

bool DeviceConfigManage::openWindow(const _WINDOW_INFO &windowInfo)
{
    return windowRequest(QStringLiteral("openWindow"), windowInfo, QCborMap());
}

bool DeviceConfigManage::moveWindow(const _WINDOW_INFO &windowInfo)
{
    return windowRequest(QStringLiteral("moveWindow"), windowInfo, QCborMap());
}

bool DeviceConfigManage::closeWindow(const _WINDOW_INFO &windowInfo)
{
    return windowRequest(QStringLiteral("closeWindow"), windowInfo, QCborMap());
}

bool DeviceConfigManage::changeWindowSource(const _WINDOW_INFO &windowInfo)
{
    return windowRequest(QStringLiteral("changeWindowSource"), windowInfo, QCborMap());
}

bool DeviceConfigManage::topWindow(const _WINDOW_INFO &windowInfo, bool flag)
{
    return windowRequest(QStringLiteral("topWindow"), windowInfo, argument("flag", flag));
}

bool DeviceConfigManage::bottomWindow(const _WINDOW_INFO &windowInfo, bool flag)
{
    return windowRequest(QStringLiteral("bottomWindow"), windowInfo, argument("flag", flag));
}

bool DeviceConfigManage::setWindowAttribut(const _WINDOW_INFO &windowInfo, const QString &name, bool value)
{
    QCborMap args;
    args.insert(QLatin1String("name"), name);
    args.insert(QLatin1String("value"), value);
    return windowRequest(QStringLiteral("setWindowAttribut"), windowInfo, args);
}

bool DeviceConfigManage::clearWindow()
{
    QCborValue res;
    if (!request(QStringLiteral("clearWindow"), argument("group", m_cache->currentGroup()), &res))
        return false;
    return m_cache->applyGroupWindows(res, nullptr) || badReply(QStringLiteral("clearWindow"));
}

// ---------------------------------------------------------------- scenes and subtitle

std::set<_SCENE_INFO> DeviceConfigManage::getSceneInfoListAll(bool refresh)
{
    QCborValue res;
    if (refresh && (!request(QStringLiteral("getSceneInfoList"), QCborMap(), &res) || !m_cache->applySceneList(res)))
        qCWarning(lcKestrane) << "getSceneInfoListAll: re-read failed, answering from the cache";
    return m_cache->scenes();
}

// Nothing is read from the reply; the cached scenes of the current group are dropped once the
// request has succeeded, so a failure leaves them in place.
bool DeviceConfigManage::clearScene()
{
    if (!request(QStringLiteral("clearScene")))
        return false;
    m_cache->dropScenes(m_cache->currentGroup());
    return true;
}

// ---------------------------------------------------------------- scenes of the current group

namespace {
// The group's scenes in the cache replaced by list (all other groups kept).
std::set<_SCENE_INFO> withGroupScenes(const std::set<_SCENE_INFO> &all, int group, const std::set<_SCENE_INFO> &list)
{
    // Group 0 with scenes 1 and 2 and group 1 with scene 5, given the list {2} for group 0,
    // becomes scene 2 in group 0 and scene 5 in group 1: scene 1 is gone because the list lacks
    // it.
    std::set<_SCENE_INFO> result;
    for (const _SCENE_INFO &scene : all) {
        if (scene.groupIndex != group)
            result.insert(scene);
    }
    for (const _SCENE_INFO &scene : list) {
        if (scene.groupIndex == group)
            result.insert(scene);
    }
    return result;
}
} // namespace

// Merges a scene reply or notification into the cached scenes. If the map has a scenes list, it
// replaces the group's scenes; if not, the single scene record is added, replaced or, with
// removed, taken out. The work is done on a copy, so a malformed field returns false before the
// cache is touched.
bool DeviceConfigManage::applySceneChange(const QCborMap &map, bool removed)
{
    _SCENE_INFO scene;
    if (!NetSdkCodec::fromCbor(map.value(QLatin1String("scene")), scene))
        return false;
    // An explicit group number overrides the one in the scene record; it decides which group the
    // list replaces.
    int group = scene.groupIndex;
    const QCborValue groupValue = map.value(QLatin1String("group"));
    if (!groupValue.isUndefined() && !NetSdkCodec::readInt(groupValue, group, -1))
        return false;
    std::set<_SCENE_INFO> all = m_cache->scenes();
    const QCborValue list = map.value(QLatin1String("scenes"));
    if (!list.isUndefined()) {
        // The group's whole list: it follows deletions and clears as well.
        std::set<_SCENE_INFO> groupScenes;
        if (!NetSdkCodec::fromCborArray(list, groupScenes))
            return false;
        all = withGroupScenes(all, group, groupScenes);
    } else if (scene.index >= 0 && scene.groupIndex >= 0) {
        // Erased before the insert because std::set::insert() leaves an equal element in place: a
        // renamed scene has the same index and group, and its old name would stay.
        all.erase(scene);
        if (!removed)
            all.insert(scene);
    }
    return m_cache->applySceneList(NetSdkCodec::toCborArray(all));
}

bool DeviceConfigManage::sceneRequest(const QString &op, const QCborMap &args, bool removed)
{
    QCborValue res;
    if (!request(op, args, &res))
        return false;
    return applySceneChange(res.toMap(), removed) || badReply(op);
}

std::set<_SCENE_INFO> DeviceConfigManage::getSceneInfoList()
{
    std::set<_SCENE_INFO> list;
    const int group = m_cache->currentGroup();
    for (const _SCENE_INFO &scene : m_cache->scenes()) {
        if (scene.groupIndex == group)
            list.insert(scene);
    }
    return list;
}

// The key is filled with index and group alone, so the lookup depends on _SCENE_INFO being ordered
// by these two. A miss gives a default record, not an error.
_SCENE_INFO DeviceConfigManage::getSceneInfo(int index)
{
    _SCENE_INFO key;
    key.index = index;
    key.groupIndex = m_cache->currentGroup();
    const std::set<_SCENE_INFO> all = m_cache->scenes();
    const auto it = all.find(key);
    return it == all.end() ? _SCENE_INFO() : *it;
}

// -1 means the request failed, the reply was unreadable or the device itself answered -1, which
// readInt() lets through.
int DeviceConfigManage::getFreeSceneIndex()
{
    QCborValue res;
    if (!request(QStringLiteral("getFreeSceneIndex"), QCborMap(), &res))
        return -1;
    int index = -1;
    if (!NetSdkCodec::readInt(res.toMap().value(QLatin1String("index")), index, -1)) {
        badReply(QStringLiteral("getFreeSceneIndex"));
        return -1;
    }
    return index;
}

bool DeviceConfigManage::saveScene(int index, const QString &name)
{
    QCborMap args;
    args.insert(QLatin1String("index"), index);
    args.insert(QLatin1String("name"), name);
    return sceneRequest(QStringLiteral("saveScene"), args, false);
}

// Takes over what the reply says about the recall: first the windows and the group they belong to,
// then the ports if it has them, then the scene number on that group's record. flag is not sent.
bool DeviceConfigManage::callScene(int index, bool flag)
{
    Q_UNUSED(flag)
    QCborValue res;
    if (!request(QStringLiteral("callScene"), argument("index", index), &res))
        return false;
    int group = -1;
    if (!m_cache->applyGroupWindows(res, &group))
        return badReply(QStringLiteral("callScene"));
    // matrix routing: a matrix switcher's reply carries the recalled routes
    const QCborValue ports = res.toMap().value(QLatin1String("ports"));
    if (!ports.isUndefined() && !m_cache->applyPortList(ports, false))
        return badReply(QStringLiteral("callScene"));
    // The device shows that scene on the group now, as after presetLoaded.
    _SCREEN_GROUP_INFO record = m_cache->group(group);
    if (record.index >= 0) {
        record.currentScene = index;
        m_cache->applyGroup(NetSdkCodec::toCbor(record));
    }
    return true;
}

// removed is true because the reply has to carry a scene record even here; without the flag
// applySceneChange() would insert that scene again when no list comes with it.
bool DeviceConfigManage::deleteScene(int index, bool flag)
{
    Q_UNUSED(flag)
    return sceneRequest(QStringLiteral("deleteScene"), argument("index", index), true);
}

bool DeviceConfigManage::reNameScene(int index, const QString &name)
{
    QCborMap args;
    args.insert(QLatin1String("index"), index);
    args.insert(QLatin1String("name"), name);
    return sceneRequest(QStringLiteral("reNameScene"), args, false);
}

// Checks the file before any traffic. A file that cannot be opened, is empty or is too large ends
// here with a log entry, and lastError() is left as it was.
bool DeviceConfigManage::uploadSceneSnap(const QString &name, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcKestrane).noquote() << "uploadSceneSnap: cannot read" << path << ":" << file.errorString();
        return false;
    }
    // One byte more than allowed tells an oversized file, whatever it claims to be.
    const QByteArray picture = file.read(MaxSceneSnapBytes + 1);
    if (picture.isEmpty() || picture.size() > MaxSceneSnapBytes) {
        qCWarning(lcKestrane).noquote() << "uploadSceneSnap:" << path << "is empty or holds more than"
                                        << MaxSceneSnapBytes << "bytes";
        return false;
    }
    QCborMap args;
    args.insert(QLatin1String("name"), name);
    args.insert(QLatin1String("picture"), picture);
    return request(QStringLiteral("uploadSceneSnap"), args);
}

// post is false while initial data is loaded and true after a command, when listeners have to hear
// of the change.
void DeviceConfigManage::setPollingState(int group, bool running, bool post)
{
    // Through the notification's own row, so the cache keeps one rule.
    QCborMap args;
    args.insert(QLatin1String("group"), group);
    args.insert(QLatin1String("running"), running);
    DeviceStateCache::Emitter emitter;
    if (m_cache->applyNotification(QStringLiteral("pollingStatus"), args, &emitter) && post)
        postSignal([this, emitter]() { emitter(*this); });
}

// The request names no group; once it succeeds, the cache's current group is the one marked as
// playing.
bool DeviceConfigManage::startPollingScene()
{
    if (!request(QStringLiteral("startPollingScene")))
        return false;
    setPollingState(m_cache->currentGroup(), true, true);
    return true;
}

bool DeviceConfigManage::stopPollingScene()
{
    if (!request(QStringLiteral("stopPollingScene")))
        return false;
    // The device plays at most one plan; whichever played has stopped.
    bool reported = false;
    for (const _SCREEN_GROUP_INFO &group : m_cache->groups()) {
        if (m_cache->isPolling(group.index)) {
            setPollingState(group.index, false, true);
            reported = true;
        }
    }
    // If the cache knew of no playing group, the current one is still put through as stopped, so
    // the command does not pass without a report.
    if (!reported)
        setPollingState(m_cache->currentGroup(), false, true);
    return true;
}

bool DeviceConfigManage::isPollingScene() const
{
    for (const _SCREEN_GROUP_INFO &group : m_cache->groups()) {
        if (m_cache->isPolling(group.index))
            return true;
    }
    return false;
}

bool DeviceConfigManage::setScreenOSDVisible(bool visible, bool flag)
{
    QCborMap args;
    args.insert(QLatin1String("visible"), visible);
    args.insert(QLatin1String("flag"), flag);
    return request(QStringLiteral("setScreenOSDVisible"), args);
}

// ---------------------------------------------------------------- subtitle bitmap and input clipping

bool DeviceConfigManage::storeOsdInfo(const QCborValue &record)
{
    // The cache takes a subtitle only the way a syncOSDInfo brings it; its
    // signal is not posted, since nothing changed on the device.
    QCborMap args;
    args.insert(QLatin1String("osd"), record);
    DeviceStateCache::Emitter unused;
    return m_cache->applyNotification(QStringLiteral("syncOSDInfo"), args, &unused);
}

// Without refresh nothing is sent and the result is true; getScreenOSDInfo() then gives the cached
// subtitle. With refresh, true means the cache has taken the new record.
bool DeviceConfigManage::getScreenOSD(bool refresh)
{
    if (!refresh)
        return true;
    QCborValue res;
    if (!request(QStringLiteral("getScreenOSDInfo"), QCborMap(), &res))
        return false;
    return storeOsdInfo(res) || badReply(QStringLiteral("getScreenOSD"));
}

bool DeviceConfigManage::uploadScreenOSD(const QByteArray &bitmap, int width, int height)
{
    QCborMap args;
    args.insert(QLatin1String("bitmap"), bitmap);
    args.insert(QLatin1String("width"), width);
    args.insert(QLatin1String("height"), height);
    return request(QStringLiteral("uploadScreenOSD"), args);
}

// The same encoded record is sent and then stored. The result of storing is ignored, because the
// request has already succeeded by then.
bool DeviceConfigManage::setScreenOSDInfo(const _SCREEN_OSD_INFO &osdInfo)
{
    const QCborMap record = NetSdkCodec::toCbor(osdInfo);
    if (!request(QStringLiteral("setScreenOSDInfo"), argument("osd", record)))
        return false;
    storeOsdInfo(record);
    return true;
}

bool DeviceConfigManage::getInputCardClip(int port)
{
    QCborValue res;
    if (!request(QStringLiteral("getInputCardClip"), argument("port", port), &res))
        return false;
    return m_cache->applyInputPort(res.toMap().value(QLatin1String("port")))
        || badReply(QStringLiteral("getInputCardClip"));
}

bool DeviceConfigManage::setInputCardClip(int port, int left, int top, int right, int bottom)
{
    QCborMap args;
    args.insert(QLatin1String("port"), port);
    args.insert(QLatin1String("left"), left);
    args.insert(QLatin1String("top"), top);
    args.insert(QLatin1String("right"), right);
    args.insert(QLatin1String("bottom"), bottom);
    QCborValue res;
    if (!request(QStringLiteral("setInputCardClip"), args, &res))
        return false;
    // Here the reply holds a list under ports, not one record under port, so it goes through
    // applyPortList() with the input flag.
    return m_cache->applyPortList(res.toMap().value(QLatin1String("ports")), true)
        || badReply(QStringLiteral("setInputCardClip"));
}

// ---------------------------------------------------------------- maintenance

bool DeviceConfigManage::sendData(const QByteArray &data, bool waitReply, QByteArray &reply, int timeoutMs,
                                  const QString &text)
{
    // Passes raw bytes on. A timeoutMs above 0 replaces the link's bound for this request; 0 or
    // less keeps it. reply is written only when the answer holds a byte array, so a failed call
    // leaves it alone.
    QCborMap args;
    args.insert(QLatin1String("data"), data);
    args.insert(QLatin1String("wait"), waitReply);
    args.insert(QLatin1String("text"), text);
    // This call's own bound; the link's bound comes back afterwards.
    const int previous = m_channel->requestTimeout();
    if (timeoutMs > 0)
        m_channel->setRequestTimeout(timeoutMs);
    QCborValue res;
    const bool answered = request(QStringLiteral("sendData"), args, &res);
    // Restored before the result is looked at, so the failing path gets the old bound back too.
    m_channel->setRequestTimeout(previous);
    if (!answered)
        return false;
    const QCborValue bytes = res.toMap().value(QLatin1String("reply"));
    // Needed with waitReply false as well: the answer then still has to contain reply, even if
    // empty.
    if (!bytes.isByteArray())
        return badReply(QStringLiteral("sendData"));
    reply = bytes.toByteArray();
    return true;
}

bool DeviceConfigManage::sendDataEx(const QByteArray &data, int baud)
{
    QCborMap args;
    args.insert(QLatin1String("data"), data);
    args.insert(QLatin1String("baud"), baud);
    return request(QStringLiteral("sendDataEx"), args);
}

// With refresh this sends one request per known group, and a group whose request fails is answered
// from its cached windows. The result merges the groups into one set, so windows that compare
// equal across groups count once.
std::set<_WINDOW_INFO> DeviceConfigManage::getWindowInfoListAll(bool refresh)
{
    if (refresh) {
        for (const _SCREEN_GROUP_INFO &group : m_cache->groups())
            getWindowInfoListFromServer(group.index);
    }
    std::set<_WINDOW_INFO> all;
    for (const _SCREEN_GROUP_INFO &group : m_cache->groups()) {
        const std::set<_WINDOW_INFO> windows = m_cache->windows(group.index);
        all.insert(windows.begin(), windows.end());
    }
    return all;
}

// The result speaks for the write alone. The list is read back so the cache holds the device's
// version; if that fails, a warning is logged and true is still returned.
bool DeviceConfigManage::setSceneInfoList(const std::set<_SCENE_INFO> &scenes)
{
    if (!request(QStringLiteral("setSceneInfoList"), argument("scenes", NetSdkCodec::toCborArray(scenes))))
        return false;
    QCborValue res;
    if (!request(QStringLiteral("getSceneInfoList"), QCborMap(), &res) || !m_cache->applySceneList(res))
        qCWarning(lcKestrane) << "setSceneInfoList: scenes not re-read";
    return true;
}

QMap<int, int> DeviceConfigManage::getMatrixStatus(bool refresh)
{
    Q_UNUSED(refresh) // the routes are always asked for: the cache keeps them as windows
    QMap<int, int> routes;
    QCborValue res;
    if (!request(QStringLiteral("getMatrixStatus"), QCborMap(), &res)) {
        qCWarning(lcKestrane) << "getMatrixStatus: no answer";
        return routes;
    }
    // Anything but a map becomes an empty one here, so a reply without routes gives an empty
    // result like a failed request. Pairs that are not integers are skipped one by one.
    const QCborMap map = res.toMap().value(QLatin1String("routes")).toMap();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (it.key().isInteger() && it.value().isInteger())
            routes.insert(int(it.key().toInteger()), int(it.value().toInteger()));
    }
    return routes;
}

// Setting the flag loads the initial data again, clearing it does not. A failed reload is logged
// and the result stays true, since the flag itself was accepted.
bool DeviceConfigManage::setRecoverFlag(bool flag)
{
    if (!request(QStringLiteral("setRecoverFlag"), argument("flag", flag)))
        return false;
    if (flag && !getInitData())
        qCWarning(lcKestrane) << "setRecoverFlag: state not re-read";
    return true;
}

bool DeviceConfigManage::pollingScene(const std::list<int> &scenes, bool loop, int seconds, bool start)
{
    return pollingScene(QList<int>(scenes.cbegin(), scenes.cend()), loop, seconds, start);
}

bool DeviceConfigManage::pollingScene(const QList<int> &scenes, bool loop, int seconds, bool start)
{
    QCborMap args;
    args.insert(QLatin1String("scenes"), NetSdkCodec::toCborArray(scenes));
    args.insert(QLatin1String("seconds"), seconds);
    args.insert(QLatin1String("loop"), loop);
    args.insert(QLatin1String("start"), start);
    QCborValue res;
    if (!request(QStringLiteral("pollingScene"), args, &res))
        return false;
    // The group record with its new plan; a device that leaves it out is
    // read again at the next initial data.
    const QCborValue group = res.toMap().value(QLatin1String("group"));
    if (!group.isUndefined() && !m_cache->applyGroup(group))
        return badReply(QStringLiteral("pollingScene"));
    return true;
}

bool DeviceConfigManage::setMatrixSplicing(bool flag, int param1, int param2)
{
    QCborMap args;
    args.insert(QLatin1String("flag"), flag);
    args.insert(QLatin1String("param1"), param1);
    args.insert(QLatin1String("param2"), param2);
    return request(QStringLiteral("setMatrixSplicing"), args);
}

bool DeviceConfigManage::setLcdText(int line, const QString &text)
{
    QCborMap args;
    args.insert(QLatin1String("line"), line);
    args.insert(QLatin1String("text"), text);
    return request(QStringLiteral("setLcdText"), args);
}

bool DeviceConfigManage::setFanSpeed(_FAN_SPEED speed)
{
    return request(QStringLiteral("setFanSpeed"), argument("speed", int(speed)));
}

bool DeviceConfigManage::setExctrlBaudRate(int baudRate)
{
    return request(QStringLiteral("setExctrlBaudRate"), argument("rate", baudRate));
}

// Asks the device on each call and keeps nothing in the cache. The reply has inputs and outputs,
// of which one list is decoded. One malformed slot discards the whole list, so an empty result
// means failure or no slots, and a partial list is not returned.
QList<_CARD_SLOT_INFO> DeviceConfigManage::getCardSlotList(bool input)
{
    QList<_CARD_SLOT_INFO> slotList;
    QCborValue res;
    if (!request(QStringLiteral("getCardSlotList"), QCborMap(), &res))
        return slotList;
    const QCborArray array = res.toMap().value(input ? QLatin1String("inputs") : QLatin1String("outputs")).toArray();
    for (const QCborValue &item : array) {
        _CARD_SLOT_INFO info;
        if (!NetSdkCodec::fromCbor(item, info)) {
            badReply(QStringLiteral("getCardSlotList"));
            return QList<_CARD_SLOT_INFO>();
        }
        slotList.append(info);
    }
    return slotList;
}

// Costs a full getCardSlotList request per call; to look up several slots, read the list once. A
// slot that is not found gives a default record.
_CARD_SLOT_INFO DeviceConfigManage::getInputCardInfo(int slot)
{
    for (const _CARD_SLOT_INFO &info : getCardSlotList(true)) {
        if (info.slotIndex == slot)
            return info;
    }
    return _CARD_SLOT_INFO();
}

_CARD_SLOT_INFO DeviceConfigManage::getOutputCardInfo(int slot)
{
    for (const _CARD_SLOT_INFO &info : getCardSlotList(false)) {
        if (info.slotIndex == slot)
            return info;
    }
    return _CARD_SLOT_INFO();
}

// ---------------------------------------------------------------- custom EDID slots

bool DeviceConfigManage::getCustomEdidNames(QStringList &names)
{
    QCborValue res;
    if (!request(QStringLiteral("getCustomEdidList"), QCborMap(), &res))
        return false;
    const QCborValue list = res.toMap().value(QLatin1String("names"));
    if (!list.isArray())
        return badReply(QStringLiteral("getCustomEdidList"));
    // Names are gathered here and handed over at the end, so one entry that is not text fails the
    // call and leaves the caller's list unchanged.
    QStringList read;
    for (const QCborValue &name : list.toArray()) {
        if (!name.isString())
            return badReply(QStringLiteral("getCustomEdidList"));
        read.append(name.toString());
    }
    names = read;
    return true;
}

bool DeviceConfigManage::setCustomEdidName(int index, const QString &name)
{
    QCborMap args;
    args.insert(QLatin1String("slot"), index);
    // Names sent to the device: the one 32-byte rule of NetSdkRules.
    args.insert(QLatin1String("name"), NET_SDK::fitDeviceName(name));
    return request(QStringLiteral("setCustomEdidName"), args);
}

// ---------------------------------------------------------------- output resolutions

bool DeviceConfigManage::setResolutionCustom(const _RESOLUTION_INFO &record)
{
    return request(QStringLiteral("setResolutionCustom"), argument("resolution", NetSdkCodec::toCbor(record)));
}

void DeviceConfigManage::applyResolutionList(const QCborMap &args)
{
    std::set<_RESOLUTION_INFO> list;
    if (!NetSdkCodec::fromCborArray(args.value(QLatin1String("resolutions")), list)) {
        // A malformed list is logged and the resolutions known so far stay in use, with no signal.
        qCWarning(lcKestrane) << "syncResolutionList: malformed list";
        return;
    }
    // The list first, the signal queued, as for the cache's notifications: a
    // reply that comes before the flush must not be overwritten by this
    // older list.
    ResolutionManager *resolutions = ResolutionManager::getInstance();
    resolutions->setItems(list);
    postSignal([resolutions]() { emit resolutions->itemsChanged(); });
}

// ---------------------------------------------------------------- matrix routing

bool DeviceConfigManage::switchVideo(int input, int output, NET_SDK::_MATRIX_SWITCH_TYPE type)
{
    // One output is a list of one, so both forms share the request and the handling of its reply.
    return switchVideo(input, QList<int>{output}, type);
}

bool DeviceConfigManage::switchVideo(int input, const QList<int> &outputs, NET_SDK::_MATRIX_SWITCH_TYPE type)
{
    QCborArray list;
    for (int output : outputs)
        list.append(output);
    QCborMap args;
    args.insert(QLatin1String("input"), input);
    args.insert(QLatin1String("outputs"), list);
    args.insert(QLatin1String("type"), int(type));
    QCborValue res;
    if (!request(QStringLiteral("switchVideo"), args, &res))
        return false;
    // The routes come back as output port records, so the cache follows what the device reports,
    // not what was asked.
    return m_cache->applyPortList(res.toMap().value(QLatin1String("ports")), false)
        || badReply(QStringLiteral("switchVideo"));
}

bool DeviceConfigManage::switchVideoOneByOne()
{
    QCborValue res;
    if (!request(QStringLiteral("switchVideoOneByOne"), QCborMap(), &res))
        return false;
    return m_cache->applyPortList(res.toMap().value(QLatin1String("ports")), false)
        || badReply(QStringLiteral("switchVideoOneByOne"));
}

// ---------------------------------------------------------------- audio output

int DeviceConfigManage::getAudioOut() const
{
    return m_audioOut;
}

bool DeviceConfigManage::setAudioOut(int source, bool on)
{
    QCborMap args;
    args.insert(QLatin1String("source"), source);
    args.insert(QLatin1String("on"), on);
    QCborValue res;
    if (!request(QStringLiteral("setAudioOut"), args, &res))
        return false;
    // A device that answers without the source did what was asked.
    const QCborValue stored = res.toMap().value(QLatin1String("source"));
    if (stored.isUndefined()) {
        // setAudioOut(3, true) stores 3 and setAudioOut(3, false) stores -1: switching off leaves
        // no source.
        m_audioOut = on ? source : -1;
        return true;
    }
    return applyAudioOut(stored, "setAudioOut") || badReply(QStringLiteral("setAudioOut"));
}

// from names the caller in the log. The result is false, with m_audioOut untouched, when the value
// is not an integer from -1 to 8: a 9 arriving while 2 is stored keeps 2.
bool DeviceConfigManage::applyAudioOut(const QCborValue &source, const char *from)
{
    // -1 none, 0..7 an input, 8 the audio input.
    int value = -1;
    if (!NetSdkCodec::readInt(source, value, -1, 8)) {
        qCWarning(lcKestrane) << from << ": bad audio source, kept" << m_audioOut;
        return false;
    }
    m_audioOut = value;
    return true;
}

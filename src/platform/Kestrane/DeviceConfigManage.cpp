#include "DeviceConfigManage.h"

#include "DeviceRequestChannel.h"
#include "DeviceSearch.h"
#include "DeviceStateCache.h"
#include "KestraneLogging.h"
#include "NetSdkCodec.h"
#include "ResolutionManager.h"

#include <QCborArray>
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
    qRegisterMetaType<NET_SDK::WINDOW_INFO>("NET_SDK::WINDOW_INFO");
    qRegisterMetaType<QSharedPointer<NET_SDK::NET_CFG>>("QSharedPointer<NET_SDK::NET_CFG>");
    qRegisterMetaType<NET_SDK::_SCREEN_OSD_INFO>("NET_SDK::_SCREEN_OSD_INFO");
    qRegisterMetaType<NET_SDK::_SCENE_INFO>("NET_SDK::_SCENE_INFO");

    connect(m_channel, &DeviceRequestChannel::notificationReceived, this, &DeviceConfigManage::onNotification);
    connect(m_channel, &DeviceRequestChannel::linkLost, this, &DeviceConfigManage::onLinkLost);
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
    const bool reportClosed = m_loggedIn && m_channel->isConnected();
    m_loggedIn = false;
    m_channel->close();
    m_linkLost = false;
    if (reportClosed)
        postSignal([this]() { emit disconnected(); });
}

void DeviceConfigManage::onLinkLost()
{
    m_loggedIn = false;
    m_linkLost = true;
    postSignal([this]() { emit disconnected(); });
}

void DeviceConfigManage::onNotification(const QString &event, const QCborMap &args)
{
    DeviceStateCache::Emitter emitter;
    if (m_cache->applyNotification(event, args, &emitter))
        postSignal([this, emitter]() { emitter(*this); });
}

bool DeviceConfigManage::request(const QString &op, const QCborMap &args, QCborValue *result, QString *error)
{
    return m_channel->request(op, args, result, error);
}

QString DeviceConfigManage::lastError() const
{
    return m_channel->lastError();
}

bool DeviceConfigManage::badReply(const QString &op)
{
    m_channel->setLastError(QStringLiteral("bad reply"));
    qCWarning(lcKestrane).noquote() << op << ": malformed reply";
    return false;
}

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
    m_flushQueued = false;
    const QList<std::function<void()>> queue = std::move(m_signalQueue);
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
    QCborValue hello;
    if (!request(QStringLiteral("hello"), QCborMap(), &hello))
        return false;
    const QByteArray nonce = hello.toMap().value(QLatin1String("nonce")).toByteArray();
    if (nonce.size() < 8 || nonce.size() > 256) {
        m_channel->setLastError(QStringLiteral("bad hello"));
        qCWarning(lcKestrane) << "Login: the device sent no usable nonce";
        return false;
    }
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

std::set<_CARD_PORT_INFO> DeviceConfigManage::getInputCardPortList(bool refresh)
{
    QCborValue res;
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

// ---------------------------------------------------------------- windows

std::set<_WINDOW_INFO> DeviceConfigManage::getWindowInfoList() const
{
    return m_cache->windows(m_cache->currentGroup());
}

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
    const int group = m_cache->currentGroup();
    QCborValue res;
    if (!request(QStringLiteral("getWindowInfoList"), argument("group", group), &res))
        return false;
    return m_cache->applyWindowList(group, res) || badReply(QStringLiteral("updateWindowInfoList"));
}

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

bool DeviceConfigManage::clearScene()
{
    if (!request(QStringLiteral("clearScene")))
        return false;
    m_cache->dropScenes(m_cache->currentGroup());
    return true;
}

bool DeviceConfigManage::setScreenOSDVisible(bool visible, bool flag)
{
    QCborMap args;
    args.insert(QLatin1String("visible"), visible);
    args.insert(QLatin1String("flag"), flag);
    return request(QStringLiteral("setScreenOSDVisible"), args);
}

// ---------------------------------------------------------------- maintenance

bool DeviceConfigManage::sendData(const QByteArray &data, bool waitReply, QByteArray &reply, int timeoutMs,
                                  const QString &text)
{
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
    m_channel->setRequestTimeout(previous);
    if (!answered)
        return false;
    const QCborValue bytes = res.toMap().value(QLatin1String("reply"));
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
    const QCborMap map = res.toMap().value(QLatin1String("routes")).toMap();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (it.key().isInteger() && it.value().isInteger())
            routes.insert(int(it.key().toInteger()), int(it.value().toInteger()));
    }
    return routes;
}

bool DeviceConfigManage::setRecoverFlag(bool flag)
{
    if (!request(QStringLiteral("setRecoverFlag"), argument("flag", flag)))
        return false;
    if (flag && !getInitData())
        qCWarning(lcKestrane) << "setRecoverFlag: state not re-read";
    return true;
}

bool DeviceConfigManage::pollingScene(const QList<int> &scenes, bool loop, int seconds, bool start)
{
    QCborMap args;
    args.insert(QLatin1String("scenes"), NetSdkCodec::toCborArray(scenes));
    args.insert(QLatin1String("seconds"), seconds);
    args.insert(QLatin1String("loop"), loop);
    args.insert(QLatin1String("start"), start);
    return request(QStringLiteral("pollingScene"), args);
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

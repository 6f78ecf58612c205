#include "DeviceConfigManage.h"

#include "DeviceLink.h"
#include "NetSdkCodec.h"

#include <QCborArray>
#include <QCryptographicHash>
#include <QDebug>
#include <QEventLoop>
#include <QMessageAuthenticationCode>
#include <QNetworkDatagram>
#include <QSerialPort>
#include <QSettings>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

using namespace NET_SDK;

namespace {
constexpr qint64 MaxRequestId = 0x7fffffff;
constexpr int MaxDatagramSize = 8192;
constexpr quint16 DefaultSearchPort = 48123;

QString text(const QCborMap &map, const char *key)
{
    return map.value(QLatin1String(key)).toString();
}

// Every frame and datagram starts with the protocol version and its type.
QCborMap message(const QString &type)
{
    QCborMap map;
    map.insert(QLatin1String("v"), DeviceLink::ProtocolVersion);
    map.insert(QLatin1String("t"), type);
    return map;
}

// Takes the next request id; ids stay positive and wrap.
qint64 takeRequestId(qint64 &next)
{
    const qint64 id = next;
    next = next >= MaxRequestId ? 1 : next + 1;
    return id;
}

// Arguments of an operation that takes a single value.
QCborMap argument(const char *key, const QCborValue &value)
{
    QCborMap args;
    args.insert(QLatin1String(key), value);
    return args;
}

QCborMap requestFrame(qint64 id, const QString &op, const QCborMap &args)
{
    QCborMap frame = message(QStringLiteral("req"));
    frame.insert(QLatin1String("id"), id);
    frame.insert(QLatin1String("op"), op);
    frame.insert(QLatin1String("args"), args);
    return frame;
}

// The records of a cache keyed by index, in key order.
template<typename T>
std::set<T> cachedValues(const std::map<int, T> &cache)
{
    std::set<T> result;
    for (const auto &entry : cache)
        result.insert(result.end(), entry.second);
    return result;
}

template<typename T>
T cachedValue(const std::map<int, T> &cache, int key)
{
    const auto it = cache.find(key);
    return it == cache.end() ? T() : it->second;
}

// Replaces the whole cache by records keyed by the given member.
template<typename T>
void fillCache(std::map<int, T> &cache, const std::set<T> &records, int T::*key)
{
    cache.clear();
    for (const T &record : records)
        cache[record.*key] = record;
}

// Replies that carry a group index and that group's windows.
bool readGroupWindows(const QCborValue &reply, int &group, std::set<_WINDOW_INFO> &windows)
{
    const QCborMap map = reply.toMap();
    return NetSdkCodec::readInt(map.value(QLatin1String("group")), group, -1)
        && NetSdkCodec::fromCborArray(map.value(QLatin1String("windows")), windows);
}
} // namespace

struct DeviceConfigManage::Pending {
    QEventLoop *loop = nullptr;
    bool done = false;
    bool ok = false;
    QCborValue result;
    QString error;
};

DeviceConfigManage *DeviceConfigManage::getInstance()
{
    static DeviceConfigManage instance;
    return &instance;
}

DeviceConfigManage::DeviceConfigManage(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<NET_SDK::WINDOW_INFO>("NET_SDK::WINDOW_INFO");
    qRegisterMetaType<QSharedPointer<NET_SDK::NET_CFG>>("QSharedPointer<NET_SDK::NET_CFG>");
    qRegisterMetaType<NET_SDK::_SCREEN_OSD_INFO>("NET_SDK::_SCREEN_OSD_INFO");
    qRegisterMetaType<NET_SDK::_SCENE_INFO>("NET_SDK::_SCENE_INFO");

    m_heartTimer = new QTimer(this);
    connect(m_heartTimer, &QTimer::timeout, this, &DeviceConfigManage::onHeartTimer);

    QSettings settings;
    settings.beginGroup(QStringLiteral("Kestrane"));
    m_searchAddress = QHostAddress(settings.value(QStringLiteral("SearchAddress"), QStringLiteral("127.0.0.1")).toString());
    if (m_searchAddress.isNull())
        m_searchAddress = QHostAddress(QHostAddress::LocalHost);
    const int port = settings.value(QStringLiteral("SearchPort"), DefaultSearchPort).toInt();
    m_searchPort = (port > 0 && port <= 65535) ? quint16(port) : DefaultSearchPort;
}

DeviceConfigManage::~DeviceConfigManage()
{
    if (m_link) {
        m_link->disconnect(this);
        m_link->close();
        delete m_link;
    }
    failAllPending(QStringLiteral("closed"));
}

// ---------------------------------------------------------------- link

bool DeviceConfigManage::connectTcpServer(const QString &ip, int port)
{
    closeConnection();
    const QHostAddress address(ip.trimmed());
    if (address.isNull() || port <= 0 || port > 65535) {
        m_lastError = QStringLiteral("bad address");
        qWarning().noquote() << "connectTcpServer: bad address" << ip << port;
        return false;
    }
    auto *socket = new QTcpSocket;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(socket, &QTcpSocket::connected, &loop, &QEventLoop::quit);
    connect(socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    socket->connectToHost(address, quint16(port));
    timer.start(m_requestTimeout);
    if (socket->state() != QAbstractSocket::ConnectedState && socket->state() != QAbstractSocket::UnconnectedState)
        loop.exec();
    socket->disconnect(&loop);
    if (socket->state() != QAbstractSocket::ConnectedState) {
        m_lastError = socket->errorString();
        qWarning().noquote() << "connectTcpServer failed:" << m_lastError;
        socket->abort();
        delete socket;
        return false;
    }
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    attachLink(new DeviceLink(socket, this));
    return true;
}

bool DeviceConfigManage::openSerialPort(const QString &portName)
{
    closeConnection();
    if (portName.trimmed().isEmpty()) {
        m_lastError = QStringLiteral("no serial port name");
        return false;
    }
    auto *serial = new QSerialPort;
    serial->setPortName(portName.trimmed());
    serial->setBaudRate(QSerialPort::Baud115200);
    serial->setDataBits(QSerialPort::Data8);
    serial->setParity(QSerialPort::NoParity);
    serial->setStopBits(QSerialPort::OneStop);
    serial->setFlowControl(QSerialPort::NoFlowControl);
    if (!serial->open(QIODevice::ReadWrite)) {
        m_lastError = serial->errorString();
        qWarning().noquote() << "openSerialPort failed:" << portName << m_lastError;
        delete serial;
        return false;
    }
    attachLink(new DeviceLink(serial, this));
    return true;
}

void DeviceConfigManage::attachLink(DeviceLink *link)
{
    m_link = link;
    ++m_linkGeneration;
    m_linkLost = false;
    m_loggedIn = false;
    m_heartMissed = 0;
    m_heartOutstanding = false;
    connect(link, &DeviceLink::frameReceived, this, &DeviceConfigManage::onFrame);
    const quint32 generation = m_linkGeneration;
    connect(link, &DeviceLink::closed, this, [this, generation](const QString &reason) {
        if (generation == m_linkGeneration)
            onLinkClosed(reason);
    });
}

bool DeviceConfigManage::isConnected() const
{
    return m_link && m_link->isOpen();
}

void DeviceConfigManage::dropLink()
{
    m_heartTimer->stop();
    m_heartOutstanding = false;
    m_heartIds.clear();
    m_loggedIn = false;
    if (m_link) {
        m_link->disconnect(this);
        m_link->close();
        m_link->deleteLater();
    }
    m_link.clear();
    ++m_linkGeneration;
}

void DeviceConfigManage::closeConnection()
{
    const bool had = m_link;
    dropLink();
    failAllPending(QStringLiteral("closed"));
    m_linkLost = false;
    if (had)
        qDebug() << "DeviceConfigManage: connection closed";
}

void DeviceConfigManage::onLinkClosed(const QString &reason)
{
    qWarning().noquote() << "DeviceConfigManage: link lost:" << reason;
    dropLink();
    failAllPending(QStringLiteral("link lost"));
    m_linkLost = true;
    postSignal([this]() { emit disconnected(); });
}

void DeviceConfigManage::failAllPending(const QString &reason)
{
    for (Pending *pending : qAsConst(m_pending)) {
        if (pending->done)
            continue;
        pending->done = true;
        pending->ok = false;
        pending->error = reason;
        if (pending->loop)
            pending->loop->quit();
    }
}

void DeviceConfigManage::onFrame(const QCborMap &frame)
{
    const QCborValue version = frame.value(QLatin1String("v"));
    const QString type = text(frame, "t");
    if (!version.isInteger() || version.toInteger() != DeviceLink::ProtocolVersion) {
        onLinkClosed(QStringLiteral("frame with unsupported protocol version"));
        return;
    }
    if (type == QLatin1String("rep")) {
        const QCborValue id = frame.value(QLatin1String("id"));
        const QCborValue ok = frame.value(QLatin1String("ok"));
        if (!id.isInteger() || !ok.isBool()) {
            onLinkClosed(QStringLiteral("malformed reply"));
            return;
        }
        if (m_heartIds.contains(id.toInteger())) {
            // Any answered heartbeat, even a late one, shows the device lives.
            m_heartIds.clear();
            m_heartOutstanding = false;
            m_heartMissed = 0;
            return;
        }
        Pending *pending = m_pending.value(id.toInteger());
        if (!pending || pending->done)
            return; // late reply of a request that timed out
        pending->done = true;
        pending->ok = ok.toBool();
        pending->error = text(frame, "err");
        pending->result = frame.value(QLatin1String("res"));
        if (pending->loop)
            pending->loop->quit();
        return;
    }
    if (type == QLatin1String("ntf")) {
        const QCborValue event = frame.value(QLatin1String("ev"));
        const QCborValue args = frame.value(QLatin1String("args"));
        if (!event.isString() || !(args.isMap() || args.isUndefined())) {
            onLinkClosed(QStringLiteral("malformed notification"));
            return;
        }
        handleNotification(event.toString(), args.toMap());
        return;
    }
    onLinkClosed(QStringLiteral("frame of unknown type"));
}

bool DeviceConfigManage::request(const QString &op, const QCborMap &args, QCborValue *result, QString *error)
{
    auto failWith = [&](const QString &reason) {
        m_lastError = reason;
        if (error)
            *error = reason;
        return false;
    };
    if (!isConnected())
        return failWith(QStringLiteral("not connected"));

    const qint64 id = takeRequestId(m_nextId);
    const QCborMap frame = requestFrame(id, op, args);

    Pending pending;
    QEventLoop loop;
    pending.loop = &loop;
    m_pending.insert(id, &pending);
    if (!m_link->send(frame)) {
        m_pending.remove(id);
        return failWith(QStringLiteral("send failed"));
    }
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(m_requestTimeout);
    if (!pending.done)
        loop.exec();
    m_pending.remove(id);

    if (!pending.done) {
        qWarning().noquote() << "DeviceConfigManage:" << op << "timed out";
        return failWith(QStringLiteral("timeout"));
    }
    if (!pending.ok) {
        qWarning().noquote() << "DeviceConfigManage:" << op << "refused:" << pending.error;
        return failWith(pending.error.isEmpty() ? QStringLiteral("refused") : pending.error);
    }
    if (result)
        *result = pending.result;
    m_lastError.clear();
    return true;
}

QString DeviceConfigManage::lastError() const
{
    return m_lastError;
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
    m_requestTimeout = qMax(1, ms);
}

int DeviceConfigManage::requestTimeout() const
{
    return m_requestTimeout;
}

void DeviceConfigManage::setHeartInterval(int ms)
{
    m_heartInterval = qMax(10, ms);
    if (m_heartTimer->isActive())
        m_heartTimer->start(m_heartInterval);
}

int DeviceConfigManage::heartInterval() const
{
    return m_heartInterval;
}

void DeviceConfigManage::setHeartMissLimit(int count)
{
    m_heartMissLimit = qMax(1, count);
}

int DeviceConfigManage::heartMissLimit() const
{
    return m_heartMissLimit;
}

// ---------------------------------------------------------------- login

bool DeviceConfigManage::Login(const QString &name, const QString &password)
{
    QCborValue hello;
    if (!request(QStringLiteral("hello"), QCborMap(), &hello))
        return false;
    const QByteArray nonce = hello.toMap().value(QLatin1String("nonce")).toByteArray();
    if (nonce.size() < 8 || nonce.size() > 256) {
        m_lastError = QStringLiteral("bad hello");
        qWarning() << "Login: the device sent no usable nonce";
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
        m_lastError = QStringLiteral("bad login reply");
        qWarning() << "Login: malformed reply";
        return false;
    }
    user.password.clear();
    m_loginUser = user;
    m_matrix = matrix.toBool();
    m_loggedIn = true;
    if (m_autoHeart)
        startHeart();
    return true;
}

bool DeviceConfigManage::getNetCfg(_NET_CFG &netCfg)
{
    QCborValue res;
    if (!request(QStringLiteral("getNetCfg"), QCborMap(), &res))
        return false;
    _NET_CFG cfg;
    if (!NetSdkCodec::fromCbor(res, cfg)) {
        m_lastError = QStringLiteral("bad reply");
        qWarning() << "getNetCfg: malformed reply";
        return false;
    }
    netCfg = cfg;
    return true;
}

bool DeviceConfigManage::getNetCfg(_NET_CFG *netCfg)
{
    if (!netCfg) {
        m_lastError = QStringLiteral("no record");
        return false;
    }
    return getNetCfg(*netCfg);
}

const _DEV_INFO *DeviceConfigManage::getDevInfo(bool refresh)
{
    if (refresh) {
        QCborValue res;
        _DEV_INFO info;
        if (!request(QStringLiteral("getDevInfo"), QCborMap(), &res) || !NetSdkCodec::fromCbor(res, info)) {
            qWarning() << "getDevInfo: no device information";
            m_hasDevInfo = false;
            return nullptr;
        }
        m_devInfo = info;
        m_hasDevInfo = true;
    }
    return m_hasDevInfo ? &m_devInfo : nullptr;
}

bool DeviceConfigManage::getInitData()
{
    QCborValue res;
    if (!request(QStringLiteral("getInitData"), QCborMap(), &res))
        return false;
    const QCborMap map = res.toMap();
    std::set<_CARD_PORT_INFO> inputs;
    std::set<_CARD_PORT_INFO> outputs;
    std::set<_SCREEN_GROUP_INFO> groups;
    std::set<_WINDOW_INFO> windows;
    int current = -1;
    int maxWindows = 0;
    bool preview = false;
    const bool ok = res.isMap() && NetSdkCodec::fromCborArray(map.value(QLatin1String("inputs")), inputs)
        && NetSdkCodec::fromCborArray(map.value(QLatin1String("outputs")), outputs)
        && NetSdkCodec::fromCborArray(map.value(QLatin1String("groups")), groups)
        && NetSdkCodec::fromCborArray(map.value(QLatin1String("windows")), windows)
        && NetSdkCodec::readInt(map.value(QLatin1String("currentGroup")), current, -1)
        && NetSdkCodec::readInt(map.value(QLatin1String("maxWindowCount")), maxWindows, 0)
        && NetSdkCodec::readBool(map.value(QLatin1String("preview")), preview);
    if (!ok) {
        m_lastError = QStringLiteral("bad reply");
        qWarning() << "getInitData: malformed reply";
        return false;
    }
    fillCache(m_inputs, inputs, &_CARD_PORT_INFO::portIndex);
    fillCache(m_outputs, outputs, &_CARD_PORT_INFO::portIndex);
    fillCache(m_groups, groups, &_SCREEN_GROUP_INFO::index);
    m_windows.clear();
    for (const auto &window : windows)
        m_windows[window.groupIndex].insert(window);
    m_currentGroup = current;
    m_maxWindowCount = maxWindows;
    m_previewFlag = preview;
    return true;
}

bool DeviceConfigManage::isMatrix() const
{
    return m_matrix;
}

_USER_INFO DeviceConfigManage::getLoginUserInfo() const
{
    return m_loginUser;
}

bool DeviceConfigManage::getPreviewFlag() const
{
    return m_previewFlag;
}

bool DeviceConfigManage::setPreviewFlag(bool flag)
{
    if (!request(QStringLiteral("setPreviewFlag"), argument("flag", flag)))
        return false;
    m_previewFlag = flag;
    return true;
}

bool DeviceConfigManage::setDeviceStatus(int status)
{
    return request(QStringLiteral("setDeviceStatus"), argument("status", status));
}

// ---------------------------------------------------------------- heartbeat

void DeviceConfigManage::setAutoHeart(bool enable)
{
    m_autoHeart = enable;
    if (!enable)
        stopHeart();
}

bool DeviceConfigManage::isAutoHeart() const
{
    return m_autoHeart;
}

void DeviceConfigManage::startHeart()
{
    if (!isConnected())
        return;
    m_heartMissed = 0;
    m_heartOutstanding = false;
    m_heartTimer->start(m_heartInterval);
}

void DeviceConfigManage::stopHeart()
{
    m_heartTimer->stop();
    m_heartOutstanding = false;
    m_heartIds.clear();
}

void DeviceConfigManage::onHeartTimer()
{
    if (!isConnected()) {
        m_heartTimer->stop();
        return;
    }
    if (m_heartOutstanding && ++m_heartMissed >= m_heartMissLimit) {
        onLinkClosed(QStringLiteral("%1 heartbeats unanswered").arg(m_heartMissed));
        return;
    }
    // The heartbeat never waits: its reply is matched by id in onFrame.
    const qint64 id = takeRequestId(m_nextId);
    const QCborMap frame = requestFrame(id, QStringLiteral("heartbeat"), QCborMap());
    m_heartIds.insert(id);
    m_heartOutstanding = true;
    m_link->send(frame);
}

// ---------------------------------------------------------------- search

bool DeviceConfigManage::ensureSearchSocket()
{
    if (m_searchSocket && m_searchSocket->state() == QAbstractSocket::BoundState)
        return true;
    delete m_searchSocket;
    m_searchSocket = new QUdpSocket(this);
    const QHostAddress bindAddress = m_searchAddress.isLoopback() ? QHostAddress(QHostAddress::LocalHost)
                                                                  : QHostAddress(QHostAddress::AnyIPv4);
    if (!m_searchSocket->bind(bindAddress, 0)) {
        qWarning().noquote() << "initBroadcast: cannot bind:" << m_searchSocket->errorString();
        delete m_searchSocket;
        m_searchSocket = nullptr;
        return false;
    }
    connect(m_searchSocket, &QUdpSocket::readyRead, this, &DeviceConfigManage::onSearchDatagrams);
    return true;
}

bool DeviceConfigManage::initBroadcast()
{
    return ensureSearchSocket();
}

void DeviceConfigManage::setSearchTarget(const QHostAddress &address, quint16 port)
{
    m_searchAddress = address;
    m_searchPort = port;
    delete m_searchSocket; // rebound for the new target on next use
    m_searchSocket = nullptr;
}

QHostAddress DeviceConfigManage::searchAddress() const
{
    return m_searchAddress;
}

quint16 DeviceConfigManage::searchPort() const
{
    return m_searchPort;
}

void DeviceConfigManage::searchDevice()
{
    if (!ensureSearchSocket())
        return;
    const QCborMap datagram = message(QStringLiteral("search"));
    m_searchSocket->writeDatagram(datagram.toCborValue().toCbor(), m_searchAddress, m_searchPort);
}

bool DeviceConfigManage::setNetCfgBroadcast(const _NET_CFG &netCfg)
{
    if (!ensureSearchSocket())
        return false;
    const qint64 id = m_nextSearchId++;
    QCborMap datagram = message(QStringLiteral("setNetCfg"));
    datagram.insert(QLatin1String("id"), id);
    datagram.insert(QLatin1String("cfg"), NetSdkCodec::toCbor(netCfg));

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    bool answered = false;
    bool accepted = false;
    m_netCfgAck = [&](qint64 ackId, bool ok) {
        if (ackId != id)
            return;
        answered = true;
        accepted = ok;
        loop.quit();
    };
    m_searchSocket->writeDatagram(datagram.toCborValue().toCbor(), m_searchAddress, m_searchPort);
    timer.start(m_requestTimeout);
    loop.exec();
    m_netCfgAck = nullptr;
    if (!answered)
        qWarning() << "setNetCfgBroadcast: no answer";
    return answered && accepted;
}

void DeviceConfigManage::onSearchDatagrams()
{
    while (m_searchSocket && m_searchSocket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_searchSocket->receiveDatagram(MaxDatagramSize + 1);
        const QByteArray data = datagram.data();
        if (data.isEmpty() || data.size() > MaxDatagramSize)
            continue;
        QCborParserError error;
        const QCborValue value = QCborValue::fromCbor(data, &error);
        if (error.error != QCborError::NoError || !value.isMap())
            continue;
        const QCborMap map = value.toMap();
        if (map.value(QLatin1String("v")).toInteger() != DeviceLink::ProtocolVersion)
            continue;
        const QString type = text(map, "t");
        if (type == QLatin1String("found")) {
            auto cfg = QSharedPointer<NET_CFG>::create();
            if (!NetSdkCodec::fromCbor(map.value(QLatin1String("cfg")), *cfg))
                continue;
            postSignal([this, cfg]() { emit findDevice(cfg); });
        } else if (type == QLatin1String("setNetCfgAck")) {
            const QCborValue id = map.value(QLatin1String("id"));
            const QCborValue ok = map.value(QLatin1String("ok"));
            if (id.isInteger() && ok.isBool() && m_netCfgAck)
                m_netCfgAck(id.toInteger(), ok.toBool());
        }
    }
}

// ---------------------------------------------------------------- ports

_CARD_PORT_INFO DeviceConfigManage::getInputCardPortInfo(int index) const
{
    return cachedValue(m_inputs, index);
}

_CARD_PORT_INFO DeviceConfigManage::getOutputCardPortInfo(int index) const
{
    return cachedValue(m_outputs, index);
}

bool DeviceConfigManage::applyPortList(const QCborValue &value, bool input)
{
    std::set<_CARD_PORT_INFO> ports;
    if (!NetSdkCodec::fromCborArray(value, ports))
        return false;
    fillCache(input ? m_inputs : m_outputs, ports, &_CARD_PORT_INFO::portIndex);
    return true;
}

std::set<_CARD_PORT_INFO> DeviceConfigManage::getInputCardPortList(bool refresh)
{
    QCborValue res;
    if (refresh && (!request(QStringLiteral("getInputCardPortList"), QCborMap(), &res) || !applyPortList(res, true)))
        qWarning() << "getInputCardPortList: re-read failed, answering from the cache";
    return cachedValues(m_inputs);
}

std::set<_CARD_PORT_INFO> DeviceConfigManage::getOutputCardPortList(bool refresh)
{
    QCborValue res;
    if (refresh && (!request(QStringLiteral("getOutputCardPortList"), QCborMap(), &res) || !applyPortList(res, false)))
        qWarning() << "getOutputCardPortList: re-read failed, answering from the cache";
    return cachedValues(m_outputs);
}

bool DeviceConfigManage::reNameInputCardPort(int index, const QString &name)
{
    QCborMap args;
    args.insert(QLatin1String("port"), index);
    args.insert(QLatin1String("name"), name);
    QCborValue res;
    if (!request(QStringLiteral("reNameInputCardPort"), args, &res))
        return false;
    _CARD_PORT_INFO port;
    if (!NetSdkCodec::fromCbor(res.toMap().value(QLatin1String("port")), port) || port.portIndex < 0) {
        qWarning() << "reNameInputCardPort: malformed reply";
        return false;
    }
    m_inputs[port.portIndex] = port;
    return true;
}

// ---------------------------------------------------------------- groups

bool DeviceConfigManage::applyGroupList(const QCborValue &value)
{
    std::set<_SCREEN_GROUP_INFO> groups;
    if (!NetSdkCodec::fromCborArray(value, groups))
        return false;
    fillCache(m_groups, groups, &_SCREEN_GROUP_INFO::index);
    return true;
}

std::set<_SCREEN_GROUP_INFO> DeviceConfigManage::getScreenGroupInfoList(bool refresh)
{
    QCborValue res;
    if (refresh && (!request(QStringLiteral("getScreenGroupInfoList"), QCborMap(), &res) || !applyGroupList(res)))
        qWarning() << "getScreenGroupInfoList: re-read failed, answering from the cache";
    return cachedValues(m_groups);
}

_SCREEN_GROUP_INFO DeviceConfigManage::getScreenGroupInfo() const
{
    return getScreenGroupInfo(m_currentGroup);
}

_SCREEN_GROUP_INFO DeviceConfigManage::getScreenGroupInfo(int index) const
{
    return cachedValue(m_groups, index);
}

bool DeviceConfigManage::setScreenGroupInfo(const _SCREEN_GROUP_INFO &groupInfo)
{
    QCborValue res;
    if (!request(QStringLiteral("setScreenGroupInfo"), argument("group", NetSdkCodec::toCbor(groupInfo)), &res))
        return false;
    _SCREEN_GROUP_INFO stored;
    if (!NetSdkCodec::fromCbor(res.toMap().value(QLatin1String("group")), stored) || stored.index < 0) {
        qWarning() << "setScreenGroupInfo: malformed reply";
        return false;
    }
    m_groups[stored.index] = stored;
    return true;
}

int DeviceConfigManage::currentGroupIndex() const
{
    return m_currentGroup;
}

bool DeviceConfigManage::setCurrentGroupIndex(int index)
{
    QCborValue res;
    if (!request(QStringLiteral("setCurrentGroupIndex"), argument("group", index), &res))
        return false;
    int group = -1;
    std::set<_WINDOW_INFO> windows;
    if (!readGroupWindows(res, group, windows)) {
        qWarning() << "setCurrentGroupIndex: malformed reply";
        return false;
    }
    m_currentGroup = group;
    setGroupWindows(group, windows);
    return true;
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
    return m_maxWindowCount;
}

// ---------------------------------------------------------------- windows

void DeviceConfigManage::setGroupWindows(int groupIndex, const std::set<_WINDOW_INFO> &windows)
{
    // Only windows of that group belong in its slot.
    std::set<_WINDOW_INFO> own;
    for (const auto &window : windows) {
        if (window.groupIndex == groupIndex)
            own.insert(window);
    }
    m_windows[groupIndex] = own;
}

bool DeviceConfigManage::applyGroupWindows(int groupIndex, const QCborValue &windows)
{
    std::set<_WINDOW_INFO> list;
    if (!NetSdkCodec::fromCborArray(windows, list))
        return false;
    setGroupWindows(groupIndex, list);
    return true;
}

bool DeviceConfigManage::applyWindowResult(const QCborValue &value, _WINDOW_INFO *changed)
{
    const QCborMap map = value.toMap();
    _WINDOW_INFO window;
    std::set<_WINDOW_INFO> list;
    if (!value.isMap() || !NetSdkCodec::fromCbor(map.value(QLatin1String("window")), window)
        || !NetSdkCodec::fromCborArray(map.value(QLatin1String("windows")), list))
        return false;
    setGroupWindows(window.groupIndex, list);
    if (changed)
        *changed = window;
    return true;
}

std::set<_WINDOW_INFO> DeviceConfigManage::getWindowInfoList() const
{
    return cachedValue(m_windows, m_currentGroup);
}

std::set<_WINDOW_INFO> DeviceConfigManage::getWindowInfoListFromServer(int groupIndex)
{
    QCborValue res;
    if (!request(QStringLiteral("getWindowInfoList"), argument("group", groupIndex), &res)
        || !applyGroupWindows(groupIndex, res))
        qWarning() << "getWindowInfoListFromServer: re-read failed, answering from the cache";
    return cachedValue(m_windows, groupIndex);
}

bool DeviceConfigManage::updateWindowInfoList()
{
    QCborValue res;
    if (!request(QStringLiteral("getWindowInfoList"), argument("group", m_currentGroup), &res))
        return false;
    if (!applyGroupWindows(m_currentGroup, res)) {
        qWarning() << "updateWindowInfoList: malformed reply";
        return false;
    }
    return true;
}

bool DeviceConfigManage::windowRequest(const QString &op, const _WINDOW_INFO &windowInfo, QCborMap args)
{
    args.insert(QLatin1String("window"), NetSdkCodec::toCbor(windowInfo));
    QCborValue res;
    if (!request(op, args, &res))
        return false;
    if (!applyWindowResult(res, nullptr)) {
        qWarning().noquote() << op << ": malformed reply";
        return false;
    }
    return true;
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
    if (!request(QStringLiteral("clearWindow"), argument("group", m_currentGroup), &res))
        return false;
    int group = -1;
    std::set<_WINDOW_INFO> windows;
    if (!readGroupWindows(res, group, windows)) {
        qWarning() << "clearWindow: malformed reply";
        return false;
    }
    setGroupWindows(group, windows);
    return true;
}

// ---------------------------------------------------------------- notifications

void DeviceConfigManage::handleNotification(const QString &event, const QCborMap &args)
{
    using WindowSignal = void (DeviceConfigManage::*)(NET_SDK::WINDOW_INFO);
    static const QHash<QString, WindowSignal> windowSignals = {
        {QStringLiteral("syncOpenWindow"), &DeviceConfigManage::syncOpenWindow},
        {QStringLiteral("syncMoveWindow"), &DeviceConfigManage::syncMoveWindow},
        {QStringLiteral("syncCloseWindow"), &DeviceConfigManage::syncCloseWindow},
        {QStringLiteral("syncChangeSource"), &DeviceConfigManage::syncChangeSource},
        {QStringLiteral("syncTopWindow"), &DeviceConfigManage::syncTopWindow},
        {QStringLiteral("syncBottomWindow"), &DeviceConfigManage::syncBottomWindow},
        {QStringLiteral("syncWindowProp"), &DeviceConfigManage::syncWindowProp},
    };
    auto bad = [&event]() { qWarning().noquote() << "DeviceConfigManage: notification" << event << "with bad arguments ignored"; };
    auto intArg = [&args](const char *key, int &out) {
        return NetSdkCodec::readInt(args.value(QLatin1String(key)), out, -1);
    };
    auto renameArgs = [&](const char *key, int &index, QString &name) {
        return intArg(key, index) && NetSdkCodec::readText(args.value(QLatin1String("name")), name);
    };
    // A whole group record; false when it is bad.
    auto storeGroup = [&]() {
        _SCREEN_GROUP_INFO info;
        if (!NetSdkCodec::fromCbor(args.value(QLatin1String("group")), info) || info.index < 0)
            return false;
        m_groups[info.index] = info;
        return true;
    };

    const auto windowSignal = windowSignals.constFind(event);
    if (windowSignal != windowSignals.constEnd()) {
        _WINDOW_INFO window;
        if (!applyWindowResult(QCborValue(args), &window))
            return bad();
        const WindowSignal signal = windowSignal.value();
        postSignal([this, signal, window]() { (this->*signal)(window); });
        return;
    }
    int group = -1;
    if (event == QLatin1String("windowListChanged")) {
        if (!intArg("group", group) || !applyGroupWindows(group, args.value(QLatin1String("windows"))))
            return bad();
        postSignal([this]() { emit windowListChanged(); });
    } else if (event == QLatin1String("syncClearWindow")) {
        if (!intArg("group", group))
            return bad();
        m_windows[group].clear();
        postSignal([this, group]() { emit syncClearWindow(group); });
    } else if (event == QLatin1String("syncSwitchScreen")) {
        if (!intArg("group", group))
            return bad();
        const QCborValue windows = args.value(QLatin1String("windows"));
        if (!windows.isUndefined() && !applyGroupWindows(group, windows))
            return bad();
        m_currentGroup = group;
        postSignal([this, group]() { emit syncSwitchScreen(group); });
    } else if (event == QLatin1String("syncSaveScreen")) {
        if (!storeGroup())
            return bad();
        postSignal([this]() { emit syncSaveScreen(); });
    } else if (event == QLatin1String("syncDeleteScreen")) {
        if (!intArg("group", group))
            return bad();
        m_groups.erase(group);
        m_windows.erase(group);
        postSignal([this, group]() { emit syncDeleteScreen(group); });
    } else if (event == QLatin1String("syncScreenRename")) {
        QString name;
        if (!renameArgs("group", group, name))
            return bad();
        const auto it = m_groups.find(group);
        if (it != m_groups.end())
            it->second.name = name;
        postSignal([this, group, name]() { emit syncScreenRename(group, name); });
    } else if (event == QLatin1String("syncInputRename")) {
        int port = -1;
        QString name;
        if (!renameArgs("port", port, name))
            return bad();
        const auto it = m_inputs.find(port);
        if (it != m_inputs.end())
            it->second.name = name;
        postSignal([this, port, name]() { emit syncInputRename(port, name); });
    } else if (event == QLatin1String("inputcardChanged") || event == QLatin1String("outputcardChanged")) {
        const bool input = event == QLatin1String("inputcardChanged");
        if (!applyPortList(args.value(QLatin1String("ports")), input))
            return bad();
        if (input)
            postSignal([this]() { emit inputcardChanged(); });
        else
            postSignal([this]() { emit outputcardChanged(); });
    } else if (event == QLatin1String("syncDeviceMode")) {
        bool matrix = false;
        if (!NetSdkCodec::readBool(args.value(QLatin1String("matrix")), matrix))
            return bad();
        m_matrix = matrix;
        postSignal([this]() { emit syncDeviceMode(); });
    } else if (event == QLatin1String("presetLoaded")) {
        int index = -1;
        if (!intArg("index", index) || !intArg("group", group)
            || !applyGroupWindows(group, args.value(QLatin1String("windows"))))
            return bad();
        postSignal([this, index]() { emit presetLoaded(index); });
    } else if (event == QLatin1String("pollingStatus")) {
        bool running = false;
        if (!intArg("group", group) || !NetSdkCodec::readBool(args.value(QLatin1String("running")), running))
            return bad();
        postSignal([this, group, running]() { emit pollingStatus(group, running); });
    } else if (event == QLatin1String("syncOSDInfo")) {
        _SCREEN_OSD_INFO osd;
        if (!NetSdkCodec::fromCbor(args.value(QLatin1String("osd")), osd))
            return bad();
        postSignal([this, osd]() { emit syncOSDInfo(osd); });
    } else if (event == QLatin1String("syncSceneSave") || event == QLatin1String("syncSceneInfo")) {
        _SCENE_INFO scene;
        if (!NetSdkCodec::fromCbor(args.value(QLatin1String("scene")), scene))
            return bad();
        if (event == QLatin1String("syncSceneSave"))
            postSignal([this, scene]() { emit syncSceneSave(scene); });
        else
            postSignal([this, scene]() { emit syncSceneInfo(scene); });
    } else if (event == QLatin1String("syncScenePollingPara")) {
        if (!storeGroup())
            return bad();
        postSignal([this]() { emit syncScenePollingPara(); });
    } else if (event == QLatin1String("syncClipChanged")) {
        if (!applyPortList(args.value(QLatin1String("ports")), true))
            return bad();
        postSignal([this]() { emit syncClipChanged(); });
    } else if (event == QLatin1String("syncStandby")) {
        postSignal([this]() { emit syncStandby(); });
    } else if (event == QLatin1String("syncWakeup")) {
        postSignal([this]() { emit syncWakeup(); });
    } else {
        qDebug().noquote() << "DeviceConfigManage: notification" << event << "not handled";
    }
}

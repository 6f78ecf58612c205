#include "DeviceModel.h"

#include "NetSdkCodec.h"

#include <QCborArray>
#include <QCryptographicHash>
#include <QHash>
#include <QJsonArray>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>

#include <QSet>

#include <algorithm>
#include <cmath>

using namespace NET_SDK;

namespace {

constexpr int ScreenWidth = 1920;
constexpr int ScreenHeight = 1080;
constexpr int MinWindowX = -4096;
constexpr int MaxCoordinate = 1 << 16;
constexpr int MaxNameBytes = 32;

const char* const kLogin = "login refused";

// Cuts a name to 32 bytes of UTF-8, whole characters only.
QString cutName(QString name)
{
    while (name.toUtf8().size() > MaxNameBytes)
        name.chop(name.at(name.size() - 1).isLowSurrogate() && name.size() > 1 ? 2 : 1);
    return name;
}

bool validAccountName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-zA-Z0-9]{1,16}$"));
    return pattern.match(name).hasMatch();
}

bool validPassword(const QString& password)
{
    return !password.isEmpty() && password.size() <= 16 && !password.contains(QLatin1Char(' '));
}

bool validIPv4(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString& part : parts) {
        bool ok = false;
        const int v = part.toInt(&ok);
        if (!ok || v < 0 || v > 255 || part.isEmpty() || part.size() > 3)
            return false;
    }
    return true;
}

USER_INFO account(int id, const QString& name, const QString& password, int role,
                  const QList<int>& deniedRights)
{
    USER_INFO u;
    u.id = id;
    u.name = name;
    u.password = password;
    u.role = role;
    for (int r : deniedRights)
        u.rights[size_t(r)] = false;
    return u;
}

QCborArray toArray(const std::set<WINDOW_INFO>& windows)
{
    return NetSdkCodec::toCborArray(windows);
}

// The stored record equal to key by its ordering, or a default record.
template<typename T>
T findOr(const std::set<T>& records, const T& key)
{
    const auto it = records.find(key);
    return it == records.end() ? T() : *it;
}

template<typename T>
std::set<T> ofGroup(const std::set<T>& records, int group)
{
    std::set<T> result;
    for (const T& r : records) {
        if (r.groupIndex == group)
            result.insert(result.end(), r);
    }
    return result;
}

// Which permission flag guards an operation and whether it needs the administrator.
struct Rule
{
    int right;
    bool administrator;
};

const QHash<QString, Rule>& rules()
{
    static const QHash<QString, Rule> table = {
        // wall configuration
        {QStringLiteral("setScreenGroupInfo"), {DeviceModel::RightWallConfig, true}},
        {QStringLiteral("deleteScreenGroup"), {DeviceModel::RightWallConfig, true}},
        {QStringLiteral("reNameScreenGroup"), {DeviceModel::RightWallConfig, true}},
        {QStringLiteral("setErrorPortList"), {DeviceModel::RightWallConfig, true}},
        {QStringLiteral("setResolutionCustom"), {DeviceModel::RightWallConfig, true}},
        // switching: wall editing or matrix routing
        {QStringLiteral("openWindow"), {DeviceModel::RightSwitching, false}},
        {QStringLiteral("moveWindow"), {DeviceModel::RightSwitching, false}},
        {QStringLiteral("closeWindow"), {DeviceModel::RightSwitching, false}},
        {QStringLiteral("changeWindowSource"), {DeviceModel::RightSwitching, false}},
        {QStringLiteral("topWindow"), {DeviceModel::RightSwitching, false}},
        {QStringLiteral("bottomWindow"), {DeviceModel::RightSwitching, false}},
        {QStringLiteral("setWindowAttribut"), {DeviceModel::RightSwitching, false}},
        {QStringLiteral("clearWindow"), {DeviceModel::RightSwitching, false}},
        {QStringLiteral("setCurrentGroupSplitLayout"), {DeviceModel::RightSwitching, false}},
        {QStringLiteral("setScreenOSDInfo"), {DeviceModel::RightSwitching, false}},
        {QStringLiteral("setInputClip"), {DeviceModel::RightSwitching, false}},
        {QStringLiteral("saveScene"), {DeviceModel::RightSwitching, false}},
        {QStringLiteral("callScene"), {DeviceModel::RightSwitching, false}},
        {QStringLiteral("deleteScene"), {DeviceModel::RightSwitching, false}},
        {QStringLiteral("reNameScene"), {DeviceModel::RightSwitching, false}},
        {QStringLiteral("clearScene"), {DeviceModel::RightSwitching, false}},
        {QStringLiteral("pollingScene"), {DeviceModel::RightSwitching, false}},
        {QStringLiteral("startPollingScene"), {DeviceModel::RightSwitching, false}},
        {QStringLiteral("stopPollingScene"), {DeviceModel::RightSwitching, false}},
        {QStringLiteral("switchVideo"), {DeviceModel::RightSwitching, false}},
        {QStringLiteral("switchVideoOneByOne"), {DeviceModel::RightSwitching, false}},
        // device page
        {QStringLiteral("reNameInputCardPort"), {DeviceModel::RightDevice, false}},
        {QStringLiteral("reNameOutputCardPort"), {DeviceModel::RightDevice, false}},
        {QStringLiteral("setFanSpeed"), {DeviceModel::RightDevice, false}},
        {QStringLiteral("setLcdText"), {DeviceModel::RightDevice, false}},
        // audio
        {QStringLiteral("setAudioOut"), {DeviceModel::RightAudio, false}},
        // accounts
        {QStringLiteral("addUser"), {DeviceModel::RightUsers, true}},
        {QStringLiteral("removeUser"), {DeviceModel::RightUsers, true}},
        {QStringLiteral("ModifyUserRole"), {DeviceModel::RightUsers, true}},
        {QStringLiteral("ModifyPwd"), {DeviceModel::RightUsers, false}},
        {QStringLiteral("getAllUser"), {DeviceModel::RightUsers, false}},
        // network, reset
        {QStringLiteral("setNetCfg"), {DeviceModel::RightNetwork, false}},
        {QStringLiteral("reboot"), {DeviceModel::RightReset, false}},
        {QStringLiteral("restoreFactory"), {DeviceModel::RightReset, true}},
    };
    return table;
}

} // namespace

DeviceModel::DeviceModel(QObject* parent)
    : QObject(parent)
{
    loadDefaults(Kind::Wall);
}

void DeviceModel::buildPorts(State& state)
{
    // Wall: four input cards (HDMI, DVI, 4K, 8K: weights 1, 1, 2, 4) and four output cards,
    // the last of 4K kind (windows over it get mode 2). Matrix: eight inputs, eight outputs.
    const bool matrix = state.kind == Kind::Matrix;
    const QList<int> inputCards = matrix ? QList<int>{CARD_TYPE_HDMI, CARD_TYPE_4K_HDMI}
                                         : QList<int>{CARD_TYPE_HDMI, CARD_TYPE_DVI, CARD_TYPE_4K_HDMI,
                                                      CARD_TYPE_8K_HDMI};
    const QList<int> outputCards = matrix ? QList<int>{CARD_TYPE_HDMI, CARD_TYPE_HDMI}
                                          : QList<int>{CARD_TYPE_HDMI, CARD_TYPE_HDMI, CARD_TYPE_HDMI,
                                                       CARD_TYPE_4K_HDMI};
    // Inputs without a signal: 3, 5, 10, 13, 14 on a wall; 3 and 6 on a matrix.
    const QList<int> noSignal = matrix ? QList<int>{3, 6} : QList<int>{3, 5, 10, 13, 14};
    state.inputs.clear();
    state.outputs.clear();
    for (int card = 0; card < inputCards.size(); ++card) {
        for (int p = 0; p < 4; ++p) {
            CARD_PORT_INFO port;
            port.portIndex = card * 4 + p;
            port.cardIndex = card;
            port.cardPort = p;
            port.cardType = inputCards.at(card);
            port.defaultName = getDefaultCardName(port.cardType);
            port.signalPresent = !noSignal.contains(port.portIndex);
            if (port.cardType >= CARD_TYPE_4K_HDMI) {
                port.inputWidth = 3840;
                port.inputHeight = 2160;
            }
            port.routedInput = -1;
            port.audioSource = -1;
            state.inputs.insert(port);
        }
    }
    for (int card = 0; card < outputCards.size(); ++card) {
        for (int p = 0; p < 4; ++p) {
            CARD_PORT_INFO port;
            port.portIndex = card * 4 + p;
            port.cardIndex = card;
            port.cardPort = p;
            port.cardType = outputCards.at(card);
            port.defaultName = getDefaultCardName(port.cardType);
            port.signalPresent = true;
            port.routedInput = -1;
            port.audioSource = -1;
            state.outputs.insert(port);
        }
    }
}

DeviceModel::State DeviceModel::defaultState(Kind kind)
{
    State s;
    s.kind = kind;
    const bool matrix = kind == Kind::Matrix;
    buildPorts(s);

    s.netCfg.ip = QStringLiteral("127.0.0.1");
    s.netCfg.mac = matrix ? QStringLiteral("02-4B-52-5A-00-02") : QStringLiteral("02-4B-52-5A-00-01");
    s.netCfg.subnetMask = QStringLiteral("255.0.0.0");
    s.netCfg.gateway = QStringLiteral("127.0.0.1");
    s.netCfg.dns = QStringLiteral("127.0.0.1");
    s.netCfg.port = 5800;
    s.netCfg.serialNumber = matrix ? QStringLiteral("KRM-EMU-0001") : QStringLiteral("KRW-EMU-0001");
    s.netCfg.deviceName = matrix ? QStringLiteral("Matrix Emulator") : QStringLiteral("Wall Emulator");
    s.netCfg.deviceType = matrix ? 1 : 0;

    s.devInfo.machineType = matrix ? 3 : 2;
    s.devInfo.machineName = s.netCfg.deviceName;
    s.devInfo.serialNumber = s.netCfg.serialNumber;
    int hdIn = 0, uhdIn = 0, hdOut = 0, uhdOut = 0;
    for (const CARD_PORT_INFO& p : s.inputs)
        (layerUnits(p.cardType) > 1 ? uhdIn : hdIn)++;
    for (const CARD_PORT_INFO& p : s.outputs)
        (layerUnits(p.cardType) > 1 ? uhdOut : hdOut)++;
    s.devInfo.hdInputCount = hdIn;
    s.devInfo.uhdInputCount = uhdIn;
    s.devInfo.hdOutputCount = hdOut;
    s.devInfo.uhdOutputCount = uhdOut;
    s.devInfo.windowCount = 16;
    s.devInfo.layerCount = 16;
    s.devInfo.lcdText = s.netCfg.deviceName;
    s.devInfo.serverVersion = QStringLiteral("1.0.2");
    s.devInfo.hardwareVersion = QStringLiteral("1.0");
    s.devInfo.mcuVersion = QStringLiteral("2.1");
    s.devInfo.fpgaVersion = QStringLiteral("3.2");

    // Accounts of every role; wexor is the client's default user name.
    s.users.insert(account(0, QStringLiteral("wexor"), QStringLiteral("wexor-emu"), 0, {}));
    s.users.insert(account(1, QStringLiteral("admin"), QStringLiteral("admin-emu"), 0, {}));
    s.users.insert(account(2, QStringLiteral("operator"), QStringLiteral("operator-emu"), 1,
                           {RightWallConfig, RightNetwork, RightReset}));
    s.users.insert(account(3, QStringLiteral("web"), QStringLiteral("web-emu"), 2,
                           {RightWallConfig, RightDevice, RightAudio, RightUsers, RightNetwork, RightReset}));

    RESOLUTION_INFO r1080;
    r1080.index = 23;
    r1080.name = QStringLiteral("1920x1080@60Hz");
    s.resolutions.insert(r1080);
    RESOLUTION_INFO custom = r1080;
    custom.index = 42;
    custom.name = QStringLiteral("Custom");
    s.resolutions.insert(custom);

    auto makeGroup = [](int index, const QString& name, int rows, int columns, int firstOutput) {
        SCREEN_GROUP_INFO g;
        g.index = index;
        g.name = name;
        g.enabled = true;
        g.rows = rows;
        g.columns = columns;
        g.resolutionIndex = 23;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                SCREEN_MAP_INFO m;
                m.index = c + r * columns;
                m.groupIndex = index;
                m.outputPort = firstOutput < 0 ? -1 : firstOutput + m.index;
                m.x = c * ScreenWidth;
                m.y = r * ScreenHeight;
                m.width = ScreenWidth;
                m.height = ScreenHeight;
                g.screens.insert(m);
            }
        }
        return g;
    };
    if (matrix) {
        s.groups.insert(makeGroup(0, QStringLiteral("Matrix"), 2, 4, 0));
        // One route record per output; outputs 0 and 1 show inputs 0 and 1.
        for (const CARD_PORT_INFO& out : s.outputs) {
            WINDOW_INFO w;
            w.id = out.portIndex;
            w.groupIndex = 0;
            w.layer = 0;
            w.source = out.portIndex < 2 ? out.portIndex : -1;
            s.windows.insert(w);
        }
        std::set<CARD_PORT_INFO> outputs;
        for (CARD_PORT_INFO out : s.outputs) {
            out.routedInput = out.portIndex < 2 ? out.portIndex : -1;
            outputs.insert(out);
        }
        s.outputs = outputs;
    } else {
        s.groups.insert(makeGroup(0, QStringLiteral("Wall 2x2"), 2, 2, 0));
        s.groups.insert(makeGroup(1, QStringLiteral("Wall 3x3"), 3, 3, 4));
    }
    s.currentGroup = 0;
    return s;
}

void DeviceModel::loadDefaults(Kind kind)
{
    m_state = defaultState(kind);
    m_factory = m_state;
}

bool DeviceModel::loadConfig(const QJsonObject& config, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    Kind kind = Kind::Wall;
    const QJsonValue kindValue = config.value(QStringLiteral("kind"));
    if (!kindValue.isUndefined()) {
        if (kindValue.toString() == QLatin1String("matrix"))
            kind = Kind::Matrix;
        else if (kindValue.toString() != QLatin1String("wall"))
            return fail(QStringLiteral("\"kind\" must be \"wall\" or \"matrix\""));
    }
    State s = defaultState(kind);

    auto intIn = [](const QJsonObject& o, const char* key, int def, int min, int max, bool* ok) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return def;
        const double d = v.toDouble(qQNaN());
        if (!v.isDouble() || d != std::floor(d) || d < min || d > max) {
            *ok = false;
            return def;
        }
        return int(d);
    };
    auto textIn = [](const QJsonObject& o, const char* key, const QString& def, bool* ok) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return def;
        if (!v.isString()) {
            *ok = false;
            return def;
        }
        return v.toString();
    };
    auto boolIn = [](const QJsonObject& o, const char* key, bool def, bool* ok) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return def;
        if (!v.isBool()) {
            *ok = false;
            return def;
        }
        return v.toBool();
    };
    auto arrayIn = [&](const char* key, QJsonArray* out) {
        const QJsonValue v = config.value(QLatin1String(key));
        if (v.isUndefined())
            return true;
        if (!v.isArray())
            return false;
        *out = v.toArray();
        return true;
    };
    bool ok = true;

    const QJsonObject device = config.value(QStringLiteral("device")).toObject();
    s.netCfg.serialNumber = textIn(device, "serialNumber", s.netCfg.serialNumber, &ok);
    s.netCfg.deviceName = textIn(device, "name", s.netCfg.deviceName, &ok);
    s.devInfo.serialNumber = s.netCfg.serialNumber;
    s.devInfo.machineName = s.netCfg.deviceName;
    s.devInfo.windowCount = intIn(device, "windowCount", s.devInfo.windowCount, 1, 256, &ok);
    s.devInfo.layerCount = s.devInfo.windowCount;
    if (!ok)
        return fail(QStringLiteral("bad \"device\" section"));

    const QJsonObject net = config.value(QStringLiteral("network")).toObject();
    s.netCfg.mac = textIn(net, "mac", s.netCfg.mac, &ok);
    s.netCfg.subnetMask = textIn(net, "subnetMask", s.netCfg.subnetMask, &ok);
    s.netCfg.gateway = textIn(net, "gateway", s.netCfg.gateway, &ok);
    s.netCfg.dns = textIn(net, "dns", s.netCfg.dns, &ok);
    if (!ok)
        return fail(QStringLiteral("bad \"network\" section"));

    QJsonArray accounts;
    if (!arrayIn("accounts", &accounts))
        return fail(QStringLiteral("\"accounts\" must be an array"));
    if (!accounts.isEmpty()) {
        s.users.clear();
        int nextId = 0;
        for (const QJsonValue& v : accounts) {
            const QJsonObject o = v.toObject();
            USER_INFO u;
            u.id = intIn(o, "id", nextId, 0, 1 << 20, &ok);
            u.name = textIn(o, "name", QString(), &ok);
            u.password = textIn(o, "password", QString(), &ok);
            u.role = intIn(o, "role", 1, 0, 2, &ok);
            const QJsonValue rights = o.value(QStringLiteral("rights"));
            if (rights.isArray()) {
                u.rights.fill(false);
                for (const QJsonValue& r : rights.toArray()) {
                    const int flag = r.toInt(-1);
                    if (!r.isDouble() || flag < 0 || flag > 15)
                        return fail(QStringLiteral("account rights are numbers 0..15"));
                    u.rights[size_t(flag)] = true;
                }
            } else if (!rights.isUndefined() && rights.toString() != QLatin1String("all")) {
                return fail(QStringLiteral("account \"rights\" must be an array or \"all\""));
            }
            if (!ok || !v.isObject() || !validAccountName(u.name) || !validPassword(u.password))
                return fail(QStringLiteral("bad account %1: a name of 1..16 letters or digits, "
                                           "a password of 1..16 characters without blanks")
                                .arg(u.name));
            if (s.users.count(u) || std::any_of(s.users.cbegin(), s.users.cend(),
                                                [&u](const USER_INFO& x) { return x.name == u.name; }))
                return fail(QStringLiteral("account %1 given twice").arg(u.name));
            s.users.insert(u);
            nextId = u.id + 1;
        }
        if (s.users.size() > size_t(MaxUsers))
            return fail(QStringLiteral("at most %1 accounts").arg(MaxUsers));
    }

    auto readPorts = [&](const char* key, std::set<CARD_PORT_INFO>& ports, bool inputs) {
        QJsonArray list;
        if (!arrayIn(key, &list))
            return false;
        if (list.isEmpty())
            return true;
        if (list.size() > 64)
            return false;
        ports.clear();
        for (int i = 0; i < list.size(); ++i) {
            const QJsonObject o = list.at(i).toObject();
            CARD_PORT_INFO port;
            port.portIndex = i;
            port.cardIndex = i / 4;
            port.cardPort = i % 4;
            port.cardType = intIn(o, "cardType", CARD_TYPE_HDMI, 0, 255, &ok);
            port.defaultName = getDefaultCardName(port.cardType);
            port.name = cutName(textIn(o, "name", QString(), &ok));
            port.signalPresent = boolIn(o, "signal", true, &ok);
            port.portUsable = boolIn(o, "usable", true, &ok);
            port.routedInput = -1;
            port.audioSource = -1;
            if (inputs) {
                port.inputWidth = intIn(o, "width", 1920, 1, 8192, &ok);
                port.inputHeight = intIn(o, "height", 1080, 1, 8192, &ok);
            }
            if (!ok || !list.at(i).isObject())
                return false;
            ports.insert(port);
        }
        return true;
    };
    if (!readPorts("inputs", s.inputs, true))
        return fail(QStringLiteral("bad \"inputs\" list"));
    if (!readPorts("outputs", s.outputs, false))
        return fail(QStringLiteral("bad \"outputs\" list"));

    QJsonArray groups;
    if (!arrayIn("screenGroups", &groups))
        return fail(QStringLiteral("\"screenGroups\" must be an array"));
    if (!groups.isEmpty()) {
        if (groups.size() > MaxGroups)
            return fail(QStringLiteral("at most %1 screen groups").arg(MaxGroups));
        s.groups.clear();
        s.windows.clear();
        for (int i = 0; i < groups.size(); ++i) {
            const QJsonObject o = groups.at(i).toObject();
            SCREEN_GROUP_INFO g;
            g.index = i;
            g.name = cutName(textIn(o, "name", QStringLiteral("Wall %1").arg(i + 1), &ok));
            g.enabled = boolIn(o, "enabled", true, &ok);
            g.rows = intIn(o, "rows", 2, 1, 16, &ok);
            g.columns = intIn(o, "columns", 2, 1, 16, &ok);
            g.resolutionIndex = 23;
            const int w = intIn(o, "screenWidth", ScreenWidth, 64, 8192, &ok);
            const int h = intIn(o, "screenHeight", ScreenHeight, 64, 8192, &ok);
            const QJsonArray outs = o.value(QStringLiteral("outputs")).toArray();
            if (!ok || !groups.at(i).isObject())
                return fail(QStringLiteral("bad screen group %1").arg(i + 1));
            for (int r = 0; r < g.rows; ++r) {
                for (int c = 0; c < g.columns; ++c) {
                    SCREEN_MAP_INFO m;
                    m.index = c + r * g.columns;
                    m.groupIndex = i;
                    m.outputPort = m.index < outs.size() ? outs.at(m.index).toInt(-1) : -1;
                    if (m.outputPort >= 0 && !s.outputs.count([&] {
                            CARD_PORT_INFO key;
                            key.portIndex = m.outputPort;
                            return key;
                        }()))
                        return fail(QStringLiteral("screen group %1 names output %2, which does not exist")
                                        .arg(i + 1)
                                        .arg(m.outputPort + 1));
                    m.x = c * w;
                    m.y = r * h;
                    m.width = w;
                    m.height = h;
                    g.screens.insert(m);
                }
            }
            s.groups.insert(g);
        }
    }

    State previous = m_state;
    m_state = s;
    QJsonArray windows;
    if (!arrayIn("windows", &windows))
        return fail(QStringLiteral("\"windows\" must be an array"));
    if (m_state.kind == Kind::Matrix && (!groups.isEmpty() || !config.value(QStringLiteral("outputs")).isUndefined())) {
        // Route records follow the outputs of the configured device.
        m_state.windows.clear();
        for (const CARD_PORT_INFO& out : m_state.outputs) {
            WINDOW_INFO w;
            w.id = out.portIndex;
            w.groupIndex = 0;
            w.layer = 0;
            m_state.windows.insert(w);
        }
    }
    for (const QJsonValue& v : windows) {
        const QJsonObject o = v.toObject();
        WINDOW_INFO w;
        w.groupIndex = intIn(o, "group", 0, 0, MaxGroups, &ok);
        w.id = intIn(o, "id", int(this->windows(w.groupIndex).size()), 0, 255, &ok);
        w.source = intIn(o, "source", 0, -1, 255, &ok);
        w.x = intIn(o, "x", 0, MinWindowX, MaxCoordinate, &ok);
        w.y = intIn(o, "y", 0, MinWindowX, MaxCoordinate, &ok);
        w.width = intIn(o, "width", ScreenWidth, 1, MaxCoordinate, &ok);
        w.height = intIn(o, "height", ScreenHeight, 1, MaxCoordinate, &ok);
        const Result opened = ok ? openWindowSilently(w) : Result::failure(QStringLiteral("bad values"));
        if (!opened) {
            m_state = previous;
            return fail(QStringLiteral("bad window: %1").arg(opened.error));
        }
    }
    m_factory = m_state;
    return true;
}

// ---------------------------------------------------------------- reading

NET_SDK::_CARD_PORT_INFO DeviceModel::inputPort(int port) const
{
    CARD_PORT_INFO key;
    key.portIndex = port;
    return findOr(m_state.inputs, key);
}

NET_SDK::_CARD_PORT_INFO DeviceModel::outputPort(int port) const
{
    CARD_PORT_INFO key;
    key.portIndex = port;
    return findOr(m_state.outputs, key);
}

NET_SDK::_SCREEN_GROUP_INFO DeviceModel::screenGroup(int index) const
{
    SCREEN_GROUP_INFO key;
    key.index = index;
    return findOr(m_state.groups, key);
}

std::set<NET_SDK::_WINDOW_INFO> DeviceModel::windows(int group) const
{
    return ofGroup(m_state.windows, group);
}

NET_SDK::_WINDOW_INFO DeviceModel::window(int group, int id) const
{
    WINDOW_INFO key;
    key.groupIndex = group;
    key.id = id;
    return findOr(m_state.windows, key);
}

std::set<NET_SDK::_SCENE_INFO> DeviceModel::scenes(int group) const
{
    return ofGroup(m_state.scenes, group);
}

bool DeviceModel::isPolling(int group) const
{
    return m_state.pollingGroup >= 0 && m_state.pollingGroup == group;
}

QRect DeviceModel::wallRect(int group) const
{
    QRect wall;
    for (const SCREEN_MAP_INFO& m : screenGroup(group).screens)
        wall |= QRect(m.x, m.y, m.width, m.height);
    return wall;
}

// ---------------------------------------------------------------- accounts and rights

NET_SDK::_USER_INFO DeviceModel::user(const QString& name) const
{
    for (const USER_INFO& u : m_state.users) {
        if (u.name == name)
            return u;
    }
    return USER_INFO();
}

DeviceModel::Result DeviceModel::login(const QString& name, const QString& password, USER_INFO* out) const
{
    USER_INFO u = user(name);
    if (u.id < 0 || u.name.isEmpty() || u.role < 0 || u.role > 2)
        return Result::failure(QLatin1String(kLogin));
    // Compare digests so that the time taken does not depend on where the texts differ.
    const QByteArray a = QCryptographicHash::hash(u.password.toUtf8(), QCryptographicHash::Sha256);
    const QByteArray b = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256);
    if (a != b)
        return Result::failure(QLatin1String(kLogin));
    if (out) {
        u.password.clear();
        *out = u;
    }
    return Result::success();
}

DeviceModel::Result DeviceModel::loginWithProof(const QString& name, const QByteArray& nonce,
                                                const QByteArray& proof, USER_INFO* out) const
{
    USER_INFO u = user(name);
    if (u.id < 0 || u.name.isEmpty() || u.role < 0 || u.role > 2 || nonce.isEmpty())
        return Result::failure(QLatin1String(kLogin));
    const QByteArray expected =
        QMessageAuthenticationCode::hash(nonce, u.password.toUtf8(), QCryptographicHash::Sha256);
    if (proof.size() != expected.size())
        return Result::failure(QLatin1String(kLogin));
    int diff = 0;
    for (int i = 0; i < expected.size(); ++i)
        diff |= expected.at(i) ^ proof.at(i);
    if (diff != 0)
        return Result::failure(QLatin1String(kLogin));
    if (out) {
        u.password.clear();
        *out = u;
    }
    return Result::success();
}

int DeviceModel::requiredRight(const QString& op)
{
    const auto it = rules().constFind(op);
    return it == rules().constEnd() ? -1 : it->right;
}

bool DeviceModel::requiresAdministrator(const QString& op)
{
    const auto it = rules().constFind(op);
    return it != rules().constEnd() && it->administrator;
}

DeviceModel::Result DeviceModel::authorize(const USER_INFO& actor, const QString& op) const
{
    // The account as the device holds it now: a role or right changed since the login counts.
    const USER_INFO current = user(actor.name);
    if (current.id < 0)
        return Result::failure(QStringLiteral("no such account"));
    const int right = requiredRight(op);
    if (right >= 0 && !current.rights[size_t(right)])
        return Result::failure(QStringLiteral("permission denied"));
    if (requiresAdministrator(op) && current.role != 0)
        return Result::failure(QStringLiteral("permission denied"));
    return Result::success();
}

int DeviceModel::freeUserId() const
{
    int id = 0;
    for (const USER_INFO& u : m_state.users) {
        if (u.id != id)
            break;
        ++id;
    }
    return id;
}

DeviceModel::Result DeviceModel::addUser(const USER_INFO& u)
{
    if (!validAccountName(u.name))
        return Result::failure(QStringLiteral("bad user name"));
    if (!validPassword(u.password))
        return Result::failure(QStringLiteral("bad password"));
    if (u.role < 0 || u.role > 2)
        return Result::failure(QStringLiteral("bad role"));
    if (user(u.name).id >= 0)
        return Result::failure(QStringLiteral("user exists"));
    if (m_state.users.size() >= size_t(MaxUsers))
        return Result::failure(QStringLiteral("too many users"));
    USER_INFO stored = u;
    if (stored.id < 0 || m_state.users.count(stored))
        stored.id = freeUserId();
    m_state.users.insert(stored);
    return Result::success();
}

DeviceModel::Result DeviceModel::removeUser(const USER_INFO& actor, int id)
{
    USER_INFO key;
    key.id = id;
    const auto it = m_state.users.find(key);
    if (it == m_state.users.end())
        return Result::failure(QStringLiteral("no such user"));
    if (it->name == QLatin1String("wexor"))
        return Result::failure(QStringLiteral("the built-in account cannot be removed"));
    if (it->name == actor.name)
        return Result::failure(QStringLiteral("an account cannot remove itself"));
    m_state.users.erase(it);
    return Result::success();
}

DeviceModel::Result DeviceModel::modifyPassword(const USER_INFO& actor, int id, const QString& oldPassword,
                                                const QString& newPassword)
{
    USER_INFO key;
    key.id = id;
    const auto it = m_state.users.find(key);
    if (it == m_state.users.end())
        return Result::failure(QStringLiteral("no such user"));
    const USER_INFO current = user(actor.name);
    if (current.role != 0 && it->name != actor.name)
        return Result::failure(QStringLiteral("permission denied"));
    if (!login(it->name, oldPassword, nullptr))
        return Result::failure(QStringLiteral("wrong password"));
    if (!validPassword(newPassword))
        return Result::failure(QStringLiteral("bad password"));
    USER_INFO changed = *it;
    changed.password = newPassword;
    m_state.users.erase(it);
    m_state.users.insert(changed);
    return Result::success();
}

DeviceModel::Result DeviceModel::modifyUserRole(const USER_INFO& actor, int id, int role)
{
    Q_UNUSED(actor)
    USER_INFO key;
    key.id = id;
    const auto it = m_state.users.find(key);
    if (it == m_state.users.end())
        return Result::failure(QStringLiteral("no such user"));
    if (it->name == QLatin1String("wexor"))
        return Result::failure(QStringLiteral("the built-in account keeps its role"));
    if (role < 0 || role > 2)
        return Result::failure(QStringLiteral("bad role"));
    USER_INFO changed = *it;
    changed.role = role;
    m_state.users.erase(it);
    m_state.users.insert(changed);
    return Result::success();
}

// ---------------------------------------------------------------- windows

int DeviceModel::windowUnits(const WINDOW_INFO& window) const
{
    return layerUnits(inputPort(window.source).cardType);
}

QList<NET_SDK::_WINDOW_INFO> DeviceModel::stackOrder(int group) const
{
    QList<WINDOW_INFO> order;
    for (const WINDOW_INFO& w : windows(group))
        order.append(w);
    std::stable_sort(order.begin(), order.end(),
                     [](const WINDOW_INFO& a, const WINDOW_INFO& b) { return a.layer < b.layer; });
    return order;
}

void DeviceModel::restack(const QList<WINDOW_INFO>& order)
{
    int layer = 0;
    for (WINDOW_INFO w : order) {
        w.layer = layer;
        layer += windowUnits(w);
        replaceWindow(w);
    }
}

void DeviceModel::replaceWindow(const WINDOW_INFO& window)
{
    m_state.windows.erase(window);
    m_state.windows.insert(window);
}

void DeviceModel::replacePort(std::set<CARD_PORT_INFO>& ports, const CARD_PORT_INFO& port)
{
    ports.erase(port);
    ports.insert(port);
}

void DeviceModel::emitPorts(const QString& signal, const std::set<CARD_PORT_INFO>& ports)
{
    QCborMap args;
    args.insert(QStringLiteral("ports"), NetSdkCodec::toCborArray(ports));
    emit changed(signal, args);
}

void DeviceModel::emitWindow(const QString& signal, const WINDOW_INFO& window)
{
    QCborMap args;
    args.insert(QStringLiteral("window"), NetSdkCodec::toCbor(window));
    args.insert(QStringLiteral("windows"), toArray(windows(window.groupIndex)));
    emit changed(signal, args);
}

DeviceModel::Result DeviceModel::checkWindowGeometry(const WINDOW_INFO& w) const
{
    if (w.width <= 0 || w.height <= 0 || w.width > MaxCoordinate || w.height > MaxCoordinate)
        return Result::failure(QStringLiteral("bad window size"));
    if (w.x < MinWindowX || w.y < MinWindowX || w.x > MaxCoordinate || w.y > MaxCoordinate)
        return Result::failure(QStringLiteral("window outside the wall"));
    const QRect wall = wallRect(w.groupIndex);
    if (!wall.intersects(QRect(w.x, w.y, w.width, w.height)))
        return Result::failure(QStringLiteral("window outside the wall"));
    return Result::success();
}

DeviceModel::Result DeviceModel::checkResources(const WINDOW_INFO& candidate) const
{
    // Layer units over each output port, the candidate counted with its new
    // geometry and source, may not pass the device's window count.
    QHash<int, int> perPort;
    std::set<WINDOW_INFO> all = windows(candidate.groupIndex);
    all.erase(candidate);
    all.insert(candidate);
    const SCREEN_GROUP_INFO group = screenGroup(candidate.groupIndex);
    for (const SCREEN_MAP_INFO& m : group.screens) {
        if (outputPort(m.outputPort).portIndex < 0)
            continue;
        const QRect screen(m.x, m.y, m.width, m.height);
        for (const WINDOW_INFO& w : all) {
            if (screen.intersects(QRect(w.x, w.y, w.width, w.height)))
                perPort[m.outputPort] += windowUnits(w);
        }
    }
    for (auto it = perPort.cbegin(); it != perPort.cend(); ++it) {
        if (it.value() > maxWindowCount())
            return Result::failure(QStringLiteral("resource limit"));
    }
    return Result::success();
}

DeviceModel::Result DeviceModel::openWindowSilently(const WINDOW_INFO& window)
{
    if (isMatrix())
        return Result::failure(QStringLiteral("not on a matrix switcher"));
    if (screenGroup(window.groupIndex).index < 0)
        return Result::failure(QStringLiteral("no such group"));
    if (window.id < 0 || window.id > 255)
        return Result::failure(QStringLiteral("bad window id"));
    if (this->window(window.groupIndex, window.id).id >= 0)
        return Result::failure(QStringLiteral("window already open"));
    if (int(windows(window.groupIndex).size()) >= maxWindowCount())
        return Result::failure(QStringLiteral("too many windows"));
    if (inputPort(window.source).portIndex < 0)
        return Result::failure(QStringLiteral("no such input"));
    if (window.clip < -1)
        return Result::failure(QStringLiteral("bad clip"));
    if (const Result geometry = checkWindowGeometry(window); !geometry)
        return geometry;
    WINDOW_INFO stored = window;
    stored.layer = 0;
    for (const WINDOW_INFO& w : windows(window.groupIndex))
        stored.layer += windowUnits(w);
    stored.mode = 1;
    const QRect rect(stored.x, stored.y, stored.width, stored.height);
    for (const SCREEN_MAP_INFO& m : screenGroup(window.groupIndex).screens) {
        const int type = outputPort(m.outputPort).cardType;
        if (type >= 17 && type <= 23 && rect.intersects(QRect(m.x, m.y, m.width, m.height)))
            stored.mode = 2;
    }
    if (const Result resources = checkResources(stored); !resources)
        return resources;
    m_state.windows.insert(stored);
    return Result::success();
}

DeviceModel::Result DeviceModel::openWindow(const WINDOW_INFO& window)
{
    const Result result = openWindowSilently(window);
    if (result)
        emitWindow(QStringLiteral("syncOpenWindow"), this->window(window.groupIndex, window.id));
    return result;
}

DeviceModel::Result DeviceModel::moveWindow(const WINDOW_INFO& window)
{
    WINDOW_INFO stored = this->window(window.groupIndex, window.id);
    if (stored.id < 0)
        return Result::failure(QStringLiteral("no such window"));
    stored.x = window.x;
    stored.y = window.y;
    stored.width = window.width;
    stored.height = window.height;
    stored.maximized = window.maximized;
    if (const Result geometry = checkWindowGeometry(stored); !geometry)
        return geometry;
    if (const Result resources = checkResources(stored); !resources)
        return resources;
    stored.mode = 1;
    const QRect rect(stored.x, stored.y, stored.width, stored.height);
    for (const SCREEN_MAP_INFO& m : screenGroup(stored.groupIndex).screens) {
        const int type = outputPort(m.outputPort).cardType;
        if (type >= 17 && type <= 23 && rect.intersects(QRect(m.x, m.y, m.width, m.height)))
            stored.mode = 2;
    }
    replaceWindow(stored);
    emitWindow(QStringLiteral("syncMoveWindow"), stored);
    return Result::success();
}

DeviceModel::Result DeviceModel::closeWindow(const WINDOW_INFO& window)
{
    const WINDOW_INFO stored = this->window(window.groupIndex, window.id);
    if (stored.id < 0)
        return Result::failure(QStringLiteral("no such window"));
    if (isMatrix())
        return Result::failure(QStringLiteral("not on a matrix switcher"));
    m_state.windows.erase(stored);
    restack(stackOrder(stored.groupIndex));
    emitWindow(QStringLiteral("syncCloseWindow"), stored);
    return Result::success();
}

DeviceModel::Result DeviceModel::changeWindowSource(const WINDOW_INFO& window)
{
    WINDOW_INFO stored = this->window(window.groupIndex, window.id);
    if (stored.id < 0)
        return Result::failure(QStringLiteral("no such window"));
    if (inputPort(window.source).portIndex < 0)
        return Result::failure(QStringLiteral("no such input"));
    if (window.clip < -1)
        return Result::failure(QStringLiteral("bad clip"));
    stored.source = window.source;
    stored.clip = window.clip;
    stored.name = cutName(window.name);
    if (const Result resources = checkResources(stored); !resources)
        return resources;
    replaceWindow(stored);
    // The new source may weigh differently: renumber the layers above it.
    restack(stackOrder(stored.groupIndex));
    emitWindow(QStringLiteral("syncChangeSource"), this->window(stored.groupIndex, stored.id));
    return Result::success();
}

DeviceModel::Result DeviceModel::topWindow(const WINDOW_INFO& window)
{
    return moveToStackEnd(window, true, QStringLiteral("syncTopWindow"));
}

DeviceModel::Result DeviceModel::bottomWindow(const WINDOW_INFO& window)
{
    return moveToStackEnd(window, false, QStringLiteral("syncBottomWindow"));
}

DeviceModel::Result DeviceModel::moveToStackEnd(const WINDOW_INFO& window, bool top, const QString& signal)
{
    const WINDOW_INFO stored = this->window(window.groupIndex, window.id);
    if (stored.id < 0)
        return Result::failure(QStringLiteral("no such window"));
    QList<WINDOW_INFO> order = stackOrder(stored.groupIndex);
    order.erase(std::remove_if(order.begin(), order.end(),
                               [&](const WINDOW_INFO& w) { return w.id == stored.id; }),
                order.end());
    if (top)
        order.append(stored);
    else
        order.prepend(stored);
    restack(order);
    emitWindow(signal, this->window(stored.groupIndex, stored.id));
    return Result::success();
}

DeviceModel::Result DeviceModel::setWindowAttribut(const WINDOW_INFO& window, const QString& name, bool value)
{
    WINDOW_INFO stored = this->window(window.groupIndex, window.id);
    if (stored.id < 0)
        return Result::failure(QStringLiteral("no such window"));
    if (name != QLatin1String("lock"))
        return Result::failure(QStringLiteral("unknown attribute"));
    stored.locked = value;
    replaceWindow(stored);
    emitWindow(QStringLiteral("syncWindowProp"), stored);
    return Result::success();
}

DeviceModel::Result DeviceModel::clearWindow(int group)
{
    if (screenGroup(group).index < 0)
        return Result::failure(QStringLiteral("no such group"));
    if (isMatrix())
        return Result::failure(QStringLiteral("not on a matrix switcher"));
    for (const WINDOW_INFO& w : windows(group))
        m_state.windows.erase(w);
    QCborMap args;
    args.insert(QStringLiteral("group"), group);
    emit changed(QStringLiteral("syncClearWindow"), args);
    return Result::success();
}

// ---------------------------------------------------------------- screen groups

DeviceModel::Result DeviceModel::setCurrentGroupIndex(int group)
{
    if (screenGroup(group).index < 0)
        return Result::failure(QStringLiteral("no such group"));
    m_state.currentGroup = group;
    QCborMap args;
    args.insert(QStringLiteral("group"), group);
    args.insert(QStringLiteral("windows"), toArray(windows(group)));
    emit changed(QStringLiteral("syncSwitchScreen"), args);
    return Result::success();
}

DeviceModel::Result DeviceModel::setScreenGroupInfo(const SCREEN_GROUP_INFO& group)
{
    if (group.index < 0 || group.index >= MaxGroups)
        return Result::failure(QStringLiteral("bad group index"));
    if (group.rows < 1 || group.rows > 16 || group.columns < 1 || group.columns > 16 || group.logicRows < 1
        || group.logicRows > 16 || group.logicColumns < 1 || group.logicColumns > 16)
        return Result::failure(QStringLiteral("bad group size"));
    if (group.splitLayout < 0 || group.splitLayout > 9)
        return Result::failure(QStringLiteral("bad split layout"));
    QSet<int> otherPorts;
    for (const SCREEN_GROUP_INFO& g : m_state.groups) {
        if (g.index == group.index)
            continue;
        for (const SCREEN_MAP_INFO& m : g.screens) {
            if (m.outputPort >= 0)
                otherPorts.insert(m.outputPort);
        }
    }
    for (const SCREEN_MAP_INFO& m : group.screens) {
        if (m.outputPort >= 0 && outputPort(m.outputPort).portIndex < 0)
            return Result::failure(QStringLiteral("no such output"));
        if (m.outputPort >= 0 && otherPorts.contains(m.outputPort))
            return Result::failure(QStringLiteral("output used by another group"));
        if (m.width <= 0 || m.height <= 0 || m.width > 8192 || m.height > 8192)
            return Result::failure(QStringLiteral("bad screen size"));
    }
    const SCREEN_GROUP_INFO old = screenGroup(group.index);
    SCREEN_GROUP_INFO stored = group;
    stored.name = cutName(group.name);
    m_state.groups.erase(stored);
    m_state.groups.insert(stored);
    QCborMap args;
    args.insert(QStringLiteral("group"), NetSdkCodec::toCbor(stored));
    emit changed(QStringLiteral("syncSaveScreen"), args);
    if (old.index >= 0 && old.name != stored.name) {
        QCborMap rename;
        rename.insert(QStringLiteral("group"), stored.index);
        rename.insert(QStringLiteral("name"), stored.name);
        emit changed(QStringLiteral("syncScreenRename"), rename);
    }
    return Result::success();
}

DeviceModel::Result DeviceModel::deleteScreenGroup(int group)
{
    if (screenGroup(group).index < 0)
        return Result::failure(QStringLiteral("no such group"));
    m_state.groups.erase(screenGroup(group));
    for (const WINDOW_INFO& w : windows(group))
        m_state.windows.erase(w);
    for (const SCENE_INFO& s : scenes(group))
        m_state.scenes.erase(s);
    if (m_state.pollingGroup == group)
        m_state.pollingGroup = -1;
    if (m_state.currentGroup == group)
        m_state.currentGroup = m_state.groups.empty() ? -1 : m_state.groups.begin()->index;
    QCborMap args;
    args.insert(QStringLiteral("group"), group);
    emit changed(QStringLiteral("syncDeleteScreen"), args);
    return Result::success();
}

DeviceModel::Result DeviceModel::renameScreenGroup(int group, const QString& name)
{
    SCREEN_GROUP_INFO g = screenGroup(group);
    if (g.index < 0)
        return Result::failure(QStringLiteral("no such group"));
    if (name.trimmed().isEmpty())
        return Result::failure(QStringLiteral("empty name"));
    g.name = cutName(name);
    m_state.groups.erase(g);
    m_state.groups.insert(g);
    QCborMap args;
    args.insert(QStringLiteral("group"), group);
    args.insert(QStringLiteral("name"), g.name);
    emit changed(QStringLiteral("syncScreenRename"), args);
    return Result::success();
}

DeviceModel::Result DeviceModel::setCurrentGroupSplitLayout(int layout)
{
    SCREEN_GROUP_INFO g = screenGroup(m_state.currentGroup);
    if (g.index < 0)
        return Result::failure(QStringLiteral("no such group"));
    if (layout < 0 || layout > 9)
        return Result::failure(QStringLiteral("bad split layout"));
    g.splitLayout = layout;
    m_state.groups.erase(g);
    m_state.groups.insert(g);
    QCborMap args;
    args.insert(QStringLiteral("group"), NetSdkCodec::toCbor(g));
    emit changed(QStringLiteral("syncSaveScreen"), args);
    return Result::success();
}

DeviceModel::Result DeviceModel::setErrorPortList(const QList<int>& ports)
{
    for (int p : ports) {
        if (outputPort(p).portIndex < 0)
            return Result::failure(QStringLiteral("no such output"));
    }
    m_state.errorPorts = ports;
    std::set<CARD_PORT_INFO> outputs;
    for (CARD_PORT_INFO port : m_state.outputs) {
        port.portUsable = !ports.contains(port.portIndex);
        outputs.insert(port);
    }
    m_state.outputs = outputs;
    emitPorts(QStringLiteral("outputcardChanged"), m_state.outputs);
    return Result::success();
}

DeviceModel::Result DeviceModel::setScreenOSDInfo(const SCREEN_OSD_INFO& osd)
{
    if (osd.scrollSpeed < 0 || osd.scrollSpeed > 5)
        return Result::failure(QStringLiteral("bad scroll speed"));
    m_state.osd = osd;
    QCborMap args;
    args.insert(QStringLiteral("osd"), NetSdkCodec::toCbor(osd));
    emit changed(QStringLiteral("syncOSDInfo"), args);
    return Result::success();
}

// ---------------------------------------------------------------- ports

DeviceModel::Result DeviceModel::renameInputPort(int port, const QString& name)
{
    CARD_PORT_INFO p = inputPort(port);
    if (p.portIndex < 0)
        return Result::failure(QStringLiteral("no such input"));
    if (name.isEmpty())
        return Result::failure(QStringLiteral("empty name"));
    p.name = cutName(name);
    replacePort(m_state.inputs, p);
    QCborMap args;
    args.insert(QStringLiteral("port"), port);
    args.insert(QStringLiteral("name"), p.name);
    emit changed(QStringLiteral("syncInputRename"), args);
    return Result::success();
}

DeviceModel::Result DeviceModel::renameOutputPort(int port, const QString& name)
{
    CARD_PORT_INFO p = outputPort(port);
    if (p.portIndex < 0)
        return Result::failure(QStringLiteral("no such output"));
    if (name.isEmpty())
        return Result::failure(QStringLiteral("empty name"));
    p.name = cutName(name);
    replacePort(m_state.outputs, p);
    emitPorts(QStringLiteral("outputcardChanged"), m_state.outputs);
    return Result::success();
}

DeviceModel::Result DeviceModel::setInputSignal(int port, bool present)
{
    CARD_PORT_INFO p = inputPort(port);
    if (p.portIndex < 0)
        return Result::failure(QStringLiteral("no such input"));
    p.signalPresent = present;
    replacePort(m_state.inputs, p);
    emitPorts(QStringLiteral("inputcardChanged"), m_state.inputs);
    return Result::success();
}

DeviceModel::Result DeviceModel::setInputClip(int port, int left, int top, int right, int bottom)
{
    CARD_PORT_INFO p = inputPort(port);
    if (p.portIndex < 0)
        return Result::failure(QStringLiteral("no such input"));
    if (left < 0 || top < 0 || right < left || bottom < top || right > p.inputWidth || bottom > p.inputHeight)
        return Result::failure(QStringLiteral("bad clip"));
    p.clipLeft = left;
    p.clipTop = top;
    p.clipRight = right;
    p.clipBottom = bottom;
    replacePort(m_state.inputs, p);
    emitPorts(QStringLiteral("syncClipChanged"), m_state.inputs);
    return Result::success();
}

// ---------------------------------------------------------------- scenes

int DeviceModel::freeSceneIndex() const
{
    const int limit = isMatrix() ? MatrixScenes : MaxScenes;
    QSet<int> used;
    for (const SCENE_INFO& s : scenes(m_state.currentGroup))
        used.insert(s.index);
    for (int i = 0; i < limit; ++i) {
        if (!used.contains(i))
            return i;
    }
    return -1;
}

DeviceModel::Result DeviceModel::saveScene(int index, const QString& name)
{
    const int limit = isMatrix() ? MatrixScenes : MaxScenes;
    if (index < 0 || index >= limit)
        return Result::failure(QStringLiteral("bad scene index"));
    if (name.trimmed().isEmpty())
        return Result::failure(QStringLiteral("empty name"));
    if (screenGroup(m_state.currentGroup).index < 0)
        return Result::failure(QStringLiteral("no such group"));
    SCENE_INFO scene;
    scene.index = index;
    scene.groupIndex = m_state.currentGroup;
    scene.name = cutName(name);
    scene.windows = windows(m_state.currentGroup);
    if (isMatrix()) {
        for (const CARD_PORT_INFO& out : m_state.outputs)
            scene.routes.insert(out.portIndex, out.routedInput);
    }
    m_state.scenes.erase(scene);
    m_state.scenes.insert(scene);
    QCborMap args;
    args.insert(QStringLiteral("scene"), NetSdkCodec::toCbor(scene));
    emit changed(QStringLiteral("syncSceneSave"), args);
    return Result::success();
}

DeviceModel::Result DeviceModel::callScene(int index)
{
    return loadScene(m_state.currentGroup, index);
}

DeviceModel::Result DeviceModel::loadScene(int group, int index)
{
    SCENE_INFO key;
    key.index = index;
    key.groupIndex = group;
    const auto it = m_state.scenes.find(key);
    if (it == m_state.scenes.end())
        return Result::failure(QStringLiteral("no such scene"));
    const SCENE_INFO scene = *it;
    for (const WINDOW_INFO& w : windows(scene.groupIndex))
        m_state.windows.erase(w);
    for (const WINDOW_INFO& w : scene.windows)
        m_state.windows.insert(w);
    if (isMatrix()) {
        std::set<CARD_PORT_INFO> outputs;
        for (CARD_PORT_INFO out : m_state.outputs) {
            out.routedInput = scene.routes.value(out.portIndex, -1);
            outputs.insert(out);
        }
        m_state.outputs = outputs;
    }
    SCREEN_GROUP_INFO g = screenGroup(group);
    g.currentScene = index;
    m_state.groups.erase(g);
    m_state.groups.insert(g);
    QCborMap args;
    args.insert(QStringLiteral("index"), index);
    args.insert(QStringLiteral("group"), scene.groupIndex);
    args.insert(QStringLiteral("windows"), toArray(windows(scene.groupIndex)));
    emit changed(QStringLiteral("presetLoaded"), args);
    return Result::success();
}

int DeviceModel::pollingInterval() const
{
    return m_state.pollingGroup < 0 ? 0 : screenGroup(m_state.pollingGroup).pollingInterval;
}

DeviceModel::Result DeviceModel::advancePolling()
{
    const SCREEN_GROUP_INFO g = screenGroup(m_state.pollingGroup);
    if (g.index < 0 || g.pollingScenes.isEmpty())
        return Result::failure(QStringLiteral("no polling plan"));
    const int at = g.pollingScenes.indexOf(g.currentScene);
    const int next = g.pollingScenes.at((at + 1) % g.pollingScenes.size());
    return loadScene(g.index, next);
}

DeviceModel::Result DeviceModel::deleteScene(int index)
{
    SCENE_INFO key;
    key.index = index;
    key.groupIndex = m_state.currentGroup;
    const auto it = m_state.scenes.find(key);
    if (it == m_state.scenes.end())
        return Result::failure(QStringLiteral("no such scene"));
    const SCENE_INFO scene = *it;
    m_state.scenes.erase(it);
    QCborMap args;
    args.insert(QStringLiteral("scene"), NetSdkCodec::toCbor(scene));
    emit changed(QStringLiteral("syncSceneInfo"), args);
    return Result::success();
}

DeviceModel::Result DeviceModel::renameScene(int index, const QString& name)
{
    SCENE_INFO key;
    key.index = index;
    key.groupIndex = m_state.currentGroup;
    const auto it = m_state.scenes.find(key);
    if (it == m_state.scenes.end())
        return Result::failure(QStringLiteral("no such scene"));
    if (name.trimmed().isEmpty())
        return Result::failure(QStringLiteral("empty name"));
    SCENE_INFO scene = *it;
    scene.name = cutName(name);
    m_state.scenes.erase(it);
    m_state.scenes.insert(scene);
    QCborMap args;
    args.insert(QStringLiteral("scene"), NetSdkCodec::toCbor(scene));
    emit changed(QStringLiteral("syncSceneInfo"), args);
    return Result::success();
}

DeviceModel::Result DeviceModel::clearScene()
{
    for (const SCENE_INFO& s : scenes(m_state.currentGroup))
        m_state.scenes.erase(s);
    QCborMap args;
    args.insert(QStringLiteral("scene"), NetSdkCodec::toCbor(SCENE_INFO()));
    emit changed(QStringLiteral("syncSceneInfo"), args);
    return Result::success();
}

DeviceModel::Result DeviceModel::pollingScene(const QList<int>& list, int seconds)
{
    SCREEN_GROUP_INFO g = screenGroup(m_state.currentGroup);
    if (g.index < 0)
        return Result::failure(QStringLiteral("no such group"));
    if (seconds < 5 || seconds > 120)
        return Result::failure(QStringLiteral("bad polling interval"));
    for (int index : list) {
        SCENE_INFO key;
        key.index = index;
        key.groupIndex = g.index;
        if (!m_state.scenes.count(key))
            return Result::failure(QStringLiteral("no such scene"));
    }
    g.pollingScenes = list;
    g.pollingInterval = seconds;
    m_state.groups.erase(g);
    m_state.groups.insert(g);
    QCborMap args;
    args.insert(QStringLiteral("group"), NetSdkCodec::toCbor(g));
    emit changed(QStringLiteral("syncScenePollingPara"), args);
    return Result::success();
}

DeviceModel::Result DeviceModel::startPollingScene()
{
    const SCREEN_GROUP_INFO g = screenGroup(m_state.currentGroup);
    if (g.index < 0)
        return Result::failure(QStringLiteral("no such group"));
    if (g.pollingScenes.isEmpty())
        return Result::failure(QStringLiteral("no polling plan"));
    m_state.pollingGroup = g.index;
    QCborMap args;
    args.insert(QStringLiteral("group"), g.index);
    args.insert(QStringLiteral("running"), true);
    emit changed(QStringLiteral("pollingStatus"), args);
    return Result::success();
}

DeviceModel::Result DeviceModel::stopPollingScene()
{
    const int group = m_state.pollingGroup;
    m_state.pollingGroup = -1;
    QCborMap args;
    args.insert(QStringLiteral("group"), group);
    args.insert(QStringLiteral("running"), false);
    emit changed(QStringLiteral("pollingStatus"), args);
    return Result::success();
}

// ---------------------------------------------------------------- matrix and audio

DeviceModel::Result DeviceModel::switchVideo(int input, const QList<int>& outputs, int type)
{
    if (!isMatrix())
        return Result::failure(QStringLiteral("not on a video-wall processor"));
    if (type != MATRIX_SWITCH_VIDEO && type != MATRIX_SWITCH_AUDIO && type != MATRIX_SWITCH_VIDEO_AUDIO)
        return Result::failure(QStringLiteral("bad switch kind"));
    if (input != -1 && inputPort(input).portIndex < 0)
        return Result::failure(QStringLiteral("no such input"));
    if (outputs.isEmpty())
        return Result::failure(QStringLiteral("no output"));
    for (int o : outputs) {
        if (outputPort(o).portIndex < 0)
            return Result::failure(QStringLiteral("no such output"));
    }
    for (int o : outputs) {
        CARD_PORT_INFO port = outputPort(o);
        if (type != MATRIX_SWITCH_AUDIO) {
            port.routedInput = input;
            storeRoute(o, input);
        }
        if (type != MATRIX_SWITCH_VIDEO)
            port.audioSource = input;
        replacePort(m_state.outputs, port);
    }
    emitRoutes();
    return Result::success();
}

DeviceModel::Result DeviceModel::switchVideoOneByOne()
{
    if (!isMatrix())
        return Result::failure(QStringLiteral("not on a video-wall processor"));
    if (m_state.inputs.empty())
        return Result::failure(QStringLiteral("no input"));
    const int inputs = int(m_state.inputs.size());
    for (const CARD_PORT_INFO& out : outputPorts()) {
        const int input = std::next(m_state.inputs.begin(), out.portIndex % inputs)->portIndex;
        CARD_PORT_INFO port = out;
        port.routedInput = input;
        replacePort(m_state.outputs, port);
        storeRoute(out.portIndex, input);
    }
    emitRoutes();
    return Result::success();
}

// A matrix route is kept as window output of group 0 with the input as its source.
void DeviceModel::storeRoute(int output, int input)
{
    WINDOW_INFO route = window(0, output);
    if (route.id < 0) {
        route.id = output;
        route.groupIndex = 0;
        route.layer = 0;
    }
    route.source = input;
    replaceWindow(route);
}

void DeviceModel::emitRoutes()
{
    QCborMap args;
    args.insert(QStringLiteral("ports"), NetSdkCodec::toCborArray(m_state.outputs));
    args.insert(QStringLiteral("windows"), toArray(windows(0)));
    emit changed(QStringLiteral("syncSwitchVideo"), args);
}

DeviceModel::Result DeviceModel::setAudioOut(int source, bool on)
{
    if (source < -1 || source > 8)
        return Result::failure(QStringLiteral("bad audio source"));
    m_state.audioOut = on ? source : -1;
    return Result::success();
}

// ---------------------------------------------------------------- device

DeviceModel::Result DeviceModel::setDeviceStatus(int status)
{
    if (status != 0 && status != 1)
        return Result::failure(QStringLiteral("bad status"));
    const bool standby = status == 0;
    if (standby == m_state.standby)
        return Result::success();
    m_state.standby = standby;
    emit changed(standby ? QStringLiteral("syncStandby") : QStringLiteral("syncWakeup"), QCborMap());
    return Result::success();
}

DeviceModel::Result DeviceModel::setKind(Kind kind)
{
    if (kind == m_state.kind)
        return Result::success();
    // The new kind starts from its built-in ports, walls and windows; accounts and network stay.
    State next = defaultState(kind);
    next.users = m_state.users;
    const NET_SDK::_NET_CFG oldNet = m_state.netCfg;
    next.netCfg.ip = oldNet.ip;
    next.netCfg.port = oldNet.port;
    next.netCfg.subnetMask = oldNet.subnetMask;
    next.netCfg.gateway = oldNet.gateway;
    next.netCfg.dns = oldNet.dns;
    m_state = next;
    QCborMap args;
    args.insert(QStringLiteral("matrix"), isMatrix());
    emit changed(QStringLiteral("syncDeviceMode"), args);
    return Result::success();
}

DeviceModel::Result DeviceModel::setNetCfg(const NET_CFG& cfg)
{
    if (!validIPv4(cfg.ip) || !validIPv4(cfg.subnetMask) || !validIPv4(cfg.gateway)
        || (!cfg.dns.isEmpty() && !validIPv4(cfg.dns)))
        return Result::failure(QStringLiteral("bad address"));
    if (cfg.port < 1 || cfg.port > 65535)
        return Result::failure(QStringLiteral("bad port"));
    // Stored and reported; the emulator keeps listening where it was started.
    m_state.netCfg.ip = cfg.ip;
    m_state.netCfg.subnetMask = cfg.subnetMask;
    m_state.netCfg.gateway = cfg.gateway;
    m_state.netCfg.dns = cfg.dns;
    m_state.netCfg.port = cfg.port;
    return Result::success();
}

DeviceModel::Result DeviceModel::setNetCfgBroadcast(const NET_CFG& cfg)
{
    if (cfg.mac.compare(m_state.netCfg.mac, Qt::CaseInsensitive) != 0)
        return Result::failure(QStringLiteral("not this device"));
    return setNetCfg(cfg);
}

DeviceModel::Result DeviceModel::setPreviewFlag(bool on)
{
    m_state.previewFlag = on;
    return Result::success();
}

DeviceModel::Result DeviceModel::restoreFactory()
{
    const NET_SDK::_NET_CFG net = m_state.netCfg;
    m_state = m_factory;
    m_state.netCfg.ip = net.ip;
    m_state.netCfg.port = net.port;
    return Result::success();
}

void DeviceModel::setListenAddress(const QString& ip, int port)
{
    m_state.netCfg.ip = ip;
    m_state.netCfg.port = port;
    m_factory.netCfg.ip = ip;
    m_factory.netCfg.port = port;
}

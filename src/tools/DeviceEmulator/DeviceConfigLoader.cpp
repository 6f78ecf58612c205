/*
 * Turns a parsed JSON configuration into a complete DeviceState: run() starts from the built-in
 * device of the requested kind, and a fixed table of steps overwrites it section by section. The
 * readers of single values and lists report through fail(), which keeps one message in m_error;
 * run() looks at it after each step and stops there if one is set. Later steps read what earlier
 * ones stored: groups are checked against the outputs, windows are opened on the finished groups.
 * The caller's state is assigned after the last step, so a refused document leaves it as it was.
 */
#include "DeviceConfigLoader.h"

#include "AccountBook.h"
#include "CardPorts.h"
#include "DeviceDefaults.h"
#include "DeviceNameRule.h"
#include "NetSdkCodec.h"
#include "NetworkSettings.h"
#include "ScreenGroups.h"
#include "WallWindows.h"

#include <QSize>
#include <QStringList>

#include <cmath>

using namespace NET_SDK;

namespace {

// The largest chassis carries 80 input ports.
constexpr int MaxPorts = 80;
// A large wall takes more outputs than any device has inputs: 11 x 11 screens
// over 32 four-port cards.
constexpr int MaxOutputs = 128;
constexpr int MaxWindowCount = WallWindows::MaxWindows;
constexpr int MaxInputSize = 8192;
constexpr int MinScreenSize = 64;
constexpr int MaxCardType = 255;

// run() refuses a top-level key that isn't in this list, so a new section has to be entered here
// as well as given a step that reads it.
const QStringList& sectionNames()
{
    static const QStringList names = {
        QStringLiteral("kind"), QStringLiteral("device"), QStringLiteral("network"),
        QStringLiteral("accounts"), QStringLiteral("inputs"), QStringLiteral("outputs"),
        QStringLiteral("screenGroups"), QStringLiteral("windows"),
    };
    return names;
}

QString quoted(const char* key)
{
    return QStringLiteral("\"%1\"").arg(QLatin1String(key));
}

// Where an entry of a top-level list stands, as the document numbers it.
QString at(const char* key, int i)
{
    // i counts from 0 like the JSON array: the third input is reported as "inputs"[2].
    return QStringLiteral("%1[%2]").arg(quoted(key)).arg(i);
}

// Tests the range while the value is still a double, because converting a double that doesn't fit
// an int is undefined. JSON has one number type, so 3.0 passes as 3, while 3.5 differs from its
// floor and is refused; so is a text such as "3". *out is written on success only, which lets
// callers preload it with a fallback.
bool wholeNumber(const QJsonValue& value, int min, int max, int* out)
{
    if (!value.isDouble())
        return false;
    const double d = value.toDouble();
    if (d != std::floor(d) || d < min || d > max)
        return false;
    *out = int(d);
    return true;
}

// What a client will read: the record as the device library decodes it.
template<typename T>
bool readable(const T& record)
{
    // The decoded copy is thrown away: the answer is whether decoding succeeded, and differences
    // between the copy and the record aren't looked for.
    T copy;
    return NetSdkCodec::fromCbor(NetSdkCodec::toCbor(record), copy);
}

} // namespace

DeviceResult DeviceConfigLoader::load(const QJsonObject& config, DeviceState* state)
{
    DeviceConfigLoader loader(config);
    return loader.run(state);
}

DeviceConfigLoader::DeviceConfigLoader(const QJsonObject& config)
    : m_config(config)
{
}

// Records the fault but doesn't stop the caller, which goes on with fallback values until it asks
// failed(). Since failed() tests for a non-empty message, text must not be empty.
void DeviceConfigLoader::fail(const QString& text)
{
    if (m_error.isEmpty())
        m_error = text;
}

DeviceResult DeviceConfigLoader::run(DeviceState* out)
{
    // A misspelt section would otherwise leave its default in place unnoticed.
    for (auto it = m_config.constBegin(); it != m_config.constEnd(); ++it) {
        if (!sectionNames().contains(it.key()))
            return DeviceResult::failure(QStringLiteral("unknown section \"%1\"").arg(it.key()));
    }
    // No "kind" at all means a wall. A value that isn't a string reads as an empty string below,
    // matches neither name and is refused by the last branch.
    DeviceKind kind = DeviceKind::Wall;
    const QJsonValue kindValue = m_config.value(QStringLiteral("kind"));
    if (!kindValue.isUndefined()) {
        if (kindValue.toString() == QLatin1String("matrix"))
            kind = DeviceKind::Matrix;
        else if (kindValue.toString() != QLatin1String("wall"))
            return DeviceResult::failure(QStringLiteral("\"kind\" must be \"wall\" or \"matrix\""));
    }
    DeviceState state = DeviceDefaults::state(kind);

    using Step = void (DeviceConfigLoader::*)(DeviceState&);
    // readOutputs() follows readInputs() because the counts stated in the device section must be
    // applied after the last recount of the ports. rebuildRoutes() must follow readGroups(), which
    // empties the window list, and readWindows() must follow both. checkRecords() stays last so
    // that it sees the windows too.
    static const Step steps[] = {
        &DeviceConfigLoader::readDevice,
        &DeviceConfigLoader::readNetwork,
        &DeviceConfigLoader::readAccounts,
        &DeviceConfigLoader::readInputs,
        &DeviceConfigLoader::readOutputs,
        &DeviceConfigLoader::readGroups,
        &DeviceConfigLoader::checkGroups,
        &DeviceConfigLoader::rebuildRoutes,
        &DeviceConfigLoader::readWindows,
        &DeviceConfigLoader::checkRecords,
    };
    for (const Step step : steps) {
        (this->*step)(state);
        if (failed())
            return DeviceResult::failure(m_error);
    }
    *out = state;
    return DeviceResult::success();
}

// ---------------------------------------------------------------- values

int DeviceConfigLoader::number(const QJsonObject& object, const char* key, int def, int min, int max,
                               const QString& where)
{
    // A key left out returns def as it is, without the range test; an explicit null isn't a
    // missing key and is refused. On a bad value n still holds def, because wholeNumber() leaves
    // it alone, so the caller gets a number along with the recorded fault.
    const QJsonValue v = object.value(QLatin1String(key));
    if (v.isUndefined())
        return def;
    int n = def;
    if (!wholeNumber(v, min, max, &n))
        fail(QStringLiteral("%1: %2 must be a whole number %3..%4").arg(where, quoted(key)).arg(min).arg(max));
    return n;
}

QString DeviceConfigLoader::text(const QJsonObject& object, const char* key, const QString& def,
                                 const QString& where)
{
    const QJsonValue v = object.value(QLatin1String(key));
    if (v.isUndefined())
        return def;
    // size() counts UTF-16 units, so a character outside the basic plane, an emoji for instance,
    // uses up two of the allowed length.
    if (!v.isString() || v.toString().size() > NetSdkCodec::MaxTextLength) {
        fail(QStringLiteral("%1: %2 must be a text of at most %3 characters")
                 .arg(where, quoted(key))
                 .arg(NetSdkCodec::MaxTextLength));
        return def;
    }
    return v.toString();
}

bool DeviceConfigLoader::flag(const QJsonObject& object, const char* key, bool def, const QString& where)
{
    const QJsonValue v = object.value(QLatin1String(key));
    if (v.isUndefined())
        return def;
    if (!v.isBool()) {
        fail(QStringLiteral("%1: %2 must be true or false").arg(where, quoted(key)));
        return def;
    }
    return v.toBool();
}

QJsonObject DeviceConfigLoader::section(const char* key)
{
    const QJsonValue v = m_config.value(QLatin1String(key));
    // A missing section and one of the wrong type both come back as an empty object, from which
    // the value readers give their defaults; only the wrong type records a fault.
    if (!v.isUndefined() && !v.isObject())
        fail(QStringLiteral("%1 must be an object").arg(quoted(key)));
    return v.toObject();
}

QJsonArray DeviceConfigLoader::list(const char* key)
{
    const QJsonValue v = m_config.value(QLatin1String(key));
    if (!v.isUndefined() && !v.isArray())
        fail(QStringLiteral("%1 must be an array").arg(quoted(key)));
    return v.toArray();
}

QJsonObject DeviceConfigLoader::entry(const QJsonArray& list, const char* key, int i)
{
    if (!list.at(i).isObject())
        fail(QStringLiteral("%1 must be an object").arg(at(key, i)));
    return list.at(i).toObject();
}

// ---------------------------------------------------------------- identity, network, accounts

void DeviceConfigLoader::readDevice(DeviceState& s)
{
    const QJsonObject device = section("device");
    const QString where = quoted("device");
    s.netCfg.serialNumber = text(device, "serialNumber", s.netCfg.serialNumber, where);
    s.netCfg.deviceName = text(device, "name", s.netCfg.deviceName, where);
    // Serial number and name are held in two records, the network settings and the device
    // identity. Both are written from the same value so that a client can't read two different
    // ones.
    s.devInfo.serialNumber = s.netCfg.serialNumber;
    s.devInfo.machineName = s.netCfg.deviceName;
    s.devInfo.windowCount = number(device, "windowCount", s.devInfo.windowCount, 1, MaxWindowCount, where);
    s.devInfo.layerCount = s.devInfo.windowCount;
    s.advanceCtrlCard = flag(device, "advanceCtrlCard", s.advanceCtrlCard, where);
}

void DeviceConfigLoader::readNetwork(DeviceState& s)
{
    const QJsonObject net = section("network");
    const QString where = quoted("network");
    s.netCfg.mac = text(net, "mac", s.netCfg.mac, where);
    // The addresses as setNetCfg takes them; the DNS server may be left empty.
    const struct {
        const char* key;
        QString* value;
        bool mayBeEmpty;
    } addresses[] = {
        {"subnetMask", &s.netCfg.subnetMask, false},
        {"gateway", &s.netCfg.gateway, false},
        {"dns", &s.netCfg.dns, true},
    };
    for (const auto& a : addresses) {
        *a.value = text(net, a.key, *a.value, where);
        if (!failed() && !(a.mayBeEmpty && a.value->isEmpty()) && !NetworkSettings::validIPv4(*a.value))
            fail(QStringLiteral("%1: %2 must be an IPv4 address").arg(where, quoted(a.key)));
    }
}

void DeviceConfigLoader::readRights(const QJsonObject& account, USER_INFO& u, const QString& where)
{
    const QJsonValue rights = account.value(QStringLiteral("rights"));
    if (rights.isUndefined() || rights == QJsonValue(QStringLiteral("all")))
        return;
    if (!rights.isArray()) {
        fail(QStringLiteral("%1: \"rights\" must be an array or \"all\"").arg(where));
        return;
    }
    // An array names the granted rights in full, so everything is switched off before the listed
    // ones are switched on: [0, 2] leaves those two, [] leaves none. A number given twice changes
    // nothing.
    u.rights.fill(false);
    const int last = int(u.rights.size()) - 1;
    for (const QJsonValue& r : rights.toArray()) {
        int flag = -1;
        if (!wholeNumber(r, 0, last, &flag)) {
            fail(QStringLiteral("%1: \"rights\" are numbers 0..%2").arg(where).arg(last));
            return;
        }
        u.rights[size_t(flag)] = true;
    }
}

void DeviceConfigLoader::readAccounts(DeviceState& s)
{
    const QJsonArray accounts = list("accounts");
    // An empty list keeps the built-in accounts, unlike an empty port list, which removes the
    // ports.
    if (accounts.isEmpty())
        return;
    if (accounts.size() > AccountBook::MaxUsers) {
        fail(QStringLiteral("at most %1 accounts").arg(AccountBook::MaxUsers));
        return;
    }
    s.users.clear();
    int nextId = 0;
    for (int i = 0; i < accounts.size() && !failed(); ++i) {
        const QString where = at("accounts", i);
        const QJsonObject o = entry(accounts, "accounts", i);
        USER_INFO u;
        // Ids left out continue from the entry before: three accounts without an id, with id 7 and
        // again without one get 0, 7 and 8.
        u.id = number(o, "id", nextId, 0, 1 << 20, where);
        u.name = text(o, "name", QString(), where);
        u.password = text(o, "password", QString(), where);
        u.role = number(o, "role", 1, 0, 2, where);
        readRights(o, u, where);
        if (failed())
            return;
        if (!AccountBook::validName(u.name) || !AccountBook::validPassword(u.password))
            return fail(QStringLiteral("%1: bad account %2: a name of 1..16 letters or digits, "
                                       "a password of 1..16 characters without blanks")
                            .arg(where, u.name));
        // Names need a test of their own, because the lookup in the set below is taken as a test
        // of the id. user() is expected to answer an unknown name with a negative id.
        if (s.user(u.name).id >= 0)
            return fail(QStringLiteral("%1: account %2 given twice").arg(where, u.name));
        if (s.users.count(u))
            return fail(QStringLiteral("%1: account id %2 given twice").arg(where).arg(u.id));
        s.users.insert(u);
        nextId = u.id + 1;
    }
}

// ---------------------------------------------------------------- ports

void DeviceConfigLoader::readPorts(const char* key, bool inputs, std::set<CARD_PORT_INFO>& ports)
{
    // Left out keeps the built-in ports; an empty list is a device without any.
    if (!m_config.contains(QLatin1String(key)))
        return;
    const QJsonArray entries = list(key);
    const int maxPorts = inputs ? MaxPorts : MaxOutputs;
    if (entries.size() > maxPorts) {
        fail(QStringLiteral("%1 holds at most %2 ports").arg(quoted(key)).arg(maxPorts));
        return;
    }
    ports.clear();
    for (int i = 0; i < entries.size() && !failed(); ++i) {
        const QString where = at(key, i);
        const QJsonObject o = entry(entries, key, i);
        // The position in the list is the default port number, and the port number in turn gives
        // the default card: an entry with "port" 9 starts out as port 1 of card 2.
        CARD_PORT_INFO port = DeviceDefaults::port(number(o, "port", i, 0, maxPorts - 1, where),
                                                   number(o, "cardType", CARD_TYPE_HDMI, 0, MaxCardType, where));
        // The card's place on the chassis and the port's number on its card;
        // without them the built-in numbering stays.
        port.cardIndex = number(o, "card", port.cardIndex, 0, maxPorts - 1, where);
        port.cardPort = number(o, "cardPort", port.cardPort, 0, maxPorts - 1, where);
        port.name = DeviceNameRule::cut(text(o, "name", QString(), where));
        port.signalPresent = flag(o, "signal", true, where);
        port.portUsable = flag(o, "usable", true, where);
        // Picture size and decoder address are read for inputs only; in an output entry these keys
        // are passed over. The default is 1920x1080 whatever the card type, so an input on a 4K
        // card has to state 3840x2160 to match the built-in one.
        if (inputs) {
            port.inputWidth = number(o, "width", 1920, 1, MaxInputSize, where);
            port.inputHeight = number(o, "height", 1080, 1, MaxInputSize, where);
            if (o.contains(QLatin1String("ipAddress"))) {
                port.ipAddress = text(o, "ipAddress", QString(), where);
                if (port.cardType != CARD_TYPE_IP)
                    fail(QStringLiteral("%1: \"ipAddress\" belongs to IP card inputs (card type 6)").arg(where));
                else if (!CardPorts::isDecoderAddress(port.ipAddress))
                    fail(QStringLiteral("%1: \"ipAddress\" must be a dotted 127.0.0.0/8 address").arg(where));
            }
        }
        // insert() reports false when the set already holds an equal port. The failed() test in
        // front keeps a half-read port from entering the set.
        if (!failed() && !ports.insert(port).second)
            fail(QStringLiteral("%1: port %2 given twice").arg(where).arg(port.portIndex));
    }
}

void DeviceConfigLoader::readInputs(DeviceState& s)
{
    readPorts("inputs", true, s.inputs);
    DeviceDefaults::countPorts(s);
}

void DeviceConfigLoader::readOutputs(DeviceState& s)
{
    readPorts("outputs", false, s.outputs);
    DeviceDefaults::countPorts(s);
    // The device section may state counts of its own (a chassis not fully
    // fitted with cards still reports its size).
    const QJsonObject device = section("device");
    const QString where = quoted("device");
    constexpr int MaxReported = 255;
    // Has to come after countPorts(), which overwrites all four counts. With 8 HD inputs
    // configured and "hdInputCount" 32, the identity record says 32 while s.inputs keeps 8 ports;
    // without the key, the counted 8 stays.
    s.devInfo.hdInputCount = number(device, "hdInputCount", s.devInfo.hdInputCount, 0, MaxReported, where);
    s.devInfo.hdOutputCount = number(device, "hdOutputCount", s.devInfo.hdOutputCount, 0, MaxReported, where);
    s.devInfo.uhdInputCount = number(device, "uhdInputCount", s.devInfo.uhdInputCount, 0, MaxReported, where);
    s.devInfo.uhdOutputCount = number(device, "uhdOutputCount", s.devInfo.uhdOutputCount, 0, MaxReported, where);
}

// ---------------------------------------------------------------- screen groups, routes, windows

QList<int> DeviceConfigLoader::readOutputList(const QJsonObject& group, const QString& where)
{
    const QJsonValue v = group.value(QStringLiteral("outputs"));
    if (v.isUndefined())
        return {};
    if (!v.isArray()) {
        fail(QStringLiteral("%1: \"outputs\" must be an array").arg(where));
        return {};
    }
    QList<int> outputs;
    for (const QJsonValue& o : v.toArray()) {
        // -1 leaves a screen without an output, as the records carry it.
        int output = -1;
        if (!wholeNumber(o, -1, MaxOutputs - 1, &output)) {
            fail(QStringLiteral("%1: \"outputs\" are output numbers 0..%2, or -1 for none").arg(where).arg(MaxOutputs - 1));
            return {};
        }
        outputs.append(output);
    }
    return outputs;
}

void DeviceConfigLoader::readGroups(DeviceState& s)
{
    const QJsonArray groups = list("screenGroups");
    if (groups.isEmpty())
        return;
    if (groups.size() > ScreenGroups::MaxGroups) {
        fail(QStringLiteral("at most %1 screen groups").arg(ScreenGroups::MaxGroups));
        return;
    }
    // The windows go with the groups they lie on. For a matrix this also drops the built-in
    // routes, which rebuildRoutes() puts back.
    s.groups.clear();
    s.windows.clear();
    for (int i = 0; i < groups.size() && !failed(); ++i) {
        const QString where = at("screenGroups", i);
        const QJsonObject o = entry(groups, "screenGroups", i);
        const QString name = DeviceNameRule::cut(text(o, "name", QStringLiteral("Wall %1").arg(i + 1), where));
        const bool enabled = flag(o, "enabled", true, where);
        const int rows = number(o, "rows", 2, 1, ScreenGroups::MaxGridSize, where);
        const int columns = number(o, "columns", 2, 1, ScreenGroups::MaxGridSize, where);
        const QSize screen(number(o, "screenWidth", DeviceDefaults::ScreenWidth, MinScreenSize,
                                  ScreenGroups::MaxScreenSize, where),
                           number(o, "screenHeight", DeviceDefaults::ScreenHeight, MinScreenSize,
                                  ScreenGroups::MaxScreenSize, where));
        const QList<int> outputs = readOutputList(o, where);
        // The group's index is its place in the list, not a key of its own; checkGroups() relies
        // on that to name the entry at fault. gridGroup() gives screens past the end of outputs no
        // output and ignores surplus ones.
        SCREEN_GROUP_INFO g = DeviceDefaults::gridGroup(i, name, rows, columns, screen, outputs);
        g.enabled = enabled;
        s.groups.insert(g);
    }
}

void DeviceConfigLoader::checkGroups(DeviceState& s)
{
    // The groups kept from the built-in device too: configured outputs may not
    // be the ones they name.
    const bool configured = !list("screenGroups").isEmpty();
    const ScreenGroups rules(s, ChangeNotifier());
    for (const SCREEN_GROUP_INFO& g : s.groups) {
        const DeviceResult checked = rules.check(g);
        if (checked)
            continue;
        // Without configured groups an entry number would point at nothing in the document, so the
        // other message says that a built-in group is at fault and which section to add.
        if (configured)
            fail(QStringLiteral("%1: %2").arg(at("screenGroups", g.index), checked.error));
        else
            fail(QStringLiteral("built-in screen group %1: %2 (give \"screenGroups\" for the configured outputs)")
                     .arg(g.index)
                     .arg(checked.error));
        return;
    }
}

// Configured outputs come from port() with no routed input, so their rebuilt routes have source
// -1. If just the groups are configured, the built-in outputs keep their routes, and outputs 0 and
// 1 show inputs 0 and 1 again.
void DeviceConfigLoader::rebuildRoutes(DeviceState& s)
{
    // A matrix switcher's route records follow its outputs.
    if (s.isMatrix() && (!list("outputs").isEmpty() || !list("screenGroups").isEmpty()))
        DeviceDefaults::rebuildRoutes(s);
}

void DeviceConfigLoader::readWindows(DeviceState& s)
{
    const QJsonArray windows = list("windows");
    // Windows are opened on s one after another, so the order of the entries counts: a window is
    // judged with the earlier ones in place.
    WallWindows rules(s, ChangeNotifier());
    for (int i = 0; i < windows.size() && !failed(); ++i) {
        const QString where = at("windows", i);
        const QJsonObject o = entry(windows, "windows", i);
        WINDOW_INFO w;
        w.groupIndex = number(o, "group", 0, 0, ScreenGroups::MaxGroups - 1, where);
        // The default id is the number of windows the group has so far: on a wall 0 for the first,
        // 1 for the next. The group number therefore has to be read before the id.
        w.id = number(o, "id", int(s.groupWindows(w.groupIndex).size()), 0, WallWindows::MaxWindows - 1, where);
        w.source = number(o, "source", 0, -1, MaxPorts - 1, where);
        w.x = number(o, "x", 0, WallWindows::MinCoordinate, WallWindows::MaxCoordinate, where);
        w.y = number(o, "y", 0, WallWindows::MinCoordinate, WallWindows::MaxCoordinate, where);
        w.width = number(o, "width", DeviceDefaults::ScreenWidth, 1, WallWindows::MaxCoordinate, where);
        w.height = number(o, "height", DeviceDefaults::ScreenHeight, 1, WallWindows::MaxCoordinate, where);
        if (failed())
            return;
        if (const DeviceResult opened = rules.open(w); !opened)
            fail(QStringLiteral("%1: %2").arg(where, opened.error));
    }
}

// ---------------------------------------------------------------- records

void DeviceConfigLoader::checkRecords(DeviceState& s)
{
    const auto refuse = [this](const QString& what) {
        fail(QStringLiteral("%1 holds a value the device library refuses").arg(what));
    };
    // Goes over the whole state, not just what the document named, because clients read the
    // built-in records that were kept as well.
    if (!readable(s.netCfg))
        return refuse(QStringLiteral("the network settings"));
    if (!readable(s.devInfo))
        return refuse(QStringLiteral("the device identity"));
    if (!readable(s.osd))
        return refuse(QStringLiteral("the subtitle"));
    for (const USER_INFO& u : s.users) {
        if (!readable(u))
            return refuse(QStringLiteral("account %1").arg(u.name));
    }
    for (const CARD_PORT_INFO& p : s.inputs) {
        if (!readable(p))
            return refuse(QStringLiteral("input %1").arg(p.portIndex));
    }
    for (const CARD_PORT_INFO& p : s.outputs) {
        if (!readable(p))
            return refuse(QStringLiteral("output %1").arg(p.portIndex));
    }
    for (const SCREEN_GROUP_INFO& g : s.groups) {
        if (!readable(g))
            return refuse(QStringLiteral("screen group %1").arg(g.index));
    }
    // Default ids start from 0 again in each group, so a window is named by both numbers.
    for (const WINDOW_INFO& w : s.windows) {
        if (!readable(w))
            return refuse(QStringLiteral("window %1 of screen group %2").arg(w.id).arg(w.groupIndex));
    }
    for (const RESOLUTION_INFO& r : s.resolutions) {
        if (!readable(r))
            return refuse(QStringLiteral("resolution %1").arg(r.index));
    }
}

/*
 * Builds the emulator's built-in wall and matrix devices and supplies the pieces from which a
 * configuration builds its own. state() lays out the ports first, then fills in identity, accounts
 * and resolutions, and last adds the screen groups, which name output ports by number. The other
 * functions work on the state or values passed in and keep nothing between calls. On a matrix a
 * route is stored twice, as routedInput of an output and as a window, so rebuildRoutes() has to
 * run after the outputs change.
 */
#include "DeviceDefaults.h"

#include "NetSdkRules.h"


using namespace NET_SDK;

namespace {

USER_INFO account(int id, const QString& name, const QString& password, int role,
                  const QList<_USER_RIGHT>& deniedRights)
{
    USER_INFO u;
    u.id = id;
    u.name = name;
    u.password = password;
    u.role = role;
    // Rights start out as a fresh USER_INFO has them and are only taken away here, so an empty
    // list leaves them as they are.
    for (_USER_RIGHT r : deniedRights)
        u.rights[size_t(r)] = false;
    return u;
}

} // namespace

CARD_PORT_INFO DeviceDefaults::port(int index, int cardType)
{
    CARD_PORT_INFO port;
    port.portIndex = index;
    // Four ports to a card: port 13 is port 1 of card 3.
    port.cardIndex = index / 4;
    port.cardPort = index % 4;
    port.cardType = cardType;
    port.defaultName = getDefaultCardName(cardType);
    port.signalPresent = true;
    port.routedInput = -1;
    port.audioSource = -1;
    return port;
}

void DeviceDefaults::buildPorts(DeviceState& state)
{
    // Wall: four input cards (HDMI, DVI, 4K, 8K: weights 1, 1, 2, 4) and four output cards,
    // the last of 4K kind (windows over it get mode 2). Matrix: eight inputs, eight outputs.
    const bool matrix = state.isMatrix();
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
    // Ports are numbered through all cards: on a wall, input 9 takes its type from card 9 / 4 = 2,
    // the 4K one, so inputs 8 to 15 get the larger picture size below.
    for (int i = 0; i < inputCards.size() * 4; ++i) {
        CARD_PORT_INFO input = port(i, inputCards.at(i / 4));
        input.signalPresent = !noSignal.contains(i);
        // The heavier cards take pictures of ultra-high definition.
        if (layerUnits(input.cardType) > 1) {
            input.inputWidth = 3840;
            input.inputHeight = 2160;
        }
        state.inputs.insert(input);
    }
    for (int i = 0; i < outputCards.size() * 4; ++i)
        state.outputs.insert(port(i, outputCards.at(i / 4)));
}

// Sets all four counts, so counts stated by hand have to be applied afterwards. A card weighing
// more than one layer unit counts as ultra-high definition: the built-in wall comes to 8 HD and 8
// UHD inputs, 12 HD and 4 UHD outputs.
void DeviceDefaults::countPorts(DeviceState& state)
{
    int hdIn = 0, uhdIn = 0, hdOut = 0, uhdOut = 0;
    for (const CARD_PORT_INFO& p : state.inputs)
        (layerUnits(p.cardType) > 1 ? uhdIn : hdIn)++;
    for (const CARD_PORT_INFO& p : state.outputs)
        (layerUnits(p.cardType) > 1 ? uhdOut : hdOut)++;
    state.devInfo.hdInputCount = hdIn;
    state.devInfo.uhdInputCount = uhdIn;
    state.devInfo.hdOutputCount = hdOut;
    state.devInfo.uhdOutputCount = uhdOut;
}

SCREEN_GROUP_INFO DeviceDefaults::gridGroup(int index, const QString& name, int rows, int columns,
                                            const QSize& screen, const QList<int>& outputs)
{
    SCREEN_GROUP_INFO g;
    g.index = index;
    g.name = name;
    g.enabled = true;
    g.rows = rows;
    g.columns = columns;
    g.resolutionIndex = DefaultResolution;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            SCREEN_MAP_INFO m;
            // On a 3x3 wall of 1920x1080 screens, row 1, column 2 is screen 5 at x 3840, y 1080,
            // fed by outputs[5].
            m.index = c + r * columns;
            m.groupIndex = index;
            m.outputPort = outputs.value(m.index, -1);
            m.x = c * screen.width();
            m.y = r * screen.height();
            m.width = screen.width();
            m.height = screen.height();
            g.screens.insert(m);
        }
    }
    return g;
}

// Empties the window list first, so anything opened before is lost. A route takes its output's
// port number as its id; position and size stay as a fresh WINDOW_INFO has them.
void DeviceDefaults::rebuildRoutes(DeviceState& state)
{
    state.windows.clear();
    for (const CARD_PORT_INFO& out : state.outputs) {
        WINDOW_INFO route;
        route.id = out.portIndex;
        route.groupIndex = 0;
        route.layer = 0;
        route.source = out.routedInput;
        state.windows.insert(route);
    }
}

DeviceState DeviceDefaults::state(DeviceKind kind)
{
    DeviceState s;
    s.kind = kind;
    const bool matrix = s.isMatrix();
    // Needs s.kind, which decides the list of cards, and must precede countPorts() below.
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
    countPorts(s);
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
                           {RIGHT_WALL_CONFIG, RIGHT_NETWORK, RIGHT_RESET}));
    s.users.insert(account(3, QStringLiteral("web"), QStringLiteral("web-emu"), 2,
                           {RIGHT_WALL_CONFIG, RIGHT_DEVICE, RIGHT_AUDIO, RIGHT_USERS, RIGHT_NETWORK,
                            RIGHT_RESET}));

    RESOLUTION_INFO r1080;
    r1080.index = DefaultResolution;
    r1080.name = QStringLiteral("1920x1080@60Hz");
    s.resolutions.insert(r1080);
    RESOLUTION_INFO custom = r1080;
    custom.index = 42;
    custom.name = QStringLiteral("Custom");
    s.resolutions.insert(custom);

    const QSize screen(ScreenWidth, ScreenHeight);
    if (matrix) {
        s.groups.insert(gridGroup(0, QStringLiteral("Matrix"), 2, 4, screen, {0, 1, 2, 3, 4, 5, 6, 7}));
        // Outputs 0 and 1 show inputs 0 and 1.
        std::set<CARD_PORT_INFO> outputs;
        // The elements of a std::set can't be changed in place, so the outputs are copied with
        // their routes into a second set. It must replace s.outputs before rebuildRoutes(), which
        // reads the routes from there.
        for (CARD_PORT_INFO out : s.outputs) {
            out.routedInput = out.portIndex < 2 ? out.portIndex : -1;
            outputs.insert(out);
        }
        s.outputs = outputs;
        rebuildRoutes(s);
    } else {
        s.groups.insert(gridGroup(0, QStringLiteral("Wall 2x2"), 2, 2, screen, {0, 1, 2, 3}));
        // Output 12 is the first port of the 4K card, so the last screen of this wall hangs on it;
        // outputs 13 to 15 feed no screen.
        s.groups.insert(gridGroup(1, QStringLiteral("Wall 3x3"), 3, 3, screen, {4, 5, 6, 7, 8, 9, 10, 11, 12}));
    }
    s.currentGroup = 0;
    return s;
}

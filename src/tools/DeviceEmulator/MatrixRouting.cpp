/*
 * Connects inputs to outputs on a matrix switcher. A video route is held twice in the shared
 * DeviceState, as routedInput of the output port and as the source of a window in group 0, and
 * both have to be written together. switchVideo() and switchOneByOne() do so through storeRoute()
 * and then send one notification with the complete picture. The control commands and the front
 * panel go through switchVideo() too, so they meet the same checks.
 */
#include "MatrixRouting.h"

#include "NetSdkCodec.h"

#include <iterator>

using namespace NET_SDK;

namespace {

// Says what the operation needs, not what the device is not: "not on a
// video-wall processor" read as the opposite of what it meant.
DeviceResult matrixOnly()
{
    return DeviceResult::failure(QStringLiteral("only on a matrix switcher (this device is a video-wall processor)"));
}

} // namespace

MatrixRouting::MatrixRouting(DeviceState& state, ChangeNotifier notify)
    : m_state(state)
    , m_notify(std::move(notify))
{
}

DeviceResult MatrixRouting::switchVideo(int input, const QList<int>& outputs, int type)
{
    if (!m_state.isMatrix())
        return matrixOnly();
    if (type != MATRIX_SWITCH_VIDEO && type != MATRIX_SWITCH_AUDIO && type != MATRIX_SWITCH_VIDEO_AUDIO)
        return DeviceResult::failure(QStringLiteral("bad switch kind"));
    // Input -1 disconnects and needs no port; for other numbers a negative portIndex in the
    // returned record means there is no such port.
    if (input != -1 && m_state.inputPort(input).portIndex < 0)
        return DeviceResult::failure(QStringLiteral("no such input"));
    if (outputs.isEmpty())
        return DeviceResult::failure(QStringLiteral("no output"));
    // All outputs are checked before the first is switched, so a refused call changes no route.
    for (int o : outputs) {
        if (m_state.outputPort(o).portIndex < 0)
            return DeviceResult::failure(QStringLiteral("no such output"));
    }
    for (int o : outputs) {
        CARD_PORT_INFO port = m_state.outputPort(o);
        // The two tests overlap on purpose: the combined kind passes both, so input 2 then lands
        // in routedInput and in audioSource.
        if (type != MATRIX_SWITCH_AUDIO) {
            port.routedInput = input;
            storeRoute(o, input);
        }
        if (type != MATRIX_SWITCH_VIDEO)
            port.audioSource = input;
        DeviceState::replacePort(m_state.outputs, port);
    }
    notifyRoutes();
    return DeviceResult::success();
}

DeviceResult MatrixRouting::switchOneByOne()
{
    if (!m_state.isMatrix())
        return matrixOnly();
    // Also keeps the modulo below from dividing by zero.
    if (m_state.inputs.empty())
        return DeviceResult::failure(QStringLiteral("no input"));
    const int inputs = int(m_state.inputs.size());
    // Iterates over a copy because replacePort() works on m_state.outputs inside the loop.
    const std::set<CARD_PORT_INFO> outputs = m_state.outputs;
    for (CARD_PORT_INFO port : outputs) {
        // Counts through the inputs in set order and starts over when they run out. The number is
        // read from the record found, as port numbers may have gaps: with inputs 0, 2 and 3,
        // output 4 gives 4 % 3 = 1 and so input 2.
        const int input = std::next(m_state.inputs.begin(), port.portIndex % inputs)->portIndex;
        port.routedInput = input;
        DeviceState::replacePort(m_state.outputs, port);
        storeRoute(port.portIndex, input);
    }
    notifyRoutes();
    return DeviceResult::success();
}

void MatrixRouting::storeRoute(int output, int input)
{
    // An existing window keeps its other fields and only gets a new source; a negative id means
    // the output has none yet, so one is set up with the output number as its id.
    WINDOW_INFO route = m_state.window(0, output);
    if (route.id < 0) {
        route.id = output;
        route.groupIndex = 0;
        route.layer = 0;
    }
    route.source = input;
    m_state.replaceWindow(route);
}

void MatrixRouting::notifyRoutes() const
{
    if (m_notify)
        m_notify(QStringLiteral("syncSwitchVideo"), routeArguments(m_state));
}

QCborMap MatrixRouting::routeArguments(const DeviceState& state)
{
    // Carries the full lists instead of the changed routes, so a receiver can replace its own
    // copy.
    QCborMap args;
    args.insert(QStringLiteral("ports"), NetSdkCodec::toCborArray(state.outputs));
    args.insert(QStringLiteral("windows"), NetSdkCodec::toCborArray(state.groupWindows(0)));
    return args;
}

DeviceResult MatrixRouting::routeFromPanel(int output, int input)
{
    // The panel names the output first, switchVideo() the input. Audio stays where it was.
    return switchVideo(input, QList<int>{output}, MATRIX_SWITCH_VIDEO);
}

QStringList MatrixRouting::controlCommands()
{
    return {QStringLiteral("route"), QStringLiteral("routes")};
}

QString MatrixRouting::controlHelp()
{
    return QStringLiteral(
        "  route OUTPUT INPUT           matrix switcher: route INPUT to OUTPUT as from the front panel (INPUT -1 disconnects)\n"
        "  routes                       every output with its routed input (-1 none)\n");
}

QString MatrixRouting::control(const QStringList& words)
{
    if (words.value(0) == QLatin1String("routes")) {
        if (words.size() != 1)
            return QStringLiteral("error: usage: routes");
        QStringList lines;
        for (const CARD_PORT_INFO& p : m_state.outputs)
            lines << QStringLiteral("output %1: input %2").arg(p.portIndex).arg(p.routedInput);
        return lines.isEmpty() ? QStringLiteral("no outputs") : lines.join(QLatin1Char('\n'));
    }
    bool outputOk = false;
    bool inputOk = false;
    // Missing words read as empty strings, which fail the conversion, so it is fine to parse
    // before the word count is tested.
    const int output = words.value(1).toInt(&outputOk);
    const int input = words.value(2).toInt(&inputOk);
    if (words.size() != 3 || !outputOk || !inputOk)
        return QStringLiteral("error: usage: route OUTPUT INPUT");
    const DeviceResult result = routeFromPanel(output, input);
    return result.ok ? QStringLiteral("ok") : QStringLiteral("error: ") + result.error;
}


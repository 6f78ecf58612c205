/*
 * Changes the input and output ports kept in a shared DeviceState and announces each change
 * through the notifier. The setters take the same path: look the port up, test the arguments,
 * alter a copy, write it back with replacePort, then notify. A refused call returns before the
 * write, so it neither changes the state nor sends a signal. The DeviceState is held by reference
 * and has to outlive the object.
 */
#include "CardPorts.h"

#include "DeviceNameRule.h"
#include "InputClips.h"
#include "NetSdkCodec.h"

#include <QHostAddress>
#include <QRegularExpression>

using namespace NET_SDK;

namespace {

DeviceResult noSuchInput()
{
    return DeviceResult::failure(QStringLiteral("no such input"));
}

} // namespace

CardPorts::CardPorts(DeviceState& state, ChangeNotifier notify)
    : m_state(state)
    , m_notify(std::move(notify))
{
}

void CardPorts::notifyPorts(const QString& signal, const std::set<CARD_PORT_INFO>& ports) const
{
    // An empty notifier is accepted: changes are still stored, only not announced.
    if (!m_notify)
        return;
    QCborMap args;
    args.insert(QStringLiteral("ports"), NetSdkCodec::toCborArray(ports));
    m_notify(signal, args);
}

DeviceResult CardPorts::renameInput(int port, const QString& name)
{
    CARD_PORT_INFO p = m_state.inputPort(port);
    // The lookup hands back an entry with a negative portIndex for an unknown port.
    if (p.portIndex < 0)
        return noSuchInput();
    if (name.isEmpty())
        return DeviceResult::failure(QStringLiteral("empty name"));
    p.name = DeviceNameRule::cut(name);
    // The ports are in a std::set, whose elements cannot be edited in place, so the altered copy
    // replaces the old entry.
    DeviceState::replacePort(m_state.inputs, p);
    if (m_notify) {
        QCborMap args;
        args.insert(QStringLiteral("port"), port);
        // Sends the name after the cut, so that listeners show what the device holds.
        args.insert(QStringLiteral("name"), p.name);
        m_notify(QStringLiteral("syncInputRename"), args);
    }
    return DeviceResult::success();
}

DeviceResult CardPorts::renameOutput(int port, const QString& name)
{
    CARD_PORT_INFO p = m_state.outputPort(port);
    if (p.portIndex < 0)
        return DeviceResult::failure(QStringLiteral("no such output"));
    if (name.isEmpty())
        return DeviceResult::failure(QStringLiteral("empty name"));
    p.name = DeviceNameRule::cut(name);
    DeviceState::replacePort(m_state.outputs, p);
    notifyPorts(QStringLiteral("outputcardChanged"), m_state.outputs);
    return DeviceResult::success();
}

DeviceResult CardPorts::setInputSignal(int port, bool present)
{
    CARD_PORT_INFO p = m_state.inputPort(port);
    if (p.portIndex < 0)
        return noSuchInput();
    p.signalPresent = present;
    DeviceState::replacePort(m_state.inputs, p);
    notifyPorts(QStringLiteral("inputcardChanged"), m_state.inputs);
    return DeviceResult::success();
}

DeviceResult CardPorts::setInputClip(int port, int left, int top, int right, int bottom)
{
    CARD_PORT_INFO p = m_state.inputPort(port);
    if (p.portIndex < 0)
        return noSuchInput();
    // input clipping: pixels cut off at each edge, the rule is the clip area's
    if (const DeviceResult allowed = InputClips::check(p, left, top, right, bottom); !allowed)
        return allowed;
    // The check has passed all four edges together by now, so a crop is stored whole or not at
    // all.
    p.clipLeft = left;
    p.clipTop = top;
    p.clipRight = right;
    p.clipBottom = bottom;
    DeviceState::replacePort(m_state.inputs, p);
    notifyPorts(QStringLiteral("syncClipChanged"), m_state.inputs);
    return DeviceResult::success();
}

bool CardPorts::isDecoderAddress(const QString& address)
{
    static const QRegularExpression dotted(QStringLiteral("^\\d{1,3}(\\.\\d{1,3}){3}$"));
    QHostAddress host;
    return dotted.match(address).hasMatch() && host.setAddress(address)
           && host.protocol() == QAbstractSocket::IPv4Protocol && host.isLoopback();
}

DeviceResult CardPorts::setIpCardAddress(int port, const QString& address)
{
    CARD_PORT_INFO p = m_state.inputPort(port);
    if (p.portIndex < 0)
        return noSuchInput();
    if (p.cardType != CARD_TYPE_IP)
        return DeviceResult::failure(QStringLiteral("not an IP card input"));
    if (!isDecoderAddress(address))
        return DeviceResult::failure(QStringLiteral("not a loopback IPv4 address"));
    p.ipAddress = address;
    DeviceState::replacePort(m_state.inputs, p);
    notifyPorts(QStringLiteral("inputcardChanged"), m_state.inputs);
    return DeviceResult::success();
}

#pragma once

#include "DeviceResult.h"
#include "DeviceState.h"

// The input and output ports of the device's cards: names, signals, clipping.
class CardPorts
{
public:
    CardPorts(DeviceState& state, ChangeNotifier notify);

    DeviceResult renameInput(int port, const QString& name);
    DeviceResult renameOutput(int port, const QString& name);
    DeviceResult setInputSignal(int port, bool present);
    DeviceResult setInputClip(int port, int left, int top, int right, int bottom);
    // The decoder behind an IP card input gets a new address.
    DeviceResult setIpCardAddress(int port, const QString& address);

    // What the emulator takes as a decoder's address: a dotted IPv4 address
    // in 127.0.0.0/8, so that nothing it is told ever points off the machine.
    static bool isDecoderAddress(const QString& address);

private:
    // The whole port list under the signal's name.
    void notifyPorts(const QString& signal, const std::set<NET_SDK::_CARD_PORT_INFO>& ports) const;

    DeviceState& m_state;
    ChangeNotifier m_notify;
};

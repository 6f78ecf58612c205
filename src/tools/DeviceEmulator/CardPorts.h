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

private:
    // The whole port list under the signal's name.
    void notifyPorts(const QString& signal, const std::set<NET_SDK::_CARD_PORT_INFO>& ports) const;

    DeviceState& m_state;
    ChangeNotifier m_notify;
};

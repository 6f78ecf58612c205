#pragma once

#include "DeviceState.h"

#include <QSize>

// The built-in device of each kind, and the builders a configuration shares
// with it, so that a configured wall is laid out as the built-in one is.
class DeviceDefaults
{
public:
    static constexpr int ScreenWidth = 1920;
    static constexpr int ScreenHeight = 1080;
    static constexpr int DefaultResolution = 23;

    // Ports, walls, accounts, network and identity of a factory-new device.
    static DeviceState state(DeviceKind kind);

    // A group of rows x columns screens of one size, row by row; screen i is fed
    // by outputs[i], or by no output (-1) past the list's end.
    static NET_SDK::_SCREEN_GROUP_INFO gridGroup(int index, const QString& name, int rows, int columns,
                                                 const QSize& screen, const QList<int>& outputs);
    // A matrix switcher keeps its routes as one window per output of group 0,
    // whose source is the routed input; rebuilt from the outputs.
    static void rebuildRoutes(DeviceState& state);
    // The identity record's port counts follow the cards.
    static void countPorts(DeviceState& state);
    // The record of a port as the device reports a fresh one.
    static NET_SDK::_CARD_PORT_INFO port(int index, int cardType);

private:
    static void buildPorts(DeviceState& state);
};

#pragma once

#include "DeviceResult.h"
#include "DeviceState.h"

#include <QCborMap>
#include <QStringList>

// Routes of a matrix switcher (video and audio from an input to outputs) and
// the device's audio output.
class MatrixRouting
{
public:
    MatrixRouting(DeviceState& state, ChangeNotifier notify);

    // type: NET_SDK::MATRIX_SWITCH_*; input -1 takes the outputs off any input.
    DeviceResult switchVideo(int input, const QList<int>& outputs, int type);
    // Output n shows input n (modulo the number of inputs).
    DeviceResult switchOneByOne();
    // A route set on the device's front panel: every client hears of it.
    DeviceResult routeFromPanel(int output, int input);

    // The arguments of syncSwitchVideo: every output port and the route
    // windows. Scenes recalled on a matrix switcher send them after
    // presetLoaded, so the other clients' grids follow.
    static QCborMap routeArguments(const DeviceState& state);

    // Control channel: "route OUTPUT INPUT" (INPUT -1 disconnects) and
    // "routes" (one line "output N: input M" per output).
    static QStringList controlCommands();
    static QString controlHelp();
    QString control(const QStringList& words);

private:
    // A route is kept as the window of group 0 whose id is the output.
    void storeRoute(int output, int input);
    void notifyRoutes() const;

    DeviceState& m_state;
    ChangeNotifier m_notify;
};

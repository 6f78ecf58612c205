#pragma once

#include "DeviceResult.h"
#include "DeviceState.h"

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
    DeviceResult setAudioOut(int source, bool on);

private:
    // A route is kept as the window of group 0 whose id is the output.
    void storeRoute(int output, int input);
    void notifyRoutes() const;

    DeviceState& m_state;
    ChangeNotifier m_notify;
};

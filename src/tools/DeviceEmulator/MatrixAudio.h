#pragma once

#include "DeviceResult.h"
#include "DeviceState.h"

#include <QList>
#include <QString>
#include <QStringList>

// Audio of the device: the one audio output's source (both kinds) and, on a
// matrix switcher, the audio route of every output port. An output plays the
// separate audio input, one input port, or nothing while muted; muting keeps
// the route, so the output's record still tells what it played.
class MatrixAudio
{
public:
    // The audio sources besides the input ports.
    static constexpr int AudioInput = 8;
    static constexpr int NoSource = -1;

    MatrixAudio(DeviceState& state, ChangeNotifier notify);

    // switchVideo of kind 2: input AudioInput plays the audio input on the
    // outputs, NoSource mutes them, an input port routes its audio. The other
    // clients get syncSwitchVideo.
    DeviceResult route(int input, const QList<int>& outputs);
    // The audio output's source: NoSource for (NoSource, any) and for on
    // false; an input 0..7 only when the device has it. The other clients get
    // syncAudioOut.
    DeviceResult setAudioOut(int source, bool on);

    // Control channel: "audio" prints the audio output and every output's route.
    static QStringList controlCommands();
    static QString controlHelp();
    QString control(const QStringList& words) const;

private:
    DeviceState& m_state;
    ChangeNotifier m_notify;
};

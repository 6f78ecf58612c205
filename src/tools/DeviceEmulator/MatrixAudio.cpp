/*
 * Keeps the audio side of the device state and tells clients about changes. route() sets the audio
 * fields of a matrix switcher's output ports, while setAudioOut() sets the single audio output on
 * either kind of device. Both validate first, then write to the shared DeviceState, then send the
 * stored result if a notifier is set. control() prints the same fields as text.
 */
#include "MatrixAudio.h"

#include "NetSdkCodec.h"

using namespace NET_SDK;

MatrixAudio::MatrixAudio(DeviceState& state, ChangeNotifier notify)
    : m_state(state)
    , m_notify(std::move(notify))
{
}

DeviceResult MatrixAudio::route(int input, const QList<int>& outputs)
{
    if (!m_state.isMatrix())
        return DeviceResult::failure(QStringLiteral("only on a matrix switcher (this device is a video-wall processor)"));
    // The audio input's number wins over an input port of that number: the
    // protocol has no way to tell the two apart.
    if (input != AudioInput && input != NoSource && m_state.inputPort(input).portIndex < 0)
        return DeviceResult::failure(QStringLiteral("no such input"));
    if (outputs.isEmpty())
        return DeviceResult::failure(QStringLiteral("no output"));
    // A separate pass before any write, so one unknown output leaves all the others unchanged.
    for (int o : outputs) {
        if (m_state.outputPort(o).portIndex < 0)
            return DeviceResult::failure(QStringLiteral("no such output"));
    }
    for (int o : outputs) {
        CARD_PORT_INFO port = m_state.outputPort(o);
        if (input == NoSource) {
            // Only the mute flag is set, so the earlier source remains readable in the record.
            port.audioMuted = 1;
        } else {
            // Input 8 gives audioInSelected 1 and audioSource -1; input port 3 gives 0 and 3.
            // Either choice also lifts a mute.
            port.audioInSelected = input == AudioInput ? 1 : 0;
            port.audioMuted = 0;
            port.audioSource = input == AudioInput ? NoSource : input;
        }
        DeviceState::replacePort(m_state.outputs, port);
    }
    // One message covers the whole call and carries all outputs, under the same name and keys as
    // MatrixRouting::notifyRoutes().
    if (m_notify) {
        QCborMap args;
        args.insert(QStringLiteral("ports"), NetSdkCodec::toCborArray(m_state.outputs));
        args.insert(QStringLiteral("windows"), NetSdkCodec::toCborArray(m_state.groupWindows(0)));
        m_notify(QStringLiteral("syncSwitchVideo"), args);
    }
    return DeviceResult::success();
}

DeviceResult MatrixAudio::setAudioOut(int source, bool on)
{
    // The source is checked even when on is false, so (20, false) is refused.
    if (source < NoSource || source > AudioInput)
        return DeviceResult::failure(QStringLiteral("bad audio source"));
    if (source >= 0 && source < AudioInput && m_state.inputPort(source).portIndex < 0)
        return DeviceResult::failure(QStringLiteral("no such input"));
    m_state.audioOut = on ? source : NoSource;
    if (m_notify) {
        QCborMap args;
        // Sends the stored value, not the requested one: (3, false) reports -1.
        args.insert(QStringLiteral("source"), m_state.audioOut);
        m_notify(QStringLiteral("syncAudioOut"), args);
    }
    return DeviceResult::success();
}

QStringList MatrixAudio::controlCommands()
{
    return {QStringLiteral("audio")};
}

QString MatrixAudio::controlHelp()
{
    return QStringLiteral(
        "  audio                        the audio output's source; on a matrix switcher every output's audio\n");
}

QString MatrixAudio::control(const QStringList& words) const
{
    if (words.size() != 1)
        return QStringLiteral("error: usage: audio");
    QStringList lines;
    lines << QStringLiteral("audio out: %1").arg(m_state.audioOut);
    if (m_state.isMatrix()) {
        for (const CARD_PORT_INFO& p : m_state.outputs)
            lines << QStringLiteral("output %1: source %2 in %3 muted %4")
                         .arg(p.portIndex)
                         .arg(p.audioSource)
                         .arg(p.audioInSelected)
                         .arg(p.audioMuted);
    }
    return lines.join(QLatin1Char('\n'));
}

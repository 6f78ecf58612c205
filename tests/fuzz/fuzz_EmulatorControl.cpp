// The emulator's control lines (its standard input): each line of the input
// is one command for an emulator with the built-in state of a wall ("kind"
// changes it). Every command gets an answer, and no command leaves a state
// the clients refuse.

#include "ControlChannel.h"
#include "DeviceEmulator.h"
#include "EmulatorStateCheck.h"
#include "FuzzApplication.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::make<QCoreApplication>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = FuzzApplication::bytes(data, size);
    DeviceEmulator emulator;
    emulator.model().loadDefaults(DeviceModel::Kind::Wall);
    ControlChannel control(&emulator);
    for (const QByteArray &line : input.split('\n')) {
        // The channel drops a line above its limit before it reaches execute().
        if (line.size() > ControlChannel::MaxLine)
            continue;
        const QString command = QString::fromUtf8(line).trimmed();
        const QString answer = control.execute(command);
        if (!command.isEmpty() && answer.isEmpty())
            FuzzApplication::finding("a command got no answer");
    }
    EmulatorStateCheck::checkModel(emulator.model());
    return 0;
}

#pragma once

// The emulator's state as its clients see it: every record the model holds
// goes to a client through the records codec, so each must be one that the
// client's codec accepts. Header-only; link DeviceEmulatorCore.

#include "DeviceModel.h"
#include "FuzzApplication.h"
#include "NetSdkCodec.h"

#include <QCborArray>
#include <QCborMap>

namespace EmulatorStateCheck {

template<typename T>
QCborValue checked(const T &record, const char *kind)
{
    const QCborMap encoded = NetSdkCodec::toCbor(record);
    // Only acceptance counts: a console emulator has no font database, and the
    // client completes the fonts it sends with a family of its own.
    T read;
    if (!NetSdkCodec::fromCbor(encoded, read)) {
        std::fprintf(stderr, "record kind: %s\nsent: %s\n", kind,
                     qPrintable(QCborValue(encoded).toDiagnosticNotation()));
        FuzzApplication::finding("the emulator holds a record its clients refuse");
    }
    return encoded;
}

template<typename T>
QCborArray checkedList(const std::set<T> &records, const char *kind)
{
    QCborArray list;
    for (const T &record : records)
        list.append(checked(record, kind));
    if (list.size() > NetSdkCodec::MaxItems) {
        std::fprintf(stderr, "record kind: %s\n", kind);
        FuzzApplication::finding("the emulator holds more records than its clients read");
    }
    return list;
}

// Checks every record and returns the whole state, so that a caller can see
// whether something changed it.
inline QCborMap checkModel(const DeviceModel &model)
{
    QCborMap state;
    state.insert(QLatin1String("kind"), model.isMatrix());
    state.insert(QLatin1String("netCfg"), checked(model.netCfg(), "network settings"));
    state.insert(QLatin1String("devInfo"), checked(model.devInfo(), "device information"));
    state.insert(QLatin1String("users"), checkedList(model.users(), "account"));
    state.insert(QLatin1String("inputs"), checkedList(model.inputPorts(), "input port"));
    state.insert(QLatin1String("outputs"), checkedList(model.outputPorts(), "output port"));
    state.insert(QLatin1String("groups"), checkedList(model.screenGroups(), "screen group"));
    state.insert(QLatin1String("windows"), checkedList(model.windows(), "window"));
    state.insert(QLatin1String("scenes"), checkedList(model.scenes(), "scene"));
    state.insert(QLatin1String("resolutions"), checkedList(model.resolutions(), "resolution"));
    state.insert(QLatin1String("osd"), checked(model.osdInfo(), "subtitle"));
    state.insert(QLatin1String("current"), model.currentGroupIndex());
    state.insert(QLatin1String("standby"), model.isStandby());
    state.insert(QLatin1String("preview"), model.previewFlag());
    state.insert(QLatin1String("audioOut"), model.audioOut());
    QCborArray errorPorts;
    for (int port : model.errorPorts())
        errorPorts.append(port);
    state.insert(QLatin1String("errorPorts"), errorPorts);
    // Windows of a group the device does not have would reach no client.
    for (const NET_SDK::_WINDOW_INFO &window : model.windows()) {
        if (model.screenGroup(window.groupIndex).index != window.groupIndex)
            FuzzApplication::finding("the emulator holds a window of a group it does not have");
    }
    return state;
}

} // namespace EmulatorStateCheck

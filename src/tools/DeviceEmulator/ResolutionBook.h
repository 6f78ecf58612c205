#pragma once

#include "DeviceResult.h"
#include "DeviceState.h"

#include <QString>
#include <QStringList>

#include <set>

// The device's output resolution list and the custom output timing a matrix
// switcher takes. Every record the device stores must hold together: a
// unique index from 0, positive sizes, totals that are the sums of their
// parts and a positive clock; names are cut to the device's 32 bytes. Every
// change of the list goes to the other clients as syncResolutionList.
class ResolutionBook
{
public:
    static constexpr int MaxRecords = 256;

    ResolutionBook(DeviceState& state, ChangeNotifier notify);

    // Why the device would refuse the record; success when it would store it.
    static DeviceResult check(const NET_SDK::_RESOLUTION_INFO& record);

    // Stores the record under its index, replacing one stored there.
    DeviceResult add(const NET_SDK::_RESOLUTION_INFO& record);
    DeviceResult remove(int index);
    // The whole list in place of the stored one; all or nothing.
    DeviceResult replaceAll(const std::set<NET_SDK::_RESOLUTION_INFO>& records);
    DeviceResult setCustom(const NET_SDK::_RESOLUTION_INFO& record);

    std::set<NET_SDK::_RESOLUTION_INFO> records() const { return m_state.resolutions; }
    // The custom timing last taken; index -1 until one was.
    NET_SDK::_RESOLUTION_INFO customTiming() const { return m_custom; }
    bool hasCustomTiming() const { return m_hasCustom; }

    // The control commands that read the list and the custom timing back.
    static QString controlHelp();
    static QStringList controlCommands();
    QString control(const QStringList& words) const;
    // One record on one line: index, name, sizes, clock and clock pair.
    static QString describe(const NET_SDK::_RESOLUTION_INFO& record);

private:
    static NET_SDK::_RESOLUTION_INFO stored(const NET_SDK::_RESOLUTION_INFO& record);
    void announce();

    DeviceState& m_state;
    ChangeNotifier m_notify;
    NET_SDK::_RESOLUTION_INFO m_custom;
    bool m_hasCustom = false;
};

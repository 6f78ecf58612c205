#pragma once

#include "KestraneGlobal.h"
#include "NetSdkRecords.h"
#include "NetSdkRules.h"

#include <QByteArray>
#include <QString>

#include <set>

// The resolution list file: a Qt data stream (version 19, big-endian, 8-byte
// doubles) of a signed 32-bit magic, the packed version 0x01000000 ("1.0.0.0")
// and the resolution list (a count, then the records in index order). The
// record layout is the one the client's resolution list writer uses; a test
// writes with the client's writer and reads with this parser, so the two
// cannot drift apart.
class KESTRANE_EXPORT ResolutionListFile
{
public:
    static constexpr qint32 Magic = 0x02022588;
    static constexpr qint32 Version = 0x01000000;
    static constexpr int MaxRecords = 256;
    // Names the device stores hold at most this many bytes of UTF-8.
    static constexpr int MaxNameBytes = NET_SDK::MaxDeviceNameBytes;

    // The whole file, header included. All or nothing: false leaves list
    // untouched and says why in error. Checks every length against the
    // bytes left before it reads; refuses duplicate indexes and anything
    // after the last record; names are cut to MaxNameBytes.
    static bool parse(const QByteArray &bytes, std::set<NET_SDK::_RESOLUTION_INFO> *list, QString *error = nullptr);
};

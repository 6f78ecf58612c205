#pragma once

#include "KestraneGlobal.h"
#include "NetSdkRecords.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>

#include <climits>
#include <set>

// Records <-> CBOR maps keyed by member name. fromCbor checks every type and
// range and returns false on bad input (the target may then be partly
// written); a key that is absent keeps the target's value, so a fresh record
// gets its default. Outside bytes never reach a record unchecked.
class KESTRANE_EXPORT NetSdkCodec
{
public:
    // Upper bound for every collection read from the peer.
    static constexpr int MaxItems = 4096;
    // Upper bound for every text read from the peer, in characters.
    static constexpr int MaxTextLength = 65536;

    static QCborMap toCbor(const NET_SDK::_WINDOW_INFO &record);
    static QCborMap toCbor(const NET_SDK::_SCREEN_MAP_INFO &record);
    static QCborMap toCbor(const NET_SDK::_SCREEN_GROUP_INFO &record);
    static QCborMap toCbor(const NET_SDK::_SCREEN_OSD_INFO &record);
    static QCborMap toCbor(const NET_SDK::_CARD_PORT_INFO &record);
    static QCborMap toCbor(const NET_SDK::_CARD_SLOT_INFO &record);
    static QCborMap toCbor(const NET_SDK::_USER_INFO &record);
    static QCborMap toCbor(const NET_SDK::_NET_CFG &record);
    static QCborMap toCbor(const NET_SDK::_DEV_INFO &record);
    static QCborMap toCbor(const NET_SDK::_RESOLUTION_INFO &record);
    static QCborMap toCbor(const NET_SDK::_SCENE_INFO &record);
    static QCborMap toCbor(const NET_SDK::_INPUT_GROUP_INFO &record);

    static bool fromCbor(const QCborValue &value, NET_SDK::_WINDOW_INFO &record);
    static bool fromCbor(const QCborValue &value, NET_SDK::_SCREEN_MAP_INFO &record);
    static bool fromCbor(const QCborValue &value, NET_SDK::_SCREEN_GROUP_INFO &record);
    static bool fromCbor(const QCborValue &value, NET_SDK::_SCREEN_OSD_INFO &record);
    static bool fromCbor(const QCborValue &value, NET_SDK::_CARD_PORT_INFO &record);
    static bool fromCbor(const QCborValue &value, NET_SDK::_CARD_SLOT_INFO &record);
    static bool fromCbor(const QCborValue &value, NET_SDK::_USER_INFO &record);
    static bool fromCbor(const QCborValue &value, NET_SDK::_NET_CFG &record);
    static bool fromCbor(const QCborValue &value, NET_SDK::_DEV_INFO &record);
    static bool fromCbor(const QCborValue &value, NET_SDK::_RESOLUTION_INFO &record);
    static bool fromCbor(const QCborValue &value, NET_SDK::_SCENE_INFO &record);
    static bool fromCbor(const QCborValue &value, NET_SDK::_INPUT_GROUP_INFO &record);

    template<typename T>
    static QCborArray toCborArray(const std::set<T> &records)
    {
        QCborArray array;
        for (const T &record : records)
            array.append(toCbor(record));
        return array;
    }

    // Elements equal by key keep the first one, as in any ordered set.
    template<typename T>
    static bool fromCborArray(const QCborValue &value, std::set<T> &records)
    {
        if (!value.isArray())
            return false;
        const QCborArray array = value.toArray();
        if (array.size() > MaxItems)
            return false;
        std::set<T> result;
        for (const QCborValue &item : array) {
            T record;
            if (!fromCbor(item, record))
                return false;
            result.insert(record);
        }
        records = std::move(result);
        return true;
    }

    // Plain values with checks, for operation arguments.
    static bool readInt(const QCborValue &value, int &out, qint64 min = INT_MIN, qint64 max = INT_MAX);
    static bool readBool(const QCborValue &value, bool &out);
    static bool readText(const QCborValue &value, QString &out);
    static bool readIntList(const QCborValue &value, QList<int> &out);
    static QCborArray toCborArray(const QList<int> &values);
};

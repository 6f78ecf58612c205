// The records codec over one CBOR value from the peer: every record kind and
// the plain argument readers. A record the codec accepts must come back from
// its own encoding unchanged, or one side of the link writes what the other
// refuses.

#include "FuzzApplication.h"
#include "FuzzCbor.h"
#include "NetSdkCodec.h"

#include <QCborArray>
#include <QCborValue>
#include <QGuiApplication>

#include <type_traits>
#include <utility>

using namespace NET_SDK;

namespace {

template<typename T>
void checkRecord(const QCborValue &value)
{
    T record;
    if (!NetSdkCodec::fromCbor(value, record))
        return;
    const QCborMap encoded = NetSdkCodec::toCbor(record);
    T again;
    if (!NetSdkCodec::fromCbor(encoded, again) || NetSdkCodec::toCbor(again) != encoded)
        FuzzApplication::finding("a record does not come back from its own encoding");
}

template<typename T>
void checkList(const QCborValue &value)
{
    std::set<T> records;
    if (!NetSdkCodec::fromCborArray(value, records))
        return;
    const QCborArray encoded = NetSdkCodec::toCborArray(records);
    std::set<T> again;
    if (!NetSdkCodec::fromCborArray(encoded, again) || again.size() != records.size()
        || NetSdkCodec::toCborArray(again) != encoded)
        FuzzApplication::finding("a record list does not come back from its own encoding");
}

// Only records with an order travel in lists.
template<typename T, typename = void>
struct Listed : std::false_type
{
};
template<typename T>
struct Listed<T, decltype(void(std::declval<const T &>() < std::declval<const T &>()))> : std::true_type
{
};

template<typename T>
void checkValue(const QCborValue &value)
{
    checkRecord<T>(value);
    if constexpr (Listed<T>::value)
        checkList<T>(value);
}

template<typename T>
void check(const QCborValue &value)
{
    checkValue<T>(value);
    // Records arrive inside operation arguments and replies too.
    if (value.isMap()) {
        const QCborMap map = value.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            checkValue<T>(it.value());
    }
}

void checkPlainValues(const QCborValue &value)
{
    int number = 0;
    NetSdkCodec::readInt(value, number);
    NetSdkCodec::readInt(value, number, -1, 4096);
    bool flag = false;
    NetSdkCodec::readBool(value, flag);
    QString text;
    if (NetSdkCodec::readText(value, text) && text.size() > NetSdkCodec::MaxTextLength)
        FuzzApplication::finding("a text above the limit was accepted");
    QList<int> numbers;
    if (NetSdkCodec::readIntList(value, numbers)) {
        QList<int> again;
        if (numbers.size() > NetSdkCodec::MaxItems
            || !NetSdkCodec::readIntList(NetSdkCodec::toCborArray(numbers), again) || again != numbers)
            FuzzApplication::finding("a number list does not come back from its own encoding");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Fonts in the records need the GUI's font database.
    FuzzApplication::make<QGuiApplication>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = FuzzApplication::bytes(data, size);
    if (!FuzzCbor::hasHonestLengths(input))
        return 0;
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(input, &error);
    if (error.error != QCborError::NoError)
        return 0;
    check<_WINDOW_INFO>(value);
    check<_SCREEN_MAP_INFO>(value);
    check<_SCREEN_GROUP_INFO>(value);
    check<_SCREEN_OSD_INFO>(value);
    check<_CARD_PORT_INFO>(value);
    check<_CARD_SLOT_INFO>(value);
    check<_USER_INFO>(value);
    check<_NET_CFG>(value);
    check<_DEV_INFO>(value);
    check<_RESOLUTION_INFO>(value);
    check<_SCENE_INFO>(value);
    check<_INPUT_GROUP_INFO>(value);
    checkPlainValues(value);
    return 0;
}

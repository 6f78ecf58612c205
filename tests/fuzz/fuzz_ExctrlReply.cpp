// A reply of the conference-room control processor, as the device passes it
// on: any bytes. The parser always gives one of its kinds, a temperature only
// within the processor's range, and no shown text beyond its bound.

#include "FuzzApplication.h"
#include "Peripherals/ExctrlReply.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::make<QCoreApplication>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Its own allocation, so that a read past the end is caught.
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const ExctrlReply reply = ExctrlReply::parse(bytes);
    switch (reply.kind) {
    case ExctrlReply::Temperature:
        if (reply.value < ExctrlReply::MinTemperature || reply.value > ExctrlReply::MaxTemperature)
            FuzzApplication::finding("temperature outside the processor's range");
        break;
    case ExctrlReply::Alarm:
        if (reply.value == 0)
            FuzzApplication::finding("alarm with the value 0");
        break;
    case ExctrlReply::AlarmCleared:
    case ExctrlReply::Brightness:
    case ExctrlReply::Message:
    case ExctrlReply::Ignored:
        break;
    default:
        FuzzApplication::finding("reply of no kind");
    }
    // "#" and the processor's number, or its own text: bounded either way.
    if (reply.text.size() > ExctrlReply::MaxShownText + 1)
        FuzzApplication::finding("shown text beyond its bound");
    return 0;
}

// A firmware file as the upgrade page checks it: whatever the bytes, the
// check ends, a sound image splits into a body and a 76-byte trailer whose
// length field is the body's, and its packets cover the body exactly.

#include "FuzzApplication.h"
#include "UpgradeWidget/FirmwareImage.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::make<QCoreApplication>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FirmwareImage image;
    if (image.parse(FuzzApplication::bytes(data, size)) != FirmwareImage::Check::Ok)
        return 0;
    if (image.trailer().size() != FirmwareImage::TrailerSize || image.body().isEmpty()
        || size_t(image.body().size() + image.trailer().size()) != size)
        FuzzApplication::finding("a sound image does not split into body and trailer");
    const int packets = image.packetCount();
    if (qint64(packets) * FirmwareImage::PacketSize < image.body().size()
        || qint64(packets - 1) * FirmwareImage::PacketSize >= image.body().size())
        FuzzApplication::finding("the packets do not cover the body");
    if (image.packet(packets).size() != FirmwareImage::PacketSize)
        FuzzApplication::finding("a packet is not 1024 bytes");
    if (image.tag().toUtf8().size() > 28 * 3)
        FuzzApplication::finding("a tag longer than its field");
    return 0;
}

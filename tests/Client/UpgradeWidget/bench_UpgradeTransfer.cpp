// How much the upgrade page adds to a firmware transfer: the page's upgrade
// of an image against the same packets sent straight through the device
// library, both to the emulator over loopback in the same run.

#include "ClientTestEnv.h"
#include "KestraneFixture.h"

#include "UpgradeWidget/FirmwareImage.h"
#include "UpgradeWidget/UpgradeWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QtEndian>

namespace {

// Builds a sound image: a body with a repeating byte pattern, then the trailer with the magic at
// offset 0, the big-endian body length at 12 and the tag at 40.
QByteArray firmware(int size)
{
    QByteArray body(size, '\0');
    for (int i = 0; i < size; ++i)
        body[i] = char(i * 7);
    QByteArray trailer(FirmwareImage::TrailerSize, '\0');
    trailer.replace(0, 4, "vbqh");
    qToBigEndian<quint32>(quint32(size), trailer.data() + 12);
    trailer.replace(40, 11, "QZ(IN_FPGA)");
    return body + trailer;
}

// Sends the command, packets 1 to packetCount() and the trailer in that order, and gives up at the
// first one refused.
bool sendStraight(DeviceConfigManage *device, const FirmwareImage &image)
{
    QByteArray reply;
    if (!device->sendData(FirmwareImage::upgradeCommand(2, 2, 0, 1, image.body().size()), true, reply, 6000, {}))
        return false;
    for (int k = 1; k <= image.packetCount(); ++k) {
        if (!device->sendData(image.packet(k), true, reply, 6000, {}))
            return false;
    }
    return device->sendData(image.trailer(), true, reply, 6000, {});
}

} // namespace

int main(int argc, char *argv[])
{
    ClientTestEnv::isolate();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    KestraneFixture fixture;
    if (!fixture.start() || !fixture.connectSingleton()) {
        out << "no emulator: " << fixture.error() << '\n';
        return 1;
    }
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    device->stopHeart();

    // 1 MiB makes 1024 packets of 1024 bytes, so the cost per packet outweighs the command and the
    // trailer.
    const int size = 1024 * 1024;
    const QString path = ClientTestEnv::path(QStringLiteral("bench")) + QStringLiteral("/image.bit");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(firmware(size)) != size + FirmwareImage::TrailerSize)
        return 1;
    file.close();
    FirmwareImage image;
    image.parse(firmware(size));

    UpgradeWidget page;
    const int rounds = 3;
    qint64 straight = 0;
    qint64 paged = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        // Both ways run in each round, so a slow spell of the machine is less likely to burden
        // only one of them.
        if (!sendStraight(device, image))
            return 1;
        // restart() returns the time of the straight transfer and sets the clock back to zero for
        // the page.
        straight += clock.restart();
        // An FPGA upgrade is timed because an MCU upgrade ends with a settle wait of McuSettleMs,
        // which would swamp the difference.
        if (!page.upgrade(QStringLiteral("fpga"), QStringLiteral("in"), 0, 0, path))
            return 1;
        paged += clock.elapsed();
    }
    out << "firmware transfer of " << size / 1024 << " KiB (" << image.packetCount() << " packets), mean of "
        << rounds << " rounds\n";
    out << "  device library straight: " << straight / rounds << " ms\n";
    out << "  upgrade page:            " << paged / rounds << " ms\n";
    // The divisor is at least 1, so a total of 0 ms cannot divide by zero.
    out << "  ratio page / straight:   " << QString::number(double(paged) / qMax<qint64>(1, straight), 'f', 2) << '\n';
    return 0;
}

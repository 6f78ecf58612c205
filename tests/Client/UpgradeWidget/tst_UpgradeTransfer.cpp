// The firmware transfer and the text commands between the device library
// and the emulator over loopback.

#include "KestraneFixture.h"
#include "UpgradeWidget/FirmwareImage.h"

#include <QtEndian>
#include <QtTest>

namespace {

// Builds an image whose length field always fits the body. A tag of up to 36 bytes fits behind
// offset 40; a longer one would make the trailer grow.
QByteArray firmware(const QByteArray &body, const QByteArray &tag)
{
    QByteArray trailer(FirmwareImage::TrailerSize, '\0');
    trailer.replace(0, 4, "vbqh");
    qToBigEndian<quint32>(quint32(body.size()), trailer.data() + 12);
    trailer.replace(40, tag.size(), tag);
    return body + trailer;
}

// Sends one block and tells whether the device accepted it. The answer is handed over on failure
// too, if the caller asked for it.
bool send(DeviceConfigManage *device, const QByteArray &bytes, QByteArray *reply = nullptr)
{
    QByteArray answer;
    const bool ok = device->sendData(bytes, true, answer, 6000, QString());
    if (reply)
        *reply = answer;
    return ok;
}

// The whole transfer as the upgrade page makes it; the packets sent so far.
int transfer(DeviceConfigManage *device, const FirmwareImage &image, int chip, int target, int slot)
{
    // -1 keeps a refused command apart from 0, which means that the command was accepted but
    // packet 1 was not.
    if (!send(device, FirmwareImage::upgradeCommand(chip, target, 0, slot, image.body().size())))
        return -1;
    // A refusal of packet k returns k - 1, the number of packets accepted before it, and nothing
    // more is sent.
    for (int k = 1; k <= image.packetCount(); ++k) {
        if (!send(device, image.packet(k)))
            return k - 1;
    }
    // The trailer counts as one more: an image of three packets gives 4 when all is accepted and 3
    // when only the trailer is refused.
    return send(device, image.trailer()) ? image.packetCount() + 1 : image.packetCount();
}

} // namespace

class tst_UpgradeTransfer : public QObject
{
    Q_OBJECT

private slots:
    void imageReassembled_data()
    {
        QTest::addColumn<int>("size");
        // 2048 bytes fill two packets exactly, while 2049 leave one byte for a third packet with
        // 1023 bytes of padding.
        QTest::newRow("two packets") << 2048;
        QTest::newRow("three packets") << 2049;
    }

    void imageReassembled()
    {
        QFETCH(int, size);
        KestraneFixture fixture;
        QVERIFY2(fixture.start(), qPrintable(fixture.error()));
        DeviceConfigManage *device = fixture.newClient();
        QVERIFY2(device, qPrintable(fixture.error()));
        QByteArray body(size, '\0');
        for (int i = 0; i < size; ++i)
            body[i] = char(i * 31);
        FirmwareImage image;
        QCOMPARE(image.parse(firmware(body, "QZ(FRONT_MCU)")), FirmwareImage::Check::Ok);
        QCOMPARE(transfer(device, image, 1, 4, 0), image.packetCount() + 1);
        const auto upgrades = fixture.model().maintenance().upgrades();
        QCOMPARE(upgrades.size(), 1);
        // For 2049 bytes the packets carry 3072, so equality shows that the padding was dropped on
        // the device's side.
        QCOMPARE(upgrades.first().body, body);
        QCOMPARE(upgrades.first().target, 4);
        // The model reports the tag with its closing bracket, unlike the text that cutTag()
        // returns.
        QCOMPARE(upgrades.first().tag, QStringLiteral("QZ(FRONT_MCU)"));
        QCOMPARE(upgrades.first().trailer, image.trailer());
    }

    void refusedThirdPacketStops()
    {
        KestraneFixture fixture;
        QVERIFY2(fixture.start(), qPrintable(fixture.error()));
        DeviceConfigManage *device = fixture.newClient();
        QVERIFY2(device, qPrintable(fixture.error()));
        FirmwareImage image;
        // 4096 bytes make four packets, so a fourth packet and the trailer are left over that must
        // not follow the refusal.
        QCOMPARE(image.parse(firmware(QByteArray(4096, 'z'), "QZ(FRONT_MCU)")), FirmwareImage::Check::Ok);
        // The command is the first sendData, packet 3 the fourth.
        fixture.emulator().setFault(QStringLiteral("sendData"), 4, DeviceEmulator::Fault::Fail);
        // Drops the entries made while connecting, so that the journal's size counts the calls of
        // this transfer alone.
        fixture.emulator().clearJournal();
        QCOMPARE(transfer(device, image, 1, 4, 0), 2);
        // The command and packets 1 to 3; the refused call is recorded as well.
        QCOMPARE(fixture.emulator().journal().size(), 4);
        QVERIFY(fixture.model().maintenance().upgrades().isEmpty());
    }

    void commands_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("unknown") << QByteArray("{Reboot}\r\n") << false;
        // The same text as the next row without its CR LF, so only the missing line end can cause
        // the refusal.
        QTest::newRow("no line end") << QByteArray("{Upgrade:1,4,0,0,10}") << false;
        QTest::newRow("front panel") << QByteArray("{Upgrade:1,4,0,0,10}\r\n") << true;
        // With 255 in the third field the fourth is a card address: 0 and 254 lie just outside the
        // accepted range, and 253 is its upper end.
        QTest::newRow("forced address 0") << QByteArray("{Upgrade:1,2,255,0,10}\r\n") << false;
        QTest::newRow("forced address 254") << QByteArray("{Upgrade:1,2,255,254,10}\r\n") << false;
        QTest::newRow("forced address 253") << QByteArray("{Upgrade:1,2,255,253,10}\r\n") << true;
        QTest::newRow("no such slot") << QByteArray("{Upgrade:2,2,0,99,10}\r\n") << false;
        // The same query is answered by a matrix, as matrixSceneCommands() shows.
        QTest::newRow("scene query on a wall") << QByteArray("{Qscene}\r\n") << false;
    }

    void commands()
    {
        QFETCH(QByteArray, command);
        QFETCH(bool, accepted);
        KestraneFixture fixture;
        QVERIFY2(fixture.start(), qPrintable(fixture.error()));
        DeviceConfigManage *device = fixture.newClient();
        QVERIFY2(device, qPrintable(fixture.error()));
        // Only the announcement is sent and no packets follow, so this tests the judgement of the
        // command text alone.
        QCOMPARE(send(device, command), accepted);
    }

    void matrixSceneCommands()
    {
        KestraneFixture fixture(DeviceModel::Kind::Matrix);
        QVERIFY2(fixture.start(), qPrintable(fixture.error()));
        DeviceConfigManage *device = fixture.newClient();
        QVERIFY2(device, qPrintable(fixture.error()));
        QByteArray reply;
        QVERIFY(send(device, "{Qscene}\r\n", &reply));
        // The answer repeats the command and appends the scene data directly behind it.
        QCOMPARE(reply, QByteArray("{Qscene}\r\n") + fixture.model().maintenance().sceneData());
        // The name itself contains a comma, so everything after the second comma has to be taken
        // as the name. Scene 5 in the command is index 4 in the model.
        QVERIFY(send(device, QStringLiteral("{Rename:2,5,A,b}\r\n").toUtf8()));
        bool found = false;
        for (const auto &scene : fixture.model().scenes())
            found = found || (scene.index == 4 && scene.name == QStringLiteral("A,b"));
        QVERIFY(found);
    }
};

QTEST_MAIN(tst_UpgradeTransfer)
#include "tst_UpgradeTransfer.moc"

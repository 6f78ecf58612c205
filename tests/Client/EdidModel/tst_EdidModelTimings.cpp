// Standard timing codes, the block-0 layout of the standard timings with
// their 0xFA descriptors, the video timing block's plain codes, and the
// established-timings mask.

#include "EdidModelFixture.h"

#include "EdidModel/EstablishedResolutionClass.h"
#include "EdidModel/StandardResolutionClass.h"
#include "EdidModel/StandardResolutionListClass.h"

#include <QTest>

using namespace EdidModelFixture;

// Checks the two-byte standard timing codes singly, as a list laid out in block 0 and as the plain
// code list of a video timing block, then the three-byte established-timings mask. The block-0
// cases hand the list a pointer to byte 38: the first eight codes belong in the 16 bytes there,
// and further ones in 0xFA descriptors from byte 54 on. The cases share no state, so their order
// does not matter.
class tst_EdidModelTimings : public QObject
{
    Q_OBJECT

private slots:
    void codes_data();
    void codes();
    void emptyBlock();
    void spillIntoDescriptor();
    void runsOutOfDescriptors();
    void readsOnlyPlainFaDescriptors();
    void codesOfVideoTimingBlock();
    void established();
};

void tst_EdidModelTimings::codes_data()
{
    QTest::addColumn<int>("b0");
    QTest::addColumn<int>("b1");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("refresh");
    QTest::addColumn<int>("knownMode");
    // The width is (b0 + 31) * 8, here (209 + 31) * 8 = 1920. The top two bits of b1 choose the
    // aspect ratio, 3 for 16:9, and the low six bits plus 60 give the rate.
    QTest::newRow("1920x1080") << 0xD1 << 0xC0 << true << 1920 << 1080 << 60 << 16;
    QTest::newRow("1280x1024") << 0x81 << 0x80 << true << 1280 << 1024 << 60 << 8;
    QTest::newRow("640x480 85") << 0x31 << 0x59 << true << 640 << 480 << 85 << 0;
    QTest::newRow("2288 widest") << 0xFF << 0x3F << true << 2288 << 1430 << 123 << 20;
    QTest::newRow("256x192") << 0x01 << 0x41 << true << 256 << 192 << 61 << 20;
    // 01 01 marks an unused entry. It still decodes, to 256x160 at 61 Hz, so only IsValid tells it
    // from a real mode.
    QTest::newRow("empty entry") << 0x01 << 0x01 << false << 256 << 160 << 61 << 20;
    QTest::newRow("zero") << 0x00 << 0x00 << false << 248 << 155 << 60 << 20;
}

void tst_EdidModelTimings::codes()
{
    QFETCH(int, b0);
    QFETCH(int, b1);
    QFETCH(bool, valid);
    StandardResolutionClass t;
    const QByteArray code = bytes({b0, b1});
    QVERIFY(t.Read(data(code), 2));
    QTEST(t.width, "width");
    QTEST(t.height, "height");
    QTEST(t.refresh, "refresh");
    QTEST(t.knownMode, "knownMode");
    QCOMPARE(t.IsValid(), valid);
    uchar out[2] = {0x55, 0x55};
    // Read accepted the invalid codes, but Write refuses them and leaves the 0x55 bytes alone.
    QCOMPARE(t.Write(out, 2), valid);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 2), valid ? code : bytes({0x55, 0x55}));
    QVERIFY(!t.Read(data(code), 1));
    QVERIFY(!t.Write(out, 1));
}

void tst_EdidModelTimings::emptyBlock()
{
    QByteArray block = baseBlock();
    StandardResolutionListClass list(32);
    QVERIFY(list.Read(data(block) + 38, 64));
    QCOMPARE(list.GetCount(), 0);
    const QByteArray before = block;
    block.replace(38, 16, QByteArray(16, '\x7'));
    QVERIFY(list.Write(data(block) + 38, 64));
    // Unused places are overwritten with 01 01, so no stale code survives.
    QCOMPARE(block.mid(38, 16), QByteArray(16, '\x1'));
    QCOMPARE(block.mid(54), before.mid(54));
}

void tst_EdidModelTimings::spillIntoDescriptor()
{
    QByteArray block = baseBlock();
    const QByteArray codes = bytes({0x31, 0x40, 0x45, 0x40, 0x61, 0x40, 0x71, 0x40, 0x81, 0x80, 0x81, 0xC0, 0x95,
                                    0x00, 0xB3, 0x00});
    block.replace(38, 16, codes);
    block.replace(54, 18, displayDescriptor(0xFA, bytes({0xD1, 0xC0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0x0A})));
    StandardResolutionListClass list(32);
    list.Read(data(block) + 38, 64);
    // Eight codes come from bytes 38 to 53, the ninth from the descriptor.
    QCOMPARE(list.GetCount(), 9);

    QByteArray out = baseBlock();
    QVERIFY(list.Write(data(out) + 38, 64));
    QCOMPARE(out.mid(38, 16), codes);
    QCOMPARE(out.mid(54, 18), bytes({0, 0, 0, 0xFA, 0, 0xD1, 0xC0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0x0A}));
    QCOMPARE(out.mid(72, 18), dummyDescriptor());
}

void tst_EdidModelTimings::runsOutOfDescriptors()
{
    QByteArray block = baseBlock(3, {timing1080p(), timing1080p(), timing1080p()});
    StandardResolutionListClass list(32);
    StandardResolutionClass t;
    t.width = 1024;
    t.height = 768;
    t.knownMode = 3;
    for (int i = 0; i < 20; ++i) {
        t.refresh = 60 + i;
        QVERIFY(list.Add(t));
    }
    // 20 codes need the 8 places and two descriptors of 6, but the three timings leave one slot.
    // Write reports failure, yet has stored 8 + 6 = 14 codes.
    QVERIFY(!list.Write(data(block) + 38, 64));
    StandardResolutionListClass back(32);
    back.Read(data(block) + 38, 64);
    QCOMPARE(back.GetCount(), 14);
    QCOMPARE(block.mid(54, 54), timing1080p() + timing1080p() + timing1080p());
}

void tst_EdidModelTimings::readsOnlyPlainFaDescriptors()
{
    QByteArray block = baseBlock(3, {displayDescriptor(0xFA, bytes({0xD1, 0xC0}), 1),
                                     displayDescriptor(0xFA, bytes({0x81, 0x80, 0x00, 0x00, 0x01, 0x01}))});
    StandardResolutionListClass list(32);
    list.Read(data(block) + 38, 64);
    // The descriptor built with the extra argument 1 is passed over; in the other, 00 00 and 01 01
    // are dropped.
    QCOMPARE(list.GetCount(), 1);
    uchar code[2];
    QCOMPARE(list.WriteCodes(code, 2), true);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(code), 2), bytes({0x81, 0x80}));
}

void tst_EdidModelTimings::codesOfVideoTimingBlock()
{
    const QByteArray codes = bytes({0xD1, 0xC0, 0x01, 0x01, 0x81, 0x80, 0x00});
    StandardResolutionListClass list(61);
    QVERIFY(list.ReadCodes(data(codes), codes.size()));
    // The seventh byte is half a code and is ignored, and 01 01 is not counted.
    QCOMPARE(list.GetCount(), 2);
    QByteArray out(6, '\x55');
    QVERIFY(!list.WriteCodes(data(out), 3));
    QVERIFY(list.WriteCodes(data(out), 6));
    // Two codes take 4 bytes. Unlike in block 0, the room left over is not filled with 01 01.
    QCOMPARE(out, bytes({0xD1, 0xC0, 0x81, 0x80, 0x55, 0x55}));
    QVERIFY(!list.ReadCodes(nullptr, 2));
}

void tst_EdidModelTimings::established()
{
    EstablishedResolutionClass e;
    const QByteArray all = bytes({0xFF, 0xFF, 0xFF});
    QVERIFY(e.Read(data(all), 3));
    QByteArray out(3, '\0');
    QVERIFY(e.Write(data(out), 3));
    // Five bits of the first byte and six of the second survive; the third byte is cleared
    // entirely.
    QCOMPARE(out, bytes({0x2F, 0xCF, 0x00}));
    QVERIFY(!e.Read(data(all), 2));
    QVERIFY(!e.Write(data(out), 2));
    QVERIFY(!e.Read(nullptr, 3));
}

QTEST_APPLESS_MAIN(tst_EdidModelTimings)
#include "tst_EdidModelTimings.moc"

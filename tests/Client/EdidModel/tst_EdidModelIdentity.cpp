// The identity record of a base block: ID letters and product code, serial
// number, name and serial text descriptors, range limits and their
// byte-24 bit, and what Equals and TakeSettings look at.

#include "EdidModelFixture.h"

#include "EdidModel/PropertiesClass.h"

#include <QTest>

using namespace EdidModelFixture;

// The tests that write descriptors back call Read, then ResetDescriptorFlags, then Write into a
// fresh block, so that the descriptors compared come from the record and not from bytes that were
// already there.
class tst_EdidModelIdentity : public QObject
{
    Q_OBJECT

private slots:
    void idRoundTrip();
    void serialNumber();
    void names_data();
    void names();
    void rangeLimits_data();
    void rangeLimits();
    void rangeWriteBack();
    void noRangeClearsContinuousBit_data();
    void noRangeClearsContinuousBit();
    void legacyRangeKeepsDefaultGtf();
    void timingsLeaveDescriptorsAlone();
    void equalsIgnoresPresence();
    void encodeIdPrefersSecondId();
    void takeSettings();
};

// Letters count from A = 1 in five bits each, high byte first: ABE is 1, 2, 5, so 0x400 + 0x40 + 5
// = 0x0445. The product code 1234 is taken as hex and stored low byte first as 34 12.
void tst_EdidModelIdentity::idRoundTrip()
{
    QByteArray block = baseBlock();
    PropertiesClass p;
    p.Read(data(block));
    QCOMPARE(QByteArray(p.idText), QByteArray("ABE1234"));
    QVERIFY(p.IsIDValid());
    char id[4];
    p.GetID(id, sizeof id);
    QCOMPARE(QByteArray(id), QByteArray("ABE"));
    block[8] = block[9] = block[10] = block[11] = 0;
    p.Write(data(block));
    QCOMPARE(block.mid(8, 4), bytes({0x04, 0x45, 0x34, 0x12}));
    // Lower-case digits encode too.
    std::strcpy(p.idText, "ABEa0b1");
    QVERIFY(p.IsIDValid());
    p.Write(data(block));
    QCOMPARE(block.mid(8, 4), bytes({0x04, 0x45, 0xB1, 0xA0}));
    std::strcpy(p.idText, "abe1234");
    QVERIFY(!p.IsIDValid());
    p.Write(data(block));
    // An invalid ID is not written, so the bytes of the last valid one stay.
    QCOMPARE(block.mid(8, 4), bytes({0x04, 0x45, 0xB1, 0xA0}));
}

void tst_EdidModelIdentity::serialNumber()
{
    QByteArray block = baseBlock();
    block.replace(12, 4, bytes({1, 2, 3, 0xFF}));
    PropertiesClass p;
    p.Read(data(block));
    // The four bytes are stored low byte first and read as unsigned; 0xFF030201 would not fit a
    // signed 32-bit field.
    QCOMPARE(p.serialNumber, qint64(0xFF030201LL));
    block.replace(12, 4, bytes({0, 0, 0, 0}));
    p.Read(data(block));
    QCOMPARE(p.serialNumber, PropertiesClass::UnsetSerialNumber);
    // The nines make sure that an unset number is written as zeros and not just skipped.
    block.replace(12, 4, bytes({9, 9, 9, 9}));
    p.Write(data(block));
    QCOMPARE(block.mid(12, 4), QByteArray(4, '\0'));
}

// A text field has 13 bytes. A shorter text gets 0x0A and then spaces up to 13, while a full one
// has no room for an end mark and is written without it.
void tst_EdidModelIdentity::names_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("13 characters, no line end")
        << QByteArray("ABCDEFGHIJKLM") << QByteArray("ABCDEFGHIJKLM") << QByteArray("ABCDEFGHIJKLM");
    QTest::newRow("5 characters") << QByteArray("HELLO\n       ") << QByteArray("HELLO")
                                  << QByteArray("HELLO\n       ");
    // The size argument keeps the bytes behind the zero, which the parse must drop: AB, the line
    // end and ten spaces give 13.
    QTest::newRow("ends at a zero byte") << QByteArray("AB\0CD", 5) << QByteArray("AB")
                                         << QByteArray("AB\n          ");
}

void tst_EdidModelIdentity::names()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, written);
    QByteArray block = baseBlock(3, {displayDescriptor(0xFC, stored), displayDescriptor(0xFF, stored)});
    PropertiesClass p;
    p.Read(data(block));
    QVERIFY(p.hasName);
    QVERIFY(p.hasSerialText);
    QCOMPARE(QByteArray(p.monitorName), name);
    QCOMPARE(QByteArray(p.serialText), name);
    p.ResetDescriptorFlags();
    QByteArray fresh = baseBlock();
    p.Write(data(fresh));
    QCOMPARE(fresh.mid(54, 5), bytes({0, 0, 0, 0xFC, 0}));
    QCOMPARE(fresh.mid(59, 13), written);
    QCOMPARE(fresh.mid(72, 5), bytes({0, 0, 0, 0xFF, 0}));
    QCOMPARE(fresh.mid(77, 13), written);
}

// In a 1.4 block flag 0x02 adds 255 to the maximum vertical rate: 5 + 255 = 260. A 1.3 block with
// that flag is rejected, not read as 1 to 5 Hz, and so are a clock of 0 and a minimum above its
// maximum.
void tst_EdidModelIdentity::rangeLimits_data()
{
    QTest::addColumn<int>("minor");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("maxVRate");
    QTest::newRow("1.4 offset 260 Hz") << 4 << bytes({1, 5, 30, 83, 16}) << 0x02 << true << 260;
    QTest::newRow("1.3 offset is invalid") << 3 << bytes({1, 5, 30, 83, 16}) << 0x02 << false << 0;
    QTest::newRow("1.3 plain") << 3 << bytes({15, 75, 30, 83, 16}) << 0 << true << 75;
    QTest::newRow("clock 0") << 3 << bytes({15, 75, 30, 83, 0}) << 0 << false << 0;
    QTest::newRow("min above max") << 3 << bytes({76, 75, 30, 83, 16}) << 0 << false << 0;
}

void tst_EdidModelIdentity::rangeLimits()
{
    QFETCH(int, minor);
    QFETCH(QByteArray, payload);
    QFETCH(int, flags);
    QFETCH(bool, valid);
    QFETCH(int, maxVRate);
    const QByteArray block = baseBlock(minor, {displayDescriptor(0xFD, payload, flags)});
    PropertiesClass p;
    p.Read(data(block));
    QCOMPARE(p.hasRangeLimits, valid);
    QCOMPARE(p.writeRangeLimits, valid);
    QCOMPARE(p.maxVRate, valid ? maxVRate : EdidUnset);
    QCOMPARE(p.minVRate == EdidUnset, !valid);

    // Valid values from before the read stay when the new ones are not.
    PropertiesClass before;
    before.minVRate = 50;
    before.maxVRate = 60;
    before.minHRate = 31;
    before.maxHRate = 80;
    before.maxPixelClock = 200;
    before.Read(data(block));
    QCOMPARE(before.maxVRate, valid ? maxVRate : 60);
}

// 260 does not fit a byte, so Write stores 260 - 255 = 5 and sets flag 0x02 again. For 1.4 byte 10
// becomes 1 and bit 0 of byte 24 ends up set, the reverse of what legacyRangeKeepsDefaultGtf
// expects for 1.3.
void tst_EdidModelIdentity::rangeWriteBack()
{
    const QByteArray block = baseBlock(4, {displayDescriptor(0xFD, bytes({1, 5, 30, 83, 16}), 0x02)});
    PropertiesClass p;
    p.Read(data(block));
    p.ResetDescriptorFlags();
    QByteArray out = baseBlock(4);
    p.Write(data(out));
    QCOMPARE(out.mid(54, 18), bytes({0, 0, 0, 0xFD, 0x02, 1, 5, 30, 83, 16, 1, 0x0A, 0x20, 0x20, 0x20, 0x20, 0x20,
                                     0x20}));
    QCOMPARE(uchar(out[24]) & 1, 1);
}

void tst_EdidModelIdentity::noRangeClearsContinuousBit_data()
{
    QTest::addColumn<int>("minor");
    QTest::newRow("1.3") << 3;
    QTest::newRow("1.4") << 4;
}

void tst_EdidModelIdentity::noRangeClearsContinuousBit()
{
    QFETCH(int, minor);
    QByteArray block = baseBlock(minor);
    block[24] = char(0x1B);
    PropertiesClass p;
    p.Read(data(block));
    p.ResetDescriptorFlags();
    p.Write(data(block));
    // Bit 0 alone goes when there are no range limits; the other bits of 0x1B stay.
    QCOMPARE(uchar(block[24]), uchar(0x1A));
}

// The device and its stored EDIDs rely on these bytes: an EDID 1.3 with range
// limits gets "default GTF" in the descriptor and its byte-24 bit cleared.
void tst_EdidModelIdentity::legacyRangeKeepsDefaultGtf()
{
    QByteArray block = baseBlock(3, {displayDescriptor(0xFD, bytes({15, 75, 30, 83, 16}))});
    block[24] = char(0x1B);
    PropertiesClass p;
    p.Read(data(block));
    p.ResetDescriptorFlags();
    QByteArray out = baseBlock(3);
    // The bit is set in the target too, so that clearing it must be the work of Write.
    out[24] = char(0x1B);
    p.Write(data(out));
    QCOMPARE(uchar(out[24]), uchar(0x1A));
    QCOMPARE(out.mid(54, 12), bytes({0, 0, 0, 0xFD, 0, 15, 75, 30, 83, 16, 0, 0x0A}));
}

// All four slots hold timings, so the name, serial text and range limits find no free place, and
// Write must leave them out rather than overwrite a timing. The limits have sensible values, so
// bad values cannot be the reason they are missing.
void tst_EdidModelIdentity::timingsLeaveDescriptorsAlone()
{
    const QByteArray t = timing1080p();
    QByteArray block = baseBlock(3, {t, t, t, t});
    PropertiesClass p;
    std::strcpy(p.monitorName, "NAME");
    p.writeName = true;
    p.writeSerialText = true;
    std::strcpy(p.serialText, "123");
    p.minVRate = 50;
    p.maxVRate = 60;
    p.minHRate = 31;
    p.maxHRate = 80;
    p.maxPixelClock = 200;
    p.writeRangeLimits = true;
    const QByteArray before = block.mid(54, 72);
    p.Write(data(block));
    QCOMPARE(block.mid(54, 72), before);
}

// Equals looks at settings, not at what was found in a block: hasName, hasRangeLimits, the
// extension count and the second ID are ignored, while writeName counts. writeName is true in a
// new record, so setting it to false in b makes the two differ.
void tst_EdidModelIdentity::equalsIgnoresPresence()
{
    PropertiesClass a;
    PropertiesClass b;
    b.hasName = true;
    b.firstExtensionCount = 3;
    b.hasRangeLimits = true;
    std::strcpy(b.idText2, "ABC0000");
    QVERIFY(a.Equals(b));
    b.writeName = false;
    QVERIFY(!a.Equals(b));
    // Colour depth counts only for a digital EDID 1.4.
    PropertiesClass c;
    c.bitDepth = 3;
    QVERIFY(a.Equals(c));
    // Version 14 stands for 1.4. Both records get the same version and digital flag, so the colour
    // depth is the one difference left.
    a.version = c.version = 14;
    a.digital = c.digital = true;
    QVERIFY(!a.Equals(c));
}

// An empty record has no ID to encode and leaves the output alone. Once idText2 is set it wins
// over idText: THK is 20, 8, 11, so 0x5000 + 0x100 + 0x0B = 0x510B, followed by 0001 low byte
// first.
void tst_EdidModelIdentity::encodeIdPrefersSecondId()
{
    PropertiesClass p;
    uchar out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    QVERIFY(!p.EncodeID(out));
    QCOMPARE(out[0], uchar(0xAA));
    std::strcpy(p.idText, "ABE1234");
    QVERIFY(p.EncodeID(out));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 4), bytes({0x04, 0x45, 0x34, 0x12}));
    std::strcpy(p.idText2, "THK0001");
    QVERIFY(p.EncodeID(out));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 4), bytes({0x51, 0x0B, 0x01, 0x00}));
}

void tst_EdidModelIdentity::takeSettings()
{
    PropertiesClass current;
    current.Read(data(baseBlock(3)));
    const QByteArray block = baseBlock(3, {displayDescriptor(0xFD, bytes({15, 75, 30, 83, 16})),
                                           displayDescriptor(0xFC, QByteArray("X\n"))});
    // Starts as a copy of current, so the two differ just by what the descriptors of block bring
    // in.
    PropertiesClass loaded = current;
    loaded.Read(data(block));
    loaded.ResetDescriptorFlags();
    current.writeName = false;
    current.TakeSettings(loaded);
    QVERIFY(current.writeName);
    QVERIFY(current.writeRangeLimits);
    QCOMPARE(current.maxVRate, 75);
    // Its own texts stay.
    QCOMPARE(QByteArray(current.monitorName), QByteArray());

    PropertiesClass bad = loaded;
    bad.maxPixelClock = 5;
    // A clock of 5 makes the limits invalid: writing them is switched off, but the clock taken
    // before stays at 160, from the stored byte 16.
    current.TakeSettings(bad);
    QVERIFY(!current.writeRangeLimits);
    QCOMPARE(current.maxPixelClock, 160);
}

QTEST_APPLESS_MAIN(tst_EdidModelIdentity)
#include "tst_EdidModelIdentity.moc"

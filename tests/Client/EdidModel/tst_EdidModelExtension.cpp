// Extension blocks as the document holds them: each kind parsed into its
// lists and rebuilt, unknown kinds kept byte for byte, and nothing of one
// block carried into the next.

#include "EdidModelFixture.h"

#include "EdidModel/CEADataListClass.h"
#include "EdidModel/DIDDataListClass.h"
#include "EdidModel/DetailedResolutionListClass.h"
#include "EdidModel/ExtensionBlockClass.h"
#include "EdidModel/ExtensionBlockListClass.h"
#include "EdidModel/StandardResolutionListClass.h"

#include <QTest>

using namespace EdidModelFixture;

namespace {

// Byte 127 stays zero, as it does in a rebuilt block of a known kind, so input and output can be
// compared whole. The head must not be longer than 128 bytes.
QByteArray extension(const QByteArray &head)
{
    QByteArray b = head;
    b.append(QByteArray(128 - head.size(), '\0'));
    return b;
}

// The list's view of an EDID: count byte, base checksum, then the blocks.
QByteArray listInput(int claimed, const QList<QByteArray> &blocks)
{
    QByteArray in = bytes({claimed, 0});
    for (const QByteArray &b : blocks)
        in += b;
    // 898 = 2 + 7 x 128, the room that a list of seven blocks needs.
    in.append(QByteArray(898 - in.size(), '\0'));
    return in;
}

// The output starts as 0x55, so a byte that Write leaves out shows up. A refused Read or Write
// gives an empty array, which fails a compare with 128 bytes; tests that index the result count on
// success.
QByteArray rebuilt(const QByteArray &in)
{
    ExtensionBlockClass block;
    QByteArray out(128, '\x55');
    if (!block.Read(data(in), in.size()) || !block.Write(data(out), out.size()))
        return {};
    return out;
}

// Sums from the section's version byte to its own checksum at 126. The block tag at 0 and the
// block checksum at 127 lie outside the section.
uchar sectionSum(const QByteArray &b)
{
    uchar sum = 0;
    for (int i = 1; i <= 126; ++i)
        sum = uchar(sum + uchar(b[i]));
    return sum;
}

} // namespace

class tst_EdidModelExtension : public QObject
{
    Q_OBJECT

private slots:
    void rebuild_data();
    void rebuild();
    void ceaDescriptorsFromByte4();
    void ceaYcbcrNeedsHdmi();
    void ceaBasicAudioAndUnderscan();
    void videoTimingBlock();
    void displayIdSection_data();
    void displayIdSection();
    void unknownKindKept();
    void shortRead();
    void listCount_data();
    void listCount();
    void blocksAreIsolated();
    void emptyCeaBlock();
};

// Byte 2 of a CEA block is the offset of the detailed timings, and Write works it out afresh as 4
// plus the length of the data blocks. With none it is 4; the single byte 0x40, a data block
// without payload, makes it 5 although the input claimed 0xFF.
void tst_EdidModelExtension::rebuild_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("d 0") << extension(bytes({0x02, 0x03, 0x00, 0x00})) << extension(bytes({0x02, 0x03, 0x04, 0x00}));
    QTest::newRow("revision 1, native count") << extension(bytes({0x02, 0x01, 0x04, 0x0F}))
                                              << extension(bytes({0x02, 0x03, 0x04, 0x00}));
    QTest::newRow("d past the end") << extension(bytes({0x02, 0x03, 0xFF, 0x00, 0x40}))
                                    << extension(bytes({0x02, 0x03, 0x05, 0x00, 0x40}));
    QTest::newRow("tag 0 with data") << extension(bytes({0x00, 0x03, 0x04, 0x12, 0x99})) << QByteArray(128, '\0');
    QByteArray checksummed = extension(bytes({0x02, 0x03, 0x04, 0x00}));
    // 0x02 + 0x03 + 0x04 = 0x09 and 0x100 - 0x09 = 0xF7. Even a correct block checksum is written
    // back as zero; UpdateChecksums of the document sets the sums later.
    checksummed[127] = char(0xF7);
    QTest::newRow("checksum cleared") << checksummed << extension(bytes({0x02, 0x03, 0x04, 0x00}));
}

void tst_EdidModelExtension::rebuild()
{
    QFETCH(QByteArray, in);
    QFETCH(QByteArray, out);
    QCOMPARE(rebuilt(in), out);
}

// Six timings fill bytes 4 to 111, and a seventh would end past the block. Alternating two timings
// makes a change of order visible.
void tst_EdidModelExtension::ceaDescriptorsFromByte4()
{
    QByteArray in = extension(bytes({0x02, 0x03, 0x04, 0x00}));
    for (int i = 0; i < 6; ++i)
        in.replace(4 + 18 * i, 18, i % 2 ? timing720p() : timing1080p());
    const QByteArray out = rebuilt(in);
    QCOMPARE(out, in);
    ExtensionBlockClass block;
    block.Read(data(in), 128);
    QCOMPARE(block.detailedList->GetCount(), 6);
}

// The 0x30 bits stay if the block holds a vendor data block with 03 0C 00, the HDMI identifier
// stored low byte first. The second input has just a video data block, so the bits are cleared.
void tst_EdidModelExtension::ceaYcbcrNeedsHdmi()
{
    const QByteArray hdmi = bytes({0x65, 0x03, 0x0C, 0x00, 0x10, 0x00});
    QByteArray with = extension(bytes({0x02, 0x03, 0x0A, 0x30}) + hdmi);
    QCOMPARE(uchar(rebuilt(with)[3]), uchar(0x30));
    QByteArray without = extension(bytes({0x02, 0x03, 0x06, 0x30, 0x41, 0x90}));
    QCOMPARE(uchar(rebuilt(without)[3]), uchar(0x00));
}

// Byte 3 goes in as zero and comes out as 0x40 for the audio block plus 0x80 for the block that
// starts with 0xE2 0x00, so both bits are derived from the data blocks and not copied.
void tst_EdidModelExtension::ceaBasicAudioAndUnderscan()
{
    const QByteArray in = extension(bytes({0x02, 0x03, 0x0B, 0x00, 0x23, 0x09, 0x07, 0x07, 0xE2, 0x00, 0x08}));
    const QByteArray out = rebuilt(in);
    QCOMPARE(uchar(out[3]), uchar(0xC0));
    QCOMPARE(out.mid(4, 7), in.mid(4, 7));
}

// The two timings end at 5 + 36 = 41, where the three bytes of the CVT descriptor follow. Without
// them the three codes move from 44 to 41 and end at 47, which leaves 81 zero bytes.
void tst_EdidModelExtension::videoTimingBlock()
{
    // w = 2, y = 1, z = 3: the CVT descriptor goes, the codes move up.
    QByteArray in = extension(bytes({0x10, 0x01, 0x02, 0x01, 0x03}));
    in.replace(5, 18, timing1080p());
    in.replace(23, 18, timing720p());
    in.replace(41, 3, bytes({0x11, 0x22, 0x33}));
    in.replace(44, 6, bytes({0xD1, 0xC0, 0x81, 0x80, 0x31, 0x59}));
    const QByteArray out = rebuilt(in);
    QCOMPARE(out.left(5), bytes({0x10, 0x01, 0x02, 0x00, 0x03}));
    QCOMPARE(out.mid(5, 36), in.mid(5, 36));
    QCOMPARE(out.mid(41, 6), in.mid(44, 6));
    QCOMPARE(out.mid(47), QByteArray(81, '\0'));

    // Counts that run past the block are clamped.
    QByteArray huge = extension(bytes({0x10, 0x07, 0xFF, 0xFF, 0xFF}));
    const QByteArray clamped = rebuilt(huge);
    // The bytes behind the counts are zero, so no entry results and the new counts are 0, not the
    // largest that would fit.
    QCOMPARE(clamped.left(5), bytes({0x10, 0x01, 0x00, 0x00, 0x00}));
}

void tst_EdidModelExtension::displayIdSection_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("blockSize");
    const QByteArray typeI = bytes({0x03, 0x00, 0x14}) + QByteArray(20, '\x11');
    QTest::newRow("1.3 becomes 1.2") << extension(bytes({0x70, 0x13, 23, 0x05, 0x02}) + typeI) << 0x12 << 23;
    QTest::newRow("2.1 becomes 2.0") << extension(bytes({0x70, 0x21, 23, 0x03, 0x00}) + typeI) << 0x20 << 23;
    // Filler after the last block is not saved as blocks, however it looks.
    QTest::newRow("non-zero filler") << extension(bytes({0x70, 0x12, 121, 0x05, 0x00}) + typeI
                                                  + bytes({0, 0, 0, 0, 0, 9}) + QByteArray(9, '\x5A'))
                                     << 0x12 << 23;
    // Byte 2 of 200 reads as the 121 bytes there are, which one block of
    // 118 payload bytes fills.
    QTest::newRow("length 200") << bytes({0x70, 0x12, 200, 0, 0, 0x22, 0x00, 118}) + QByteArray(120, '\x01')
                                << 0x12 << 121;
}

void tst_EdidModelExtension::displayIdSection()
{
    QFETCH(QByteArray, in);
    QFETCH(int, version);
    QFETCH(int, blockSize);
    const QByteArray out = rebuilt(in.left(128));
    QCOMPARE(uchar(out[0]), uchar(0x70));
    QCOMPARE(int(uchar(out[1])), version);
    // The section is written at full size whatever length came in: 5 + 121 = 126, the place of its
    // checksum.
    QCOMPARE(uchar(out[2]), uchar(121));
    QCOMPARE(out.mid(3, 2), bytes({0, 0}));
    QCOMPARE(out.mid(5, blockSize), in.mid(5, blockSize));
    QCOMPARE(out.mid(5 + blockSize, 121 - blockSize), QByteArray(121 - blockSize, '\0'));
    QCOMPARE(sectionSum(out), uchar(0));
    QCOMPARE(uchar(out[127]), uchar(0));
    // Read again, the section gives the same bytes.
    QCOMPARE(rebuilt(out), out);
}

void tst_EdidModelExtension::unknownKindKept()
{
    QByteArray in(128, '\0');
    // The step 7 is odd, so the 128 values differ and a moved byte would show. Byte 127 has to
    // survive too, unlike in the parsed kinds, where it is cleared.
    for (int i = 0; i < 128; ++i)
        in[i] = char(i * 7 + 3);
    in[0] = 0x40;
    QCOMPARE(rebuilt(in), in);
    ExtensionBlockListClass list(7);
    list.Read(data(listInput(2, {in, QByteArray(128, '\x00')})), 898);
    QVERIFY(!list.IsSupported(0));
    QVERIFY(list.IsSupported(1));
    // Index 2 lies past the two blocks read and must answer false.
    QVERIFY(!list.IsSupported(2));
}

void tst_EdidModelExtension::shortRead()
{
    ExtensionBlockClass block;
    const QByteArray in = extension(bytes({0x10}));
    QVERIFY(!block.Read(data(in), 127));
    QVERIFY(!block.Read(nullptr, 128));
    QByteArray out(128, '\0');
    QVERIFY(block.Write(data(out), 128));
    // After refused reads the block can still be written, as an empty CEA block; the tag 0x10 of
    // the refused input has left no trace.
    QCOMPARE(out, extension(bytes({0x02, 0x03, 0x04})));
    QVERIFY(!block.Write(data(out), 127));
}

void tst_EdidModelExtension::listCount_data()
{
    QTest::addColumn<int>("claimed");
    QTest::addColumn<int>("count");
    QTest::newRow("9 claimed") << 9 << 7;
    QTest::newRow("none claimed, data in block 1") << 0 << 0;
    QTest::newRow("2 claimed") << 2 << 2;
}

// All seven blocks carry data in every row, so the count byte alone decides how many are taken, up
// to the capacity of 7. Slots past the count must be written as zeros over the 0x55 filling.
void tst_EdidModelExtension::listCount()
{
    QFETCH(int, claimed);
    QFETCH(int, count);
    QList<QByteArray> blocks;
    for (int i = 0; i < 7; ++i)
        blocks << extension(bytes({0x02, 0x03, 0x05, 0x00, 0x40}));
    ExtensionBlockListClass list(7);
    QVERIFY(list.Read(data(listInput(claimed, blocks)), 898));
    QCOMPARE(list.GetCount(), count);
    QByteArray out(898, '\x55');
    QVERIFY(list.Write(data(out), 898));
    QCOMPARE(int(uchar(out[0])), count);
    QCOMPARE(uchar(out[1]), uchar(0));
    for (int i = 0; i < 7; ++i)
        QCOMPARE(out.mid(2 + 128 * i, 128), i < count ? blocks[i] : QByteArray(128, '\0'));
    // The list needs 2 + 128 x count bytes, and this is one less.
    QVERIFY(!list.Write(data(out), count * 128 + 1));
    QVERIFY(!list.Read(nullptr, 898));
}

// If the HDMI block of the first input were still held when the third is read, the 0x30 bits of
// the third would survive. Byte 2 of the third is 2, below the lowest usable offset 4, so its data
// blocks are not taken and it comes out empty.
void tst_EdidModelExtension::blocksAreIsolated()
{
    const QByteArray hdmi = bytes({0x65, 0x03, 0x0C, 0x00, 0x10, 0x00});
    QByteArray first = extension(bytes({0x02, 0x03, 0x0C, 0x30}) + hdmi + bytes({0x41, 0x90}));
    first.replace(12, 18, timing1080p());
    QByteArray vtb = extension(bytes({0x10, 0x01, 0x01, 0x00, 0x01}));
    vtb.replace(5, 18, timing720p());
    vtb.replace(23, 2, bytes({0xD1, 0xC0}));
    const QByteArray third = extension(bytes({0x02, 0x03, 0x02, 0x30, 0x41, 0x90, 0x23, 0x09, 0x07, 0x07}));
    const QByteArray did = extension(bytes({0x70, 0x12, 0x00}));
    const QByteArray cea = extension(bytes({0x02, 0x03, 0x04, 0x00}));

    ExtensionBlockListClass list(7);
    list.Read(data(listInput(5, {first, vtb, third, did, cea})), 898);
    QCOMPARE(list.GetCount(), 5);
    QByteArray out(898, '\0');
    list.Write(data(out), 898);
    QCOMPARE(out.mid(2, 128), first);
    QCOMPARE(out.mid(130, 128), vtb);
    QCOMPARE(out.mid(258, 128), extension(bytes({0x02, 0x03, 0x04, 0x00})));
    const QByteArray emptySection = out.mid(386, 128);
    QCOMPARE(emptySection.mid(3, 123), QByteArray(123, '\0'));
    QCOMPARE(out.mid(514, 128), cea);
}

void tst_EdidModelExtension::emptyCeaBlock()
{
    ExtensionBlockListClass list(7);
    QByteArray out(256, '\x55');
    QVERIFY(!list.WriteEmptyCEABlock(data(out), 127));
    QCOMPARE(out, QByteArray(256, '\x55'));
    // The whole length given is cleared, so the second 128 bytes become zero as well. A length
    // below 128 is refused before the buffer is touched.
    QVERIFY(list.WriteEmptyCEABlock(data(out), 256));
    QByteArray expected = extension(bytes({0x02, 0x03}));
    // 0x02 + 0x03 + 0xFB = 0x100. This block brings its own checksum and an offset of 0; once read
    // and rebuilt it has offset 4 and a zero checksum byte, as the last compare shows.
    expected[127] = char(0xFB);
    QCOMPARE(out.left(128), expected);
    QCOMPARE(out.mid(128), QByteArray(128, '\0'));
    QCOMPARE(list.GetCount(), 0);
    QCOMPARE(rebuilt(expected), extension(bytes({0x02, 0x03, 0x04})));
}

QTEST_APPLESS_MAIN(tst_EdidModelExtension)
#include "tst_EdidModelExtension.moc"

// The CTA-861 data block collection and the DisplayID section payload:
// splitting, cutting, joining and telling the kind of every block.

#include "EdidModelFixture.h"

#include "EdidModel/CEADataListClass.h"
#include "EdidModel/CEAFlagsClass.h"
#include "EdidModel/DIDDataListClass.h"

#include <QSet>
#include <QTest>

using namespace EdidModelFixture;

// The tests feed hand-made bytes to the CTA and DisplayID lists, then check the number, sizes and
// kinds of the blocks found and the bytes written back. Most come in pairs, where the function
// ending in _data supplies the rows.
class tst_EdidModelDataBlocks : public QObject
{
    Q_OBJECT

private slots:
    void ceaSplit_data();
    void ceaSplit();
    void ceaKinds_data();
    void ceaKinds();
    void ceaEveryKindNamed();
    void ceaHeaderQuestions_data();
    void ceaHeaderQuestions();
    void ceaBounds();
    void flags();
    void didSplit_data();
    void didSplit();
    void didKinds_data();
    void didKinds();
    void didCanAdd();
};

void tst_EdidModelDataBlocks::ceaSplit_data()
{
    QTest::addColumn<QByteArray>("collection");
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<QByteArray>("joined");
    QTest::newRow("empty") << QByteArray() << QList<int>{} << QByteArray();
    // 0x40 and 0x20 are blocks of tags 2 and 1 without payload, so each has size 1. The 0x00 bytes
    // between them have neither tag nor length and count as filler.
    QTest::newRow("zero bytes dropped") << bytes({0x40, 0x00, 0x00, 0x20}) << QList<int>{1, 1} << bytes({0x40, 0x20});
    // 0x47 announces seven payload bytes but four follow. The block is kept with those four and
    // its header becomes 0x44, so the written collection is consistent again.
    QTest::newRow("overlong cut") << bytes({0x47, 1, 2, 3, 4}) << QList<int>{5} << bytes({0x44, 1, 2, 3, 4});
    // Tag 0 alone does not make filler: 0x02 has a length of two, so it stays a block of three
    // bytes.
    QTest::newRow("tag 0 with length kept") << bytes({0x02, 7, 8}) << QList<int>{3} << bytes({0x02, 7, 8});
}

void tst_EdidModelDataBlocks::ceaSplit()
{
    QFETCH(QByteArray, collection);
    QFETCH(QList<int>, sizes);
    QFETCH(QByteArray, joined);
    CEADataListClass list(123);
    // A readable pointer even for the empty collection.
    const QByteArray padded = collection + QByteArray(1, '\x5A');
    QVERIFY(list.Read(data(padded), collection.size()));
    QCOMPARE(list.GetCount(), sizes.size());
    for (int i = 0; i < sizes.size(); ++i)
        QCOMPARE(list.GetItemSize(i), sizes[i]);
    QCOMPARE(list.GetSize(), joined.size());
    // The limit comes from the length given to Read(), not from what was kept: "zero bytes
    // dropped" has a limit of 4 with 2 bytes in use.
    QCOMPARE(list.GetMaxSize(), collection.size());
    // The extra 0x77 at the end is a guard byte; it must still be there after Write(), which shows
    // that nothing was written past the given size.
    QByteArray out(joined.size() + 1, '\x77');
    QVERIFY(list.Write(data(out), joined.size()));
    QCOMPARE(out, joined + QByteArray(1, '\x77'));
    // An empty collection sets the limit to zero, which leaves no room for even a header byte.
    if (collection.isEmpty())
        QVERIFY(!list.CanAdd());
}

// Builds a data block with tag and length in one header byte: tag 3 with five payload bytes gives
// 0x65. The payload may have at most 31 bytes, as a longer one would spill into the tag bits.
static QByteArray block(int tag, const QByteArray &payload)
{
    return QByteArray(1, char((tag << 5) | payload.size())) + payload;
}

// The rows sit on both sides of each size limit. Sizes in the row names count the header byte.
// Kind 7 is a vendor block that fits no known maker format, 31 an extended block that is unknown
// or too short, and 32 covers what remains.
void tst_EdidModelDataBlocks::ceaKinds_data()
{
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<int>("kind");
    // Maker identifiers are stored with the lowest byte first, so these three bytes stand for
    // C4-5D-D8.
    const QByteArray forum = bytes({0xD8, 0x5D, 0xC4});
    const QByteArray freeSync = bytes({0x1A, 0x00, 0x00});
    QTest::newRow("audio, header only") << block(1, {}) << 1;
    QTest::newRow("video") << block(2, bytes({0x90})) << 2;
    QTest::newRow("HDMI") << block(3, bytes({0x03, 0x0C, 0x00, 0x10, 0x00})) << 3;
    QTest::newRow("HDMI too short") << block(3, bytes({0x03, 0x0C, 0x00, 0x10})) << 7;
    // Eight bytes are the header, the identifier and four more. At that size the upper half of the
    // last byte decides: 0x00 gives kind 4 and 0x10 gives kind 5. With nine bytes the kind is 5
    // even when that half is zero, and seven bytes are too few for either.
    QTest::newRow("forum 8, FRL 0") << block(3, forum + bytes({1, 0, 0, 0x00})) << 4;
    QTest::newRow("forum 8, FRL set") << block(3, forum + bytes({1, 0, 0, 0x10})) << 5;
    QTest::newRow("forum 9") << block(3, forum + bytes({1, 0, 0, 0, 0})) << 5;
    QTest::newRow("forum 7") << block(3, forum + bytes({1, 0, 0})) << 7;
    // Nine bytes with the refresh range in the sixth and seventh payload bytes, here 48 to 144.
    // The rows below break one condition each, with a reversed range, a zero limit or a missing
    // byte, and fall back to kind 7.
    QTest::newRow("FreeSync") << block(3, freeSync + bytes({0, 0, 48, 144, 0})) << 6;
    QTest::newRow("FreeSync reversed") << block(3, freeSync + bytes({0, 0, 144, 48, 0})) << 7;
    QTest::newRow("FreeSync min 0") << block(3, freeSync + bytes({0, 0, 0, 144, 0})) << 7;
    QTest::newRow("FreeSync max 0") << block(3, freeSync + bytes({0, 0, 48, 0, 0})) << 7;
    QTest::newRow("FreeSync size 8") << block(3, freeSync + bytes({0, 0, 48, 144})) << 7;
    QTest::newRow("vendor") << block(3, bytes({1, 2, 3})) << 7;
    QTest::newRow("vendor size 3") << block(3, bytes({1, 2})) << 32;
    QTest::newRow("speaker") << block(4, bytes({1, 0, 0})) << 8;
    QTest::newRow("speaker size 3") << block(4, bytes({1, 0})) << 32;
    // With tag 7 the first payload byte selects the kind. Several kinds also need a minimum size,
    // and a shorter block becomes 31: the same extended tag 0 with size 2 in the next row shows
    // it.
    QTest::newRow("video capability") << block(7, bytes({0, 0x08})) << 9;
    QTest::newRow("extended tag 0, size 2") << block(7, bytes({0})) << 31;
    QTest::newRow("vendor video") << block(7, bytes({1, 1, 2, 3})) << 10;
    QTest::newRow("HDR10+") << block(7, bytes({1, 0x8B, 0x84, 0x90})) << 11;
    QTest::newRow("Dolby video") << block(7, bytes({1, 0x46, 0xD0, 0x00})) << 12;
    // A vendor video block needs five bytes: header, extended tag and the three identifier bytes.
    // With four the maker cannot be told. The vendor audio rows have the same limit.
    QTest::newRow("vendor video size 4") << block(7, bytes({1, 0x8B, 0x84})) << 31;
    QTest::newRow("HDMI video") << block(7, bytes({4})) << 13;
    QTest::newRow("colorimetry") << block(7, bytes({5, 0x01, 0x00})) << 14;
    QTest::newRow("colorimetry size 3") << block(7, bytes({5, 0x01})) << 31;
    QTest::newRow("HDR static") << block(7, bytes({6, 0x05, 0x01})) << 15;
    QTest::newRow("HDR static size 3") << block(7, bytes({6, 0x05})) << 31;
    QTest::newRow("HDR dynamic") << block(7, bytes({7})) << 16;
    QTest::newRow("video preference") << block(7, bytes({13})) << 17;
    QTest::newRow("4:2:0 video") << block(7, bytes({14})) << 18;
    QTest::newRow("4:2:0 map") << block(7, bytes({15})) << 19;
    QTest::newRow("vendor audio") << block(7, bytes({17, 1, 2, 3})) << 20;
    QTest::newRow("Dolby audio") << block(7, bytes({17, 0x46, 0xD0, 0x00})) << 21;
    QTest::newRow("vendor audio size 4") << block(7, bytes({17, 1, 2})) << 31;
    QTest::newRow("HDMI audio") << block(7, bytes({18})) << 22;
    QTest::newRow("room configuration") << block(7, bytes({19})) << 23;
    QTest::newRow("speaker location") << block(7, bytes({20})) << 24;
    QTest::newRow("InfoFrame") << block(7, bytes({32})) << 25;
    QTest::newRow("type VII") << block(7, bytes({34})) << 26;
    QTest::newRow("type VIII") << block(7, bytes({35})) << 27;
    QTest::newRow("type X") << block(7, bytes({42})) << 28;
    QTest::newRow("override") << block(7, bytes({120})) << 29;
    QTest::newRow("sink capability") << block(7, bytes({121})) << 30;
    QTest::newRow("unknown extended tag") << block(7, bytes({99})) << 31;
    // Without an extended tag byte there is nothing to select by, so the block is 32 and not 31.
    QTest::newRow("extended header only") << block(7, {}) << 32;
    QTest::newRow("tag 5") << block(5, bytes({1})) << 32;
    QTest::newRow("tag 6") << block(6, bytes({1})) << 32;
    QTest::newRow("tag 0") << block(0, bytes({1})) << 32;
}

void tst_EdidModelDataBlocks::ceaKinds()
{
    QFETCH(QByteArray, item);
    QFETCH(int, kind);
    CEADataListClass list(123);
    QVERIFY(list.Read(data(item), item.size()));
    QCOMPARE(list.GetCount(), 1);
    QCOMPARE(list.GetType(0), kind);
    // An index past the last block gives kind 0, whose name is "Invalid", rather than an error.
    QCOMPARE(list.GetType(1), 0);
    // Telling a kind and supporting it are separate: the 4:2:0 map is recognised as 19 but is
    // absent from this set.
    static const QSet<int> supported = {1, 2, 3, 4, 5, 6, 8, 9, 14, 15, 18};
    QCOMPARE(list.IsSupported(0), supported.contains(kind));
}

// The name table is indexed by the kind numbers used in ceaKinds_data(), so a few fixed positions
// are checked to catch a shifted table.
void tst_EdidModelDataBlocks::ceaEveryKindNamed()
{
    QCOMPARE(QByteArray(CEADataTypeNames[0]), QByteArray("Invalid"));
    QCOMPARE(QByteArray(CEADataTypeNames[3]), QByteArray("HDMI support"));
    QCOMPARE(QByteArray(CEADataTypeNames[18]), QByteArray("4:2:0 resolutions"));
    QCOMPARE(QByteArray(CEADataTypeNames[32]), QByteArray("Other"));
    QSet<QByteArray> names;
    for (const char *name : CEADataTypeNames)
        names.insert(name);
    // Kinds run from 0 to 32, which makes 33 entries. A name used twice would make the set
    // smaller.
    QCOMPARE(names.size(), 33);
}

// An audio block counts as audio even without payload, while a speaker block counts from four
// bytes on.
void tst_EdidModelDataBlocks::ceaHeaderQuestions_data()
{
    QTest::addColumn<QByteArray>("collection");
    QTest::addColumn<bool>("audio");
    QTest::addColumn<bool>("hdmi");
    QTest::addColumn<bool>("underscan");
    QTest::newRow("audio size 1") << block(1, {}) << true << false << false;
    QTest::newRow("speaker size 3") << block(4, bytes({1, 0})) << false << false << false;
    QTest::newRow("speaker") << block(4, bytes({1, 0, 0})) << true << false << false;
    QTest::newRow("HDMI") << block(3, bytes({0x03, 0x0C, 0x00, 0x10, 0x00})) << false << true << false;
    QTest::newRow("IT underscanned") << block(7, bytes({0, 0x08})) << false << false << true;
    // The IT field is bits 2 and 3 of the capability byte. 0x08 sets it to 2, always underscanned;
    // 0x0C sets it to 3, both supported, which does not count as underscan here.
    QTest::newRow("IT both") << block(7, bytes({0, 0x0C})) << false << false << false;
}

void tst_EdidModelDataBlocks::ceaHeaderQuestions()
{
    QFETCH(QByteArray, collection);
    CEADataListClass list(123);
    list.Read(data(collection), collection.size());
    QTEST(list.HasAudio(), "audio");
    QTEST(list.HasHDMISupport(), "hdmi");
    QTEST(list.HasUnderscan(), "underscan");
}

void tst_EdidModelDataBlocks::ceaBounds()
{
    // Two blocks of four bytes each, so the list holds 8 bytes, the number the limits below are
    // tested against.
    const QByteArray collection = block(2, bytes({1, 2, 3})) + block(1, bytes({9, 7, 7}));
    CEADataListClass list(123);
    list.Read(data(collection), collection.size());
    // A limit below what the list already holds is refused, here one block for two and 7 bytes for
    // 8, and the size limit stays at 8.
    QVERIFY(!list.SetMaxCount(1));
    QVERIFY(!list.SetMaxSize(7));
    QCOMPARE(list.GetMaxSize(), 8);
    QVERIFY(list.SetMaxCount(5));
    QCOMPARE(list.GetMaxSize(), 8);
    QByteArray out(8, '\0');
    // A buffer one byte short makes Write() fail instead of writing the blocks that would fit.
    QVERIFY(!list.Write(data(out), 7));
    QVERIFY(list.Write(data(out), 8));
    QCOMPARE(out, collection);
    QVERIFY(!list.Read(nullptr, 3));
    // Blocks beyond the capacity are dropped.
    CEADataListClass two(2);
    const QByteArray three = collection + block(4, bytes({1, 0, 0}));
    two.Read(data(three), three.size());
    QCOMPARE(two.GetCount(), 2);
}

void tst_EdidModelDataBlocks::flags()
{
    CEAFlagsClass f;
    // 0x30 sets bits 4 and 5, the two YCbCr flags of CTA-861 byte 3.
    uchar byte3 = 0x30;
    QVERIFY(f.Read(&byte3));
    QVERIFY(f.Save());
    // Save() fills the undo fields from the current ones, so the undo copy now holds the flag just
    // read.
    QCOMPARE(f.undoYcbcr444, uchar(1));
    // 0xCF has each bit set except the two flags. Write() must change those two and keep the rest:
    // 0xCF with 0x30 gives 0xFF, and clearing ycbcr444 takes away 0x20 and gives 0xDF.
    uchar out = 0xCF;
    QVERIFY(f.Write(&out));
    QCOMPARE(out, uchar(0xFF));
    f.ycbcr444 = 0;
    QVERIFY(f.Write(&out));
    QCOMPARE(out, uchar(0xDF));
    QVERIFY(!f.Read(nullptr));
    QVERIFY(!f.Write(nullptr));
}

// A DisplayID block starts with tag, revision and payload length, so its size is the length plus
// 3: 03 00 02 with two bytes is 5.
void tst_EdidModelDataBlocks::didSplit_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QList<int>>("sizes");
    QTest::newRow("zero padding dropped") << bytes({0x03, 0x00, 0x02, 9, 9, 0, 0, 0, 0, 5, 0}) << QList<int>{5};
    // The second header asks for 0x14, 20 bytes, but two are left. The block is cut to 3 + 2 = 5
    // bytes.
    QTest::newRow("overlong last block cut") << bytes({0x03, 0x00, 0x02, 9, 9, 0x22, 0x00, 0x14, 1, 2})
                                             << QList<int>{5, 5};
    // The first empty header ends the blocks; the filler after it may be
    // anything, and 00 00 05 there is no product identification block.
    QTest::newRow("non-zero filler dropped")
        << bytes({0x03, 0x00, 0x02, 9, 9, 0, 0, 0, 0, 0, 5, 1, 2, 3, 4, 5}) << QList<int>{5};
    // 03 00 00 has a tag, so it is kept as a block of three bytes without payload. In 00 5A 00 tag
    // and length are zero, and the revision does not save it: it ends the list, and the 0x22
    // behind it is not read as a block.
    QTest::newRow("filler after empty header with revision") << bytes({0x03, 0x00, 0x00, 0, 0x5A, 0, 0x22, 0, 1, 7})
                                                             << QList<int>{3};
    // Tag 0 with a length is a real block, the product identification, and does not end the list.
    QTest::newRow("tag 0 with length") << bytes({0x00, 0x00, 0x01, 7}) << QList<int>{4};
}

void tst_EdidModelDataBlocks::didSplit()
{
    QFETCH(QByteArray, payload);
    QFETCH(QList<int>, sizes);
    DIDDataListClass list(40);
    QVERIFY(list.Read(data(payload), payload.size()));
    QCOMPARE(list.GetCount(), sizes.size());
    int total = 0;
    for (int i = 0; i < sizes.size(); ++i) {
        QCOMPARE(list.GetItemSize(i), sizes[i]);
        total += sizes[i];
    }
    // The size is the sum of the kept blocks, so dropped filler does not count towards it.
    QCOMPARE(list.GetSize(), total);
    QByteArray out(total, '\0');
    QVERIFY(list.Write(data(out), total));
    // The cut block's length byte says what remained.
    if (sizes.size() == 2)
        QCOMPARE(out.mid(5), bytes({0x22, 0x00, 0x02, 1, 2}));
}

// In these rows tags 0x00 to 0x13 map to the tag plus 1 and 0x22 to 0x29 to the tag minus 10,
// while 0x7E, 0x7F and 0x81 have kinds of their own. Kind 34 collects the rest, including the tags
// 0x14, 0x80 and 0x82 next to known ones.
void tst_EdidModelDataBlocks::didKinds_data()
{
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<int>("kind");
    // Tiled display blocks need 22 payload bytes. With 21 both tags, 0x12 and 0x28, give 34
    // instead of 19 and 30.
    const QByteArray tiled21(21, '\0');
    const QByteArray tiled22(22, '\0');
    auto did = [](int tag, const QByteArray &payload) {
        return bytes({tag, 0, payload.size()}) + payload;
    };
    QTest::newRow("product 1.x") << did(0x00, bytes({1})) << 1;
    QTest::newRow("type I") << did(0x03, QByteArray(20, '\0')) << 4;
    QTest::newRow("type 6") << did(0x13, {}) << 20;
    QTest::newRow("vendor 1.x") << did(0x7F, {}) << 21;
    QTest::newRow("tiled 1.x, 21 bytes") << did(0x12, tiled21) << 34;
    QTest::newRow("tiled 1.x, 22 bytes") << did(0x12, tiled22) << 19;
    QTest::newRow("tiled 2.x, 21 bytes") << did(0x28, tiled21) << 34;
    QTest::newRow("tiled 2.x, 22 bytes") << did(0x28, tiled22) << 30;
    QTest::newRow("type VII") << did(0x22, QByteArray(20, '\0')) << 24;
    QTest::newRow("ContainerID") << did(0x29, QByteArray(16, '\0')) << 31;
    QTest::newRow("vendor 2.x") << did(0x7E, {}) << 32;
    QTest::newRow("tag 0x80") << did(0x80, {}) << 34;
    QTest::newRow("CTA blocks") << did(0x81, bytes({0x40})) << 33;
    QTest::newRow("tag 0x82") << did(0x82, {}) << 34;
    QTest::newRow("tag 0x14") << did(0x14, {}) << 34;
}

void tst_EdidModelDataBlocks::didKinds()
{
    QFETCH(QByteArray, item);
    QFETCH(int, kind);
    DIDDataListClass list(40);
    list.Read(data(item), item.size());
    QCOMPARE(list.GetCount(), 1);
    QCOMPARE(list.GetType(0), kind);
    QCOMPARE(list.IsSupported(0), kind == 4 || kind == 19 || kind == 24 || kind == 30);
    QCOMPARE(list.GetType(-1), 0);
    // The count includes kind 0, the answer for an index outside the list, so the highest kind is
    // 34.
    QCOMPARE(DIDDataListClass::KindCount, 35);
    QVERIFY(QByteArray(DIDDataTypeNames[kind]).size() > 0);
}

// A new block needs at least its three header bytes. The list holds 8 bytes, so a limit of 10
// leaves 2 and refuses, while 11 leaves exactly 3 and allows it.
void tst_EdidModelDataBlocks::didCanAdd()
{
    DIDDataListClass list(40);
    const QByteArray payload = bytes({0x03, 0, 5, 1, 2, 3, 4, 5});
    list.Read(data(payload), payload.size());
    list.SetMaxSize(10);
    QCOMPARE(list.GetBytesLeft(), 2);
    QVERIFY(!list.CanAdd());
    list.SetMaxSize(11);
    QVERIFY(list.CanAdd());
}

// These tests work on bytes in memory and start no process, so no application object is created.
QTEST_APPLESS_MAIN(tst_EdidModelDataBlocks)
#include "tst_EdidModelDataBlocks.moc"

// The whole document: build, checksums, the descriptor slots the standard
// timings leave, parse and rebuild, and the two built-in EDIDs.

#include "EdidModelFixture.h"

#include "EdidModel/CEADataListClass.h"
#include "EdidModel/DetailedResolutionClass.h"
#include "EdidModel/DetailedResolutionListClass.h"
#include "EdidModel/EstablishedResolutionClass.h"
#include "EdidModel/ExtensionBlockClass.h"
#include "EdidModel/ExtensionBlockListClass.h"
#include "EdidModel/StandardResolutionClass.h"
#include "EdidModel/StandardResolutionListClass.h"

#include <QTest>

using namespace EdidModelFixture;

namespace {

// The timings differ in refresh alone: n = 32 gives 60 to 91 Hz, inside the 60 to 123 Hz that a
// standard timing code can hold.
void addStandard(EDIDClass &edid, int n)
{
    StandardResolutionClass t;
    t.width = 1920;
    t.height = 1080;
    t.aspect = 3;
    t.knownMode = 16;
    for (int i = 0; i < n; ++i) {
        t.refresh = 60 + i;
        edid.standardList->Add(t);
    }
}

void addDetailed(EDIDClass &edid, int n)
{
    DetailedResolutionClass t;
    const QByteArray d = timing1080p();
    t.Read(data(d), d.size());
    for (int i = 0; i < n; ++i)
        edid.detailedList->Add(t);
}

// The parse of a block's data blocks, kinds in order.
QList<int> kindsOf(const QByteArray &block)
{
    ExtensionBlockClass b;
    b.Read(data(block), block.size());
    QList<int> kinds;
    for (int i = 0; i < b.dataList->GetCount(); ++i)
        kinds << b.dataList->GetType(i);
    return kinds;
}

} // namespace

// Qt Test runs the private slots in the order declared here and feeds a slot from the one with the
// same name plus _data. Tests that need a document make their own, so no state passes between
// them.
class tst_EdidModelDocument : public QObject
{
    Q_OBJECT

private slots:
    void buildOfNewDocument();
    void checksum();
    void detailedSlots_data();
    void detailedSlots();
    void secondParseSameLists();
    void buildIsIdempotent();
    void builtinHdmiFields();
    void builtinDviFields();
    void builtinHdmiLists();
    void builtinHdmiRepairedBySave();
    void normalisationsOnSave();
};

// Build works from empty lists here: unused standard timing codes become 01 01 and the four
// descriptor slots become dummies. Byte 127 is still zero afterwards, because the checksum is a
// separate step that has to come last: a later change to a block would make its sum wrong again.
void tst_EdidModelDocument::buildOfNewDocument()
{
    EDIDClass edid;
    QVERIFY(edid.Build());
    const QByteArray w = workingOf(edid);
    QCOMPARE(w.mid(0, 35), QByteArray(35, '\0'));
    QCOMPARE(w.mid(38, 16), QByteArray(16, '\x01'));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(w.mid(54 + 18 * i, 18), dummyDescriptor());
    QCOMPARE(uchar(w[126]), uchar(0));
    QCOMPARE(uchar(w[127]), uchar(0));
    QCOMPARE(w.mid(128), QByteArray(896, '\0'));
    QVERIFY(edid.UpdateChecksums());
    QVERIFY(checksumsValid(workingOf(edid)));
    // Building and summing are not edits, so neither may mark a new document as modified.
    QCOMPARE(edid.modified, false);
    QCOMPARE(edid.installerName[0], '\0');
}

void tst_EdidModelDocument::checksum()
{
    EDIDClass edid;
    // 0xFF + 0xFF + 0xC5 = 0x1C3.
    edid.working[0] = 0xFF;
    edid.working[1] = 0xFF;
    edid.working[2] = 0xC5;
    edid.UpdateChecksums();
    // The low byte of the sum decides: 0xC3 + 0x3D = 0x100, which is zero modulo 256.
    QCOMPARE(edid.working[127], uchar(0x3D));
    QCOMPARE(edid.working[255], uchar(0));
}

// Eight standard timings fit into their own 16 bytes; past that, one descriptor takes six more at
// the cost of a detailed slot. The rows sit on the edges: 14 = 8 + 6 needs one descriptor, 15
// needs two, 27 = 8 + 18 + 1 needs all four, and 32 = 8 + 24 fills them.
void tst_EdidModelDocument::detailedSlots_data()
{
    QTest::addColumn<int>("detailed");
    QTest::addColumn<int>("standard");
    QTest::addColumn<int>("expectedSlots");
    QTest::newRow("8 standard") << 0 << 8 << 4;
    QTest::newRow("9 standard") << 0 << 9 << 3;
    QTest::newRow("14 standard") << 0 << 14 << 3;
    QTest::newRow("15 standard") << 0 << 15 << 2;
    QTest::newRow("26 standard") << 0 << 26 << 1;
    QTest::newRow("27 standard") << 0 << 27 << 0;
    QTest::newRow("32 standard") << 0 << 32 << 0;
    // Nine standard timings alone would leave 3, but the four detailed ones already held keep the
    // limit at 4.
    QTest::newRow("4 detailed, 9 standard") << 4 << 9 << 4;
}

void tst_EdidModelDocument::detailedSlots()
{
    QFETCH(int, detailed);
    QFETCH(int, standard);
    QFETCH(int, expectedSlots);
    EDIDClass edid;
    addDetailed(edid, detailed);
    addStandard(edid, standard);
    QCOMPARE(edid.GetDetailedList()->GetMaxCount(), expectedSlots);
    QCOMPARE(edid.GetDetailedList(), edid.detailedList.get());

    // What the lists allow fits into block 0: every standard timing comes back.
    if (detailed + (standard > 8 ? (standard - 3) / 6 : 0) <= 4) {
        // (standard - 3) / 6 rounds the number of extra descriptors up: 9 and 14 give 1, 15 gives
        // 2. The row with 4 detailed and 9 standard timings needs 4 + 1 = 5 slots and is left out
        // of this round trip.
        save(edid);
        EDIDClass back;
        // A second document is used so that the counts come from the saved bytes alone.
        open(back, workingOf(edid));
        QCOMPARE(back.standardList->GetCount(), standard);
        QCOMPARE(back.detailedList->GetCount(), detailed);
    }
}

// Parse has to replace what the lists hold. If it appended, the second pass over the same working
// bytes would double the entries.
void tst_EdidModelDocument::secondParseSameLists()
{
    EDIDClass edid;
    open(edid, resource("edid-hdmi"));
    // Packs the lists into one buffer so that a single compare covers them: 72 bytes for four
    // detailed timings, 64 for 32 two-byte codes, 3 for the established timings and 885 for the
    // extensions, 1024 in all. The one extension block of this EDID needs 2 + 128 = 130 of the
    // 885.
    auto snapshot = [&edid]() {
        QByteArray out(1024, '\0');
        edid.detailedList->Write(data(out), 72);
        edid.standardList->WriteCodes(data(out) + 72, 64);
        edid.establishedTimings->Write(data(out) + 136, 3);
        edid.extensionList->Write(data(out) + 139, 885);
        return out;
    };
    const QByteArray first = snapshot();
    const int counts = edid.standardList->GetCount();
    edid.Parse();
    QCOMPARE(snapshot(), first);
    QCOMPARE(edid.standardList->GetCount(), counts);
}

void tst_EdidModelDocument::buildIsIdempotent()
{
    EDIDClass edid;
    open(edid, resource("edid-hdmi"));
    save(edid);
    // The first save may change bytes, as builtinHdmiRepairedBySave shows, so the comparison
    // starts from the first saved result and not from the resource.
    const QByteArray once = workingOf(edid);
    EDIDClass again;
    open(again, once);
    save(again);
    QCOMPARE(workingOf(again), once);
}

void tst_EdidModelDocument::builtinHdmiFields()
{
    const QByteArray e = resource("edid-hdmi");
    QCOMPARE(e.size(), 256);
    QVERIFY(checksumsValid(e));
    QCOMPARE(e.left(8), bytes({0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}));
    PropertiesClass p;
    p.Read(data(e));
    QCOMPARE(QByteArray(p.idText), QByteArray("THK0001"));
    QCOMPARE(p.serialNumber, qint64(1));
    QCOMPARE(e.mid(16, 4), bytes({32, 25, 1, 3}));
    QCOMPARE(e.mid(20, 15), bytes({0x80, 0, 0, 0x78, 0x1A, 0xEE, 0x91, 0xA3, 0x54, 0x4C, 0x99, 0x26, 0x0F, 0x50,
                                   0x54}));
    QCOMPARE(e.mid(35, 3), bytes({0xA1, 0x4B, 0x00}));
    QCOMPARE(e.mid(38, 16), bytes({0x31, 0x40, 0x45, 0x40, 0x61, 0x40, 0x71, 0x40, 0x81, 0x80, 1, 1, 1, 1, 1, 1}));
    QCOMPARE(e.mid(54, 18), builtinTiming1080p());
    QCOMPARE(e.mid(72, 18), bytes({0x66, 0x21, 0x50, 0xB0, 0x51, 0x00, 0x1B, 0x30, 0x40, 0x70, 0x36, 0x00, 0x40,
                                   0x84, 0x63, 0x00, 0x00, 0x1E}));
    // The limits end in zero padding, which a save turns into 0x0A and spaces. The clock byte 16
    // counts steps of 10, so builtinHdmiLists expects 160.
    QCOMPARE(e.mid(90, 18), bytes({0, 0, 0, 0xFD, 0, 15, 75, 30, 83, 16, 0, 0, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(e.mid(108, 18), bytes({0, 0, 0, 0xFC, 0}) + QByteArray("QZ-IHCARD\n   "));
    QCOMPARE(uchar(e[126]), uchar(1));
    const QByteArray b1 = e.mid(128);
    // Byte 2 is 0x24 = 36, where the detailed timings start. The data blocks fill the gap exactly:
    // the low five bits of their first bytes give the payload lengths, so 9 + 4 + 4 + 11 + 4 = 32
    // bytes follow the 4 header bytes.
    QCOMPARE(b1.left(36), bytes({0x02, 0x03, 0x24, 0x00, 0x48, 0x90, 0x22, 0x20, 0x05, 0x04, 0x03, 0x02, 0x01,
                                 0x23, 0x09, 0x07, 0x07, 0x83, 0x01, 0x00, 0x00, 0x6A, 0x03, 0x0C, 0x00, 0x10,
                                 0x00, 0xB8, 0x2D, 0x20, 0x80, 0x00, 0xE3, 0x05, 0xE3, 0x01}));
    QCOMPARE(b1.mid(36, 18), builtinTiming1080p());
    QCOMPARE(b1.mid(54, 18), bytes({0x01, 0x1D, 0x80, 0x18, 0x71, 0x1C, 0x16, 0x20, 0x58, 0x2C, 0x25, 0x00, 0x40,
                                    0x84, 0x63, 0x00, 0x00, 0x9E}));
    QCOMPARE(b1.mid(72, 18), bytes({0x01, 0x1D, 0x00, 0x72, 0x51, 0xD0, 0x1E, 0x20, 0x6E, 0x28, 0x55, 0x00, 0x40,
                                    0x84, 0x63, 0x00, 0x00, 0x1E}));
    QCOMPARE(b1.mid(90, 37), QByteArray(37, '\0'));
}

void tst_EdidModelDocument::builtinDviFields()
{
    const QByteArray e = resource("edid-dvi");
    QCOMPARE(e.size(), 256);
    QVERIFY(checksumsValid(e));
    PropertiesClass p;
    p.Read(data(e));
    QCOMPARE(QByteArray(p.idText), QByteArray("HTK0001"));
    QCOMPARE(p.serialNumber, PropertiesClass::UnsetSerialNumber);
    QCOMPARE(e.mid(16, 19), bytes({29, 31, 1, 3, 0x80, 70, 39, 0x78, 0x3A, 0x6F, 0xB1, 0xA7, 0x55, 0x4C, 0x9E,
                                   0x25, 0x0C, 0x50, 0x54}));
    QCOMPARE(e.mid(35, 3), bytes({0xAF, 0xCF, 0x00}));
    QCOMPARE(e.mid(38, 16), bytes({0x81, 0x80, 0x81, 0xC0, 0x95, 0x00, 0xB3, 0x00, 0xD1, 0xC0, 1, 1, 1, 1, 1, 1}));
    QCOMPARE(e.mid(54, 18), builtinTiming1080p());
    QVERIFY(p.hasRangeLimits);
    // The lowest and highest horizontal rate are both 162, so equal bounds still count as valid
    // limits.
    QCOMPARE(QList<int>({p.minVRate, p.maxVRate, p.minHRate, p.maxHRate, p.maxPixelClock}),
             QList<int>({20, 76, 162, 162, 330}));
    QCOMPARE(uchar(e[72 + 10]), uchar(0));
    QCOMPARE(QByteArray(p.serialText), QByteArray("0000000000001"));
    QCOMPARE(QByteArray(p.monitorName), QByteArray("QZ-INCARD"));
    QCOMPARE(uchar(e[126]), uchar(1));
    // Byte 126 announces one extension although the block is blank. A block of zeros sums to zero,
    // so 0 is its right checksum.
    QCOMPARE(e.mid(128), QByteArray(128, '\0'));
}

void tst_EdidModelDocument::builtinHdmiLists()
{
    EDIDClass edid;
    open(edid, resource("edid-hdmi"));
    QCOMPARE(edid.detailedList->GetCount(), 2);
    // Eight codes are stored, but the three 01 01 pairs among them are unused and must not become
    // entries.
    QCOMPARE(edid.standardList->GetCount(), 5);
    QCOMPARE(QByteArray(edid.identity.monitorName), QByteArray("QZ-IHCARD"));
    QVERIFY(edid.identity.hasRangeLimits);
    QCOMPARE(QList<int>({edid.identity.minVRate, edid.identity.maxVRate, edid.identity.minHRate,
                         edid.identity.maxHRate, edid.identity.maxPixelClock}),
             QList<int>({15, 75, 30, 83, 160}));
    QCOMPARE(edid.extensionList->GetCount(), 1);
    QByteArray block(128, '\0');
    ExtensionBlockClass b;
    QVERIFY(edid.extensionList->Get(0, b));
    QCOMPARE(b.kind, ExtensionBlockType(CEA));
    QCOMPARE(b.detailedList->GetCount(), 3);
    // Writing the block and parsing it again checks that the order of the data blocks survives.
    // The five kinds belong, in order, to the blocks that start with 0x48, 0x23, 0x83, 0x6A and
    // 0xE3 in builtinHdmiFields.
    b.Write(data(block), 128);
    QCOMPARE(kindsOf(block), QList<int>({2, 1, 8, 3, 14}));
}

void tst_EdidModelDocument::builtinHdmiRepairedBySave()
{
    EDIDClass edid;
    const QByteArray original = resource("edid-hdmi");
    open(edid, original);
    save(edid);
    const QByteArray saved = workingOf(edid);
    QVERIFY(checksumsValid(saved));
    // Range descriptor padding repaired, basic audio set, image sizes
    // rewritten as active / 4 mm (1920 x 1080 gives 480 x 270, 1360 x 768
    // gives 340 x 192).
    QCOMPARE(saved.mid(54, 18), timing1080p());
    QCOMPARE(saved.mid(72, 12), original.mid(72, 12));
    // 340 is 0x154 and 192 is 0x0C0: the low bytes are 0x54 and 0xC0, and the high digits 1 and 0
    // share the byte 0x10.
    QCOMPARE(saved.mid(84, 6), bytes({0x54, 0xC0, 0x10, 0x00, 0x00, 0x1E}));
    QCOMPARE(saved.mid(90, 18), bytes({0, 0, 0, 0xFD, 0, 15, 75, 30, 83, 16, 0, 0x0A, 0x20, 0x20, 0x20, 0x20,
                                       0x20, 0x20}));
    QCOMPARE(saved.mid(108, 18), original.mid(108, 18));
    QCOMPARE(uchar(saved[128 + 3]), uchar(0x40));
    QCOMPARE(saved.mid(128 + 4, 32), original.mid(128 + 4, 32));
    QCOMPARE(saved.mid(128 + 36, 18), timing1080p());
    // Everything else of the two blocks stays.
    QCOMPARE(saved.left(35), original.left(35));
    // 0xA1 becomes 0x21 because a save masks the established timings with 2F CF 00, the pattern
    // that normalisationsOnSave brings out.
    QCOMPARE(saved.mid(35, 3), bytes({0x21, 0x4B, 0x00}));
    QCOMPARE(saved.mid(38, 16), original.mid(38, 16));
    QCOMPARE(saved.mid(256), QByteArray(768, '\0'));
}

void tst_EdidModelDocument::normalisationsOnSave()
{
    // A descriptor of another kind (0xFE text) and an established timing
    // outside the mask are dropped; the timing's border and stereo go.
    QByteArray timing = timing1080p();
    timing[15] = 2;
    timing[16] = 2;
    timing[17] = char(0x1E | 0x01);
    QByteArray b0 = baseBlock(3, {timing, displayDescriptor(0xFE, QByteArray("TEXT\n"))});
    // With all 24 bits set, the saved bytes show the mask itself.
    b0.replace(35, 3, bytes({0xFF, 0xFF, 0xFF}));
    EDIDClass edid;
    open(edid, withChecksum(b0));
    save(edid);
    const QByteArray saved = workingOf(edid);
    QCOMPARE(saved.mid(35, 3), bytes({0x2F, 0xCF, 0x00}));
    QCOMPARE(saved.mid(54 + 15, 3), bytes({0, 0, 0x1E}));
    // The slot of the dropped text is filled with a dummy, so no part of the old descriptor stays
    // behind.
    QCOMPARE(saved.mid(72, 18), dummyDescriptor());
}

QTEST_APPLESS_MAIN(tst_EdidModelDocument)
#include "tst_EdidModelDocument.moc"

// EDIDs made and saved with the model against edid-decode, the reference
// decoder of the EDID tools: checksums, identity, standard codes, every
// detailed timing and the names of the CTA-861 data blocks must agree, and
// edid-decode may raise only the warnings listed with each EDID.
//
// Expected everywhere: the model writes CTA-861 byte 3 with native count 0
// ("Native detailed modes"), DisplayID sections with product type 0, and an
// EDID 1.3 with range limits keeps "default GTF" in the descriptor while its
// feature bit is cleared, which the device and its stored EDIDs rely on.

#include "EdidModelFixture.h"

#include "EdidModel/CEADataListClass.h"
#include "EdidModel/DetailedResolutionClass.h"
#include "EdidModel/DetailedResolutionListClass.h"
#include "EdidModel/ExtensionBlockClass.h"
#include "EdidModel/ExtensionBlockListClass.h"
#include "EdidModel/StandardResolutionClass.h"
#include "EdidModel/StandardResolutionListClass.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace EdidModelFixture;

namespace {

// agree() adds these to the list of each row. A report line is excused as soon as it contains one
// of the substrings, so a short entry such as "GTF" excuses whatever line mentions it.
const QStringList modelWarnings = {
    "set 'Native detailed modes' to 1",
    "Display Product Type",
    "GTF",
    // The model keeps 01 41 (256x192 at 61 Hz) as a standard timing; edid-decode
    // takes any first byte 0x01 as an unused entry.
    "not 0x0141",
};

// The title edid-decode gives a data block of a kind.
const QHash<int, QString> blockTitles = {
    {1, "Audio Data Block"},
    {2, "Video Data Block"},
    {3, "Vendor-Specific Data Block (HDMI)"},
    {4, "Vendor-Specific Data Block (HDMI Forum)"},
    {8, "Speaker Allocation Data Block"},
    {9, "Video Capability Data Block"},
    {14, "Colorimetry Data Block"},
    {15, "HDR Static Metadata Data Block"},
    {18, "YCbCr 4:2:0 Video Data Block"},
    {19, "YCbCr 4:2:0 Capability Map Data Block"},
};

// Returns standard output alone. The exit code is not looked at, so the callers judge a run by its
// text, and a decoder that could not start gives an empty string.
QString run(const QString &decoder, const QStringList &arguments)
{
    QProcess process;
    process.start(decoder, arguments);
    // The -1 turns off Qt's default limit of 30 seconds, so the output is read after the decoder
    // has ended, however long it takes.
    process.waitForFinished(-1);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The EDID made with the model, saved as the file writer saves it.
QByteArray saved(const QByteArray &content)
{
    EDIDClass edid;
    open(edid, content);
    save(edid);
    // Byte 126 holds the number of extension blocks, so the cut keeps the base block and its
    // extensions: a count of 1 gives 256 bytes. The uchar cast keeps a count above 127 from
    // turning negative.
    return workingOf(edid).left(128 * (1 + uchar(edid.working[126])));
}

// Builds one 128-byte CTA-861 extension: four header bytes, the data blocks, the detailed timings,
// then zeros. The parts must fit into 128 bytes, since a longer block gets no padding and would
// shift the blocks appended after it.
QByteArray ceaBlock(const QByteArray &collection, const QList<QByteArray> &timings = {})
{
    // Byte 2 is the offset of the first detailed timing, counted from the start of the block. The
    // 42 bytes of the "CTA kinds" collection give 46.
    QByteArray b = bytes({0x02, 0x03, 4 + collection.size(), 0x00}) + collection;
    for (const QByteArray &t : timings)
        b += t;
    return b + QByteArray(128 - b.size(), '\0');
}

// Takes the base block by value, so the caller's copy keeps its own byte 126 and can be given
// other extensions for the next row.
QByteArray withExtensions(QByteArray base, const QList<QByteArray> &blocks)
{
    base[126] = char(blocks.size());
    for (const QByteArray &b : blocks)
        base += b;
    return base;
}

} // namespace

// Each row of agree_data() is an EDID with the complaints it may raise. agree() writes it to a
// file, lets edid-decode read that file and the model read the same bytes, then compares the two
// readings.
class tst_EdidModelCrossCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void agree_data();
    void agree();

private:
    QString m_decoder;
    // Holds the files handed to the decoder; QTemporaryDir removes the folder when the test object
    // is destroyed.
    QTemporaryDir m_folder;
};

void tst_EdidModelCrossCheck::initTestCase()
{
    m_decoder = QStandardPaths::findExecutable("edid-decode");
    // A skip raised in initTestCase() also skips the test functions after it, so a machine without
    // the tool reports a skip and not a failure.
    if (m_decoder.isEmpty())
        QSKIP("edid-decode is not installed");
    QVERIFY(m_folder.isValid());
}

// Two rows take stored EDIDs as they are, one takes a stored EDID after the model saved it, and
// two are built here byte by byte. The second column holds substrings of the complaints accepted
// for that row alone.
void tst_EdidModelCrossCheck::agree_data()
{
    QTest::addColumn<QByteArray>("edid");
    QTest::addColumn<QStringList>("expected");
    const QByteArray hdmi = resource("edid-hdmi");
    QTest::newRow("edid-hdmi") << hdmi
                               << QStringList{"sRGB is not signaled", "Byte 11 is 0x00 instead of 0x0a",
                                              "Bytes 12-17 must be 0x20", "no Basic Audio support",
                                              "Reserved bits MD0-MD3", "display size is not specified",
                                              "out of range of the Monitor Ranges", "Horizontal Freq",
                                              "overscanned by default", "Missing VCDB"};
    QTest::newRow("edid-dvi") << resource("edid-dvi")
                              << QStringList{"Mismatch of image size", "Unknown Extension Block",
                                             "out of range of the Monitor Ranges", "Horizontal Freq",
                                             "larger than the display size"};
    // The same EDID as the first row after a save by the model. The entries for byte 11, bytes
    // 12-17 and Basic Audio are absent from this list, so those complaints may not come back after
    // saving.
    QTest::newRow("edid-hdmi saved") << saved(hdmi)
                                     << QStringList{"sRGB is not signaled", "Reserved bits MD0-MD3",
                                                    "display size is not specified",
                                                    "out of range of the Monitor Ranges", "Horizontal Freq",
                                                    "overscanned by default", "Missing VCDB"};

    // The range limits are 24 to 124 Hz vertical, 15 to 200 kHz horizontal and a pixel clock of 61
    // steps of 10 MHz, which is 610 MHz.
    QByteArray base = baseBlock(3, {timing1080p(), displayDescriptor(0xFD, bytes({24, 124, 15, 200, 61})),
                                    displayDescriptor(0xFC, QByteArray("CROSS\n"))});
    // Image size in whole centimetres, 48 by 27.
    base.replace(21, 2, bytes({48, 27}));
    // Sets bit 1, the preferred timing bit, and leaves bit 0, the GTF feature bit, clear.
    base[24] = 0x02;
    base[35] = 0x20;
    // Eight standard timings of two bytes each. The width is (first byte + 31) * 8; the top two
    // bits of the second byte give the aspect ratio and the low six the rate above 60 Hz. D1 C0 is
    // (209 + 31) * 8 = 1920 at 16:9 and 60 Hz. FF 3F takes both width and rate to their upper
    // ends: 2288 wide at 123 Hz.
    base.replace(38, 16, bytes({0xD1, 0xC0, 0x81, 0x80, 0x31, 0x59, 0x01, 0x41, 0xFF, 0x3F, 0x45, 0x40, 0x61, 0x40,
                                0x71, 0x40}));
    // The fourth 18-byte descriptor carries further standard timings: 95 00 is 1440x900 and B3 00
    // is 1680x1050, both at 60 Hz. The 01 01 pairs mark unused entries.
    base.replace(108, 18, displayDescriptor(0xFA, bytes({0x95, 0x00, 0xB3, 0x00, 1, 1, 1, 1, 1, 1, 1, 1, 0x0A})));
    // The serial number is stored with its lowest byte first, so these bytes read as 0x12345678,
    // which the decoder prints as 305419896.
    base.replace(12, 4, bytes({0x78, 0x56, 0x34, 0x12}));
    // One data block for each kind in blockTitles. The top three bits of a header byte are the tag
    // and the low five the payload length: 0x42 is tag 2 with two bytes. Headers from 0xE0 up have
    // tag 7, and their first payload byte is the extended tag.
    const QByteArray kinds = bytes({0x42, 0x90, 0x04}) + bytes({0x23, 0x09, 0x07, 0x07}) + bytes({0x83, 1, 0, 0})
        + bytes({0x65, 0x03, 0x0C, 0x00, 0x10, 0x00}) + bytes({0x67, 0xD8, 0x5D, 0xC4, 0x01, 0x78, 0x00, 0x00})
        + bytes({0xE2, 0x00, 0x4A}) + bytes({0xE3, 0x05, 0xC0, 0x00}) + bytes({0xE3, 0x06, 0x05, 0x01})
        + bytes({0xE2, 0x0E, 0x61}) + bytes({0xE2, 0x0F, 0x01});
    QTest::newRow("CTA kinds") << saved(withExtensions(base, {ceaBlock(kinds, {timing1080p()})}))
                               << QStringList{"GTF", "image size", "Native detailed modes", "IT Video Formats",
                                              // The fixture's 4:2:0 map marks a format below HDMI 2.1's rate.
                                              "invalid for HDMI 2.1"};
    const QByteArray typeI = bytes({0x03, 0x00, 0x14, 0x01, 0x3A, 0x02, 0x00, 0x0C, 0x80, 0x07, 0x17, 0x01,
                                    0x57, 0x00, 0x2B, 0x00, 0x37, 0x04, 0x2C, 0x00, 0x03, 0x00, 0x04, 0x00});
    // 0x70 marks a DisplayID extension. The four section header bytes follow: version, number of
    // data bytes, product type and extension count. Zeros then fill the block to 128 bytes.
    QByteArray did = bytes({0x70, 0x12, typeI.size(), 0x03, 0x00}) + typeI;
    did += QByteArray(128 - did.size(), '\0');
    QTest::newRow("DisplayID") << saved(withExtensions(base, {did}))
                               << QStringList{"GTF", "image size", "Display Product Type", "DisplayID",
                                             // The section's Type I payload is filler, not a real timing.
                                             "horizontal back porch", "Monitor Ranges", "Freq:", "Clock:"};
}

void tst_EdidModelCrossCheck::agree()
{
    QFETCH(QByteArray, edid);
    QFETCH(QStringList, expected);
    // The row name becomes the file name, "CTA kinds" giving CTA_kinds.bin, so rows do not
    // overwrite each other's file.
    const QString path = m_folder.filePath(QString(QTest::currentDataTag()).replace(' ', '_') + ".bin");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(edid);
    // Closing flushes the buffered bytes; without it the decoder could read a short or empty file.
    file.close();
    // The -c option asks for the conformity check, which produces the warnings and failures looked
    // through at the end.
    const QString out = run(m_decoder, {"-c", path});
    // The decoder adds "should be" to a checksum line when the stored byte is wrong, so the
    // pattern must not match for any block.
    QVERIFY2(!out.contains(QRegularExpression(R"(Checksum: 0x[0-9a-f]+ \(should be)")), qPrintable(out));

    EDIDClass model;
    open(model, edid);
    QVERIFY(out.contains(QString("Manufacturer: %1").arg(QString(model.identity.idText).left(3))));
    // After the three maker letters, idText holds the product code in hexadecimal while the
    // decoder prints it in decimal: a code of 1234 must appear as 4660.
    QVERIFY(out.contains(QString("Model: %1").arg(QString(model.identity.idText).mid(3).toInt(nullptr, 16))));
    if (model.identity.serialNumber != PropertiesClass::UnsetSerialNumber)
        QVERIFY(out.contains(QString("Serial Number: %1").arg(model.identity.serialNumber)));

    for (int i = 0; i < model.standardList->GetCount(); ++i) {
        StandardResolutionClass t;
        model.standardList->Get(i, t);
        uchar code[2];
        t.Write(code, 2);
        const QString size = QString("%1x%2").arg(t.width).arg(t.height);
        // Asks the decoder about the two bytes the model writes, passed in decimal: D1 C0 becomes
        // "209,192". This tests Write() as well as the size the model holds.
        const QString std = run(m_decoder, {"--std", QString("%1,%2").arg(code[0]).arg(code[1])});
        // edid-decode takes a first byte of 0x01 (width 256) as an unused
        // entry and prints nothing; the model keeps 01 41 as valid.
        if (code[0] == 0x01 && std.trimmed().isEmpty())
            continue;
        const auto rate = QRegularExpression(R"(([\d.]+) Hz)").match(std);
        // The code stores whole hertz while the decoder prints the rate of the resulting timing
        // with decimals, so a difference below 1 Hz counts as equal.
        QVERIFY2(std.contains(size) && rate.hasMatch() && qAbs(rate.captured(1).toDouble() - t.refresh) < 1,
                 qPrintable(std));
    }

    // Every detailed timing, in the order edid-decode lists them.
    QList<DetailedResolutionClass> timings;
    // Appends to one flat list. The base block must be collected first and the extensions in their
    // stored order, because the comparison below pairs timings by position.
    auto collect = [&timings](DetailedResolutionListClass *list) {
        for (int i = 0; i < list->GetCount(); ++i) {
            DetailedResolutionClass t;
            list->Get(i, t);
            timings << t;
        }
    };
    collect(model.detailedList.get());
    QList<int> kinds;
    for (int b = 0; b < model.extensionList->GetCount(); ++b) {
        ExtensionBlockClass block;
        model.extensionList->Get(b, block);
        collect(block.detailedList.get());
        for (int i = 0; i < block.dataList->GetCount(); ++i)
            kinds << block.dataList->GetType(i);
    }
    // One match spans three output lines: size and clock, then the horizontal values, then the
    // vertical ones. Group 3 is the clock in MHz, groups 4 to 7 are horizontal front porch, sync,
    // back porch and polarity, and groups 8 to 11 are the same for vertical.
    const QRegularExpression dtd(
        R"(DTD\s+\d+:\s+(\d+)x(\d+)i?\s.*?([\d.]+) MHz.*\n\s+Hfront\s+(\d+) Hsync\s+(\d+) Hback\s+(\d+) Hpol ([PN])\s*\n\s+Vfront\s+(\d+) Vsync\s+(\d+) Vback\s+(\d+) Vpol ([PN]))");
    auto it = dtd.globalMatch(out);
    int n = 0;
    while (it.hasNext()) {
        const auto m = it.next();
        // Fails the test when the decoder lists more timings than the model, before the index
        // would run past the end.
        QVERIFY(n < timings.size());
        const DetailedResolutionClass &t = timings[n++];
        QCOMPARE(m.captured(1).toInt(), t.GetHActive());
        QCOMPARE(m.captured(4).toInt(), t.GetHFront());
        QCOMPARE(m.captured(5).toInt(), t.GetHSync());
        QCOMPARE(m.captured(6).toInt(), t.GetHBack());
        QCOMPARE(m.captured(7) == "P", t.GetHPolarity());
        QCOMPARE(m.captured(8).toInt(), t.GetVFront());
        QCOMPARE(m.captured(9).toInt(), t.GetVSync());
        QCOMPARE(m.captured(10).toInt(), t.GetVBack());
        QCOMPARE(m.captured(11) == "P", t.GetVPolarity());
        // The model counts the clock in steps of 10 kHz, so 148.5 MHz is 14850. Rounding removes
        // the floating-point error of the multiplication.
        QCOMPARE(qRound64(m.captured(3).toDouble() * 100), t.GetPixelClock());
    }
    // Catches the opposite case, timings of the model that the decoder did not list, and also a
    // pattern that no longer matches the output.
    QCOMPARE(n, timings.size());

    // Data block titles in order.
    int from = 0;
    for (int kind : kinds) {
        if (!blockTitles.contains(kind))
            continue;
        const int at = out.indexOf(blockTitles[kind], from);
        QVERIFY2(at >= 0, qPrintable(QString("kind %1, %2").arg(kind).arg(CEADataTypeNames[kind])));
        // The next search starts behind this title, so the titles must come in block order and two
        // blocks of one kind need two titles.
        from = at + 1;
    }

    // Any warning or failure not listed fails.
    const int report = out.indexOf("\nWarnings:") >= 0 ? out.indexOf("\nWarnings:") : out.indexOf("\nFailures:");
    const QStringList lines = report >= 0 ? out.mid(report).split('\n') : QStringList();
    for (const QString &line : lines) {
        // Findings are indented by two spaces; headings and closing lines are not and are passed
        // over.
        if (!line.startsWith("  ") || line.trimmed().isEmpty())
            continue;
        bool known = false;
        for (const QString &e : expected + modelWarnings)
            known = known || line.contains(e);
        QVERIFY2(known, qPrintable(line));
    }
}

// QTEST_MAIN creates an application object around the test, which suits the child processes
// started here.
QTEST_MAIN(tst_EdidModelCrossCheck)
#include "tst_EdidModelCrossCheck.moc"

/*
 * Tests writing EDIDs in six file forms, numbered 1 to 6 for raw, table, driver INF, hexadecimal
 * text, CSV and installer, and reading them back. Most tests load a fixture through loadBytes,
 * write it with saved and compare bytes, using form 1 as the common measure of what a document
 * holds. An empty array from saved stands for a refused write. Input that must be refused is
 * loaded over a good document, so that the test can also see that nothing changed. The tests share
 * no document; each builds its own.
 */
#include "EdidModel/EDIDClass.h"
#include "EdidModelFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace EdidModelFixture;

namespace {

// Addressed by index from ownPattern in roundTrip, which also expects the earlier entries to
// refuse a file. Moving an entry therefore changes what that test checks.
const char *const patterns[] = {
    "(b)", "(hhhhhhhhhhhhhhhh)", "l(hhhhhhhhhhhhhhhh)", "(xcxcxcxcxcxcxcxcxcxcxcxcxcxcxcxc)",
    "l(xcxcxcxcxcxcxcxcxcxcxcxcxcxcxcxc)", "lll(oshhhhhhhhhhhhhhhh)", "lll(sshhhhhhhhhh)",
};

// QBuffer needs an array it may modify, hence the copy of the const argument. Buffer and copy end
// with this call.
bool loadBytes(EDIDClass &edid, const QByteArray &content, bool takeIdentity = true)
{
    QByteArray copy = content;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return edid.LoadFile(&buffer, takeIdentity);
}

// Returns an empty array when WriteFile fails, even if some bytes had already reached the buffer.
QByteArray saved(EDIDClass &edid, int format, const char *model = "model")
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    return edid.WriteFile(&buffer, format, model) ? out : QByteArray();
}

// A device that accepts a given number of bytes and then fails.
class FailingDevice : public QIODevice
{
public:
    explicit FailingDevice(qint64 budget)
        : m_budget(budget)
    {
        // Opened here so that a test can pass the device straight to WriteFile.
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 length) override
    {
        // A write over the remaining budget is refused whole. With a budget of 100, a write of 128
        // bytes returns -1 and leaves the budget at 100.
        if (length > m_budget)
            return -1;
        m_budget -= length;
        return length;
    }

private:
    qint64 m_budget;
};

// A base block and n - 1 DisplayID extension blocks.
QByteArray blocks(int n)
{
    QByteArray out = fileFixture("one");
    // Byte 126 holds the number of extension blocks, so it has to be set before the checksum is
    // made anew. For n = 3 it is 2 and the result is 384 bytes.
    out[126] = char(n - 1);
    out = withChecksum(out);
    for (int i = 1; i < n; ++i)
        out += withChecksum(extensionBlock(0x70, i));
    return out;
}

} // namespace

class tst_EdidFileForms : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void exactLayouts();
    void tableHeadings_data();
    void tableHeadings();
    void infSkipsEmptyBlocks_data();
    void infSkipsEmptyBlocks();
    void badInput_data();
    void badInput();
    void failedSave_data();
    void failedSave();
    void failedWrite_data();
    void failedWrite();
    void hugeFileBounded();
    void readerRules_data();
    void readerRules();
    void tableAtOffset80ChangesBlock1Only();
    void infQuotesModelName();
    void emptyCeaRule();
    void normalizeOnLoad();
    void keepIdentityBytes();
    void installerTemplateLayout();
    void doctoredTemplateRefused();
    void installerSearchAcrossChunks();
};

void tst_EdidFileForms::roundTrip_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("format");
    for (const char *name : {"edid-hdmi", "edid-dvi", "one", "eight"})
        for (int format = 1; format <= 6; ++format)
            QTest::newRow(qPrintable(QString("%1 form %2").arg(name).arg(format))) << QByteArray(name) << format;
}

void tst_EdidFileForms::roundTrip()
{
    QFETCH(QByteArray, name);
    QFETCH(int, format);
    EDIDClass a;
    QVERIFY(loadBytes(a, fileFixture(name)));
    const QByteArray reference = saved(a, 1);
    QVERIFY(!reference.isEmpty());
    const QByteArray file = saved(a, format);
    QVERIFY(!file.isEmpty());

    // Read back by its own reader, and by no earlier one.
    const int ownPattern[] = {0, 0, 5, -1, 1, 3, -1};
    EDIDClass probe;
    QVERIFY(loadBytes(probe, fileFixture(name)));
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    // Formats count from 1, so entry 0 of ownPattern is just a filler. -1 marks the INF and the
    // installer, which have readers of their own.
    const int own = ownPattern[format];
    // Goes up to and including the file's own pattern: for form 5 patterns 0 to 2 must refuse and
    // 3 must accept. With -1 all seven must refuse.
    for (int k = 0; k < (own < 0 ? 7 : own + 1); ++k)
        QCOMPARE(probe.ReadPattern(&buffer, true, patterns[k]), k == own);
    if (own < 0) {
        // ReadInf must take form 3 and refuse form 6, which then has to be accepted by
        // ReadInstaller.
        QCOMPARE(probe.ReadInf(&buffer, true), format == 3);
        if (format == 6)
            QVERIFY(probe.ReadInstaller(&buffer, true));
    }

    if (format == 6) {
        // The vendor and product bytes stand where the template had its
        // marker, in EDID byte order.
        const QByteArray t = EDIDClass::InstallerTemplate();
        // The marker follows the start of the name at a distance of 16 bytes. Its place is looked
        // up in the template because the name in the written file may differ.
        const int marker = t.indexOf(QByteArray("JWF1234\0", 8)) + 16;
        QCOMPARE(t.mid(marker, 4), bytes({0x0E, 0x55, 0x34, 0x12}));
        QCOMPARE(file.mid(marker, 4), reference.mid(8, 4));
    }

    EDIDClass b;
    // Unlike the probes above, this goes through LoadFile, which has to find the right reader by
    // itself.
    QVERIFY(loadBytes(b, file));
    QCOMPARE(saved(b, 1), reference);
    // The table, text and CSV forms must end with a complete line, the raw form with its last data
    // byte.
    if (format != 3 && format != 6)
        QVERIFY(file.endsWith(format == 1 ? reference.right(1) : QByteArray("\r\n")));
}

void tst_EdidFileForms::exactLayouts()
{
    EDIDClass one;
    QVERIFY(loadBytes(one, fileFixture("one")));
    // Splitting at the line feed leaves the carriage return on the lines, so the expected strings
    // end in \r.
    const QList<QByteArray> table = saved(one, 2).split('\n');
    QCOMPARE(table.at(0), QByteArray("EDID BYTES:\r"));
    QCOMPARE(table.at(1), QByteArray("0x   00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\r"));
    QCOMPARE(table.at(2), QByteArray("    ------------------------------------------------\r"));
    QVERIFY(table.at(3).startsWith("00 | 00 FF FF FF FF FF FF 00"));
    // Three heading lines come first, so row 7 of the data, at address 70, is at index 10.
    QVERIFY(table.at(10).startsWith("70 |"));

    EDIDClass eight;
    QVERIFY(loadBytes(eight, fileFixture("eight")));
    const QList<QByteArray> wide = saved(eight, 2).split('\n');
    QCOMPARE(wide.at(1), QByteArray("0x     00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\r"));
    QVERIFY(wide.at(3).startsWith("0000 | 00 FF"));
    // Eight blocks make 64 rows of 16 bytes. The last is at index 3 + 63 = 66 and begins at 63 x
    // 16 = 0x3F0.
    QVERIFY2(wide.at(66).startsWith("03F0 |"), wide.at(66).constData());
    // The extra one is the empty piece that split gives after the final line feed.
    QCOMPARE(wide.size(), 3 + 64 + 1);

    const QList<QByteArray> csv = saved(eight, 5).split('\n');
    QCOMPARE(csv.size(), 9);
    // Exactly 128 pieces also means that the line has no comma after its last value.
    QCOMPARE(csv.at(1).split(',').size(), 128);
    QVERIFY(csv.at(1).startsWith("70,"));

    const QByteArray text = saved(eight, 4);
    QCOMPARE(text.count("\r\n"), 64);
    // As many line feeds as CR LF pairs means that no line feed stands alone.
    QCOMPARE(text.count('\n'), 64);

    const QList<QByteArray> inf = saved(eight, 3).split('\n');
    QCOMPARE(inf.at(30), QByteArray("[Monitor.AddReg]\r"));
    for (int b = 0; b < 8; ++b) {
        // The added one is the line feed that split removed. 26 characters up to 0x01, 128 values
        // of 5 characters each and CR LF give 26 + 640 + 2 = 668.
        QCOMPARE(inf.at(31 + b).size() + 1, 668);
        QVERIFY(inf.at(31 + b).startsWith(QString("HKR,EDID_OVERRIDE,\"%1\",0x01,0x").arg(b).toLatin1()));
    }
    QCOMPARE(inf.at(40), QByteArray("[Strings]\r"));
    QCOMPARE(inf.at(42), QByteArray("MODEL=\"model\"\r"));
}

void tst_EdidFileForms::tableHeadings_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("rule");
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("last");
    const QByteArray columns = "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\r";
    // Three characters for each of the 16 byte columns.
    const QByteArray hyphens(48, '-');
    const QByteArray narrowHeader = "0x   " + columns;
    const QByteArray narrowRule = "    " + hyphens + "\r";
    const QByteArray wideHeader = "0x     " + columns;
    const QByteArray wideRule = "      " + hyphens + "\r";
    QTest::newRow("one block") << 1 << narrowHeader << narrowRule << QByteArray("00 |") << QByteArray("70 |");
    QTest::newRow("two blocks") << 2 << narrowHeader << narrowRule << QByteArray("00 |") << QByteArray("F0 |");
    // Two blocks end at 0xFF and fit labels of two digits. The third block needs more, and the
    // last of its 24 rows starts at 23 x 16 = 0x170.
    QTest::newRow("three blocks") << 3 << wideHeader << wideRule << QByteArray("0000 |") << QByteArray("0170 |");
    QTest::newRow("eight blocks") << 8 << wideHeader << wideRule << QByteArray("0000 |") << QByteArray("03F0 |");
}

// The heading lines and the row labels of the table form: narrow up to two
// blocks, the most common size, wide from three on.
void tst_EdidFileForms::tableHeadings()
{
    QFETCH(int, n);
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, rule);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, last);
    EDIDClass edid;
    QVERIFY(loadBytes(edid, blocks(n)));
    const QList<QByteArray> table = saved(edid, 2).split('\n');
    // Three heading lines, eight rows of 16 bytes per block, and the empty piece after the last
    // line feed.
    QCOMPARE(table.size(), 3 + 8 * n + 1);
    QCOMPARE(table.at(0), QByteArray("EDID BYTES:\r"));
    QCOMPARE(table.at(1), header);
    QCOMPARE(table.at(2), rule);
    QVERIFY2(table.at(3).startsWith(first + " 00 FF FF FF FF FF FF 00"), table.at(3).constData());
    QVERIFY2(table.at(2 + 8 * n).startsWith(last), table.at(2 + 8 * n).constData());
    // The first byte column stands under "00" of the header.
    QCOMPARE(table.at(3).indexOf(" 00 FF") + 1, header.indexOf("00"));
}

// The tags belong to blocks 1 and up, while lines also holds the base block 0. A skipped block
// leaves a gap in the numbers: with block 2 empty the lines are 0, 1 and 3.
void tst_EdidFileForms::infSkipsEmptyBlocks_data()
{
    QTest::addColumn<QList<int>>("tags");
    QTest::addColumn<QList<int>>("lines");
    QTest::newRow("every block") << QList<int>{0x02, 0x70, 0x70} << QList<int>{0, 1, 2, 3};
    QTest::newRow("block 2 empty") << QList<int>{0x02, 0x00, 0x70} << QList<int>{0, 1, 3};
    QTest::newRow("last block empty") << QList<int>{0x02, 0x70, 0x00} << QList<int>{0, 1, 2};
}

// A driver line per block, except for an extension block of tag 0.
void tst_EdidFileForms::infSkipsEmptyBlocks()
{
    QFETCH(QList<int>, tags);
    QFETCH(QList<int>, lines);
    QByteArray content = fileFixture("one");
    // The count still includes an empty block, so the test shows that the writer goes by the tag
    // and not by the count.
    content[126] = char(tags.size());
    content = withChecksum(content);
    for (int tag : tags)
        content += withChecksum(extensionBlock(tag, tag ? 0x11 : 0x00));
    EDIDClass edid;
    QVERIFY(loadBytes(edid, content));
    const QByteArray inf = saved(edid, 3);
    QList<int> written;
    for (const QByteArray &line : inf.split('\n')) {
        // The prefix is 19 characters long, so the character at 19 is the block number. One digit
        // is enough, as there are at most three extensions.
        if (line.startsWith("HKR,EDID_OVERRIDE,\""))
            written << line.mid(19, 1).toInt();
    }
    QCOMPARE(written, lines);
}

// The rows marked true set the tolerance of the loader: a wrong checksum and a last block that is
// cut short are accepted. The INF rows each spoil one detail of infLine, and the row "inf ok"
// shows that the line loads when left alone.
void tst_EdidFileForms::badInput_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("loads");
    const QByteArray base = fileFixture("one");
    const QByteArray hdmi = fileFixture("edid-hdmi");
    QByteArray hexText;
    // 192 bytes are one and a half blocks, written with 16 values on a line.
    for (int i = 0; i < 192; ++i)
        hexText += QByteArray::number(uchar(hdmi.at(i)), 16).rightJustified(2, '0') + (i % 16 == 15 ? "\r\n" : " ");
    QByteArray badSum = base;
    badSum[127] = char(base.at(127) + 1);
    QByteArray random(4096, 0);
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 7919 + 13) % 251);
    QByteArray infLine = "HKR,EDID_OVERRIDE,\"0\",0x01";
    for (int i = 0; i < 128; ++i)
        infLine += QByteArray(",0x") + QByteArray::number(uchar(base.at(i)), 16);
    QByteArray installer(4096, 0);
    installer.replace(0, 2, "MZ");
    // The signature at 100 is followed by zeros, where an EDID header would have to stand.
    installer.replace(100, 8, bytes({0x71, 0x42, 0x12, 0x83, 0x54, 0x24, 0x95, 0x66}));
    QByteArray cutInstaller = installer;
    cutInstaller.replace(108, 128, base);
    // Here the header does follow the signature, but the file ends 1000 bytes later, short of the
    // 1024 that eight blocks take.
    cutInstaller.truncate(108 + 1000);

    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("100 bytes") << base.left(100) << false;
    QTest::newRow("200 bytes") << (base + base).left(200) << true;
    QTest::newRow("1.5 blocks text") << hexText << true;
    QTest::newRow("header-less bin") << QByteArray(base).replace(0, 8, QByteArray(8, 'A')) << false;
    QTest::newRow("bad checksum") << badSum << true;
    QTest::newRow("random") << random << false;
    QTest::newRow("huge numbers") << QByteArray("0x ffffffffffffffffffff 0x 0x1 ") .repeated(60) << false;
    // Position 30 is right after the 26 characters of the prefix and the first value, \",0x0\", so
    // the stray byte stands among the values.
    QTest::newRow("inf with 0x7F") << QByteArray(infLine).insert(30, '\x7f') << false;
    QTest::newRow("inf 127 values") << infLine.left(infLine.lastIndexOf(',')) << false;
    QTest::newRow("inf 129 values") << infLine + ",0x00" << false;
    QTest::newRow("inf block 8") << QByteArray(infLine).replace("\"0\"", "\"8\"") << false;
    QTest::newRow("inf flag 0") << QByteArray(infLine).replace("0x01,", "0x00,") << false;
    QTest::newRow("inf huge index") << QByteArray(infLine).replace("\"0\"", "\"99999999999999999999\"") << false;
    QTest::newRow("MZ without signature") << QByteArray("MZ").append(QByteArray(5000, 'z')) << false;
    QTest::newRow("signature without header") << installer << false;
    QTest::newRow("installer cut after header") << cutInstaller << false;
    QTest::newRow("inf ok") << infLine << true;
}

// Starts from a loaded document, so that a refused load can be shown to leave its saved bytes as
// they were. For accepted input only the eight header bytes are compared.
void tst_EdidFileForms::badInput()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, loads);
    EDIDClass edid;
    QVERIFY(loadBytes(edid, fileFixture("edid-hdmi")));
    const QByteArray before = saved(edid, 1);
    QCOMPARE(loadBytes(edid, content), loads);
    if (!loads)
        QCOMPARE(saved(edid, 1), before);
    else
        QCOMPARE(saved(edid, 1).left(8), fileFixture("one").left(8));
}

void tst_EdidFileForms::failedSave_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("headerLess");
    QTest::newRow("folder") << "folder" << 1 << false;
    QTest::newRow("missing folder") << "missing/x.bin" << 1 << false;
    QTest::newRow("unknown format") << "old.bin" << 0 << false;
    QTest::newRow("format 7") << "old.bin" << 7 << false;
    QTest::newRow("header-less document") << "old.bin" << 1 << true;
    QTest::newRow("header-less installer") << "old.bin" << 6 << true;
}

// Besides the refusal, checks three things on disk: the old file keeps its content, no temporary
// file stays behind, and a missing folder is not created.
void tst_EdidFileForms::failedSave()
{
    QFETCH(QString, where);
    QFETCH(int, format);
    QFETCH(bool, headerLess);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    QFile old(dir.filePath("old.bin"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the old file");
    old.close();
    EDIDClass edid;
    // Without this load the document has no base block, and that alone must make the save fail.
    if (!headerLess)
        QVERIFY(loadBytes(edid, fileFixture("edid-hdmi")));
    QVERIFY(!edid.SaveFile(dir.filePath(where), format, "m"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the old file"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.bin"});
    QVERIFY(!QFile::exists(dir.filePath("missing")));
}

void tst_EdidFileForms::failedWrite_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("budget");
    for (int format = 1; format <= 6; ++format)
        for (int budget : {0, 1, 100, 127})
            QTest::newRow(qPrintable(QString("form %1 after %2 bytes").arg(format).arg(budget))) << format << budget;
    // The installer template is 54272 bytes long, so this budget lacks just the last byte.
    QTest::newRow("form 6 one byte short") << 6 << 54271;
    QTest::newRow("form 3 one line in") << 3 << 700;
}

// A device that stops taking bytes part way makes the whole write fail, so
// the saving path's QSaveFile is never committed.
void tst_EdidFileForms::failedWrite()
{
    QFETCH(int, format);
    QFETCH(int, budget);
    EDIDClass edid;
    QVERIFY(loadBytes(edid, fileFixture("edid-hdmi")));
    FailingDevice device(budget);
    QVERIFY(!edid.WriteFile(&device, format, "model"));
    // One MiB is more than the installer needs. Writing the same document again shows that the
    // failed attempt did not spoil it.
    FailingDevice roomy(1 << 20);
    QVERIFY(edid.WriteFile(&roomy, format, "model"));
}

// A 64 MiB file is refused after bounded reads and leaves the document as it was.
void tst_EdidFileForms::hugeFileBounded()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.bin");
    {
        // The inner scope closes the file, so all 64 MiB are written out before LoadFile opens it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray chunk(1 << 20, 'Q');
        for (int i = 0; i < 64; ++i)
            QCOMPARE(file.write(chunk), qint64(chunk.size()));
    }
    EDIDClass edid;
    QVERIFY(loadBytes(edid, fileFixture("edid-hdmi")));
    const QByteArray before = saved(edid, 1);
    QVERIFY(!edid.LoadFile(path, true));
    QCOMPARE(saved(edid, 1), before);
}

void tst_EdidFileForms::readerRules_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("extensions");
    const QByteArray hdmi = fileFixture("edid-hdmi");
    QByteArray lower;
    for (int i = 0; i < 256; ++i)
        lower += QByteArray::number(uchar(hdmi.at(i)), 16).rightJustified(2, '0') + (i % 16 == 15 ? "\n" : " ");
    QByteArray csv129;
    // The line breaks after index 128, giving lines of 129 and 127 values, so the reader cannot
    // count on one block per line.
    for (int i = 0; i < 256; ++i)
        csv129 += QByteArray::number(uchar(hdmi.at(i)), 16) + (i == 128 || i == 255 ? "\r\n" : ",");
    QByteArray eight = fileFixture("eight");
    QTest::newRow("lower-case text") << lower << 1;
    QTest::newRow("csv 129 values a line") << csv129 << 1;
    QTest::newRow("1024-byte bin") << eight << 7;
}

void tst_EdidFileForms::readerRules()
{
    QFETCH(QByteArray, content);
    QFETCH(int, extensions);
    EDIDClass edid;
    QVERIFY(loadBytes(edid, content));
    QCOMPARE(int(edid.working[126]), extensions);
    // Looks at the first byte of the last block, its tag: offset 896 in the 1024-byte file with
    // seven extensions, offset 128 in the others.
    QCOMPARE(edid.working[128 * extensions], uchar(content.size() == 1024 ? 0x70 : 0x02));
}

void tst_EdidFileForms::tableAtOffset80ChangesBlock1Only()
{
    EDIDClass edid;
    QVERIFY(loadBytes(edid, fileFixture("one")));
    const QByteArray block0 = workingOf(edid).left(126);
    QByteArray table = "EDID BYTES:\r\nheader\r\nrule\r\n";
    // Rows 8 to 15 get the labels 80 to F0, the addresses 128 to 255 of block 1. There is no row
    // for block 0.
    for (int r = 8; r < 16; ++r) {
        table += QByteArray::number(r, 16).toUpper() + "0 |";
        for (int i = 0; i < 16; ++i)
            table += r == 8 && i == 0 ? " 02" : " 11";
        table += "\r\n";
    }
    QVERIFY(loadBytes(edid, table));
    // Just the first 12 bytes are compared here. The extension count in byte 126 does change, from
    // 0 to 1, as the next line shows.
    QCOMPARE(workingOf(edid).left(12), block0.left(12));
    QCOMPARE(int(edid.working[126]), 1);
    QCOMPARE(edid.working[128], uchar(0x02));
    QCOMPARE(edid.working[129], uchar(0x11));

    // Extension-only documents load but are never saved: no header-less EDID.
    EDIDClass empty;
    QVERIFY(loadBytes(empty, table));
    QVERIFY(saved(empty, 1).isEmpty());
}

void tst_EdidFileForms::infQuotesModelName()
{
    EDIDClass edid;
    QVERIFY(loadBytes(edid, fileFixture("edid-hdmi")));
    const QByteArray inf = saved(edid, 3, "a\"b\r\n[Evil]\x01 c");
    // The quote is doubled, and the line break and the control character are dropped. The
    // bracketed text therefore stays inside the string and cannot begin a section of its own.
    QVERIFY(inf.endsWith("MODEL=\"a\"\"b[Evil] c\"\r\n"));
    QCOMPARE(inf.count("[Evil]"), 1);
    // Lower-case keys, values without 0x, block 1 before block 0.
    QByteArray lines;
    const QByteArray hdmi = fileFixture("edid-hdmi");
    // Block 1 is written first, so the reader has to place blocks by their number and not by the
    // order of the lines.
    for (int b : {1, 0}) {
        lines += QString("hkr,edid_override,\"%1\",1").arg(b).toLatin1();
        for (int i = 0; i < 128; ++i)
            lines += "," + QByteArray::number(uchar(hdmi.at(128 * b + i)), 16);
        lines += "\n";
    }
    EDIDClass back;
    QVERIFY(loadBytes(back, lines));
    QCOMPARE(saved(back, 1), saved(edid, 1));
}

void tst_EdidFileForms::emptyCeaRule()
{
    // First seen with no extension: no block added.
    EDIDClass dvi;
    QVERIFY(loadBytes(dvi, fileFixture("edid-dvi")));
    QCOMPARE(saved(dvi, 1).size(), 128);
    QCOMPARE(saved(dvi, 1).at(126), char(0));
    EDIDClass one;
    QVERIFY(loadBytes(one, fileFixture("one")));
    // A driver line for block 1 would contain \"1\" in quotes.
    QVERIFY(!saved(one, 3).contains("\"1\""));
    // First seen with extensions: forms 3 and 6 add the empty block, which a
    // load drops again.
    EDIDClass hdmi;
    QVERIFY(loadBytes(hdmi, fileFixture("edid-hdmi")));
    // This load brings no extensions, but the document still goes by the first one, so the INF
    // below gets a block 1.
    QVERIFY(loadBytes(hdmi, fileFixture("one")));
    hdmi.modified = true;
    const QByteArray inf = saved(hdmi, 3);
    QVERIFY(inf.contains("HKR,EDID_OVERRIDE,\"1\",0x01,0x02,0x03,0x00"));
    EDIDClass back;
    QVERIFY(loadBytes(back, inf));
    QCOMPARE(int(back.working[126]), 0);
    // Never read a base block: nothing to save at all.
    EDIDClass fresh;
    QVERIFY(saved(fresh, 3).isEmpty());
}

// Sets old values in the bytes that loading changes: revision 2 becomes 3, byte 20 goes from A5 to
// 80, byte 12 from 44 to 0, and byte 24 from 08 to 0A. The checksum is left as it was, since a
// wrong one does not stop a load.
void tst_EdidFileForms::normalizeOnLoad()
{
    QByteArray old = fileFixture("one");
    old[19] = 2;
    old[20] = char(0xA5);
    old[12] = 0x44;
    old[24] = char(0x08);
    EDIDClass edid;
    QVERIFY(loadBytes(edid, old));
    QCOMPARE(edid.working[19], uchar(3));
    QCOMPARE(edid.working[20], uchar(0x80));
    QCOMPARE(edid.working[12], uchar(0));
    // The other bits of byte 24 stay.
    QCOMPARE(edid.working[24], uchar(0x0A));
    // The working copy holds 0 here, yet saving brings back the 0x44 that was loaded.
    QCOMPARE(saved(edid, 1).at(12), char(0x44));
    QByteArray v14 = fileFixture("one");
    v14[19] = 4;
    // Revision 4 keeps byte 20, so the change above applies to older revisions.
    v14[20] = char(0xA5);
    QVERIFY(loadBytes(edid, v14));
    QCOMPARE(edid.working[20], uchar(0xA5));
}

// With takeIdentity false, bytes 0 to 34 must stay those of the document already loaded. This is
// tried with all six forms, since they come in through different readers.
void tst_EdidFileForms::keepIdentityBytes()
{
    for (int format = 1; format <= 6; ++format) {
        EDIDClass source;
        QVERIFY(loadBytes(source, fileFixture("edid-hdmi")));
        const QByteArray file = saved(source, format);
        EDIDClass edid;
        QVERIFY(loadBytes(edid, fileFixture("one")));
        const QByteArray first = workingOf(edid).left(35);
        QVERIFY2(loadBytes(edid, file, false), qPrintable(QString::number(format)));
        QCOMPARE(workingOf(edid).left(35), first);
    }
}

void tst_EdidFileForms::installerTemplateLayout()
{
    const QByteArray t = EDIDClass::InstallerTemplate();
    QCOMPARE(t.size(), 54272);
    QVERIFY(t.startsWith("MZ"));
    const QByteArray name("JWF1234\0", 8);
    // The name must occur once, because the tests find the other positions by searching for it.
    QCOMPARE(t.count(name), 1);
    const int at = t.indexOf(name);
    // Counted from the name: the marker at 16, four zero bytes at 20, the signature at 24 and the
    // block area at 32.
    QCOMPARE(t.mid(at + 16, 16), bytes({0x0E, 0x55, 0x34, 0x12, 0, 0, 0, 0, 0x71, 0x42, 0x12, 0x83, 0x54, 0x24, 0x95, 0x66}));
    QCOMPARE(t.mid(at + 32, 8), fileFixture("one").left(8));

    const QString script = QFINDTESTDATA("../../../scripts/build-edid-installer.sh");
    // The skip comes after the layout checks, so those count even where the template cannot be
    // rebuilt.
    if (QStandardPaths::findExecutable("i686-w64-mingw32-gcc").isEmpty() || script.isEmpty())
        QSKIP("i686-w64-mingw32-gcc is not installed");
    QTemporaryDir dir;
    QProcess build;
    build.start("bash", {script, dir.filePath("t.exe")});
    QVERIFY(build.waitForFinished(120000));
    QCOMPARE(build.exitCode(), 0);
    QFile rebuilt(dir.filePath("t.exe"));
    QVERIFY(rebuilt.open(QIODevice::ReadOnly));
    QVERIFY(rebuilt.readAll() == t);
}

void tst_EdidFileForms::doctoredTemplateRefused()
{
    EDIDClass edid;
    QVERIFY(loadBytes(edid, fileFixture("eight")));
    const QByteArray blocks = saved(edid, 1);
    const QByteArray t = EDIDClass::InstallerTemplate();
    QByteArray good = t;
    QVERIFY(EDIDClass::PatchInstaller(good, "a-very-long-installer-name", edid.identity,
                                      reinterpret_cast<const uchar *>(blocks.constData()), 8));
    // The name field has 16 bytes, so a long name is cut to 15 characters and a closing zero. A
    // longer one would run into the marker.
    QVERIFY(good.contains(QByteArray("a-very-long-ins\0", 16)));
    const int at = t.indexOf(QByteArray("JWF1234\0", 8));
    const int area = at + 32;
    const uchar *b = reinterpret_cast<const uchar *>(blocks.constData());
    QByteArray noHeader = t;
    noHeader[area + 1] = 0;
    QByteArray noMarker = t;
    noMarker[at + 16] = 0;
    QByteArray noName = t;
    noName[at] = 'X';
    // One byte short of the room for eight blocks, which the patch must refuse instead of writing
    // past the end.
    QByteArray cut = t.left(area + 8 * 128 - 1);
    for (QByteArray *doctored : {&noHeader, &noMarker, &noName, &cut})
        QVERIFY(!EDIDClass::PatchInstaller(*doctored, "n", edid.identity, b, 8));
}

void tst_EdidFileForms::installerSearchAcrossChunks()
{
    const QByteArray base = fileFixture("edid-hdmi");
    // The first offset puts the signature across byte 4096. The second is 3067, where the
    // signature and eight blocks, 1032 bytes, end at 4099, three bytes past it. The third lies
    // well beyond.
    for (int offset : {4090, 4096 - 1032 + 3, 9000}) {
        QByteArray file(offset + 2000, 'q');
        file.replace(0, 2, "MZ");
        // A signature without the header first: skipped.
        file.replace(offset - 40, 8, bytes({0x71, 0x42, 0x12, 0x83, 0x54, 0x24, 0x95, 0x66}));
        file.replace(offset, 8, bytes({0x71, 0x42, 0x12, 0x83, 0x54, 0x24, 0x95, 0x66}));
        file.replace(offset + 8, 256, base);
        EDIDClass edid;
        QVERIFY2(loadBytes(edid, file), qPrintable(QString::number(offset)));
        // Bytes 60 to 119 lie clear of those that loading changes, so they must equal the
        // fixture's.
        QCOMPARE(workingOf(edid).mid(60, 60), base.mid(60, 60));
    }
    EDIDClass edid;
    // The first has the MZ start but no signature, the second lacks the MZ start as well.
    QVERIFY(!loadBytes(edid, QByteArray("MZ") + QByteArray(1000, 'a')));
    QVERIFY(!loadBytes(edid, QByteArray("XZ") + QByteArray(5000, 'a')));
}

QTEST_GUILESS_MAIN(tst_EdidFileForms)
#include "tst_EdidFileForms.moc"

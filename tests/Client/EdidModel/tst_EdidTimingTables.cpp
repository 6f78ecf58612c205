// The tables of published timings and native rates that the automatic and
// native modes look up.

#include "EdidModel/KnownTimings.h"

#include <QTest>

namespace {

// Counts the rows before the end row, which is marked by an hActive of 0. A table without such a
// row would be read past its end.
int rowsBeforeEnd(const KnownTimingRow *table)
{
    int n = 0;
    while (table[n].hActive != 0)
        ++n;
    return n;
}

// Turns the table name in a data row into a table. A name other than PC or HDTV gives the CRT
// table, so a misspelt name selects that one without an error.
const KnownTimingRow *tableNamed(const QString &name)
{
    if (name == QLatin1String("PC"))
        return PcTimings;
    if (name == QLatin1String("HDTV"))
        return HdtvTimings;
    return CrtTimings;
}

// hActive, vActive, interlaced, nominal rate (Hz), hFront, hSync, hBack,
// vFront, vSync, vBack, hPolarity, vPolarity (1 positive).
using Row = QVector<int>;

} // namespace

// The tests only read the constant tables, so they do not depend on one another. A slot ending in
// _data supplies the rows for the test of the same name.
class tst_EdidTimingTables : public QObject
{
    Q_OBJECT

private slots:
    void rowCounts();
    void rowsAreConsistent_data();
    void rowsAreConsistent();
    void lookup_data();
    void lookup();
    void sameTimingAt24And30();
    void unknownFormat();
    void nativeRates_data();
    void nativeRates();
    void crtRows_data();
    void crtRows();
};

void tst_EdidTimingTables::rowCounts()
{
    // The count constants leave out the end row, so they have to change along with the tables.
    QCOMPARE(rowsBeforeEnd(PcTimings), PcTimingCount);
    QCOMPARE(rowsBeforeEnd(HdtvTimings), HdtvTimingCount);
    QCOMPARE(rowsBeforeEnd(CrtTimings), CrtTimingCount);
    QCOMPARE(PcTimingCount, 22);
    QCOMPARE(HdtvTimingCount, 92);
    QCOMPARE(CrtTimingCount, 34);
    int native = 0;
    while (NativeRates[native].hActive != 0)
        ++native;
    QCOMPARE(native, 11);
    // The index now stands on the end row, which still carries a rate. It is the same 60000 that
    // unknownFormat gets for a format that is not listed.
    QCOMPARE(NativeRates[native].vRate, qint64(60000));
}

void tst_EdidTimingTables::rowsAreConsistent_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("PC") << QStringLiteral("PC");
    QTest::newRow("HDTV") << QStringLiteral("HDTV");
    QTest::newRow("CRT") << QStringLiteral("CRT");
}

// Every window is a whole nominal rate plus and minus half a hertz, and an
// interlaced row holds frame lines: even front porch and sync, odd back porch.
void tst_EdidTimingTables::rowsAreConsistent()
{
    QFETCH(QString, table);
    for (const KnownTimingRow *r = tableNamed(table); r->hActive != 0; ++r) {
        // The label shows minVRate in thousandths of a hertz, so a failing 1080p60 row reads
        // 1920x1080 59500.
        const QString row = QStringLiteral("%1x%2 %3").arg(r->hActive).arg(r->vActive).arg(r->minVRate);
        QVERIFY2(r->maxVRate - r->minVRate == 1000, qPrintable(row));
        // For 60 Hz the window is 59500 to 60500: the width is 1000, and 59500 + 500 = 60000 is a
        // whole number of hertz.
        QVERIFY2((r->minVRate + 500) % 1000 == 0, qPrintable(row));
        // A positive hFront in each row is also what lets lookup_data use 0 to mean that no row is
        // expected.
        QVERIFY2(r->hFront > 0 && r->hSync > 0 && r->hBack > 0 && r->vFront > 0 && r->vSync > 0 && r->vBack > 0,
                 qPrintable(row));
        if (r->interlaced) {
            // With an even active height this gives an odd frame total, which interlacing needs
            // for its half line per field. For 1440x576i, 576 + 4 + 6 + 39 = 625.
            QVERIFY2(r->vFront % 2 == 0 && r->vSync % 2 == 0 && r->vBack % 2 == 1, qPrintable(row));
        }
    }
}

void tst_EdidTimingTables::lookup_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("hActive");
    QTest::addColumn<int>("vActive");
    QTest::addColumn<bool>("interlaced");
    QTest::addColumn<qint64>("vRate");
    QTest::addColumn<int>("hFront"); // 0: no row
    // Together with hFront this identifies the row found. 1080p60 and 1080i60 share an hFront of
    // 88, but their vSync values are 5 and 10, the latter counted in frame lines.
    QTest::addColumn<int>("vSync");

    // Both ends of the window belong to it: 59500 and 60500 match, while 59499 and 60501 below do
    // not.
    QTest::newRow("1080p window start") << "PC" << 1920 << 1080 << false << qint64(59500) << 88 << 5;
    QTest::newRow("1080p window end") << "PC" << 1920 << 1080 << false << qint64(60500) << 88 << 5;
    QTest::newRow("1080p below the window") << "PC" << 1920 << 1080 << false << qint64(59499) << 0 << 0;
    QTest::newRow("1080p above the window") << "PC" << 1920 << 1080 << false << qint64(60501) << 0 << 0;
    QTest::newRow("1080p50") << "PC" << 1920 << 1080 << false << qint64(50000) << 528 << 5;
    // The interlacing is part of the key.
    QTest::newRow("1080i60") << "PC" << 1920 << 1080 << true << qint64(60000) << 88 << 10;
    QTest::newRow("720p25") << "PC" << 1280 << 720 << false << qint64(25000) << 2420 << 5;
    QTest::newRow("720p60 in HDTV") << "HDTV" << 1280 << 720 << false << qint64(60000) << 110 << 5;
    QTest::newRow("720p120 only in HDTV") << "PC" << 1280 << 720 << false << qint64(120000) << 0 << 0;
    QTest::newRow("4320p100") << "HDTV" << 7680 << 4320 << false << qint64(100000) << 2112 << 20;
    QTest::newRow("576i200") << "HDTV" << 1440 << 576 << true << qint64(200000) << 24 << 6;
    // 59.94 Hz lies inside the window around 60 Hz, so both rates find the same row.
    QTest::newRow("480p at 59.94") << "HDTV" << 720 << 480 << false << qint64(59940) << 16 << 6;
    QTest::newRow("1024x768@70") << "CRT" << 1024 << 768 << false << qint64(70000) << 24 << 6;
    QTest::newRow("800x600@72") << "CRT" << 800 << 600 << false << qint64(72000) << 56 << 6;
    QTest::newRow("1080p not in CRT") << "CRT" << 1920 << 1080 << false << qint64(60000) << 0 << 0;
}

void tst_EdidTimingTables::lookup()
{
    QFETCH(QString, table);
    QFETCH(int, hActive);
    QFETCH(int, vActive);
    QFETCH(bool, interlaced);
    QFETCH(qint64, vRate);
    QFETCH(int, hFront);
    QFETCH(int, vSync);

    const KnownTimingRow *row = FindKnownTiming(tableNamed(table), hActive, vActive, interlaced, vRate);
    // Returns early because the checks below read through the row pointer, which is null here.
    if (hFront == 0) {
        QVERIFY(!row);
        return;
    }
    // QVERIFY leaves the function on failure, so the lines below are reached only with a row.
    QVERIFY(row);
    QCOMPARE(row->hActive, hActive);
    QCOMPARE(row->vActive, vActive);
    // The comparison with 0 gives a bool, as QCOMPARE wants both sides to be of the same type.
    QCOMPARE(row->interlaced != 0, interlaced);
    QCOMPARE(row->hFront, hFront);
    QCOMPARE(row->vSync, vSync);
}

void tst_EdidTimingTables::sameTimingAt24And30()
{
    const KnownTimingRow *at24 = FindKnownTiming(PcTimings, 1280, 720, false, 24000);
    const KnownTimingRow *at30 = FindKnownTiming(PcTimings, 1280, 720, false, 30000);
    // The two rates must give two separate rows, although the checked porch and totals are equal.
    QVERIFY(at24 && at30 && at24 != at30);
    for (const KnownTimingRow *r : {at24, at30}) {
        QCOMPARE(r->hFront, 1760);
        // With 3300 pixels by 750 lines in both rows, the pixel clock follows the rate alone: 59.4
        // MHz at 24 Hz and 74.25 MHz at 30 Hz.
        QCOMPARE(r->hActive + r->hFront + r->hSync + r->hBack, 3300);
        QCOMPARE(r->vActive + r->vFront + r->vSync + r->vBack, 750);
    }
    const KnownTimingRow *i1080 = FindKnownTiming(HdtvTimings, 1920, 1080, true, 50000);
    QVERIFY(i1080);
    // The vertical fields of an interlaced row add up to the whole frame, 1080 + 45 = 1125 lines,
    // not to one field.
    QCOMPARE(i1080->vActive + i1080->vFront + i1080->vSync + i1080->vBack, 1125);
}

void tst_EdidTimingTables::unknownFormat()
{
    for (const KnownTimingRow *table : {PcTimings, HdtvTimings, CrtTimings})
        QVERIFY(!FindKnownTiming(table, 1024, 600, false, 60000));
    // An unlisted format still gets a usable rate, whereas FindKnownTiming reports the miss with a
    // null pointer.
    QCOMPARE(FindNativeRate(1024, 600, false), qint64(60000));
    // A null table is accepted and simply finds nothing.
    QVERIFY(!FindKnownTiming(nullptr, 1920, 1080, false, 60000));
}

void tst_EdidTimingTables::nativeRates_data()
{
    QTest::addColumn<int>("hActive");
    QTest::addColumn<int>("vActive");
    QTest::addColumn<bool>("interlaced");
    QTest::addColumn<qint64>("rate");

    // Native rates are exact values in thousandths of a hertz, not windows: 59789 is 59.789 Hz.
    QTest::newRow("1366x768") << 1366 << 768 << false << qint64(59789);
    QTest::newRow("1360x768") << 1360 << 768 << false << qint64(60015);
    QTest::newRow("720x480") << 720 << 480 << false << qint64(59940);
    QTest::newRow("1440x480i") << 1440 << 480 << true << qint64(59940);
    QTest::newRow("1440x576i") << 1440 << 576 << true << qint64(50000);
    // The same size is listed as interlaced at 50 Hz. The progressive format does not match that
    // row and falls back to 60000.
    QTest::newRow("1440x576 progressive is not listed") << 1440 << 576 << false << qint64(60000);
    QTest::newRow("1920x1080i") << 1920 << 1080 << true << qint64(60000);
}

void tst_EdidTimingTables::nativeRates()
{
    QFETCH(int, hActive);
    QFETCH(int, vActive);
    QFETCH(bool, interlaced);
    QFETCH(qint64, rate);
    QCOMPARE(FindNativeRate(hActive, vActive, interlaced), rate);
}

// Every row of the CRT table, in table order, as the VESA DMT publishes it;
// the cross-check against edid-decode covers it only where that tool exists.
void tst_EdidTimingTables::crtRows_data()
{
    // The index ties each expected row to its position, so inserting or moving a table row means
    // renumbering the rows here too.
    QTest::addColumn<int>("index");
    QTest::addColumn<Row>("expected");
    // The numbers can be checked through the totals: 1920 + 144 + 224 + 352 = 2640 pixels and 1440
    // + 1 + 3 + 56 = 1500 lines, which at 75 Hz make 297 MHz. The last two values are a negative
    // horizontal and a positive vertical polarity.
    QTest::newRow("1920x1440@75") << 0 << Row{1920, 1440, 0, 75, 144, 224, 352, 1, 3, 56, 0, 1};
    QTest::newRow("1920x1440@60") << 1 << Row{1920, 1440, 0, 60, 128, 208, 344, 1, 3, 56, 0, 1};
    QTest::newRow("1856x1392@75") << 2 << Row{1856, 1392, 0, 75, 128, 224, 352, 1, 3, 104, 0, 1};
    QTest::newRow("1856x1392@60") << 3 << Row{1856, 1392, 0, 60, 96, 224, 352, 1, 3, 43, 0, 1};
    QTest::newRow("1792x1344@75") << 4 << Row{1792, 1344, 0, 75, 96, 216, 352, 1, 3, 69, 0, 1};
    QTest::newRow("1792x1344@60") << 5 << Row{1792, 1344, 0, 60, 128, 200, 328, 1, 3, 46, 0, 1};
    // The five 1600x1200 rows differ only in their rate. All have totals of 2160 by 1250, so the
    // clock grows with the rate, starting from 162 MHz at 60 Hz.
    QTest::newRow("1600x1200@85") << 6 << Row{1600, 1200, 0, 85, 64, 192, 304, 1, 3, 46, 1, 1};
    QTest::newRow("1600x1200@75") << 7 << Row{1600, 1200, 0, 75, 64, 192, 304, 1, 3, 46, 1, 1};
    QTest::newRow("1600x1200@70") << 8 << Row{1600, 1200, 0, 70, 64, 192, 304, 1, 3, 46, 1, 1};
    QTest::newRow("1600x1200@65") << 9 << Row{1600, 1200, 0, 65, 64, 192, 304, 1, 3, 46, 1, 1};
    QTest::newRow("1600x1200@60") << 10 << Row{1600, 1200, 0, 60, 64, 192, 304, 1, 3, 46, 1, 1};
    QTest::newRow("1280x1024@85") << 11 << Row{1280, 1024, 0, 85, 64, 160, 224, 1, 3, 44, 1, 1};
    QTest::newRow("1280x1024@75") << 12 << Row{1280, 1024, 0, 75, 16, 144, 248, 1, 3, 38, 1, 1};
    QTest::newRow("1280x1024@60") << 13 << Row{1280, 1024, 0, 60, 48, 112, 248, 1, 3, 38, 1, 1};
    QTest::newRow("1280x960@85") << 14 << Row{1280, 960, 0, 85, 64, 160, 224, 1, 3, 47, 1, 1};
    QTest::newRow("1280x960@60") << 15 << Row{1280, 960, 0, 60, 96, 112, 312, 1, 3, 36, 1, 1};
    QTest::newRow("1152x864@75") << 16 << Row{1152, 864, 0, 75, 64, 128, 256, 1, 3, 32, 1, 1};
    QTest::newRow("1024x768@85") << 17 << Row{1024, 768, 0, 85, 48, 96, 208, 1, 3, 36, 1, 1};
    QTest::newRow("1024x768@75") << 18 << Row{1024, 768, 0, 75, 16, 96, 176, 1, 3, 28, 1, 1};
    // Both polarities are negative at 70 and 60 Hz but positive at 85 and 75 Hz, so polarity
    // cannot be derived from the resolution.
    QTest::newRow("1024x768@70") << 19 << Row{1024, 768, 0, 70, 24, 136, 144, 3, 6, 29, 0, 0};
    QTest::newRow("1024x768@60") << 20 << Row{1024, 768, 0, 60, 24, 136, 160, 3, 6, 29, 0, 0};
    QTest::newRow("800x600@85") << 21 << Row{800, 600, 0, 85, 32, 64, 152, 1, 3, 27, 1, 1};
    QTest::newRow("800x600@75") << 22 << Row{800, 600, 0, 75, 16, 80, 160, 1, 3, 21, 1, 1};
    // The front porch really is 37 lines here, far more than in the neighbouring rows, and gives
    // 600 + 37 + 6 + 23 = 666 lines.
    QTest::newRow("800x600@72") << 23 << Row{800, 600, 0, 72, 56, 120, 64, 37, 6, 23, 1, 1};
    QTest::newRow("800x600@60") << 24 << Row{800, 600, 0, 60, 40, 128, 88, 1, 4, 23, 1, 1};
    QTest::newRow("800x600@56") << 25 << Row{800, 600, 0, 56, 24, 72, 128, 1, 2, 22, 1, 1};
    // The rate of an interlaced row counts fields. A frame of 1728 by 625 is sent 25 times a
    // second, which gives a clock of 27 MHz.
    QTest::newRow("1440x576i@50") << 26 << Row{1440, 576, 1, 50, 24, 126, 138, 4, 6, 39, 0, 0};
    QTest::newRow("1440x480i@60") << 27 << Row{1440, 480, 1, 60, 38, 124, 114, 8, 6, 31, 0, 0};
    QTest::newRow("720x576@50") << 28 << Row{720, 576, 0, 50, 12, 64, 68, 5, 5, 39, 0, 0};
    QTest::newRow("720x480@60") << 29 << Row{720, 480, 0, 60, 16, 62, 60, 9, 6, 30, 0, 0};
    QTest::newRow("640x480@85") << 30 << Row{640, 480, 0, 85, 56, 56, 80, 1, 3, 25, 0, 0};
    QTest::newRow("640x480@75") << 31 << Row{640, 480, 0, 75, 16, 64, 120, 1, 3, 16, 0, 0};
    QTest::newRow("640x480@72") << 32 << Row{640, 480, 0, 72, 24, 40, 128, 9, 3, 28, 0, 0};
    // Index 33 is the last of the 34 rows, so the list covers the table to its end. The totals are
    // 800 by 525, or 25.2 MHz at exactly 60 Hz.
    QTest::newRow("640x480@60") << 33 << Row{640, 480, 0, 60, 16, 96, 48, 10, 2, 33, 0, 0};
}

void tst_EdidTimingTables::crtRows()
{
    QFETCH(int, index);
    QFETCH(Row, expected);
    // Has to come before the access, which does no range check of its own.
    QVERIFY(index < CrtTimingCount);
    const KnownTimingRow &r = CrtTimings[index];
    // Turns the start of the window back into the nominal rate: 74500 + 500 = 75000, divided by
    // 1000 gives 75. The cast is needed because a 64-bit value may not be narrowed inside the
    // braces.
    const Row actual{r.hActive, r.vActive, r.interlaced, int((r.minVRate + 500) / 1000), r.hFront, r.hSync, r.hBack,
                     r.vFront, r.vSync, r.vBack, r.hPolarity, r.vPolarity};
    QCOMPARE(actual, expected);
    QCOMPARE(r.maxVRate - r.minVRate, qint64(1000));
}

QTEST_GUILESS_MAIN(tst_EdidTimingTables)
#include "tst_EdidTimingTables.moc"

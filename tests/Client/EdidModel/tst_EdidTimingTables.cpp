// The tables of published timings and native rates that the automatic and
// native modes look up.

#include "EdidModel/KnownTimings.h"

#include <QTest>

namespace {

int rowsBeforeEnd(const KnownTimingRow *table)
{
    int n = 0;
    while (table[n].hActive != 0)
        ++n;
    return n;
}

const KnownTimingRow *tableNamed(const QString &name)
{
    if (name == QLatin1String("PC"))
        return PcTimings;
    if (name == QLatin1String("HDTV"))
        return HdtvTimings;
    return CrtTimings;
}

} // namespace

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
};

void tst_EdidTimingTables::rowCounts()
{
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
        const QString row = QStringLiteral("%1x%2 %3").arg(r->hActive).arg(r->vActive).arg(r->minVRate);
        QVERIFY2(r->maxVRate - r->minVRate == 1000, qPrintable(row));
        QVERIFY2((r->minVRate + 500) % 1000 == 0, qPrintable(row));
        QVERIFY2(r->hFront > 0 && r->hSync > 0 && r->hBack > 0 && r->vFront > 0 && r->vSync > 0 && r->vBack > 0,
                 qPrintable(row));
        if (r->interlaced) {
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
    QTest::addColumn<int>("vSync");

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
    if (hFront == 0) {
        QVERIFY(!row);
        return;
    }
    QVERIFY(row);
    QCOMPARE(row->hActive, hActive);
    QCOMPARE(row->vActive, vActive);
    QCOMPARE(row->interlaced != 0, interlaced);
    QCOMPARE(row->hFront, hFront);
    QCOMPARE(row->vSync, vSync);
}

void tst_EdidTimingTables::sameTimingAt24And30()
{
    const KnownTimingRow *at24 = FindKnownTiming(PcTimings, 1280, 720, false, 24000);
    const KnownTimingRow *at30 = FindKnownTiming(PcTimings, 1280, 720, false, 30000);
    QVERIFY(at24 && at30 && at24 != at30);
    for (const KnownTimingRow *r : {at24, at30}) {
        QCOMPARE(r->hFront, 1760);
        QCOMPARE(r->hActive + r->hFront + r->hSync + r->hBack, 3300);
        QCOMPARE(r->vActive + r->vFront + r->vSync + r->vBack, 750);
    }
    const KnownTimingRow *i1080 = FindKnownTiming(HdtvTimings, 1920, 1080, true, 50000);
    QVERIFY(i1080);
    QCOMPARE(i1080->vActive + i1080->vFront + i1080->vSync + i1080->vBack, 1125);
}

void tst_EdidTimingTables::unknownFormat()
{
    for (const KnownTimingRow *table : {PcTimings, HdtvTimings, CrtTimings})
        QVERIFY(!FindKnownTiming(table, 1024, 600, false, 60000));
    QCOMPARE(FindNativeRate(1024, 600, false), qint64(60000));
    QVERIFY(!FindKnownTiming(nullptr, 1920, 1080, false, 60000));
}

void tst_EdidTimingTables::nativeRates_data()
{
    QTest::addColumn<int>("hActive");
    QTest::addColumn<int>("vActive");
    QTest::addColumn<bool>("interlaced");
    QTest::addColumn<qint64>("rate");

    QTest::newRow("1366x768") << 1366 << 768 << false << qint64(59789);
    QTest::newRow("1360x768") << 1360 << 768 << false << qint64(60015);
    QTest::newRow("720x480") << 720 << 480 << false << qint64(59940);
    QTest::newRow("1440x480i") << 1440 << 480 << true << qint64(59940);
    QTest::newRow("1440x576i") << 1440 << 576 << true << qint64(50000);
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

QTEST_GUILESS_MAIN(tst_EdidTimingTables)
#include "tst_EdidTimingTables.moc"

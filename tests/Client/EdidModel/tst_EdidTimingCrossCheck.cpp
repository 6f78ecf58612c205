// The standard modes and the tables of known timings against edid-decode,
// the reference decoder of the EDID tools. Porches must agree exactly except
// where the timing engine deliberately differs; each such difference is one
// rule below, and any other difference fails.
//
// The rules:
//  1. Where CVT's and CVT-RB's minimum vertical back porch binds, the engine
//     gives 6 lines and edid-decode 7.
//  2. The engine's clock is the ceiling, on its 10 kHz or 1 kHz grid, of the
//     rate its first pass reached; edid-decode floors to 0.25 MHz. Ours is
//     never below theirs, and above it by less than 1 MHz (CVT, CVT-RB) or
//     0.01 MHz (CVT-RB2, GTF). edid-decode's CVT clock comes from the
//     estimated line period rather than from the totals, which can leave it
//     up to one more line's worth below: for CVT the bound is 1 MHz plus the
//     clock of one line at the requested rate. Where rule 1 or 3 gives
//     edid-decode more lines, ours is compared for the same rate on its total.
//  3. The vertical sync comes from aspect windows of about 2 percent, so a
//     near 16:9 size such as 1366x768 gets 5 lines here where edid-decode,
//     which knows only exact ratios, gives 10; the back porch takes up the
//     difference.
//  4. hActive is not rounded to the 8-pixel cell. edid-decode's GTF makes
//     1366 into 1368; its CVT and CVT-RB compute blanking and clock for 1360
//     and report 1366.
//  5. Interlaced timings are compared only through the CTA-861 formats
//     (--vic); an interlaced --cvt call would need "interlaced" before "rb=".
//
// Where GTF at low rates gives a porch below one pixel, which edid-decode
// prints as it comes, the engine gives no timing at all.

#include "EdidTimingFixture.h"

#include "EdidModel/DetailedResolutionClass.h"
#include "EdidModel/KnownTimings.h"

#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>

using namespace EdidTimingFixture;

namespace {

enum Mode { AutomaticPc = 1, AutomaticHdtv = 2, AutomaticCrt = 3, Cvt = 9, CvtRb = 10, CvtRb2 = 11, Gtf = 12 };

// One timing as both sides state it; vertical values in frame lines.
struct Timing {
    int width = 0;
    int height = 0;
    bool interlaced = false;
    int hFront = 0, hSync = 0, hBack = 0;
    int vFront = 0, vSync = 0, vBack = 0;
    bool hPositive = false, vPositive = false;
    qint64 clockKHz = 0;
};

QString describe(const Timing &t)
{
    return QStringLiteral("%1x%2%3 h %4 %5 %6 %7 v %8 %9 %10 %11 %12 kHz")
        .arg(t.width)
        .arg(t.height)
        .arg(t.interlaced ? QStringLiteral("i") : QString())
        .arg(t.hFront)
        .arg(t.hSync)
        .arg(t.hBack)
        .arg(t.hPositive ? QLatin1Char('P') : QLatin1Char('N'))
        .arg(t.vFront)
        .arg(t.vSync)
        .arg(t.vBack)
        .arg(t.vPositive ? QLatin1Char('P') : QLatin1Char('N'))
        .arg(t.clockKHz);
}

bool samePorches(const Timing &a, const Timing &b)
{
    return a.width == b.width && a.height == b.height && a.interlaced == b.interlaced && a.hFront == b.hFront
        && a.hSync == b.hSync && a.hBack == b.hBack && a.vFront == b.vFront && a.vSync == b.vSync
        && a.vBack == b.vBack && a.hPositive == b.hPositive && a.vPositive == b.vPositive;
}

Timing fromRecord(const DetailedResolutionClass &t)
{
    Timing out;
    out.width = t.hActive;
    out.height = t.vActive;
    out.interlaced = t.interlaced;
    out.hFront = t.hFront;
    out.hSync = t.hSync;
    out.hBack = t.hBack;
    out.vFront = t.vFront;
    out.vSync = t.vSync;
    out.vBack = t.vBack;
    out.hPositive = t.hPolarity;
    out.vPositive = t.vPolarity;
    out.clockKHz = t.actualPixelClock * (t.GetClockDecimals() == 2 ? 10 : 1);
    return out;
}

// "148.500000" as kHz, without rounding through a double.
qint64 kiloHertz(const QString &megaHertz)
{
    const QStringList parts = megaHertz.split(QLatin1Char('.'));
    const QString fraction = (parts.value(1) + QStringLiteral("000")).left(3);
    return parts.value(0).toLongLong() * 1000 + fraction.toLongLong();
}

// The first timing that edid-decode prints, its per-field porches made frame
// values and its borders folded into the porches.
bool parseEdidDecode(const QString &output, Timing &out)
{
    static const QRegularExpression header(QStringLiteral("(\\d+)x(\\d+)(i?)\\s+[\\d.]+ Hz.*?([\\d.]+) MHz"));
    static const QRegularExpression horizontal(
        QStringLiteral("Hfront\\s+(-?\\d+) Hsync\\s+(\\d+) Hback\\s+(-?\\d+) Hpol ([PN])(?: Hborder (\\d+))?"));
    static const QRegularExpression vertical(
        QStringLiteral("Vfront\\s+(-?\\d+) Vsync\\s+(\\d+) Vback\\s+(-?\\d+) Vpol ([PN])(?: Vborder (\\d+))?"));
    const QRegularExpressionMatch h = header.match(output);
    const QRegularExpressionMatch hm = horizontal.match(output);
    const QRegularExpressionMatch vm = vertical.match(output);
    if (!h.hasMatch() || !hm.hasMatch() || !vm.hasMatch())
        return false;
    out.width = h.captured(1).toInt();
    out.height = h.captured(2).toInt();
    out.interlaced = !h.captured(3).isEmpty();
    out.clockKHz = kiloHertz(h.captured(4));
    const int hBorder = hm.captured(5).toInt();
    out.hFront = hm.captured(1).toInt() + hBorder;
    out.hSync = hm.captured(2).toInt();
    out.hBack = hm.captured(3).toInt() + hBorder;
    out.hPositive = hm.captured(4) == QLatin1String("P");
    const int vBorder = vm.captured(5).toInt();
    out.vFront = vm.captured(1).toInt() + vBorder;
    out.vSync = vm.captured(2).toInt();
    out.vBack = vm.captured(3).toInt() + vBorder;
    out.vPositive = vm.captured(4) == QLatin1String("P");
    // The size line counts frame lines already; the porches are per field.
    if (out.interlaced) {
        out.vFront *= 2;
        out.vSync *= 2;
        out.vBack = out.vBack * 2 + 1;
    }
    return true;
}

QString edidDecode()
{
    return QStandardPaths::findExecutable(QStringLiteral("edid-decode"));
}

bool runEdidDecode(const QStringList &arguments, Timing &out, QString &error)
{
    QProcess process;
    process.start(edidDecode(), arguments);
    // A bound for a stuck process, not a pace.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        error = QStringLiteral("edid-decode %1 did not finish").arg(arguments.join(QLatin1Char(' ')));
        return false;
    }
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    if (!parseEdidDecode(output, out)) {
        error = QStringLiteral("edid-decode %1 printed no timing: %2").arg(arguments.join(QLatin1Char(' ')), output);
        return false;
    }
    return true;
}

QStringList standardArguments(int mode, int width, int height, int hertz, bool interlaced)
{
    QString format = QStringLiteral("w=%1,h=%2,fps=%3").arg(width).arg(height).arg(hertz);
    if (mode == Gtf)
        return {QStringLiteral("--gtf"), format + (interlaced ? QStringLiteral(",interlaced") : QString())};
    // Rule 5: edid-decode takes "interlaced" only before "rb=".
    if (interlaced)
        format += QStringLiteral(",interlaced");
    if (mode != Cvt)
        format += QStringLiteral(",rb=%1").arg(mode == CvtRb ? 1 : 2);
    return {QStringLiteral("--cvt"), format};
}

// The descriptor kind whose clock grid the comparison of rule 2 assumes.
int kindFor(int mode)
{
    return mode == CvtRb2 || mode == Gtf ? 2 : 0;
}

int verticalTotal(const Timing &t)
{
    return t.height + t.vFront + t.vSync + t.vBack;
}

int horizontalTotal(const Timing &t)
{
    return t.width + t.hFront + t.hSync + t.hBack;
}

// What edid-decode should say about a standard timing, given ours: the
// deliberate differences applied. Counts each rule that changed something.
Timing expectedOf(int mode, const Timing &ours, const Timing &theirs, int hertz, QHash<int, int> &rulesApplied)
{
    Timing expected = ours;
    const bool minimumKnown = mode == Cvt || mode == CvtRb;
    // Rule 3: near an aspect ratio the windows give the ratio's sync width,
    // edid-decode 10; the sync and back porch keep their time.
    if (minimumKnown && theirs.vSync == 10 && ours.vSync != 10) {
        expected.vSync = 10;
        expected.vBack = ours.vBack > 6 ? std::max(ours.vSync + ours.vBack - 10, 7) : 7;
        ++rulesApplied[3];
    } else if (minimumKnown && ours.vBack == 6) {
        // Rule 1.
        expected.vBack = 7;
        ++rulesApplied[1];
    }
    // Rule 4: edid-decode computes for the width on the 8-pixel cell.
    if (mode != CvtRb2 && ours.width % 8 != 0) {
        const int cellWidth = mode == Gtf ? (ours.width + 4) / 8 * 8 : ours.width / 8 * 8;
        const Timing cell = fromRecord(timingFor(kindFor(mode), mode, cellWidth, ours.height, false, hertz * 1000LL));
        if (mode == Gtf)
            expected.width = cell.width;
        expected.hFront = cell.hFront;
        expected.hSync = cell.hSync;
        expected.hBack = cell.hBack;
        expected.clockKHz = cell.clockKHz;
        ++rulesApplied[4];
    }
    // Rule 2 compares the clocks for the same rate on edid-decode's total.
    const int ourTotal = verticalTotal(ours);
    const int theirTotal = verticalTotal(expected);
    if (theirTotal != ourTotal)
        expected.clockKHz = (expected.clockKHz * theirTotal + ourTotal - 1) / ourTotal;
    return expected;
}

// Rule 2.
QString clockDifference(int mode, const Timing &expected, qint64 theirsKHz, int hertz)
{
    qint64 tolerance = mode == Cvt || mode == CvtRb ? 1000 : 10;
    if (mode == Cvt)
        tolerance += qint64(horizontalTotal(expected)) * hertz / 1000;
    const qint64 oursKHz = expected.clockKHz;
    if (oursKHz >= theirsKHz && oursKHz - theirsKHz < tolerance)
        return QString();
    return QStringLiteral("clock %1 kHz against %2 kHz").arg(oursKHz).arg(theirsKHz);
}

bool isImpossible(const Timing &t)
{
    return t.hFront < 1 || t.hBack < 0 || t.vFront < 1 || t.vBack < 0;
}

// The CTA-861 format or DMT timing of each format and rate of the tables.
struct Reference {
    int width;
    int height;
    bool interlaced;
    int hertz;
    const char *option; // "--vic" or "--dmt"
    int number;
};

const Reference references[] = {
    {640, 480, false, 60, "--vic", 1},
    {720, 480, false, 60, "--vic", 2},
    {720, 480, false, 120, "--vic", 48},
    {720, 480, false, 240, "--vic", 56},
    {720, 576, false, 50, "--vic", 17},
    {720, 576, false, 100, "--vic", 42},
    {720, 576, false, 200, "--vic", 52},
    {1440, 480, true, 60, "--vic", 6},
    {1440, 480, true, 120, "--vic", 50},
    {1440, 480, true, 240, "--vic", 58},
    {1440, 576, true, 50, "--vic", 21},
    {1440, 576, true, 100, "--vic", 44},
    {1440, 576, true, 200, "--vic", 54},
    {1280, 720, false, 24, "--vic", 60},
    {1280, 720, false, 25, "--vic", 61},
    {1280, 720, false, 30, "--vic", 62},
    {1280, 720, false, 48, "--vic", 108},
    {1280, 720, false, 50, "--vic", 19},
    {1280, 720, false, 60, "--vic", 4},
    {1280, 720, false, 100, "--vic", 41},
    {1280, 720, false, 120, "--vic", 47},
    {1680, 720, false, 24, "--vic", 79},
    {1680, 720, false, 25, "--vic", 80},
    {1680, 720, false, 30, "--vic", 81},
    {1680, 720, false, 48, "--vic", 110},
    {1680, 720, false, 50, "--vic", 82},
    {1680, 720, false, 60, "--vic", 83},
    {1680, 720, false, 100, "--vic", 84},
    {1680, 720, false, 120, "--vic", 85},
    {1920, 1080, true, 50, "--vic", 20},
    {1920, 1080, true, 60, "--vic", 5},
    {1920, 1080, true, 100, "--vic", 40},
    {1920, 1080, true, 120, "--vic", 46},
    {1920, 1080, false, 24, "--vic", 32},
    {1920, 1080, false, 25, "--vic", 33},
    {1920, 1080, false, 30, "--vic", 34},
    {1920, 1080, false, 48, "--vic", 111},
    {1920, 1080, false, 50, "--vic", 31},
    {1920, 1080, false, 60, "--vic", 16},
    {1920, 1080, false, 100, "--vic", 64},
    {1920, 1080, false, 120, "--vic", 63},
    {2560, 1080, false, 24, "--vic", 86},
    {2560, 1080, false, 25, "--vic", 87},
    {2560, 1080, false, 30, "--vic", 88},
    {2560, 1080, false, 48, "--vic", 113},
    {2560, 1080, false, 50, "--vic", 89},
    {2560, 1080, false, 60, "--vic", 90},
    {2560, 1080, false, 100, "--vic", 91},
    {2560, 1080, false, 120, "--vic", 92},
    {3840, 2160, false, 24, "--vic", 93},
    {3840, 2160, false, 25, "--vic", 94},
    {3840, 2160, false, 30, "--vic", 95},
    {3840, 2160, false, 48, "--vic", 114},
    {3840, 2160, false, 50, "--vic", 96},
    {3840, 2160, false, 60, "--vic", 97},
    {3840, 2160, false, 100, "--vic", 117},
    {3840, 2160, false, 120, "--vic", 118},
    {4096, 2160, false, 24, "--vic", 98},
    {4096, 2160, false, 25, "--vic", 99},
    {4096, 2160, false, 30, "--vic", 100},
    {4096, 2160, false, 48, "--vic", 115},
    {4096, 2160, false, 50, "--vic", 101},
    {4096, 2160, false, 60, "--vic", 102},
    {4096, 2160, false, 100, "--vic", 218},
    {4096, 2160, false, 120, "--vic", 219},
    {5120, 2160, false, 24, "--vic", 121},
    {5120, 2160, false, 25, "--vic", 122},
    {5120, 2160, false, 30, "--vic", 123},
    {5120, 2160, false, 48, "--vic", 124},
    {5120, 2160, false, 50, "--vic", 125},
    {5120, 2160, false, 60, "--vic", 126},
    {5120, 2160, false, 100, "--vic", 127},
    {5120, 2160, false, 120, "--vic", 193},
    {7680, 4320, false, 24, "--vic", 194},
    {7680, 4320, false, 25, "--vic", 195},
    {7680, 4320, false, 30, "--vic", 196},
    {7680, 4320, false, 48, "--vic", 197},
    {7680, 4320, false, 50, "--vic", 198},
    {7680, 4320, false, 60, "--vic", 199},
    {7680, 4320, false, 100, "--vic", 200},
    {7680, 4320, false, 120, "--vic", 201},
    {10240, 4320, false, 24, "--vic", 210},
    {10240, 4320, false, 25, "--vic", 211},
    {10240, 4320, false, 30, "--vic", 212},
    {10240, 4320, false, 48, "--vic", 213},
    {10240, 4320, false, 50, "--vic", 214},
    {10240, 4320, false, 60, "--vic", 215},
    {10240, 4320, false, 100, "--vic", 216},
    {10240, 4320, false, 120, "--vic", 217},
    {1360, 768, false, 60, "--dmt", 0x27},
    {1366, 768, false, 60, "--dmt", 0x51},
    {1600, 900, false, 60, "--dmt", 0x53},
    {640, 480, false, 72, "--dmt", 0x05},
    {640, 480, false, 75, "--dmt", 0x06},
    {640, 480, false, 85, "--dmt", 0x07},
    {800, 600, false, 56, "--dmt", 0x08},
    {800, 600, false, 60, "--dmt", 0x09},
    {800, 600, false, 72, "--dmt", 0x0A},
    {800, 600, false, 75, "--dmt", 0x0B},
    {800, 600, false, 85, "--dmt", 0x0C},
    {1024, 768, false, 60, "--dmt", 0x10},
    {1024, 768, false, 70, "--dmt", 0x11},
    {1024, 768, false, 75, "--dmt", 0x12},
    {1024, 768, false, 85, "--dmt", 0x13},
    {1152, 864, false, 75, "--dmt", 0x15},
    {1280, 960, false, 60, "--dmt", 0x20},
    {1280, 960, false, 85, "--dmt", 0x21},
    {1280, 1024, false, 60, "--dmt", 0x23},
    {1280, 1024, false, 75, "--dmt", 0x24},
    {1280, 1024, false, 85, "--dmt", 0x25},
    {1600, 1200, false, 60, "--dmt", 0x33},
    {1600, 1200, false, 65, "--dmt", 0x34},
    {1600, 1200, false, 70, "--dmt", 0x35},
    {1600, 1200, false, 75, "--dmt", 0x36},
    {1600, 1200, false, 85, "--dmt", 0x37},
    {1792, 1344, false, 60, "--dmt", 0x3E},
    {1792, 1344, false, 75, "--dmt", 0x3F},
    {1856, 1392, false, 60, "--dmt", 0x41},
    {1856, 1392, false, 75, "--dmt", 0x42},
    {1920, 1440, false, 60, "--dmt", 0x49},
    {1920, 1440, false, 75, "--dmt", 0x4A},
};

// The CRT table's 640x480 at 60 Hz is the DMT timing, whose borders fold
// into the porches; the other tables carry the CTA-861 format of that size.
const Reference crtVga = {640, 480, false, 60, "--dmt", 0x04};

const Reference *referenceFor(int table, const KnownTimingRow &row)
{
    const int hertz = int((row.minVRate + 500) / 1000);
    if (table == AutomaticCrt && row.hActive == 640 && row.vActive == 480 && hertz == 60)
        return &crtVga;
    for (const Reference &r : references) {
        if (r.width == row.hActive && r.height == row.vActive && r.interlaced == (row.interlaced != 0)
            && r.hertz == hertz)
            return &r;
    }
    return nullptr;
}

} // namespace

class tst_EdidTimingCrossCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void standardModes_data();
    void standardModes();
    void knownTimings_data();
    void knownTimings();
    void cleanupTestCase();

private:
    QHash<int, int> m_rulesApplied;
    int m_noTiming = 0;
};

void tst_EdidTimingCrossCheck::initTestCase()
{
    if (edidDecode().isEmpty())
        QSKIP("edid-decode is not on PATH (scripts/setup.sh installs it)");
}

void tst_EdidTimingCrossCheck::standardModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("hertz");

    const struct {
        int width, height;
    } sizes[] = {{640, 480}, {800, 600}, {1024, 768}, {1152, 864}, {1280, 720}, {1280, 800}, {1280, 1024},
                 {1360, 768}, {1366, 768}, {1440, 900}, {1600, 900}, {1600, 1200}, {1680, 1050}, {1920, 1080},
                 {1920, 1200}, {2048, 1536}, {2560, 1080}, {2560, 1440}, {2560, 1600}, {3440, 1440},
                 {3840, 2160}, {4096, 2160}, {5120, 2880}, {7680, 4320}};
    const int rates[] = {24, 25, 30, 48, 50, 56, 60, 72, 75, 85, 100, 120, 144, 165, 200, 240};
    const struct {
        int mode;
        const char *name;
    } modes[] = {{Cvt, "CVT"}, {CvtRb, "CVT-RB"}, {CvtRb2, "CVT-RB2"}, {Gtf, "GTF"}};
    for (const auto &m : modes) {
        for (const auto &size : sizes) {
            for (int hertz : rates)
                QTest::addRow("%s %dx%d@%d", m.name, size.width, size.height, hertz)
                    << m.mode << size.width << size.height << hertz;
        }
    }
}

void tst_EdidTimingCrossCheck::standardModes()
{
    QFETCH(int, mode);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, hertz);

    const DetailedResolutionClass record = timingFor(kindFor(mode), mode, width, height, false, hertz * 1000LL);
    Timing theirs;
    QString error;
    QVERIFY2(runEdidDecode(standardArguments(mode, width, height, hertz, false), theirs, error), qPrintable(error));
    // No timing here exactly where edid-decode's is impossible.
    QCOMPARE(record.IsTimingValid(), !isImpossible(theirs));
    if (!record.IsTimingValid()) {
        ++m_noTiming;
        return;
    }

    const Timing ours = fromRecord(record);
    const Timing expected = expectedOf(mode, ours, theirs, hertz, m_rulesApplied);
    QVERIFY2(samePorches(expected, theirs),
             qPrintable(QStringLiteral("ours %1, expected %2, edid-decode %3")
                            .arg(describe(ours), describe(expected), describe(theirs))));
    const QString clock = clockDifference(mode, expected, theirs.clockKHz, hertz);
    QVERIFY2(clock.isEmpty(), qPrintable(clock + QStringLiteral(" for ") + describe(ours)));
}

void tst_EdidTimingCrossCheck::knownTimings_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("row");
    const struct {
        int mode;
        const char *name;
        const KnownTimingRow *table;
    } tables[] = {{AutomaticPc, "PC", PcTimings}, {AutomaticHdtv, "HDTV", HdtvTimings}, {AutomaticCrt, "CRT", CrtTimings}};
    for (const auto &t : tables) {
        for (int i = 0; t.table[i].hActive != 0; ++i) {
            const KnownTimingRow &r = t.table[i];
            QTest::addRow("%s %dx%d%s@%lld", t.name, r.hActive, r.vActive, r.interlaced ? "i" : "",
                          static_cast<long long>((r.minVRate + 500) / 1000))
                << t.mode << i;
        }
    }
}

// Each row, as the automatic mode gives it, is the published timing.
void tst_EdidTimingCrossCheck::knownTimings()
{
    QFETCH(int, mode);
    QFETCH(int, row);
    const KnownTimingRow *table = mode == AutomaticPc ? PcTimings : mode == AutomaticHdtv ? HdtvTimings : CrtTimings;
    const KnownTimingRow &r = table[row];
    const Reference *reference = referenceFor(mode, r);
    QVERIFY2(reference, "no published timing named for this row");

    // Kind 1 holds the widest porches, so no row falls back to a formula.
    const DetailedResolutionClass record = timingFor(1, mode, r.hActive, r.vActive, r.interlaced != 0,
                                                     (r.minVRate + r.maxVRate) / 2);
    const Timing ours = fromRecord(record);
    Timing theirs;
    QString error;
    QVERIFY2(runEdidDecode({QLatin1String(reference->option), QString::number(reference->number)}, theirs, error),
             qPrintable(error));
    QVERIFY2(samePorches(ours, theirs),
             qPrintable(QStringLiteral("ours %1, %2 %3: %4")
                            .arg(describe(ours), QLatin1String(reference->option))
                            .arg(reference->number)
                            .arg(describe(theirs))));
    QCOMPARE(record.hTotal, theirs.width + theirs.hFront + theirs.hSync + theirs.hBack);
    QCOMPARE(record.vTotal, theirs.height + theirs.vFront + theirs.vSync + theirs.vBack);
}

void tst_EdidTimingCrossCheck::cleanupTestCase()
{
    for (int rule : {1, 3, 4})
        qInfo("rule %d applied to %d standard timings", rule, m_rulesApplied.value(rule));
    qInfo("%d standard timings impossible on both sides", m_noTiming);
}

QTEST_GUILESS_MAIN(tst_EdidTimingCrossCheck)
#include "tst_EdidTimingCrossCheck.moc"

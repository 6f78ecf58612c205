// The timing engine: the fourteen modes on their published cases, the rate
// inference from a stored clock, and what extreme inputs leave behind.

#include "EdidTimingFixture.h"

#include "EdidModel/DetailedResolutionClass.h"
#include "EdidModel/EdidSentinels.h"

#include <QTest>

#include <climits>
#include <functional>

using namespace EdidTimingFixture;

namespace {

// These numbers are what SetTimingMode receives, and their order matters here: isStandardMode
// takes the range from AutomaticPc to Gtf, givenValues tests for Manual with <=, and extremeInputs
// loops from 0 to VerticalTotal. A mode added in the middle shifts those ranges. Numbers outside
// the enum compute as Manual, as the table's rows for 14 and -1 expect.
enum Mode {
    Manual = 0,
    AutomaticPc = 1,
    AutomaticHdtv = 2,
    AutomaticCrt = 3,
    NativePc = 4,
    NativeHdtv = 5,
    Exact = 6,
    ExactReduced = 7,
    ExactCrt = 8,
    Cvt = 9,
    CvtRb = 10,
    CvtRb2 = 11,
    Gtf = 12,
    VerticalTotal = 13,
};

// A short spelling for the expected table, kept as int so that QCOMPARE sees the same type as the
// record's int counts. The 64-bit rates have their own sentinel, EdidUnset64.
constexpr int U = EdidUnset;

// One row holds the request given to timingFor, the expected result of Recalculate and the fields
// expected after it. The vertical counts are for the whole frame even when interlaced: 1080i60
// expects a vSync of 10 and a vTotal of 1125.
struct EngineCase {
    const char *name;
    // The kind decides which timings can be stored and how fine the clock is. The same 720p24
    // request falls back to CVT-RB for kind 0 but keeps its table row for kind 1.
    int kind;
    int mode;
    int hActive;
    int vActive; // frame lines
    bool interlaced;
    qint64 vRate;
    // False means that the mode could not compute. The porches and totals are then expected unset,
    // while the polarities still carry the mode's values, as in the GTF row at vRate 0.
    bool done;
    int hFront, hSync, hBack, vFront, vSync, vBack;
    int hTotal, vTotal;
    bool hPositive, vPositive;
    // Rates are in mHz vertically and Hz horizontally. The clock counts steps of 10 kHz for kinds
    // 0 and 1 and of 1 kHz for kind 2: 2000 x 1111 at 60 Hz is 133.32 MHz, so the CVT-RB2 row
    // expects 133320. The actual rates are worked back from the rounded clock and truncated.
    qint64 clock, actualVRate, actualHRate;
};

// The record a test starts from is the constructed one, whose snapshot holds
// the 1024 x 768 CRT timing with both polarities negative: the Exact modes
// take those.
const EngineCase engineCases[] = {
    {"Automatic PC 1080p60", 0, AutomaticPc, 1920, 1080, false, 60000, true,
     88, 44, 148, 4, 5, 36, 2200, 1125, true, true, 14850, 60000, 67500},
    {"PC window starts at 59500", 0, AutomaticPc, 1920, 1080, false, 59500, true,
     88, 44, 148, 4, 5, 36, 2200, 1125, true, true, 14727, 59503, 66940},
    {"PC window ends at 60500", 0, AutomaticPc, 1920, 1080, false, 60500, true,
     88, 44, 148, 4, 5, 36, 2200, 1125, true, true, 14974, 60501, 68063},
    {"PC 59940 uses the 60 Hz row", 0, AutomaticPc, 1920, 1080, false, 59940, true,
     88, 44, 148, 4, 5, 36, 2200, 1125, true, true, 14836, 59943, 67436},
    {"PC 60501 misses and runs CVT-RB", 0, AutomaticPc, 1920, 1080, false, 60501, true,
     48, 32, 80, 3, 5, 23, 2080, 1111, true, false, 13982, 60505, 67221},
    {"PC 2560x1440 falls back to CVT-RB", 0, AutomaticPc, 2560, 1440, false, 60000, true,
     48, 32, 80, 3, 5, 33, 2720, 1481, true, false, 24170, 60000, 88860},
    // The row's front porch of 1760 does not fit the 10 bits of the EDID descriptor.
    {"PC 720p24 kind 0 runs CVT-RB", 0, AutomaticPc, 1280, 720, false, 24000, true,
     48, 32, 80, 3, 5, 6, 1440, 734, true, false, 2537, 24002, 17618},
    {"PC 720p24 kind 1 keeps the row", 1, AutomaticPc, 1280, 720, false, 24000, true,
     1760, 40, 220, 5, 5, 20, 3300, 750, true, true, 5940, 24000, 18000},
    {"Automatic HDTV 1080i60", 0, AutomaticHdtv, 1920, 1080, true, 60000, true,
     88, 44, 148, 4, 10, 31, 2200, 1125, true, true, 7425, 60000, 33750},
    {"Automatic CRT 1024x768@60", 0, AutomaticCrt, 1024, 768, false, 60000, true,
     24, 136, 160, 3, 6, 29, 1344, 806, false, false, 6500, 60003, 48363},
    {"Native PC 1080p at 50 Hz", 0, NativePc, 1920, 1080, false, 50000, true,
     88, 44, 148, 4, 5, 36, 2200, 1125, true, true, 12375, 50000, 56250},
    {"Exact 1080p60", 0, Exact, 1920, 1080, false, 60000, true,
     48, 32, 80, 3, 5, 37, 2080, 1125, false, false, 14040, 60000, 67500},
    {"Exact reduced 1080p60 on the 25 grid", 0, ExactReduced, 1920, 1080, false, 60000, true,
     48, 32, 80, 3, 5, 12, 2080, 1100, false, false, 13728, 60000, 66000},
    {"Exact reduced 1920x1200@75 second pass", 0, ExactReduced, 1920, 1200, false, 75000, true,
     24, 32, 24, 3, 6, 16, 2000, 1225, false, false, 18375, 75000, 91875},
    {"Exact CRT 1080p60", 0, ExactCrt, 1920, 1080, false, 60000, true,
     128, 200, 392, 3, 5, 37, 2640, 1125, false, true, 17820, 60000, 67500},
    {"CVT 1080p60 takes the ceiling clock", 0, Cvt, 1920, 1080, false, 60000, true,
     128, 200, 328, 3, 5, 32, 2576, 1120, false, true, 17311, 60000, 67201},
    {"CVT-RB 1080p60", 0, CvtRb, 1920, 1080, false, 60000, true,
     48, 32, 80, 3, 5, 23, 2080, 1111, true, false, 13866, 60003, 66663},
    {"CVT-RB2 1080p60 kind 2", 2, CvtRb2, 1920, 1080, false, 60000, true,
     8, 32, 40, 17, 8, 6, 2000, 1111, true, false, 133320, 60000, 66660},
    {"GTF 1080p60", 0, Gtf, 1920, 1080, false, 60000, true,
     120, 208, 328, 1, 3, 34, 2576, 1118, false, true, 17280, 60000, 67080},
    // With no rate the fixed period estimates give a clock of one step.
    {"CVT at vRate 0", 0, Cvt, 1920, 1080, false, 0, true,
     48, 192, 240, 3, 5, 6, 2400, 1094, false, true, 1, 3, 4},
    {"CVT-RB at vRate 0", 0, CvtRb, 1920, 1080, false, 0, true,
     48, 32, 80, 3, 5, 6, 2080, 1094, true, false, 1, 4, 4},
    {"CVT-RB2 at vRate 0", 0, CvtRb2, 1920, 1080, false, 0, true,
     8, 32, 40, 1, 8, 6, 2000, 1095, true, false, 1, 4, 5},
    {"GTF at vRate 0 fails", 0, Gtf, 1920, 1080, false, 0, false,
     U, U, U, U, U, U, U, U, false, true, EdidUnset64, EdidUnset64, EdidUnset64},
    // Manual keeps the constructed porches and polarities.
    {"mode 14 computes as Manual", 0, 14, 1024, 768, false, 50000, true,
     24, 136, 160, 3, 6, 29, 1344, 806, false, false, 5417, 50006, 40305},
    {"mode -1 computes as Manual", 0, -1, 1024, 768, false, 50000, true,
     24, 136, 160, 3, 6, 29, 1344, 806, false, false, 5417, 50006, 40305},
};

// A setter of the record with a value that a test varies.
struct Setter {
    const char *name;
    // The value is always passed as qint64 so that one table serves both widths. The int setters
    // narrow it, which loses nothing as long as their values come from intExtremes.
    std::function<void(DetailedResolutionClass &, qint64)> apply;
    // Selects wideExtremes instead of intExtremes in extremeInputs. Setting it for an int setter
    // would feed it values that the cast cuts off.
    bool wide; // takes a 64-bit value
};

const Setter setters[] = {
    {"hActive", [](DetailedResolutionClass &t, qint64 v) { t.SetHActive(int(v)); }, false},
    {"hFront", [](DetailedResolutionClass &t, qint64 v) { t.SetHFront(int(v)); }, false},
    {"hSync", [](DetailedResolutionClass &t, qint64 v) { t.SetHSync(int(v)); }, false},
    {"hBack", [](DetailedResolutionClass &t, qint64 v) { t.SetHBack(int(v)); }, false},
    {"hBlank", [](DetailedResolutionClass &t, qint64 v) { t.SetHBlank(int(v)); }, false},
    {"hTotal", [](DetailedResolutionClass &t, qint64 v) { t.SetHTotal(int(v)); }, false},
    {"vActive", [](DetailedResolutionClass &t, qint64 v) { t.SetVActive(int(v)); }, false},
    {"vFront", [](DetailedResolutionClass &t, qint64 v) { t.SetVFront(int(v)); }, false},
    {"vSync", [](DetailedResolutionClass &t, qint64 v) { t.SetVSync(int(v)); }, false},
    {"vBack", [](DetailedResolutionClass &t, qint64 v) { t.SetVBack(int(v)); }, false},
    {"vBlank", [](DetailedResolutionClass &t, qint64 v) { t.SetVBlank(int(v)); }, false},
    {"vTotal", [](DetailedResolutionClass &t, qint64 v) { t.SetVTotal(int(v)); }, false},
    {"vRate", [](DetailedResolutionClass &t, qint64 v) { t.SetVRate(v); }, true},
    {"hRate", [](DetailedResolutionClass &t, qint64 v) { t.SetHRate(v); }, true},
    {"pixelClock", [](DetailedResolutionClass &t, qint64 v) { t.SetPixelClock(v); }, true},
};

// 65536 is the largest size the modes accept and 65537 the first one beyond it, so the pair tests
// both sides of the limit. The sentinels are included because a caller may hand them back as
// input.
const qint64 intExtremes[] = {0, 1, 65536, 65537, -1, -65537, EdidUnset, EdidInvalid, INT_MAX};
const qint64 wideExtremes[] = {0, 1, 65536, 65537, -1, EdidUnset64, EdidInvalid64, INT64_MAX, INT64_MIN + 2};

// Both widths are accepted because wrongValue widens the int counts to qint64 before it asks. An
// unset hBack therefore arrives as EdidUnset, not EdidUnset64.
bool isSentinel(qint64 v)
{
    return IsEdidSentinel64(v) || v == EdidUnset || v == EdidInvalid;
}

// What a value that the engine derived may be: no number, or one within its
// limits. Anything else is a wrong number. given names the values the user
// gave, which are no results.
QString wrongValue(const DetailedResolutionClass &t, const QList<QByteArray> &given)
{
    // Each entry pairs a value with the record's own verdict on it, so the limits stay defined in
    // one place. The two actual rates are held only to not being negative.
    const struct {
        const char *name;
        qint64 value;
        bool valid;
    } values[] = {
        {"hBack", t.hBack, t.IsHBackValid()},
        {"hBlank", t.hBlank, t.IsHBlankValid()},
        {"hTotal", t.hTotal, t.IsHTotalValid()},
        {"vBack", t.vBack, t.IsVBackValid()},
        {"vBlank", t.vBlank, t.IsVBlankValid()},
        {"vTotal", t.vTotal, t.IsVTotalValid()},
        {"actualPixelClock", t.actualPixelClock, t.IsActualPixelClockValid()},
        {"actualVRate", t.actualVRate, t.actualVRate >= 0},
        {"actualHRate", t.actualHRate, t.actualHRate >= 0},
    };
    for (const auto &v : values) {
        // A sentinel passes even though its validity check may reject it, since having no number
        // is an allowed outcome. The first offending value ends the search, and an empty string
        // means that none was found.
        if (!given.contains(v.name) && !isSentinel(v.value) && !v.valid)
            return QStringLiteral("%1 = %2").arg(QLatin1String(v.name)).arg(v.value);
    }
    return QString();
}

// Manual keeps what the user typed: the blanking quantity of each axis that
// blankingInput names, and the clock when it is the rate given; the
// calculator does so for the line only.
QList<QByteArray> givenValues(const DetailedResolutionClass &t, const Setter &setter)
{
    // The row is blankingInput and the column is the axis, horizontal first. With blankingInput 1
    // in Manual, hBlank and vBlank are exempt while the back porches and totals are still checked
    // as results.
    static const char *const blanking[3][2] = {{"hBack", "vBack"}, {"hBlank", "vBlank"}, {"hTotal", "vTotal"}};
    const bool manual = t.GetTimingMode() <= Manual;
    // The standard modes derive their blanking and clock themselves, so nothing is exempt from the
    // limits there.
    if (!manual && t.GetTimingMode() != VerticalTotal)
        return {};
    QList<QByteArray> given;
    const QByteArray name(setter.name);
    // In the calculator the vertical total is solved for, so a vertical value set by the test gets
    // no exemption. Names that wrongValue does not list, such as hRate, have no effect in the
    // list.
    if (manual || name.startsWith('h'))
        given << name;
    // The range test guards the array index, as blankingInput is read straight from the record.
    if (t.blankingInput >= 0 && t.blankingInput < 3) {
        given << blanking[t.blankingInput][0];
        if (manual)
            given << blanking[t.blankingInput][1];
    }
    if (t.rateInput != 0)
        given << "actualPixelClock";
    return given;
}

bool isStandardMode(int mode)
{
    // Leaves out the two modes that work on the user's own porches, Manual and VerticalTotal.
    // Those never report failure, whereas these twelve must either fail or give a valid timing.
    return mode >= AutomaticPc && mode <= Gtf;
}

// Inputs that leave nothing to compute from. The calculator solves for the
// vertical total from the clock and the line alone, so an unusable vActive
// leaves it a rate.
bool leavesNothing(int mode, const Setter &setter, qint64 value)
{
    const QByteArray name(setter.name);
    // Both ends of 1 to 65536 are usable, so of intExtremes the values 1 and 65536 must not count
    // as nothing.
    if (name == "hActive" || (name == "vActive" && mode != VerticalTotal))
        return value < 1 || value > 65536;
    // A rate of 0 is not listed because the CVT modes still compute a clock of one step from it.
    // GTF does fail at 0, but extremeInputs then checks that failure through its general branch.
    if (name == "vRate")
        return value < 0 || value == INT64_MAX;
    return false;
}

} // namespace

// The tests drive the record through its setters and read its public fields. A setter recomputes
// by itself, which is why several tests read results right after SetVRate or SetPixelClock; an
// explicit Recalculate is there for its return value.
class tst_EdidTimingEngine : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data, runs that first and then
    // calls the test once for each row. Renaming one without the other breaks the pair.
    void modes_data();
    void modes();
    void verticalTotalCalculator_data();
    void verticalTotalCalculator();
    void leavingTheCalculatorKeepsItsClock();
    void inferRates_data();
    void inferRates();
    void manualRates_data();
    void manualRates();
    void failedModeKeepsSizeRateAndPolarities();
    void extremeInputs_data();
    void extremeInputs();
    void gtfAtOneMilliHertzFails();
};

void tst_EdidTimingEngine::modes_data()
{
    QTest::addColumn<int>("index");
    // Only the index travels through the Qt data table; the test reads the row from engineCases
    // itself. A case added to the array is picked up without further change here.
    for (int i = 0; i < int(std::size(engineCases)); ++i)
        QTest::newRow(engineCases[i].name) << i;
}

void tst_EdidTimingEngine::modes()
{
    QFETCH(int, index);
    const EngineCase &c = engineCases[index];
    DetailedResolutionClass t = timingFor(c.kind, c.mode, c.hActive, c.vActive, c.interlaced, c.vRate);

    QCOMPARE(t.Recalculate(), c.done);
    QCOMPARE(t.hFront, c.hFront);
    QCOMPARE(t.hSync, c.hSync);
    QCOMPARE(t.hBack, c.hBack);
    QCOMPARE(t.vFront, c.vFront);
    QCOMPARE(t.vSync, c.vSync);
    QCOMPARE(t.vBack, c.vBack);
    QCOMPARE(t.hTotal, c.hTotal);
    QCOMPARE(t.vTotal, c.vTotal);
    QCOMPARE(t.hPolarity, c.hPositive);
    QCOMPARE(t.vPolarity, c.vPositive);
    // The clock is rounded up to a whole step. For 1080p at 59500 mHz, 2200 x 1125 x 59.5 is
    // 147.2625 MHz, or 14726.25 steps, so 14727 is expected, and that clock gives back 59503 mHz.
    QCOMPARE(t.actualPixelClock, c.clock);
    QCOMPARE(t.actualVRate, c.actualVRate);
    QCOMPARE(t.actualHRate, c.actualHRate);
    // The published values follow the actual ones; the request stays.
    QCOMPARE(t.pixelClock, c.clock);
    QCOMPARE(t.hRate, c.actualHRate);
    // The requested rate is not replaced by the reached one: in the 59500 row vRate stays 59500
    // while actualVRate is 59503. Overwriting it would make the next recalculation start from a
    // different request.
    QCOMPARE(t.vRate, c.vRate);
    QCOMPARE(t.hActive, c.hActive);
    if (c.done) {
        QCOMPARE(t.hBlank, c.hFront + c.hSync + c.hBack);
        QCOMPARE(t.vBlank, c.vFront + c.vSync + c.vBack);
        QVERIFY(t.IsTimingValid());
    } else {
        // The sum used above would add up sentinels here, so a failed mode is compared with the
        // unset value itself.
        QCOMPARE(t.hBlank, U);
        QCOMPARE(t.vBlank, U);
    }
}

void tst_EdidTimingEngine::verticalTotalCalculator_data()
{
    QTest::addColumn<bool>("interlaced");
    QTest::addColumn<qint64>("clock");
    QTest::addColumn<qint64>("rate");
    QTest::addColumn<int>("frameTotal");
    QTest::addColumn<int>("fieldTotal");

    QTest::newRow("progressive 60 Hz") << false << qint64(14850) << qint64(60000) << 1125 << 1125;
    QTest::newRow("interlaced 60 Hz") << true << qint64(7425) << qint64(60000) << 1125 << 562;
    // The clock and line length give 1350 lines per frame at 50 Hz, which is even. An interlaced
    // frame needs an odd total for its half line, so 1349 is expected, and half of it truncates to
    // 674.
    QTest::newRow("interlaced 50 Hz made odd") << true << qint64(7425) << qint64(50000) << 1349 << 674;
}

// Line length 2200 and a given clock: which vertical total reaches the rate.
void tst_EdidTimingEngine::verticalTotalCalculator()
{
    QFETCH(bool, interlaced);
    QFETCH(qint64, clock);
    QFETCH(qint64, rate);
    QFETCH(int, frameTotal);
    QFETCH(int, fieldTotal);

    DetailedResolutionClass t(0);
    t.interlaced = interlaced;
    // Both fields must agree and be set before the vertical setters, since these take per-field
    // counts and the record stores frame counts.
    t.fieldsPerFrame = interlaced ? 2 : 1;
    // Per-field values, as the editor passes them.
    t.SetHActive(1920);
    t.SetHFront(88);
    t.SetHSync(44);
    t.SetHBack(148);
    t.SetVActive(interlaced ? 540 : 1080);
    t.SetVFront(interlaced ? 2 : 4);
    t.SetVSync(5);
    // Called while the record is still in Manual, where a rate setter marks itself as the input.
    // After the switch to VerticalTotal the mark would no longer be made and rateInput would not
    // become 2.
    t.SetPixelClock(clock);
    QVERIFY(t.IsRateInput(2));
    t.SetTimingMode(VerticalTotal);
    t.SetVRate(rate);

    QCOMPARE(t.hTotal, 2200);
    QCOMPARE(t.vTotal, frameTotal);
    // The getter speaks in field lines and the member in frame lines: 1125 in vTotal reads as 562
    // here.
    QCOMPARE(t.GetVTotal(), fieldTotal);
    QCOMPARE(t.vBack, frameTotal - t.vActive - t.vFront - t.vSync);
    QCOMPARE(t.vBlank, t.vFront + t.vSync + t.vBack);
    // The user's clock and rate stay; the line rate is published.
    QCOMPARE(t.pixelClock, clock);
    QCOMPARE(t.actualPixelClock, clock);
    QCOMPARE(t.vRate, rate);
    QCOMPARE(t.hRate, clock * 10000 / 2200);
    // An interlaced frame has two fields, hence the doubled factor. In the 50 Hz row the total
    // lowered to 1349 makes the reached rate 50037 mHz, a little above the request.
    QCOMPARE(t.actualVRate, clock * (interlaced ? 20000000 : 10000000) / 2200 / frameTotal);
    // The rate setter marks nothing outside Manual.
    QCOMPARE(t.rateInput, 2);
}

void tst_EdidTimingEngine::leavingTheCalculatorKeepsItsClock()
{
    DetailedResolutionClass t(0);
    t.SetHActive(1920);
    t.SetHFront(88);
    t.SetHSync(44);
    t.SetHBack(148);
    t.SetVActive(1080);
    t.SetVFront(4);
    t.SetVSync(5);
    // Set in Manual, so it marks the vertical rate as the input; the clock given later in the
    // calculator does not change that mark.
    t.SetVRate(59500);
    t.SetTimingMode(VerticalTotal);
    t.SetPixelClock(14850);
    // rateInput 0: the clock follows the rate on the solved total, and the
    // user's clock stays.
    QCOMPARE(t.vTotal, 1134);
    QCOMPARE(t.actualPixelClock, qint64(14845));
    QCOMPARE(t.pixelClock, qint64(14850));
    QCOMPARE(t.rateInput, 0);
    t.SetTimingMode(Manual);
    // Manual publishes the derived clock again, so the user's 14850 gives way to 14845. The solved
    // total is kept rather than computed anew.
    QCOMPARE(t.pixelClock, qint64(14845));
    QCOMPARE(t.vTotal, 1134);
    QCOMPARE(t.actualVRate, qint64(59503));

    // In the calculator a given line rate marks the clock as the input.
    DetailedResolutionClass u(0);
    u.SetHRate(48000);
    QVERIFY(u.IsRateInput(1));
    u.SetTimingMode(VerticalTotal);
    QVERIFY(u.IsRateInput(2));
    QVERIFY(!u.IsRateInput(1));
}

void tst_EdidTimingEngine::inferRates_data()
{
    QTest::addColumn<int>("storedClock");
    QTest::addColumn<qint64>("vRate");
    QTest::addColumn<qint64>("actualVRate");

    QTest::newRow("whole hertz") << 14850 << qint64(60000) << qint64(60000);
    QTest::newRow("the 1000/1001 rate") << 14836 << qint64(59940) << qint64(59943);
    // 59940 would need 14836 under the rounding-up rule; 59900 would need 14826.
    QTest::newRow("exact rate") << 14835 << qint64(59939) << qint64(59939);
    // 59800 would need 14801.
    QTest::newRow("no tenth of a hertz") << 14800 << qint64(59797) << qint64(59797);
}

void tst_EdidTimingEngine::inferRates()
{
    QFETCH(int, storedClock);
    QFETCH(qint64, vRate);
    QFETCH(qint64, actualVRate);

    DetailedResolutionClass t(0);
    // The descriptor stores a clock and no rate, so Read has to infer vRate from the clock and the
    // totals of 2200 x 1125.
    QVERIFY(t.Read(data(descriptor1080p(storedClock)), 18));
    QCOMPARE(t.hBack, 148);
    QCOMPARE(t.hTotal, 2200);
    QCOMPARE(t.vBack, 36);
    QCOMPARE(t.vTotal, 1125);
    QCOMPARE(t.vRate, vRate);
    QCOMPARE(t.actualVRate, actualVRate);
    QCOMPARE(t.actualPixelClock, qint64(storedClock));
    QCOMPARE(t.pixelClock, qint64(storedClock));
    QCOMPARE(t.hRate, qint64(storedClock) * 10000 / 2200);
    // The nominal rate gives the stored clock back.
    t.SetVRate(vRate);
    QCOMPARE(t.actualPixelClock, qint64(storedClock));
}

void tst_EdidTimingEngine::manualRates_data()
{
    QTest::addColumn<int>("setter"); // 0 vRate, 1 hRate, 2 pixel clock
    QTest::addColumn<qint64>("value");
    QTest::addColumn<qint64>("clock");
    QTest::addColumn<qint64>("vRate");
    QTest::addColumn<qint64>("hRate");

    QTest::newRow("vertical rate") << 0 << qint64(60000) << qint64(14850) << qint64(60000) << qint64(67500);
    QTest::newRow("horizontal rate rounds the clock up") << 1 << qint64(67450) << qint64(14839) << qint64(59955)
                                                         << qint64(67450);
    // A line rate of 0 still yields the smallest clock, one step, and from it a vertical rate of 4
    // mHz. The given 0 itself stays in hRate.
    QTest::newRow("horizontal rate 0") << 1 << qint64(0) << qint64(1) << qint64(4) << qint64(0);
    QTest::newRow("horizontal rate beyond 64 bits") << 1 << qint64(INT64_MAX) << EdidUnset64 << EdidUnset64
                                                    << qint64(INT64_MAX);
    QTest::newRow("pixel clock") << 2 << qint64(7425) << qint64(7425) << qint64(30000) << qint64(33750);
    QTest::newRow("pixel clock 0") << 2 << qint64(0) << qint64(0) << EdidUnset64 << EdidUnset64;
    // The clock is kept as given, but one step beyond 2^24 no rates are derived from it.
    QTest::newRow("pixel clock above 2^24 steps") << 2 << qint64(0x1000001) << qint64(0x1000001) << EdidUnset64
                                                  << EdidUnset64;
}

// Manual: the porches are the user's, one rate gives the others.
void tst_EdidTimingEngine::manualRates()
{
    QFETCH(int, setter);
    QFETCH(qint64, value);
    QFETCH(qint64, clock);
    QFETCH(qint64, vRate);
    QFETCH(qint64, hRate);

    DetailedResolutionClass t(0);
    QVERIFY(t.Read(data(descriptor1080p(14850)), 18));
    if (setter == 0)
        t.SetVRate(value);
    else if (setter == 1)
        t.SetHRate(value);
    else
        t.SetPixelClock(value);
    // The setter numbers in the data match the values of rateInput, so the column doubles as the
    // expected mark.
    QCOMPARE(t.rateInput, setter);
    QCOMPARE(t.hTotal, 2200);
    QCOMPARE(t.vTotal, 1125);
    QCOMPARE(t.actualPixelClock, clock);
    QCOMPARE(t.vRate, vRate);
    QCOMPARE(t.hRate, hRate);
    // With a rate as input the published clock must follow the derived one, including the unset
    // result of the overflowing line rate. With setter 2 the clock is the input itself.
    if (setter != 2)
        QCOMPARE(t.pixelClock, clock);
}

void tst_EdidTimingEngine::failedModeKeepsSizeRateAndPolarities()
{
    DetailedResolutionClass t = timingFor(0, Cvt, 1920, 1080, false, 60000);
    t.SetVRate(-5);
    QCOMPARE(t.Recalculate(), false);
    for (qint64 v : derivedOf(t))
        QCOMPARE(v, qint64(EdidUnset));
    for (qint64 v : derivedRatesOf(t))
        QCOMPARE(v, EdidUnset64);
    QCOMPARE(t.hActive, 1920);
    QCOMPARE(t.vActive, 1080);
    QCOMPARE(t.vRate, qint64(-5));
    // These are the CVT polarities. The constructed record has both negative, so a positive
    // vertical one shows that the failure did not reset them.
    QCOMPARE(t.hPolarity, false);
    QCOMPARE(t.vPolarity, true);
    // The next good input brings everything back.
    t.SetVRate(60000);
    // No Recalculate is called in between, so this also checks that the setter alone recovers the
    // record.
    QCOMPARE(t.actualPixelClock, qint64(17311));
}

void tst_EdidTimingEngine::extremeInputs_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("interlaced");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("setter");
    for (int kind : {0, 2}) {
        for (bool interlaced : {false, true}) {
            for (int mode = 0; mode <= VerticalTotal; ++mode) {
                // Two kinds, two scan types, fourteen modes and fifteen setters make 840 rows, and
                // each row runs nine values. The values stay out of the row names, which is why
                // the messages carry them.
                for (int s = 0; s < int(std::size(setters)); ++s) {
                    QTest::addRow("kind %d %s mode %d %s", kind, interlaced ? "i" : "p", mode, setters[s].name)
                        << kind << interlaced << mode << s;
                }
            }
        }
    }
}

// Whatever the value, the record holds no number or a plausible one; a
// failed mode leaves every dependent value unset.
void tst_EdidTimingEngine::extremeInputs()
{
    QFETCH(int, kind);
    QFETCH(bool, interlaced);
    QFETCH(int, mode);
    QFETCH(int, setter);
    const Setter &s = setters[setter];

    // A failing check returns from the lambda only, so the loop below goes on with the next value.
    // Each call builds a fresh record, so one extreme value cannot affect the next.
    auto check = [&](qint64 value) {
        DetailedResolutionClass t(descriptorTypeOfKind(kind));
        t.interlaced = interlaced;
        t.fieldsPerFrame = interlaced ? 2 : 1;
        t.SetTimingMode(mode);
        // Applied after the mode is set, so the setter acts under that mode's rules, for example
        // whether a rate setter marks itself as the input.
        s.apply(t, value);
        const QString at = QStringLiteral(" at %1").arg(value);
        const bool done = t.Recalculate();
        if (!done) {
            for (qint64 v : derivedOf(t))
                QVERIFY2(v == EdidUnset, qPrintable(QStringLiteral("a failed mode left a count") + at));
            for (qint64 v : derivedRatesOf(t))
                QVERIFY2(v == EdidUnset64, qPrintable(QStringLiteral("a failed mode left a rate") + at));
        } else if (isStandardMode(mode)) {
            // Manual and the calculator are left out because they can complete with porches from
            // the user that make no valid timing.
            QVERIFY2(t.IsTimingValid(), qPrintable(QStringLiteral("a done mode is not valid") + at));
        }
        const QString wrong = wrongValue(t, givenValues(t, s));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong + at));
        if (leavesNothing(mode, s, value)) {
            if (isStandardMode(mode)) {
                QVERIFY2(!done, qPrintable(QStringLiteral("computed from nothing") + at));
            } else {
                QVERIFY2(done, qPrintable(QStringLiteral("Manual and the calculator never fail") + at));
                // Since these two modes report success even without usable input, the unset rate
                // is what shows that nothing was computed.
                QVERIFY2(t.actualVRate == EdidUnset64,
                         qPrintable(QStringLiteral("a rate from nothing") + at));
            }
        }
        // Whatever is encodable writes, and only that.
        uchar out[20] = {};
        QCOMPARE(t.Write(out, sizeof out), t.IsEncodable());
    };

    if (s.wide) {
        for (qint64 value : wideExtremes)
            check(value);
    } else {
        for (qint64 value : intExtremes)
            check(value);
    }
}

// At rates of a few mHz the GTF duty cycle is negative: the mode fails
// without forming a blanking product beyond 64 bits.
void tst_EdidTimingEngine::gtfAtOneMilliHertzFails()
{
    // The second width is the largest accepted size, which makes the blanking product as large as
    // it can get.
    for (int hActive : {1920, 65536}) {
        DetailedResolutionClass t = timingFor(1, Gtf, hActive, 1080, false, 1);
        QVERIFY(!t.Recalculate());
        QCOMPARE(t.hBack, U);
        QCOMPARE(t.actualPixelClock, EdidUnset64);
    }
    // CVT bounds its duty cycle and still gives a timing at one step of clock.
    DetailedResolutionClass cvt = timingFor(0, Cvt, 1920, 1080, false, 1);
    QVERIFY(cvt.Recalculate());
    QCOMPARE(cvt.actualPixelClock, qint64(1));
}

// The test needs no window system, so a QCoreApplication is enough. The moc file is included after
// it because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(tst_EdidTimingEngine)
#include "tst_EdidTimingEngine.moc"

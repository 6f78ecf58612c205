#include "EdidModel/DetailedResolutionClass.h"

#include "EdidModel/KnownTimings.h"

#include <algorithm>
#include <climits>

// The fourteen timing modes: each fills the porches, totals and clock of the
// timing from what the operator gave, by its own rule.

namespace {

bool inRange(qint64 value, qint64 low, qint64 high)
{
    return value >= low && value <= high;
}

// A period in picoseconds is this over a rate in mHz.
constexpr qint64 PeriodScale = 1'000'000'000'000'000;
// The minimum time of vertical sync and back porch (CVT, GTF) and of the
// vertical blanking (CVT reduced blanking), in picoseconds.
constexpr qint64 MinVSyncBackPorch = 550'000'000;
constexpr qint64 MinReducedVBlank = 460'000'000;
// The CVT and GTF blanking duty cycle, in units of 10^-9 percent:
// (DutyOffset - line period in ps) x DutyGradient.
constexpr qint64 DutyOffset = 100'000'000;
constexpr qint64 DutyGradient = 300;
constexpr qint64 CvtMinDuty = 20'000'000'000;
constexpr qint64 FullDuty = 100'000'000'000;

// Exact reduced takes a second, tighter pass for modes up to 2560 x 960 whose
// first clock is above 165 MHz.
constexpr qint64 ExactSecondPassMaxArea = 2'457'600;
constexpr qint64 ExactSecondPassMinMHz = 165;

// A computed count that leaves the int range is no count.
int toCount(qint64 value)
{
    return inRange(value, qint64(INT_MIN) + 2, INT_MAX) ? int(value) : EdidUnset;
}

int roundUpToGrid(int value, int grid)
{
    return value < 0 ? value : toCount((qint64(value) + grid - 1) / grid * grid);
}

// The smallest odd multiple of grid not below value: an interlaced frame
// total is odd.
int roundUpToOddGrid(int value, int grid)
{
    return value < 0 ? value : toCount((qint64(value) + grid - 1) / (2 * grid) * (2 * grid) + grid);
}

} // namespace

bool DetailedResolutionClass::Recalculate()
{
    const bool done = RunComputation(timingMode);
    if (!done)
        ClearDerived();
    return done;
}

bool DetailedResolutionClass::RunComputation(int mode)
{
    static constexpr Computation computations[TimingModeCount] = {
        &DetailedResolutionClass::ComputeManual,
        &DetailedResolutionClass::ComputeAutomaticPc,
        &DetailedResolutionClass::ComputeAutomaticHdtv,
        &DetailedResolutionClass::ComputeAutomaticCrt,
        &DetailedResolutionClass::ComputeNativePc,
        &DetailedResolutionClass::ComputeNativeHdtv,
        &DetailedResolutionClass::ComputeExact,
        &DetailedResolutionClass::ComputeExactReduced,
        &DetailedResolutionClass::ComputeExactCrt,
        &DetailedResolutionClass::ComputeCvt,
        &DetailedResolutionClass::ComputeCvtRb,
        &DetailedResolutionClass::ComputeCvtRb2,
        &DetailedResolutionClass::ComputeGtf,
        &DetailedResolutionClass::ComputeVerticalTotal,
    };
    const Computation compute = inRange(mode, 0, TimingModeCount - 1) ? computations[mode] : &DetailedResolutionClass::ComputeManual;
    return (this->*compute)();
}

// The steps that derive the two other blanking quantities of each axis from
// the one the user gave, by blankingInput; the calculator runs only the
// horizontal ones.
void DetailedResolutionClass::RunBlankingSteps(bool vertical)
{
    struct BlankingSteps {
        Step hFirst, hSecond, vFirst, vSecond;
    };
    static constexpr BlankingSteps byInput[3] = {
        {&DetailedResolutionClass::CalcHBlank, &DetailedResolutionClass::CalcHTotal,
         &DetailedResolutionClass::CalcVBlank, &DetailedResolutionClass::CalcVTotal},
        {&DetailedResolutionClass::CalcHBackFromBlank, &DetailedResolutionClass::CalcHTotal,
         &DetailedResolutionClass::CalcVBackFromBlank, &DetailedResolutionClass::CalcVTotal},
        {&DetailedResolutionClass::CalcHBackFromTotal, &DetailedResolutionClass::CalcHBlank,
         &DetailedResolutionClass::CalcVBackFromTotal, &DetailedResolutionClass::CalcVBlank},
    };
    if (!inRange(blankingInput, 0, 2))
        return;
    const BlankingSteps &steps = byInput[blankingInput];
    (this->*steps.hFirst)();
    (this->*steps.hSecond)();
    if (vertical) {
        (this->*steps.vFirst)();
        (this->*steps.vSecond)();
    }
}

bool DetailedResolutionClass::ComputeManual()
{
    static constexpr Pass rateSteps[3] = {
        &DetailedResolutionClass::ManualFromVRate,
        &DetailedResolutionClass::ManualFromHRate,
        &DetailedResolutionClass::ManualFromPixelClock,
    };
    RunBlankingSteps(true);
    if (inRange(rateInput, 0, 2)) {
        // Taken out of the table first: GCC's bounds check misreads a call
        // through an indexed member pointer.
        const Pass step = rateSteps[rateInput];
        (this->*step)();
    }
    return true;
}

void DetailedResolutionClass::ManualFromVRate()
{
    CalcPixelClock();
    CalcActualVRate();
    CalcActualHRate();
    Publish();
}

void DetailedResolutionClass::ManualFromHRate()
{
    actualPixelClock = EdidUnset64;
    if (hRate >= 0 && IsHTotalValid()) {
        const qint64 factor = LineFactor();
        if (hRate == 0) {
            actualPixelClock = 1;
        } else if (hRate <= (INT64_MAX - (factor - 1)) / hTotal) {
            actualPixelClock = (qint64(hTotal) * hRate + factor - 1) / factor;
            if (!IsActualPixelClockValid())
                actualPixelClock = EdidUnset64;
        }
    }
    CalcActualVRate();
    CalcActualHRate();
    vRate = actualVRate;
    pixelClock = actualPixelClock;
}

void DetailedResolutionClass::ManualFromPixelClock()
{
    actualPixelClock = pixelClock;
    CalcActualVRate();
    CalcActualHRate();
    vRate = actualVRate;
    hRate = actualHRate;
}

bool DetailedResolutionClass::ComputeVerticalTotal()
{
    RunBlankingSteps(false);
    CalcVTotalFromClock();
    CalcVBackFromTotal();
    CalcVBlank();
    if (rateInput == 0)
        CalcPixelClock();
    else
        actualPixelClock = pixelClock;
    CalcActualVRate();
    CalcActualHRate();
    hRate = actualHRate;
    return true;
}

bool DetailedResolutionClass::ComputeAutomaticPc()
{
    return ComputeAutomatic(PcTimings, true, false, &DetailedResolutionClass::ComputeCvtRb);
}

bool DetailedResolutionClass::ComputeAutomaticHdtv()
{
    return ComputeAutomatic(HdtvTimings, true, true, &DetailedResolutionClass::ComputeCvtRb);
}

bool DetailedResolutionClass::ComputeAutomaticCrt()
{
    return ComputeAutomatic(CrtTimings, false, true, &DetailedResolutionClass::ComputeCvt);
}

bool DetailedResolutionClass::ComputeAutomatic(const KnownTimingRow *table, bool hPositive, bool vPositive,
                                               Computation fallback)
{
    hPolarity = hPositive;
    vPolarity = vPositive;
    if (!AreInputsUsable())
        return false;
    const KnownTimingRow *row = FindKnownTiming(table, hActive, vActive, interlaced, vRate);
    if (!row)
        return (this->*fallback)();
    hFront = row->hFront;
    hSync = row->hSync;
    hBack = row->hBack;
    vFront = row->vFront;
    vSync = row->vSync;
    vBack = row->vBack;
    hPolarity = row->hPolarity != 0;
    vPolarity = row->vPolarity != 0;
    CalcHBlank();
    CalcHTotal();
    CalcVBlank();
    CalcVTotal();
    CalcPixelClock();
    CalcActualVRate();
    CalcActualHRate();
    Publish();
    // A published timing whose porches the descriptor cannot hold, although
    // its size and clock would fit, is replaced by the formula's.
    if (!IsEncodable() && FitsHActive() && FitsVActive() && FitsActualPixelClock())
        return (this->*fallback)();
    return IsTimingValid();
}

bool DetailedResolutionClass::ComputeNativePc()
{
    return ComputeNative(true, false, &DetailedResolutionClass::ComputeAutomaticPc);
}

bool DetailedResolutionClass::ComputeNativeHdtv()
{
    return ComputeNative(true, true, &DetailedResolutionClass::ComputeAutomaticHdtv);
}

// The porches and totals of the format's native timing; only the clock
// follows the requested rate.
bool DetailedResolutionClass::ComputeNative(bool hPositive, bool vPositive, Computation automatic)
{
    hPolarity = hPositive;
    vPolarity = vPositive;
    if (!AreInputsUsable())
        return false;
    const qint64 requested = vRate;
    vRate = FindNativeRate(hActive, vActive, interlaced);
    (this->*automatic)();
    vRate = requested;
    CalcPixelClock();
    CalcActualVRate();
    CalcActualHRate();
    Publish();
    return IsTimingValid();
}

bool DetailedResolutionClass::ComputeExact()
{
    return ComputeExactGrid(false);
}

bool DetailedResolutionClass::ComputeExactReduced()
{
    return ComputeExactGrid(true);
}

bool DetailedResolutionClass::ComputeExactGrid(bool reduced)
{
    hPolarity = snapshot.hPolarity;
    vPolarity = snapshot.vPolarity;
    if (!AreInputsUsable())
        return false;
    hFront = 48;
    hSync = 32;
    // The smallest multiple of 80 (interlaced 160) above hActive + 80.
    const int firstHTotal = interlaced ? (hActive + 240) / 160 * 160 : (hActive + 160) / 80 * 80;
    SetExactTotals(firstHTotal, reduced && (firstHTotal % 400 == 0 || vRate % 5000 == 0));
    DeriveExactPorches();
    if (reduced && !interlaced && qint64(hActive) * vActive <= ExactSecondPassMaxArea
        && actualPixelClock > ExactSecondPassMinMHz * ClockUnit()) {
        hFront = 24;
        hSync = 32;
        // The smallest multiple of 80 above hActive + 56.
        const int secondHTotal = (hActive + 136) / 80 * 80;
        SetExactTotals(secondHTotal, secondHTotal % 400 == 0 || vRate % 5000 == 0);
        DeriveExactPorches();
    }
    CalcActualVRate();
    CalcActualHRate();
    Publish();
    return IsTimingValid();
}

// hTotal as given; vTotal the smallest multiple of the grid (125, or 25 for
// the fine grid) above the active lines, front porch and sync, an odd
// multiple when interlaced.
void DetailedResolutionClass::SetExactTotals(int hTotalValue, bool fineVerticalGrid)
{
    hTotal = hTotalValue;
    vFront = int(3 * Fields());
    vSync = AspectSyncLines() * int(Fields());
    const qint64 grid = fineVerticalGrid ? 25 : 125;
    const qint64 lines = qint64(vActive) + vFront + vSync;
    vTotal = toCount(interlaced ? (lines + grid) / (2 * grid) * (2 * grid) + grid : (lines + grid) / grid * grid);
}

void DetailedResolutionClass::DeriveExactPorches()
{
    CalcHBackFromTotal();
    CalcHBlank();
    CalcVBackFromTotal();
    CalcVBlank();
    CalcPixelClock();
}

bool DetailedResolutionClass::ComputeExactCrt()
{
    hPolarity = snapshot.hPolarity;
    vPolarity = snapshot.vPolarity;
    if (!AreInputsUsable())
        return false;
    ComputeCvt();
    // CVT's porches and syncs stay; the back porches take up the rounding.
    hTotal = roundUpToGrid(hTotal, interlaced ? 160 : 80);
    vTotal = interlaced ? roundUpToOddGrid(vTotal, 125) : roundUpToGrid(vTotal, 125);
    CalcHBackFromTotal();
    CalcHBlank();
    CalcVBackFromTotal();
    CalcVBlank();
    CalcPixelClock();
    CalcActualVRate();
    CalcActualHRate();
    Publish();
    return IsTimingValid();
}

bool DetailedResolutionClass::ComputeCvt()
{
    return ComputeStandard(false, true, &DetailedResolutionClass::CvtPass);
}

bool DetailedResolutionClass::ComputeCvtRb()
{
    return ComputeStandard(true, false, &DetailedResolutionClass::CvtRbPass);
}

bool DetailedResolutionClass::ComputeCvtRb2()
{
    return ComputeStandard(true, false, &DetailedResolutionClass::CvtRb2Pass);
}

bool DetailedResolutionClass::ComputeGtf()
{
    return ComputeStandard(false, true, &DetailedResolutionClass::GtfPass);
}

// The formula once for the requested rate and once more for the rate that
// reached; the clock is the ceiling clock of that second rate.
bool DetailedResolutionClass::ComputeStandard(bool hPositive, bool vPositive, Pass pass)
{
    hPolarity = hPositive;
    vPolarity = vPositive;
    if (!AreInputsUsable())
        return false;
    (this->*pass)();
    CalcPixelClock();
    CalcActualVRate();
    const qint64 requested = vRate;
    vRate = actualVRate;
    (this->*pass)();
    CalcPixelClock();
    CalcActualVRate();
    CalcActualHRate();
    Publish();
    vRate = requested;
    return IsTimingValid();
}

// VESA CVT without margins.
void DetailedResolutionClass::CvtPass()
{
    if (!AreInputsUsable())
        return;
    const qint64 k = Fields();
    const qint64 i = HalfLine();
    const qint64 period = vRate == 0 ? MinVSyncBackPorch
                                     : (k * PeriodScale / vRate - k * MinVSyncBackPorch) / (vActive + 3 * k + i);
    const qint64 duty = std::max((DutyOffset - period) * DutyGradient, CvtMinDuty);
    const qint64 blank = hActive * duty / (FullDuty - duty) / 16 * 16;
    const qint64 sync = (hActive + blank) / 100 * 8;
    hSync = toCount(sync);
    hBack = toCount(blank / 2);
    hFront = toCount(blank / 2 - sync);
    vFront = int(3 * k);
    vSync = AspectSyncLines() * int(k);
    vBack = period <= 0 ? EdidUnset : toCount(std::max(k * (MinVSyncBackPorch / period + 1) + i - vSync, i + 6 * k));
    CalcHBlank();
    CalcHTotal();
    CalcVBlank();
    CalcVTotal();
}

void DetailedResolutionClass::SetReducedHorizontal(int front, int sync, int back)
{
    hFront = front;
    hSync = sync;
    hBack = back;
    hBlank = front + sync + back;
    if (!IsHBlankValid())
        hBlank = EdidUnset;
    hTotal = EdidUnset;
    if (IsHBackValid()) {
        hTotal = hActive + front + sync + back;
        if (!IsHTotalValid())
            hTotal = EdidUnset;
    }
}

void DetailedResolutionClass::CvtRbPass()
{
    if (!AreInputsUsable())
        return;
    const qint64 k = Fields();
    const qint64 i = HalfLine();
    SetReducedHorizontal(48, 32, 80);
    vFront = int(3 * k);
    vSync = AspectSyncLines() * int(k);
    const qint64 period = vRate == 0 ? MinReducedVBlank : (k * PeriodScale / vRate - k * MinReducedVBlank) / vActive;
    vBack = period <= 0 ? EdidUnset
                        : toCount(std::max(k * (MinReducedVBlank / period + 1) - vSync - vFront + i, i + 6 * k));
    CalcVBlank();
    CalcVTotal();
}

void DetailedResolutionClass::CvtRb2Pass()
{
    if (!AreInputsUsable())
        return;
    const qint64 k = Fields();
    const qint64 i = HalfLine();
    SetReducedHorizontal(8, 32, 40);
    vSync = int(8 * k);
    vBack = int(6 * k + i);
    const qint64 period = vRate == 0 ? MinReducedVBlank : (k * PeriodScale / vRate - k * MinReducedVBlank) / vActive;
    vFront = period <= 0 ? EdidUnset
                         : toCount(std::max(k * (MinReducedVBlank / period + 1) + i - vSync - vBack, k));
    CalcVBlank();
    CalcVTotal();
}

// VESA GTF with its default parameters.
void DetailedResolutionClass::GtfPass()
{
    if (!AreInputsUsable())
        return;
    const qint64 k = Fields();
    const qint64 i = HalfLine();
    const qint64 period = vRate == 0 ? MinVSyncBackPorch
                                     : (k * PeriodScale / vRate - k * MinVSyncBackPorch) / (vActive + k + i);
    const qint64 duty = (DutyOffset - period) * DutyGradient;
    if (duty < 0) {
        // A negative duty cycle always ends in a negative back porch; the
        // blanking product would leave 64 bits at rates of a few mHz.
        hBack = EdidUnset;
    } else {
        const qint64 blank = (hActive * duty / (FullDuty - duty) + 8) / 16 * 16;
        const qint64 sync = (hActive + blank + 50) / 100 * 8;
        hSync = toCount(sync);
        hBack = toCount(blank / 2);
        hFront = toCount(blank / 2 - sync);
    }
    vFront = int(k);
    vSync = int(3 * k);
    vBack = period <= 0 ? EdidUnset : toCount((2 * MinVSyncBackPorch / period + 1) / 2 * k + i - 3 * k);
    CalcHBlank();
    CalcHTotal();
    CalcVBlank();
    CalcVTotal();
}

/*
 * Translates a detailed timing between its bytes, an 18-byte EDID descriptor or a 20-byte
 * DisplayID timing, and whole-frame fields, and works out porches, totals and rates from them.
 * Read fills the stored fields, InferRates derives the rest, and TakeSnapshot keeps the result for
 * RestoreSnapshot. Setters store a value unchecked, some note which input now leads, and the
 * timing ones call Recalculate. The Is...Valid checks use the engine's wide limits, while the
 * Fits... checks use those of descriptorKind and decide through IsEncodable whether Write may run.
 * A failed step leaves an unset marker that later steps reject.
 */
#include "EdidModel/DetailedResolutionClass.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

// Limits of the descriptor fields, by descriptor kind. Kind 0 has the field
// widths of the 18-byte descriptor; kinds 1 and 2 the 20-byte layout, whose
// 16-bit fields hold the value minus 1, with 15-bit front porches and a
// 24-bit clock.
struct KindLimits {
    // Vertical limits apply to the result of ToFieldLines, so to lines per field for an interlaced
    // EDID timing. Back porch has no maximum here because it is what blanking leaves after front
    // porch and sync.
    int hActiveMin, hActiveMax;
    int hFrontMin, hFrontMax;
    int hSyncMin, hSyncMax;
    int hBackMin;
    int hBlankMax;
    int vActiveMin, vActiveMax;
    int vFrontMin, vFrontMax;
    int vSyncMin, vSyncMax;
    int vBackMin;
    int vBlankMax;
    qint64 clockMin, clockMax;
    int clockUnit; // clock units per MHz
};

// The maxima follow from the bit widths: in the first row 12 bits give 4095, 10 bits 1023 and 6
// bits 63, and a clock of 0xFFFF at 100 steps per MHz is 655.35 MHz.
constexpr KindLimits Limits[] = {
    {1, 4095, 1, 1023, 1, 1023, 0, 4095, 1, 4095, 1, 63, 1, 63, 0, 4095, 1, 0xFFFF, 100},
    {1, 0x10000, 1, 0x8000, 1, 0x10000, 0, 0x10000, 1, 0x10000, 1, 0x8000, 1, 0x10000, 0, 0x10000, 1, 0x1000000, 100},
    {1, 0x10000, 1, 0x8000, 1, 0x10000, 0, 0x10000, 1, 0x10000, 1, 0x8000, 1, 0x10000, 0, 0x10000, 1, 0x1000000, 1000},
};

const KindLimits &limitsOf(int kind)
{
    // A kind other than 1 or 2 uses the EDID row, so the index cannot leave the table.
    return Limits[kind == 1 || kind == 2 ? kind : 0];
}

int kindOfType(int descriptorType)
{
    return descriptorType == 1 ? 1 : descriptorType == 7 ? 2 : 0;
}

// The engine computes within fixed limits of its own, those of the widest
// layout; the bounds it uses take their table values from kind 1.
constexpr int EngineKind = 1;
// EngineActiveMax to EngineBlankMax repeat the maxima of the 20-byte rows and must change together
// with them. EngineClockSteps is in steps of 0.01 MHz and is scaled for finer units where it is
// used.
constexpr int EngineActiveMax = 0x10000;
constexpr int EngineFrontMax = 0x8000;
constexpr int EngineSyncMax = 0x10000;
constexpr int EngineBlankMax = 0x10000;
constexpr qint64 EngineClockSteps = 0x1000000;

constexpr int VerticalTotalMode = 13;

bool inRange(qint64 value, qint64 low, qint64 high)
{
    return value >= low && value <= high;
}

bool hActiveUsable(int hActive)
{
    return inRange(hActive, 1, EngineActiveMax);
}

bool hFrontUsable(int hFront)
{
    return inRange(hFront, 1, EngineFrontMax);
}

bool hSyncUsable(int hSync)
{
    return inRange(hSync, 1, EngineSyncMax);
}

// The clock in the steps of another kind; a value that cannot be scaled
// (a sentinel, or a product beyond 64 bits) is no clock.
qint64 rescaleClock(qint64 clock, int fromUnit, int toUnit)
{
    qint64 product = 0;
    if (IsEdidSentinel64(clock) || __builtin_mul_overflow(clock, qint64(toUnit), &product))
        return EdidInvalid64;
    // Division drops what the coarser step cannot hold: 148352 steps of 0.001 MHz become 14835
    // steps of 0.01 MHz, while 14850 the other way gives 148500 exactly.
    return product / fromUnit;
}

// The CVT vertical sync widths by aspect ratio, each window about 2 percent
// either side, keyed by vActive x 4000 / hActive.
struct AspectSyncWindow {
    qint64 from;
    qint64 to;
    int lines;
};

constexpr AspectSyncWindow AspectSyncWindows[] = {
    {2205, 2295, 5}, // 16:9
    {2352, 2448, 7}, // 15:9
    {2450, 2550, 6}, // 16:10
    {2940, 3060, 4}, // 4:3
    {3136, 3264, 7}, // 5:4
};
constexpr int OtherAspectSyncLines = 10;

// Indexed by timing mode: entry 0 is the manual mode that the setters test for, and the last entry
// must stay at VerticalTotalMode.
const char *const TimingModeNames[] = {
    "Manual",
    "Automatic PC",
    "Automatic HDTV",
    "Automatic CRT",
    "Native PC",
    "Native HDTV",
    "Exact",
    "Exact reduced",
    "Exact CRT",
    "CVT standard",
    "CVT-RB standard",
    "CVT-RB2 standard",
    "GTF standard",
    "Vertical total calculator",
};

int le16(const uchar *p)
{
    return p[0] | p[1] << 8;
}

void putLe16(uchar *p, int value)
{
    p[0] = uchar(value & 0xFF);
    p[1] = uchar((value >> 8) & 0xFF);
}

constexpr int EdidDescriptorSize = 18;
constexpr int DisplayIdTimingSize = 20;
// Byte 17 of an EDID descriptor: digital separate sync, and the stereo bits.
constexpr uchar EdidDigitalSeparateSync = 0x18;
constexpr int EdidStereoMask = 0x61;
constexpr int EdidStereoNone = 0x01;
constexpr int DisplayIdStereoMask = 0x60;

} // namespace

DetailedResolutionClass::DetailedResolutionClass(int descriptorType)
{
    hActive = 1024;
    vActive = 768;
    vRate = 60000;
    // The mode stays Manual; only the first values come from the CRT table.
    ComputeAutomaticCrt();
    // Taken before the kind is set: SetDescriptorKind rescales the snapshot's clock along with the
    // current one, so both end up in the same steps.
    TakeSnapshot();
    SetDescriptorKind(descriptorType);
}

// ---------------------------------------------------------------------------
// Bytes

bool DetailedResolutionClass::Read(const uchar *bytes, int length)
{
    if (!bytes)
        return false;
    if (descriptorKind == 0) {
        // Both clock bytes 0 mark a display descriptor, not a timing.
        if (length < EdidDescriptorSize || (bytes[0] == 0 && bytes[1] == 0))
            return false;
        ReadEdidDescriptor(bytes);
    } else {
        if (length < DisplayIdTimingSize)
            return false;
        ReadDisplayIdTiming(bytes);
    }
    // The bytes hold neither back porches, totals nor rates; these are derived here from blanking
    // and clock.
    InferRates();
    TakeSnapshot();
    return true;
}

void DetailedResolutionClass::ReadEdidDescriptor(const uchar *b)
{
    actualPixelClock = le16(b);
    // The high nibble of byte 4 tops up the active width and the low nibble the blanking. Bytes
    // 0x80, 0x18, 0x71 give 0x780 = 1920 active and 0x118 = 280 blanking.
    hActive = b[2] | (b[4] >> 4) << 8;
    hBlank = b[3] | (b[4] & 0x0F) << 8;
    vActive = b[5] | (b[7] >> 4) << 8;
    vBlank = b[6] | (b[7] & 0x0F) << 8;
    // Byte 11 carries the top two bits of all four porch and sync values, from the horizontal
    // front porch in bits 7 and 6 down to the vertical sync in bits 1 and 0.
    hFront = b[8] | (b[11] >> 6) << 8;
    hSync = b[9] | ((b[11] >> 4) & 0x03) << 8;
    vFront = (b[10] >> 4) | ((b[11] >> 2) & 0x03) << 4;
    vSync = (b[10] & 0x0F) | (b[11] & 0x03) << 4;
    interlaced = (b[17] & 0x80) != 0;
    stereoFlags = b[17] & EdidStereoMask;
    // Bit 0 means nothing without one of the other two stereo bits, so this pattern is stored as
    // no stereo and GetDescription does not add its 3D mark.
    if (stereoFlags == EdidStereoNone)
        stereoFlags = 0;
    vPolarity = (b[17] & 0x04) != 0;
    hPolarity = (b[17] & 0x02) != 0;
    preferred = false;
    fieldsPerFrame = interlaced ? 2 : 1;
    // The descriptor counts lines per field, the members count lines per frame. The two fields
    // share one extra line: 540 active and 22 blanking become 1080 and 45, a total of 1125.
    if (interlaced) {
        vActive *= 2;
        vFront *= 2;
        vSync *= 2;
        vBlank = vBlank * 2 + 1;
    }
}

void DetailedResolutionClass::ReadDisplayIdTiming(const uchar *b)
{
    // DisplayID stores each number minus 1, so bytes 01 3A 00 are 14849 and mean a clock of 14850.
    // A stored 0 is therefore a valid 1, and no pattern marks an empty timing.
    actualPixelClock = (qint64(b[0]) | qint64(b[1]) << 8 | qint64(b[2]) << 16) + 1;
    preferred = (b[3] & 0x80) != 0;
    stereoFlags = b[3] & DisplayIdStereoMask;
    interlaced = (b[3] & 0x10) != 0;
    hActive = le16(b + 4) + 1;
    hBlank = le16(b + 6) + 1;
    // The top bit of this word is the sync polarity, read from byte 9 below, and must be masked
    // off before the 1 is added.
    hFront = (le16(b + 8) & 0x7FFF) + 1;
    hPolarity = (b[9] & 0x80) != 0;
    hSync = le16(b + 10) + 1;
    vActive = le16(b + 12) + 1;
    vBlank = le16(b + 14) + 1;
    vFront = (le16(b + 16) & 0x7FFF) + 1;
    vPolarity = (b[17] & 0x80) != 0;
    vSync = le16(b + 18) + 1;
    fieldsPerFrame = interlaced ? 2 : 1;
}

bool DetailedResolutionClass::Write(uchar *out, int length)
{
    // A timing that does not fit is refused before a byte of out is touched.
    if (!out || !IsEncodable())
        return false;
    if (length < (descriptorKind == 0 ? EdidDescriptorSize : DisplayIdTimingSize))
        return false;
    if (descriptorKind == 0)
        WriteEdidDescriptor(out);
    else
        WriteDisplayIdTiming(out);
    return true;
}

void DetailedResolutionClass::WriteEdidDescriptor(uchar *out)
{
    // The descriptor holds fields; the halving rounds the blanking's half
    // line away.
    const int va = interlaced ? vActive / 2 : vActive;
    const int vf = interlaced ? vFront / 2 : vFront;
    const int vs = interlaced ? vSync / 2 : vSync;
    const int vb = interlaced ? vBlank / 2 : vBlank;
    const qint64 clock = actualPixelClock;
    out[0] = uchar(clock & 0xFF);
    out[1] = uchar((clock >> 8) & 0xFF);
    out[2] = uchar(hActive & 0xFF);
    out[3] = uchar(hBlank & 0xFF);
    out[4] = uchar(((hActive >> 8) & 0x0F) << 4 | ((hBlank >> 8) & 0x0F));
    out[5] = uchar(va & 0xFF);
    out[6] = uchar(vb & 0xFF);
    out[7] = uchar(((va >> 8) & 0x0F) << 4 | ((vb >> 8) & 0x0F));
    out[8] = uchar(hFront & 0xFF);
    out[9] = uchar(hSync & 0xFF);
    out[10] = uchar((vf & 0x0F) << 4 | (vs & 0x0F));
    out[11] = uchar(((hFront >> 8) & 0x03) << 6 | ((hSync >> 8) & 0x03) << 4 | ((vf >> 4) & 0x03) << 2 | ((vs >> 4) & 0x03));
    // Image size in millimetres from the active size; no border.
    const int width = hActive / 4;
    const int height = va / 4;
    out[12] = uchar(width & 0xFF);
    out[13] = uchar(height & 0xFF);
    out[14] = uchar(((width >> 8) & 0x0F) << 4 | ((height >> 8) & 0x0F));
    out[15] = 0;
    out[16] = 0;
    out[17] = uchar(EdidDigitalSeparateSync | (hPolarity ? 0x02 : 0) | (vPolarity ? 0x04 : 0) | (interlaced ? 0x80 : 0)
                    | (stereoFlags & EdidStereoMask));
    // The halving can lose a line, so these members take the values ReadEdidDescriptor would give
    // for the bytes just written: 1081 active lines become 1080, and 44 blanking lines become 45.
    if (interlaced) {
        vActive = va * 2;
        vFront = vf * 2;
        vSync = vs * 2;
        vBlank = vb * 2 + 1;
    }
}

void DetailedResolutionClass::WriteDisplayIdTiming(uchar *out) const
{
    // IsEncodable has already ensured that each value is at least 1, so subtracting 1 cannot go
    // negative here or below.
    const qint64 clock = actualPixelClock - 1;
    out[0] = uchar(clock & 0xFF);
    out[1] = uchar((clock >> 8) & 0xFF);
    out[2] = uchar((clock >> 16) & 0xFF);
    // The aspect ratio bits stay 0.
    out[3] = uchar((preferred ? 0x80 : 0) | (interlaced ? 0x10 : 0) | (stereoFlags & DisplayIdStereoMask));
    putLe16(out + 4, hActive - 1);
    putLe16(out + 6, hBlank - 1);
    // The largest front porch, 0x8000, is stored as 0x7FFF, which leaves bit 15 free for the
    // polarity.
    putLe16(out + 8, (hFront - 1) | (hPolarity ? 0x8000 : 0));
    putLe16(out + 10, hSync - 1);
    putLe16(out + 12, vActive - 1);
    putLe16(out + 14, vBlank - 1);
    putLe16(out + 16, (vFront - 1) | (vPolarity ? 0x8000 : 0));
    putLe16(out + 18, vSync - 1);
}

bool DetailedResolutionClass::TakeSnapshot()
{
    // Just the fields that the bytes carry are kept; RestoreSnapshot derives the others again. The
    // clock is in steps of the current kind.
    snapshot.hActive = hActive;
    snapshot.hFront = hFront;
    snapshot.hSync = hSync;
    snapshot.hBlank = hBlank;
    snapshot.hPolarity = hPolarity;
    snapshot.vActive = vActive;
    snapshot.vFront = vFront;
    snapshot.vSync = vSync;
    snapshot.vBlank = vBlank;
    snapshot.vPolarity = vPolarity;
    snapshot.stereoFlags = stereoFlags;
    snapshot.actualPixelClock = actualPixelClock;
    snapshot.interlaced = interlaced;
    snapshot.preferred = preferred;
    return true;
}

bool DetailedResolutionClass::RestoreSnapshot()
{
    hActive = snapshot.hActive;
    hFront = snapshot.hFront;
    hSync = snapshot.hSync;
    hBlank = snapshot.hBlank;
    hPolarity = snapshot.hPolarity;
    vActive = snapshot.vActive;
    vFront = snapshot.vFront;
    vSync = snapshot.vSync;
    vBlank = snapshot.vBlank;
    vPolarity = snapshot.vPolarity;
    stereoFlags = snapshot.stereoFlags;
    actualPixelClock = snapshot.actualPixelClock;
    interlaced = snapshot.interlaced;
    preferred = snapshot.preferred;
    fieldsPerFrame = interlaced ? 2 : 1;
    // Back to manual before InferRates runs, because CalcPixelClock judges the rate by the mode:
    // the calculator mode would turn down a rate of 0.
    timingMode = 0;
    InferRates();
    return true;
}

// ---------------------------------------------------------------------------
// Setters

int DetailedResolutionClass::FrameLines(int perField, int extra) const
{
    // Negative input passes through unchanged, so the range checks still reject it. Otherwise an
    // interlaced EDID value is doubled, with extra adding the shared half lines: 540 becomes 1080
    // with extra 0, and a back porch of 15 becomes 31 with extra 1.
    if (!interlaced || descriptorKind != 0 || perField < 0)
        return perField;
    // A per-field count whose frame form leaves the int range is no number.
    const qint64 frame = qint64(perField) * 2 + extra;
    return frame <= INT_MAX ? int(frame) : EdidInvalid;
}

bool DetailedResolutionClass::SetHActive(int value)
{
    // Out-of-range input is kept as typed, and true says nothing about validity; callers learn
    // that from the Is...Valid and Fits... checks.
    hActive = value;
    Recalculate();
    return true;
}

bool DetailedResolutionClass::SetHFront(int value)
{
    hFront = value;
    Recalculate();
    return true;
}

bool DetailedResolutionClass::SetHSync(int value)
{
    hSync = value;
    Recalculate();
    return true;
}

bool DetailedResolutionClass::SetHBack(int value)
{
    hBack = value;
    // 0 makes the back porch the leading value, 1 the blanking and 2 the total. The choice is
    // shared by both axes, so setting a horizontal value also switches which vertical one leads.
    blankingInput = 0;
    Recalculate();
    return true;
}

bool DetailedResolutionClass::SetHBlank(int value)
{
    hBlank = value;
    blankingInput = 1;
    Recalculate();
    return true;
}

bool DetailedResolutionClass::SetHTotal(int value)
{
    hTotal = value;
    blankingInput = 2;
    Recalculate();
    return true;
}

bool DetailedResolutionClass::SetVActive(int value)
{
    vActive = FrameLines(value, 0);
    Recalculate();
    return true;
}

bool DetailedResolutionClass::SetVFront(int value)
{
    vFront = FrameLines(value, 0);
    Recalculate();
    return true;
}

bool DetailedResolutionClass::SetVSync(int value)
{
    vSync = FrameLines(value, 0);
    Recalculate();
    return true;
}

bool DetailedResolutionClass::SetVBack(int value)
{
    vBack = FrameLines(value, 1);
    blankingInput = 0;
    Recalculate();
    return true;
}

bool DetailedResolutionClass::SetVBlank(int value)
{
    vBlank = FrameLines(value, 1);
    blankingInput = 1;
    Recalculate();
    return true;
}

bool DetailedResolutionClass::SetVTotal(int value)
{
    vTotal = FrameLines(value, 1);
    blankingInput = 2;
    Recalculate();
    return true;
}

bool DetailedResolutionClass::SetVRate(qint64 milliHertz)
{
    vRate = milliHertz;
    // 0 makes the vertical rate the leading value, 1 the horizontal rate and 2 the pixel clock.
    // Outside manual mode the previous choice is kept, so it holds again on return to manual.
    if (timingMode == 0)
        rateInput = 0;
    Recalculate();
    return true;
}

bool DetailedResolutionClass::SetHRate(qint64 hertz)
{
    hRate = hertz;
    if (timingMode == 0)
        rateInput = 1;
    Recalculate();
    return true;
}

bool DetailedResolutionClass::SetPixelClock(qint64 clockUnits)
{
    pixelClock = clockUnits;
    if (timingMode == 0)
        rateInput = 2;
    Recalculate();
    return true;
}

bool DetailedResolutionClass::SetTimingMode(int mode)
{
    // Leaving the calculator keeps the clock it worked with.
    if (timingMode == VerticalTotalMode && mode == 0)
        pixelClock = actualPixelClock;
    timingMode = mode;
    Recalculate();
    return true;
}

bool DetailedResolutionClass::SetDescriptorKind(int descriptorType)
{
    // ClockUnit depends on descriptorKind, so the old unit must be read before the kind changes.
    const int oldUnit = ClockUnit();
    descriptorKind = kindOfType(descriptorType);
    const int newUnit = ClockUnit();
    // The clock keeps its frequency in the new steps.
    if (actualPixelClock != EdidUnset64) {
        actualPixelClock = rescaleClock(actualPixelClock, oldUnit, newUnit);
        snapshot.actualPixelClock = rescaleClock(snapshot.actualPixelClock, oldUnit, newUnit);
    }
    // The rate has to be inferred anew because the clock may have been truncated and rounds
    // differently in the new steps.
    InferRates();
    return true;
}

bool DetailedResolutionClass::SetHPolarity(bool positive)
{
    hPolarity = positive;
    return true;
}

bool DetailedResolutionClass::SetVPolarity(bool positive)
{
    vPolarity = positive;
    return true;
}

bool DetailedResolutionClass::SetInterlaced(bool on)
{
    // An interlaced EDID frame has even porches and sync and carries the
    // half line on back porch, blanking and total; a progressive frame takes
    // the interlaced one's lines as they are. DisplayID timings are stored
    // as read either way.
    if (on && !interlaced && descriptorKind == 0) {
        // Negative markers stay as they are. Otherwise 5 becomes 4 under even and 30 becomes 31
        // under odd, while 45 is odd already and stays.
        const auto even = [](int v) { return v < 0 ? v : v / 2 * 2; };
        const auto odd = [](int v) { return v < 0 ? v : v / 2 * 2 + 1; };
        vActive = even(vActive);
        vFront = even(vFront);
        vSync = even(vSync);
        vBack = odd(vBack);
        vBlank = odd(vBlank);
        vTotal = odd(vTotal);
    }
    interlaced = on;
    fieldsPerFrame = on ? 2 : 1;
    Recalculate();
    return true;
}

// ---------------------------------------------------------------------------
// Getters and texts

int DetailedResolutionClass::GetTimingMode() const
{
    // SetTimingMode accepts any number, so an unknown mode is reported here as -1.
    return inRange(timingMode, 0, TimingModeCount - 1) ? timingMode : -1;
}

int DetailedResolutionClass::GetRateDecimals() const
{
    return 3;
}

int DetailedResolutionClass::GetClockDecimals() const
{
    // Must match the digits of the clock remainder that GetDescription pads: 14850 prints as
    // 148.50 at 100 steps per MHz and 148500 as 148.500 at 1000.
    return ClockUnit() == 100 ? 2 : 3;
}

int DetailedResolutionClass::ToFieldLines(int v) const
{
    // The way back from FrameLines: 45 blanking lines give 22 per field, the half line being
    // dropped. DisplayID and progressive counts stay whole.
    return interlaced && descriptorKind == 0 && v >= 0 ? v / 2 : v;
}

bool DetailedResolutionClass::GetDescription(char *out, int size, const char *minusText) const
{
    if (!IsEncodable())
        return false;
    // Without a buffer the call still answers whether the timing can be described.
    if (!out || size <= 0)
        return true;
    const char *minus = minusText ? minusText : "";
    const qint64 unit = ClockUnit();
    // A clock of 14850 with totals of 2200 and 1125 and both polarities positive gives "1920x1080
    // @ 60.000 Hz (148.50 MHz) [+/+]".
    std::snprintf(out, size_t(size), "%dx%d%s @ %lld.%03lld Hz (%lld.%0*lld MHz) [%s/%s]%s%s", hActive, vActive,
                  interlaced ? "i" : "", static_cast<long long>(actualVRate / 1000),
                  static_cast<long long>(actualVRate % 1000), static_cast<long long>(actualPixelClock / unit),
                  GetClockDecimals(), static_cast<long long>(actualPixelClock % unit), hPolarity ? "+" : minus,
                  vPolarity ? "+" : minus, stereoFlags != 0 ? " (3D)" : "", preferred ? "*" : "");
    return true;
}

bool DetailedResolutionClass::GetTimingModeName(int mode, char *out, int size)
{
    static_assert(sizeof(TimingModeNames) / sizeof(TimingModeNames[0]) == TimingModeCount, "a name per mode");
    // The cast turns a negative mode into a huge number, so one comparison rejects both ends.
    if (unsigned(mode) >= unsigned(TimingModeCount))
        return false;
    if (out && size > 0)
        std::snprintf(out, size_t(size), "%s", TimingModeNames[mode]);
    return true;
}

bool DetailedResolutionClass::FormatLines(char *out, int size, bool valid, const char *format, int value) const
{
    if (!out || size <= 0)
        return true;
    // A frame count is shown only where it differs from the per-field entry, in interlaced EDID
    // timings. In other cases the text is the bare unit.
    if (interlaced && descriptorKind == 0 && valid)
        std::snprintf(out, size_t(size), format, value);
    else
        std::snprintf(out, size_t(size), "lines");
    return true;
}

bool DetailedResolutionClass::GetVActiveText(char *out, int size) const
{
    return FormatLines(out, size, IsVActiveValid(), "lines = %d", vActive);
}

bool DetailedResolutionClass::GetVFrontText(char *out, int size) const
{
    return FormatLines(out, size, IsVFrontValid(), "lines = %d.5", vFront);
}

bool DetailedResolutionClass::GetVSyncText(char *out, int size) const
{
    return FormatLines(out, size, IsVSyncValid(), "lines = %d", vSync);
}

bool DetailedResolutionClass::GetVBackText(char *out, int size) const
{
    // The half line of the back porch is shown as .5 on the line before it.
    const bool valid = IsVBackValid();
    // FormatLines does not print the value when valid is false, so the 0 is never seen.
    return FormatLines(out, size, valid, "lines = %d.5", valid ? vBack - 1 : 0);
}

bool DetailedResolutionClass::GetVBlankText(char *out, int size) const
{
    return FormatLines(out, size, IsVBlankValid(), "lines = %d", vBlank);
}

bool DetailedResolutionClass::GetVTotalText(char *out, int size) const
{
    return FormatLines(out, size, IsVTotalValid(), "lines = %d", vTotal);
}

// ---------------------------------------------------------------------------
// Bounds and checks

int DetailedResolutionClass::MinHTotal(int k) const
{
    const KindLimits &l = limitsOf(k);
    // A part that does not fit the current kind counts as its minimum, so one bad field does not
    // by itself make the total fail. Parts of 1920, 88 and 44 give 2052. Note that k selects the
    // limits, while the Fits... checks go by descriptorKind.
    const int a = FitsHActive() ? hActive : l.hActiveMin;
    const int f = FitsHFront() ? hFront : l.hFrontMin;
    const int s = FitsHSync() ? hSync : l.hSyncMin;
    return a + f + s + l.hBackMin;
}

int DetailedResolutionClass::MaxVBack(int k) const
{
    const KindLimits &l = limitsOf(k);
    // In lines per field where the timing is an interlaced EDID one. Under kind 0, a front porch
    // of 4 and a sync of 5 leave at most 4095 - 5 - 4 = 4086.
    const int f = FitsVFront() ? ToFieldLines(vFront) : l.vFrontMin;
    const int s = FitsVSync() ? ToFieldLines(vSync) : l.vSyncMin;
    return l.vBlankMax - s - f;
}

int DetailedResolutionClass::MinVBlank(int k) const
{
    const KindLimits &l = limitsOf(k);
    const int f = FitsVFront() ? ToFieldLines(vFront) : l.vFrontMin;
    const int s = FitsVSync() ? ToFieldLines(vSync) : l.vSyncMin;
    return l.vBackMin + s + f;
}

int DetailedResolutionClass::MinVTotal(int k) const
{
    const KindLimits &l = limitsOf(k);
    const int a = FitsVActive() ? ToFieldLines(vActive) : l.vActiveMin;
    return MinVBlank(k) + a;
}

int DetailedResolutionClass::MaxVTotal(int k) const
{
    const KindLimits &l = limitsOf(k);
    // An active size that does not fit counts as the maximum here but as the minimum in MinVTotal,
    // so the allowed range widens at both ends.
    const int a = FitsVActive() ? ToFieldLines(vActive) : l.vActiveMax;
    return l.vBlankMax + a;
}

bool DetailedResolutionClass::IsHBackValid() const
{
    // Unfit neighbours count as 1, their smallest legal value, which leaves the back porch the
    // largest range.
    const int s = FitsHSync() ? hSync : 1;
    const int f = FitsHFront() ? hFront : 1;
    return inRange(hBack, 0, EngineBlankMax - s - f);
}

bool DetailedResolutionClass::IsHBlankValid() const
{
    const int s = FitsHSync() ? hSync : 1;
    const int f = FitsHFront() ? hFront : 1;
    return inRange(hBlank, s + f, EngineBlankMax);
}

bool DetailedResolutionClass::IsHTotalValid() const
{
    const int a = FitsHActive() ? hActive : EngineActiveMax;
    // Tested against the engine kind whatever the descriptor, so a total can be valid for
    // computing and still fail FitsHTotal.
    return inRange(hTotal, MinHTotal(EngineKind), a + EngineBlankMax);
}

bool DetailedResolutionClass::IsVActiveValid() const
{
    return inRange(ToFieldLines(vActive), 1, EngineActiveMax);
}

bool DetailedResolutionClass::IsVFrontValid() const
{
    return inRange(ToFieldLines(vFront), 1, EngineFrontMax);
}

bool DetailedResolutionClass::IsVSyncValid() const
{
    return inRange(ToFieldLines(vSync), 1, EngineSyncMax);
}

bool DetailedResolutionClass::IsVBackValid() const
{
    return inRange(ToFieldLines(vBack), 0, MaxVBack(EngineKind));
}

bool DetailedResolutionClass::IsVBlankValid() const
{
    return inRange(ToFieldLines(vBlank), MinVBlank(EngineKind), EngineBlankMax);
}

bool DetailedResolutionClass::IsVTotalValid() const
{
    return inRange(ToFieldLines(vTotal), MinVTotal(EngineKind), MaxVTotal(EngineKind));
}

bool DetailedResolutionClass::IsPixelClockValid() const
{
    // The scaling keeps the same top frequency for both units: 0x1000000 steps of 0.01 MHz are ten
    // times as many steps of 0.001 MHz.
    return inRange(pixelClock, limitsOf(descriptorKind).clockMin, ClockUnit() / 100 * EngineClockSteps);
}

bool DetailedResolutionClass::IsActualPixelClockValid() const
{
    return inRange(actualPixelClock, limitsOf(descriptorKind).clockMin, ClockUnit() / 100 * EngineClockSteps);
}

bool DetailedResolutionClass::IsTimingValid() const
{
    // Tells whether the timing can be computed with, not whether it can be stored; IsEncodable
    // answers that with the tighter limits of the current kind.
    return hActiveUsable(hActive) && hFrontUsable(hFront) && hSyncUsable(hSync) && IsHBackValid() && IsHBlankValid()
        && IsHTotalValid() && IsVActiveValid() && IsVFrontValid() && IsVSyncValid() && IsVBackValid()
        && IsVBlankValid() && IsVTotalValid() && IsActualPixelClockValid();
}

bool DetailedResolutionClass::FitsHActive() const
{
    const KindLimits &l = limitsOf(descriptorKind);
    return inRange(hActive, l.hActiveMin, l.hActiveMax);
}

bool DetailedResolutionClass::FitsHFront() const
{
    const KindLimits &l = limitsOf(descriptorKind);
    return inRange(hFront, l.hFrontMin, l.hFrontMax);
}

bool DetailedResolutionClass::FitsHSync() const
{
    const KindLimits &l = limitsOf(descriptorKind);
    return inRange(hSync, l.hSyncMin, l.hSyncMax);
}

bool DetailedResolutionClass::FitsHBack() const
{
    const KindLimits &l = limitsOf(descriptorKind);
    const int s = FitsHSync() ? hSync : l.hSyncMin;
    // The limit depends on the neighbours: with a sync of 44 and a front porch of 88, kind 0
    // allows a back porch up to 4095 - 44 - 88 = 3963.
    const int f = FitsHFront() ? hFront : l.hFrontMin;
    return inRange(hBack, l.hBackMin, l.hBlankMax - s - f);
}

bool DetailedResolutionClass::FitsHBlank() const
{
    const KindLimits &l = limitsOf(descriptorKind);
    const int s = FitsHSync() ? hSync : l.hSyncMin;
    const int f = FitsHFront() ? hFront : l.hFrontMin;
    return inRange(hBlank, s + f + l.hBackMin, l.hBlankMax);
}

bool DetailedResolutionClass::FitsHTotal() const
{
    const KindLimits &l = limitsOf(descriptorKind);
    const int a = FitsHActive() ? hActive : l.hActiveMax;
    return inRange(hTotal, MinHTotal(descriptorKind), a + l.hBlankMax);
}

bool DetailedResolutionClass::FitsVActive() const
{
    const KindLimits &l = limitsOf(descriptorKind);
    return inRange(ToFieldLines(vActive), l.vActiveMin, l.vActiveMax);
}

bool DetailedResolutionClass::FitsVFront() const
{
    const KindLimits &l = limitsOf(descriptorKind);
    return inRange(ToFieldLines(vFront), l.vFrontMin, l.vFrontMax);
}

bool DetailedResolutionClass::FitsVSync() const
{
    const KindLimits &l = limitsOf(descriptorKind);
    return inRange(ToFieldLines(vSync), l.vSyncMin, l.vSyncMax);
}

bool DetailedResolutionClass::FitsVBack() const
{
    return inRange(ToFieldLines(vBack), limitsOf(descriptorKind).vBackMin, MaxVBack(descriptorKind));
}

bool DetailedResolutionClass::FitsVBlank() const
{
    return inRange(ToFieldLines(vBlank), MinVBlank(descriptorKind), limitsOf(descriptorKind).vBlankMax);
}

bool DetailedResolutionClass::FitsVTotal() const
{
    return inRange(ToFieldLines(vTotal), MinVTotal(descriptorKind), MaxVTotal(descriptorKind));
}

bool DetailedResolutionClass::FitsPixelClock() const
{
    const KindLimits &l = limitsOf(descriptorKind);
    return inRange(pixelClock, l.clockMin, l.clockMax);
}

bool DetailedResolutionClass::FitsActualPixelClock() const
{
    const KindLimits &l = limitsOf(descriptorKind);
    return inRange(actualPixelClock, l.clockMin, l.clockMax);
}

bool DetailedResolutionClass::FitsHRate() const
{
    // A rate is not stored itself but as the clock that produces it. With a valid total the clock
    // decides; without one there is no clock to judge, and a non-negative rate passes.
    return IsHTotalValid() ? FitsActualPixelClock() : hRate >= 0;
}

bool DetailedResolutionClass::FitsVRate() const
{
    // In manual or unknown modes the clock decides as in FitsHRate. The calculator turns rate into
    // lines, so there the vertical total decides. The other modes produce a whole timing from size
    // and rate, so the timing as a whole must be encodable.
    const int mode = GetTimingMode();
    if (mode <= 0)
        return IsHTotalValid() && IsVTotalValid() ? FitsActualPixelClock() : vRate >= 0;
    if (mode == VerticalTotalMode)
        return IsPixelClockValid() && IsHTotalValid() ? FitsVTotal() : vRate > 0;
    return hActiveUsable(hActive) && IsVActiveValid() ? IsEncodable() : vRate >= 0;
}

bool DetailedResolutionClass::IsEncodable() const
{
    return FitsHActive() && FitsHFront() && FitsHSync() && FitsHBack() && FitsHBlank() && FitsHTotal()
        && FitsVActive() && FitsVFront() && FitsVSync() && FitsVBack() && FitsVBlank() && FitsVTotal()
        && FitsActualPixelClock();
}

bool DetailedResolutionClass::IsBlankingInput(int which) const
{
    return which == blankingInput;
}

bool DetailedResolutionClass::IsRateInput(int which) const
{
    // The calculator solves for the lines, so a given line rate marks the clock.
    if (timingMode == VerticalTotalMode && rateInput == 1)
        return which == 2;
    return which == rateInput;
}

// ---------------------------------------------------------------------------
// Engine conventions

int DetailedResolutionClass::ClockUnit() const
{
    return limitsOf(descriptorKind).clockUnit;
}

qint64 DetailedResolutionClass::Fields() const
{
    // Taken from interlaced alone, whatever the kind: rates count fields, and an interlaced frame
    // has two.
    return interlaced ? 2 : 1;
}

qint64 DetailedResolutionClass::HalfLine() const
{
    return interlaced ? 1 : 0;
}

// A vertical rate in mHz is clock x RateFactor / hTotal / vTotal.
qint64 DetailedResolutionClass::RateFactor() const
{
    // At 100 steps per MHz this is 10,000,000, or 20,000,000 when interlaced. A clock of 7425 with
    // totals of 2200 and 1125 interlaced gives 60000 mHz.
    return Fields() * 1'000'000'000 / ClockUnit();
}

// A horizontal rate in Hz is clock x LineFactor / hTotal.
qint64 DetailedResolutionClass::LineFactor() const
{
    // A clock of 14850 at 100 steps per MHz and a total of 2200 gives 14850 x 10000 / 2200 = 67500
    // Hz.
    return 1'000'000 / ClockUnit();
}

bool DetailedResolutionClass::IsRateUsable() const
{
    // The calculator divides by the rate, so 0 is excluded there; CalcPixelClock has its own case
    // for 0.
    return timingMode == VerticalTotalMode ? vRate > 0 : vRate >= 0;
}

bool DetailedResolutionClass::AreInputsUsable() const
{
    return hActiveUsable(hActive) && IsVActiveValid() && IsRateUsable();
}

int DetailedResolutionClass::AspectSyncLines() const
{
    // Needs a nonzero hActive, which AreInputsUsable establishes. 1920x1080 gives 2250 and so 5
    // lines, and 1366x768 gives 2248 and lands in the same window. Ratios between or outside the
    // windows take the default.
    const qint64 ratio = qint64(vActive) * 4000 / hActive;
    for (const AspectSyncWindow &window : AspectSyncWindows) {
        if (inRange(ratio, window.from, window.to))
            return window.lines;
    }
    return OtherAspectSyncLines;
}

void DetailedResolutionClass::Publish()
{
    // Replaces the requested line rate and clock with those reached. vRate is left alone, so the
    // requested refresh rate is kept beside actualVRate.
    hRate = actualHRate;
    pixelClock = actualPixelClock;
}

void DetailedResolutionClass::ClearDerived()
{
    // Active sizes, vRate, polarities and flags survive, since they are input. The rest is unset
    // so that a calculation that stops midway leaves no stale numbers behind.
    hFront = hSync = hBack = hBlank = hTotal = EdidUnset;
    vFront = vSync = vBack = vBlank = vTotal = EdidUnset;
    hRate = pixelClock = actualVRate = actualHRate = actualPixelClock = EdidUnset64;
}

// ---------------------------------------------------------------------------
// Steps

bool DetailedResolutionClass::CalcHBlank()
{
    // The parts are checked before adding, which keeps the sum inside int. The result is then
    // tested in its own field and unset if it fails: 88 + 44 + 148 = 280. The other porch,
    // blanking and total steps follow the same pattern.
    if (hFrontUsable(hFront) && hSyncUsable(hSync) && IsHBackValid()) {
        hBlank = hFront + hSync + hBack;
        if (IsHBlankValid())
            return true;
    }
    hBlank = EdidUnset;
    return false;
}

bool DetailedResolutionClass::CalcHTotal()
{
    if (hActiveUsable(hActive) && hFrontUsable(hFront) && hSyncUsable(hSync) && IsHBackValid()) {
        hTotal = hActive + hFront + hSync + hBack;
        if (IsHTotalValid())
            return true;
    }
    hTotal = EdidUnset;
    return false;
}

bool DetailedResolutionClass::CalcHBackFromBlank()
{
    if (IsHBlankValid() && hFrontUsable(hFront) && hSyncUsable(hSync)) {
        // The difference can be negative when front porch and sync exceed the blanking;
        // IsHBackValid then rejects it.
        hBack = hBlank - hFront - hSync;
        if (IsHBackValid())
            return true;
    }
    hBack = EdidUnset;
    return false;
}

bool DetailedResolutionClass::CalcHBackFromTotal()
{
    if (IsHTotalValid() && hActiveUsable(hActive) && hFrontUsable(hFront) && hSyncUsable(hSync)) {
        hBack = hTotal - hActive - hFront - hSync;
        if (IsHBackValid())
            return true;
    }
    hBack = EdidUnset;
    return false;
}

bool DetailedResolutionClass::CalcVBlank()
{
    if (IsVFrontValid() && IsVSyncValid() && IsVBackValid()) {
        // Frame counts are added whole, half lines included: an interlaced 4 + 10 + 31 makes 45.
        // Only the checks convert to lines per field.
        vBlank = vFront + vSync + vBack;
        if (IsVBlankValid())
            return true;
    }
    vBlank = EdidUnset;
    return false;
}

bool DetailedResolutionClass::CalcVTotal()
{
    if (IsVActiveValid() && IsVFrontValid() && IsVSyncValid() && IsVBackValid()) {
        vTotal = vActive + vFront + vSync + vBack;
        if (IsVTotalValid())
            return true;
    }
    vTotal = EdidUnset;
    return false;
}

bool DetailedResolutionClass::CalcVBackFromBlank()
{
    if (IsVBlankValid() && IsVFrontValid() && IsVSyncValid()) {
        // An odd interlaced blanking minus even front porch and sync leaves an odd back porch, so
        // the shared half line ends up there: 45 - 4 - 10 = 31.
        vBack = vBlank - vFront - vSync;
        if (IsVBackValid())
            return true;
    }
    vBack = EdidUnset;
    return false;
}

bool DetailedResolutionClass::CalcVBackFromTotal()
{
    if (IsVTotalValid() && IsVActiveValid() && IsVFrontValid() && IsVSyncValid()) {
        vBack = vTotal - vActive - vFront - vSync;
        if (IsVBackValid())
            return true;
    }
    vBack = EdidUnset;
    return false;
}

bool DetailedResolutionClass::CalcPixelClock()
{
    if (IsRateUsable() && IsHTotalValid() && IsVTotalValid()) {
        // The formula would give a clock of 0, which is below the minimum, so a rate of 0 takes
        // the smallest clock instead.
        if (vRate == 0) {
            actualPixelClock = 1;
            return true;
        }
        const qint64 factor = RateFactor();
        // Tests by division whether the product below, with the rounding term added, would
        // overflow 64 bits. With totals of 2200 and 1125, 60000 mHz gives exactly 14850, while
        // 59940 needs 14835.15 and is rounded up to 14836.
        if (vRate <= (INT64_MAX - (factor - 1)) / hTotal / vTotal) {
            // The smallest clock whose rate reaches the request.
            actualPixelClock = (qint64(hTotal) * vTotal * vRate + factor - 1) / factor;
            if (IsActualPixelClockValid())
                return true;
        }
    }
    actualPixelClock = EdidUnset64;
    return false;
}

bool DetailedResolutionClass::CalcActualVRate()
{
    if (IsActualPixelClockValid() && IsHTotalValid() && IsVTotalValid()) {
        // Rounds down, whereas CalcPixelClock rounds up, so the rate reached is not below the one
        // requested: a clock of 14836 made for 59940 reads back as 59943.
        actualVRate = actualPixelClock * RateFactor() / hTotal / vTotal;
        return true;
    }
    actualVRate = EdidUnset64;
    return false;
}

bool DetailedResolutionClass::CalcActualHRate()
{
    if (IsActualPixelClockValid() && IsHTotalValid()) {
        actualHRate = actualPixelClock * LineFactor() / hTotal;
        return true;
    }
    actualHRate = EdidUnset64;
    return false;
}

bool DetailedResolutionClass::CalcVTotalFromClock()
{
    if (IsPixelClockValid() && IsHTotalValid() && vRate > 0) {
        // Rounding down gives a total whose rate is at least the one asked for: a clock of 14850,
        // a width of 2200 and 48000 mHz give 1406.25, so 1406 lines.
        qint64 lines = pixelClock * RateFactor() / hTotal / vRate;
        // An interlaced frame needs an odd total for its half lines. Going down keeps the rate
        // from falling below the request.
        if (interlaced && lines % 2 == 0)
            --lines;
        // The first test must come before the casts to int; it also catches the -1 that an
        // interlaced result of 0 lines turns into.
        if (inRange(lines, 0, INT_MAX) && inRange(ToFieldLines(int(lines)), MinVTotal(EngineKind), MaxVTotal(EngineKind))) {
            vTotal = int(lines);
            return true;
        }
    }
    vTotal = EdidUnset;
    return false;
}

// ---------------------------------------------------------------------------
// Rates from a stored clock

bool DetailedResolutionClass::InferRates()
{
    // The order matters: each total adds the back porch just derived, and the rates divide by the
    // totals.
    CalcHBackFromBlank();
    CalcHTotal();
    CalcVBackFromBlank();
    CalcVTotal();
    CalcActualVRate();
    CalcActualHRate();
    // The trials below overwrite actualPixelClock through CalcPixelClock, so the true value is
    // held here for comparison and for the way back.
    const qint64 stored = actualPixelClock;
    hRate = actualHRate;
    pixelClock = stored;
    // Without valid clock and totals there is no rate to round, so the nominal one is unset too.
    if (actualVRate == EdidUnset64) {
        vRate = EdidUnset64;
        return true;
    }
    // The nominal rate is the roundest one whose ceiling clock is the stored one.
    const auto reproduces = [this, stored](qint64 rate) {
        // Leaves vRate at the tried value; after a match the clock equals the stored one again, so
        // the caller can return at once.
        vRate = rate;
        CalcPixelClock();
        return actualPixelClock == stored;
    };
    const qint64 wholeHertz = (actualVRate + 500) / 1000 * 1000;
    if (reproduces(wholeHertz))
        return true;
    // Catches the 1000/1001 rates of the 24 and 30 Hz families. A stored 14836 at 2200 x 1125
    // measures 59943; 60000 would need 14850, but 60000 x 1000 / 1001 = 59940 gives 14836 and is
    // taken.
    if ((wholeHertz % 24000 == 0 || wholeHertz % 30000 == 0) && reproduces(wholeHertz * 1000 / 1001))
        return true;
    // Next come tenths of a hertz, after the rounder candidates, since the first match wins.
    if (reproduces((actualVRate + 50) / 100 * 100))
        return true;
    // No round rate fits, so the measured one stands: 14625 with totals of 2240 and 1089 stays at
    // 59954. The last trial has changed the clock, so it must be put back.
    vRate = actualVRate;
    actualPixelClock = stored;
    return true;
}

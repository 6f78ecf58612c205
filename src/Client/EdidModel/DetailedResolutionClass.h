#pragma once

#include "EdidModel/EdidSentinels.h"
#include "EdidModel/ItemClass.h"

struct KnownTimingRow;

// One detailed video timing: what a timing descriptor stores, what follows
// from it, which of the dependent values the user gave last, and a snapshot
// of the values last read. It reads and writes the 18-byte EDID detailed
// timing descriptor (kind 0) and the 20-byte DisplayID type I (kind 1) and
// type VII (kind 2) timings. Every setter but the polarities recalculates the
// dependent values in the current timing mode; a value that cannot be had is
// left unset rather than wrong.
//
// Vertical values are kept for the whole frame: for an interlaced timing the
// active lines, front porch and sync width are twice a field's, the back
// porch, blanking and total twice a field's plus the half line. The per-field
// getters and setters convert for the EDID descriptor, which stores fields.
//
// All arithmetic is integer: rates in mHz (vertical) and Hz (horizontal),
// clocks in clock units of 10 kHz (kinds 0 and 1) or 1 kHz (kind 2), line
// periods in picoseconds. Nothing allocates.
class DetailedResolutionClass final : public ItemClass
{
public:
    // descriptorType 1 gives kind 1, 7 gives kind 2, anything else kind 0.
    // The timing starts as 1024 x 768 at 60 Hz from the CRT table.
    explicit DetailedResolutionClass(int descriptorType = 0);

    bool Read(const uchar *bytes, int length) override;
    bool Write(uchar *out, int length) override;
    bool TakeSnapshot();
    bool RestoreSnapshot();

    // The vertical setters take per-field values.
    bool SetHActive(int value);
    bool SetHFront(int value);
    bool SetHSync(int value);
    bool SetHBack(int value);
    bool SetHBlank(int value);
    bool SetHTotal(int value);
    bool SetVActive(int value);
    bool SetVFront(int value);
    bool SetVSync(int value);
    bool SetVBack(int value);
    bool SetVBlank(int value);
    bool SetVTotal(int value);
    bool SetVRate(qint64 milliHertz);
    bool SetHRate(qint64 hertz);
    bool SetPixelClock(qint64 clockUnits);
    bool SetTimingMode(int mode);
    bool SetDescriptorKind(int descriptorType);
    bool SetHPolarity(bool positive);
    bool SetVPolarity(bool positive);
    // Switches the scan; the frame keeps its lines (1080 interlaced becomes
    // 1080 progressive), put into the frame form of the new scan.
    bool SetInterlaced(bool on);

    int GetHActive() const { return hActive; }
    int GetHFront() const { return hFront; }
    int GetHSync() const { return hSync; }
    int GetHBack() const { return hBack; }
    int GetHBlank() const { return hBlank; }
    int GetHTotal() const { return hTotal; }
    int GetVActive() const { return ToFieldLines(vActive); }
    int GetVFront() const { return ToFieldLines(vFront); }
    int GetVSync() const { return ToFieldLines(vSync); }
    int GetVBack() const { return ToFieldLines(vBack); }
    int GetVBlank() const { return ToFieldLines(vBlank); }
    int GetVTotal() const { return ToFieldLines(vTotal); }
    bool GetHPolarity() const { return hPolarity; }
    bool GetVPolarity() const { return vPolarity; }
    bool GetInterlaced() const { return interlaced; }
    qint64 GetVRate() const { return vRate; }
    qint64 GetHRate() const { return hRate; }
    qint64 GetPixelClock() const { return pixelClock; }
    // -1 for a mode outside 0..13, which calculates as Manual.
    int GetTimingMode() const;
    int GetRateDecimals() const;
    int GetClockDecimals() const;
    // The per-field form of a vertical value: half of it for an interlaced
    // EDID timing, the value itself otherwise (and for either sentinel).
    int ToFieldLines(int v) const;

    // "WxH[i] @ R Hz (C MHz) [h/v]", false unless IsEncodable.
    bool GetDescription(char *out, int size, const char *minusText) const;
    static bool GetTimingModeName(int mode, char *out, int size);
    // "lines", or for an interlaced EDID timing the frame count.
    bool GetVActiveText(char *out, int size) const;
    bool GetVFrontText(char *out, int size) const;
    bool GetVSyncText(char *out, int size) const;
    bool GetVBackText(char *out, int size) const;
    bool GetVBlankText(char *out, int size) const;
    bool GetVTotalText(char *out, int size) const;

    // Engine checks: the fixed limits within which the timing modes compute.
    bool IsHBackValid() const;
    bool IsHBlankValid() const;
    bool IsHTotalValid() const;
    bool IsVActiveValid() const;
    bool IsVFrontValid() const;
    bool IsVSyncValid() const;
    bool IsVBackValid() const;
    bool IsVBlankValid() const;
    bool IsVTotalValid() const;
    bool IsPixelClockValid() const;
    bool IsActualPixelClockValid() const;
    bool IsTimingValid() const;

    // Descriptor checks: what the fields of the current kind can hold.
    bool FitsHActive() const;
    bool FitsHFront() const;
    bool FitsHSync() const;
    bool FitsHBack() const;
    bool FitsHBlank() const;
    bool FitsHTotal() const;
    bool FitsVActive() const;
    bool FitsVFront() const;
    bool FitsVSync() const;
    bool FitsVBack() const;
    bool FitsVBlank() const;
    bool FitsVTotal() const;
    bool FitsPixelClock() const;
    bool FitsActualPixelClock() const;
    bool FitsHRate() const;
    bool FitsVRate() const;
    bool IsEncodable() const;

    // Bounds from the limits of kind k (vertical ones per field).
    int MinHTotal(int k) const;
    int MaxVBack(int k) const;
    int MinVBlank(int k) const;
    int MinVTotal(int k) const;
    int MaxVTotal(int k) const;

    bool IsBlankingInput(int which) const;
    bool IsRateInput(int which) const;

    // Fills in the dependent values in the current mode; a mode that fails
    // leaves every dependent value unset.
    bool Recalculate();
    // After the stored values were loaded: back porches, totals, the actual
    // rates and the nominal refresh rate that reproduces the stored clock.
    bool InferRates();

    // The steps the modes are built from; each is true when it set its
    // value and false when it left it unset.
    bool CalcHBlank();
    bool CalcHTotal();
    bool CalcHBackFromBlank();
    bool CalcHBackFromTotal();
    bool CalcVBlank();
    bool CalcVTotal();
    bool CalcVBackFromBlank();
    bool CalcVBackFromTotal();
    bool CalcPixelClock();
    bool CalcActualVRate();
    bool CalcActualHRate();
    bool CalcVTotalFromClock();

    // The values a descriptor was read with, to return to.
    struct Snapshot {
        int hActive = EdidUnset;
        int hFront = EdidUnset;
        int hSync = EdidUnset;
        int hBlank = EdidUnset;
        bool hPolarity = false;
        int vActive = EdidUnset;
        int vFront = EdidUnset;
        int vSync = EdidUnset;
        int vBlank = EdidUnset;
        bool vPolarity = false;
        int stereoFlags = 0;
        qint64 actualPixelClock = EdidUnset64;
        bool interlaced = false;
        bool preferred = false;
    };

    // The record. Callers set interlaced together with fieldsPerFrame; the
    // engine takes the number of fields from interlaced alone.
    int descriptorKind = 0;
    int timingMode = 0;
    int blankingInput = 0;
    int hActive = EdidUnset;
    int hFront = EdidUnset;
    int hSync = EdidUnset;
    int hBack = EdidUnset;
    int hBlank = EdidUnset;
    int hTotal = EdidUnset;
    bool hPolarity = false;
    int vActive = EdidUnset;
    int vFront = EdidUnset;
    int vSync = EdidUnset;
    int vBack = EdidUnset;
    int vBlank = EdidUnset;
    int vTotal = EdidUnset;
    bool vPolarity = false;
    int stereoFlags = 0;
    int rateInput = 0;
    qint64 vRate = EdidUnset64;
    qint64 hRate = EdidUnset64;
    qint64 pixelClock = EdidUnset64;
    qint64 actualVRate = EdidUnset64;
    qint64 actualHRate = EdidUnset64;
    qint64 actualPixelClock = EdidUnset64;
    bool interlaced = false;
    int fieldsPerFrame = 1;
    bool preferred = false;
    Snapshot snapshot;

private:
    static constexpr int TimingModeCount = 14;

    using Computation = bool (DetailedResolutionClass::*)();
    using Step = bool (DetailedResolutionClass::*)();
    using Pass = void (DetailedResolutionClass::*)();

    int ClockUnit() const;
    qint64 RateFactor() const;
    qint64 LineFactor() const;
    qint64 Fields() const;
    qint64 HalfLine() const;
    int FrameLines(int perField, int extra) const;
    bool IsRateUsable() const;
    bool AreInputsUsable() const;
    int AspectSyncLines() const;
    void ClearDerived();
    void Publish();
    void RunBlankingSteps(bool vertical);
    bool RunComputation(int mode);

    bool ComputeManual();
    bool ComputeAutomaticPc();
    bool ComputeAutomaticHdtv();
    bool ComputeAutomaticCrt();
    bool ComputeNativePc();
    bool ComputeNativeHdtv();
    bool ComputeExact();
    bool ComputeExactReduced();
    bool ComputeExactCrt();
    bool ComputeCvt();
    bool ComputeCvtRb();
    bool ComputeCvtRb2();
    bool ComputeGtf();
    bool ComputeVerticalTotal();

    bool ComputeAutomatic(const KnownTimingRow *table, bool hPositive, bool vPositive, Computation fallback);
    bool ComputeNative(bool hPositive, bool vPositive, Computation automatic);
    bool ComputeExactGrid(bool reduced);
    void SetExactTotals(int hTotalValue, bool fineVerticalGrid);
    void DeriveExactPorches();
    bool ComputeStandard(bool hPositive, bool vPositive, Pass pass);
    void CvtPass();
    void CvtRbPass();
    void CvtRb2Pass();
    void GtfPass();
    void SetReducedHorizontal(int front, int sync, int back);

    void ManualFromVRate();
    void ManualFromHRate();
    void ManualFromPixelClock();

    void ReadEdidDescriptor(const uchar *bytes);
    void ReadDisplayIdTiming(const uchar *bytes);
    void WriteEdidDescriptor(uchar *out);
    void WriteDisplayIdTiming(uchar *out) const;
    bool FormatLines(char *out, int size, bool valid, const char *format, int value) const;
};

#pragma once

#include <QtGlobal>

// Published timings (CTA-861 formats and VESA DMT timings) that the
// automatic and native timing modes look up. Vertical values are frame lines:
// an interlaced row holds twice a field's front porch and sync width and
// twice its back porch plus one.
struct KnownTimingRow {
    int hActive;
    int vActive;
    int interlaced;
    qint64 minVRate; // mHz, inclusive
    qint64 maxVRate; // mHz, inclusive
    int hFront;
    int hSync;
    int hBack;
    int vFront;
    int vSync;
    int vBack;
    int hPolarity; // 1 positive
    int vPolarity;
};

struct NativeRateRow {
    int hActive;
    int vActive;
    int interlaced;
    qint64 vRate; // mHz
};

// Each table ends with a row whose hActive is 0.
extern const KnownTimingRow PcTimings[];
extern const KnownTimingRow HdtvTimings[];
extern const KnownTimingRow CrtTimings[];
extern const NativeRateRow NativeRates[];

constexpr int PcTimingCount = 22;
constexpr int HdtvTimingCount = 92;
constexpr int CrtTimingCount = 34;
constexpr int NativeRateCount = 11;

// The first row of table with this size and scan whose rate window holds
// vRate, or null.
const KnownTimingRow *FindKnownTiming(const KnownTimingRow *table, int hActive, int vActive, bool interlaced, qint64 vRate);

// The native rate of a format in mHz; 60000 for a format not listed.
qint64 FindNativeRate(int hActive, int vActive, bool interlaced);

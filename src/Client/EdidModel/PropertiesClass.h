/*
 * Holds the editable identity of a display between reading a base block and writing it back. Read
 * fills the fields, callers may change them directly, and Write checks them again before storing,
 * so the fields may hold invalid values in between.
 */
#pragma once

#include "EdidModel/EdidSentinels.h"

#include <QtGlobal>

// The identity of a base block and its name, serial text and range limits
// descriptors, as a plain value.
class PropertiesClass
{
public:
    static constexpr int IdTextSize = 8;
    static constexpr int DescriptorTextSize = 14;
    // serialNumber when bytes 12..15 are 0.
    static constexpr qint64 UnsetSerialNumber = qint64(0x80000000LL) << 32;

    bool Read(const uchar *block0);
    int ResetDescriptorFlags();
    bool TakeSettings(PropertiesClass loaded);
    bool Write(uchar *block0);
    bool Equals(const PropertiesClass &other) const;
    bool GetID(char *out, int size) const;
    int GetExtensionCount() const;
    bool EncodeID(uchar *out) const;
    bool IsIDValid() const;
    bool IsRangeValid() const;

    // 13 or 14 after Read, and 0 before it.
    int version = 0;
    char idText[IdTextSize] = {};
    char idText2[IdTextSize] = {};
    // A number outside the 32-bit range, so it can't be mistaken for a stored serial.
    qint64 serialNumber = UnsetSerialNumber;
    bool digital = false;
    int bitDepth = 0;
    bool ycbcr422 = false;
    bool ycbcr444 = false;
    char monitorName[DescriptorTextSize] = {};
    // The write flags say what Write shall produce; the has flags say what the last Read found.
    bool writeName = true;
    bool hasName = false;
    char serialText[DescriptorTextSize] = {};
    bool writeSerialText = false;
    bool hasSerialText = false;
    // 255 for version 14 and 0 otherwise; raises the highest allowed rate.
    int rateOffset = 0;
    int minVRate = EdidUnset;
    int maxVRate = EdidUnset;
    int minHRate = EdidUnset;
    int maxHRate = EdidUnset;
    int maxPixelClock = EdidUnset;
    bool writeRangeLimits = false;
    bool hasRangeLimits = false;
    int firstExtensionCount = EdidUnset;

private:
    struct Range {
        int minVRate, maxVRate, minHRate, maxHRate, maxPixelClock;
    };
    Range GetRange() const;
    void SetRange(const Range &range);
    static bool IsRangeValid(const Range &range, int rateOffset);
    void ReadRangeLimits(const uchar *block0);
};

/*
 * Decodes the identity, colour flags, texts and range limits of an EDID base block into plain
 * fields and encodes them back. Read fixes the version first, since it decides which colour bits
 * count and how high the rates may go. Write patches the identity and flag bytes in place, then
 * puts range limits, name and serial text into free dummy descriptors, in that order. Fields that
 * are not valid are mostly skipped without an error, so a true result doesn't prove that
 * everything was stored.
 */
#include "EdidModel/PropertiesClass.h"

#include "EdidModel/EdidDescriptors.h"
#include "EdidModel/EdidText.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int idLength = 7;
constexpr int descriptorTextOffset = 5;
constexpr int descriptorTextLength = 13;
constexpr uchar textEnd = 0x0A;
constexpr uchar textPadding = 0x20;
// Bit 0 of byte 24: EDID 1.4 "continuous frequency", 1.3 "default GTF".
constexpr uchar continuousFrequencyBit = 0x01;

// Wants exactly three characters from 0x40 to 0x5F, whose low 5 bits form the vendor code, then
// four hex digits for the product.
bool IsValidId(const char *text)
{
    if (std::strlen(text) != size_t(idLength))
        return false;
    for (int i = 0; i < 3; ++i) {
        if (uchar(text[i]) < 0x40 || uchar(text[i]) > 0x5F)
            return false;
    }
    for (int i = 3; i < idLength; ++i) {
        if (!IsHexDigit(text[i]))
            return false;
    }
    return true;
}

void EncodeIdText(const char *text, uchar *out)
{
    // Packs three 5-bit letters into 15 bits, high byte first. "JWF" has the codes 10, 23 and 6
    // and gives 0x2A 0xE6.
    out[0] = uchar(((text[0] & 0x1F) << 2) | ((text[1] >> 3) & 3));
    out[1] = uchar(((text[1] << 5) & 0xFF) | (text[2] & 0x1F));
    HexTextToBytes(text + 3, out + 2, 2, true);
}

// The text of a 0xFC or 0xFF descriptor, up to 13 characters before a 0x00
// or 0x0A; false when block 0 has no such descriptor.
bool ReadDescriptorText(const uchar *block0, uchar tag, char *out)
{
    // When no descriptor is found, out is left alone, so the caller keeps the text it had.
    // Otherwise out needs room for 13 characters and the final zero.
    const uchar *descriptor = EdidDescriptors::FindDisplayDescriptor(block0, tag);
    if (!descriptor)
        return false;
    int n = 0;
    while (n < descriptorTextLength) {
        const uchar c = descriptor[descriptorTextOffset + n];
        if (c == 0 || c == textEnd)
            break;
        out[n++] = char(c);
    }
    out[n] = '\0';
    return true;
}

void WriteDescriptorText(uchar *block0, uchar tag, const char *text)
{
    const size_t length = std::strlen(text);
    // An empty or overlong text takes no descriptor, and neither does one that finds no dummy
    // left; the caller isn't told.
    if (length < 1 || length > size_t(descriptorTextLength))
        return;
    uchar *descriptor = EdidDescriptors::FirstDummy(block0);
    if (!descriptor)
        return;
    descriptor[3] = tag;
    descriptor[4] = 0;
    int p = descriptorTextOffset;
    // A 4-character text fills bytes 5 to 8, then byte 9 gets the 0x0A and the rest spaces. A
    // 13-character text fills the descriptor and has no terminator.
    for (size_t i = 0; i < length && uchar(text[i]) != textEnd; ++i)
        descriptor[p++] = uchar(text[i]);
    if (p < EdidDescriptors::Size)
        descriptor[p++] = textEnd;
    while (p < EdidDescriptors::Size)
        descriptor[p++] = textPadding;
}

// Folds a rate above 255 back into 1 to 255, the inverse of adding 255 on reading: 255 stays 255,
// 256 becomes 1 and 510 becomes 255. A plain subtraction of 256 would not match that offset.
int ToRateByte(int value)
{
    return (value - 1) % 255 + 1;
}

} // namespace

PropertiesClass::Range PropertiesClass::GetRange() const
{
    return {minVRate, maxVRate, minHRate, maxHRate, maxPixelClock};
}

void PropertiesClass::SetRange(const Range &range)
{
    minVRate = range.minVRate;
    maxVRate = range.maxVRate;
    minHRate = range.minHRate;
    maxHRate = range.maxHRate;
    maxPixelClock = range.maxPixelClock;
}

bool PropertiesClass::IsRangeValid(const Range &r, int offset)
{
    const int values[] = {r.minVRate, r.maxVRate, r.minHRate, r.maxHRate, r.maxPixelClock};
    bool allUnset = true;
    bool anySet = false;
    for (int v : values) {
        allUnset = allUnset && v == EdidUnset;
        anySet = anySet || v != EdidUnset;
    }
    // No range at all is a valid state, so a caller that wants to write one must also test for it.
    if (allUnset)
        return true;
    if (r.minVRate == EdidUnset && anySet)
        return false;
    // Rates reach 255 without the offset and 510 with it. The pixel clock must be a multiple of 10
    // because the descriptor stores it in tens in one byte: 170 is stored as 17, while 165 is
    // refused.
    const int top = offset + 255;
    return 1 <= r.minVRate && r.minVRate <= r.maxVRate && r.maxVRate <= top && 1 <= r.minHRate
        && r.minHRate <= r.maxHRate && r.maxHRate <= top && r.maxPixelClock >= 10 && r.maxPixelClock <= 2550
        && r.maxPixelClock % 10 == 0;
}

bool PropertiesClass::IsRangeValid() const
{
    return IsRangeValid(GetRange(), rateOffset);
}

// Needs version to be set already. A missing or invalid descriptor keeps the previous range if it
// still fits this version's limits, and unsets it otherwise; writeRangeLimits isn't changed in
// that case.
void PropertiesClass::ReadRangeLimits(const uchar *block0)
{
    const Range kept = GetRange();
    const Range unset = {EdidUnset, EdidUnset, EdidUnset, EdidUnset, EdidUnset};
    rateOffset = version == 14 ? 255 : 0;
    const uchar *d = EdidDescriptors::FindDisplayDescriptor(block0, EdidDescriptors::RangeLimitsTag);
    if (!d) {
        hasRangeLimits = false;
        if (!IsRangeValid(kept, rateOffset))
            SetRange(unset);
        return;
    }
    const uchar flags = d[4];
    // Flag bits 0 to 3 each add 255 to one rate, so a maximum byte of 45 with bit 1 set reads as
    // 300. In version 13 such a rate goes over the limit of 255 and the whole range is refused.
    const Range read = {d[5] + ((flags & 1) ? 255 : 0), d[6] + ((flags & 2) ? 255 : 0),
                        d[7] + ((flags & 4) ? 255 : 0), d[8] + ((flags & 8) ? 255 : 0), d[9] * 10};
    if (IsRangeValid(read, rateOffset)) {
        SetRange(read);
        writeRangeLimits = true;
        hasRangeLimits = true;
        return;
    }
    hasRangeLimits = false;
    SetRange(IsRangeValid(kept, rateOffset) ? kept : unset);
}

// The pointer isn't checked and must lead to a whole base block. Fields for absent descriptors
// keep their earlier values, so the result can depend on what the object held before.
bool PropertiesClass::Read(const uchar *block0)
{
    // Revisions other than 1.4 are handled as 1.3.
    version = block0[18] == 1 && block0[19] == 4 ? 14 : 13;

    // Unpacks the 5-bit letters that EncodeIdText packs; OR with 0x40 turns code 10 back into 'J'.
    idText[0] = char(((block0[8] >> 2) & 0x1F) | 0x40);
    idText[1] = char((((block0[8] & 3) << 3) | (block0[9] >> 5)) | 0x40);
    idText[2] = char((block0[9] & 0x1F) | 0x40);
    BytesToHexText(block0 + 10, 2, idText + 3, true);
    idText[idLength] = '\0';

    const quint32 serial = quint32(block0[12]) | quint32(block0[13]) << 8 | quint32(block0[14]) << 16
        | quint32(block0[15]) << 24;
    serialNumber = serial == 0 ? UnsetSerialNumber : qint64(serial);

    digital = (block0[20] & 0x80) != 0;
    if (version == 14 && digital) {
        bitDepth = (block0[20] >> 4) & 7;
        // Code 7 is reserved in EDID 1.4 and is treated as undefined, 0.
        if (bitDepth == 7)
            bitDepth = 0;
        ycbcr422 = (block0[24] & 0x10) != 0;
        ycbcr444 = (block0[24] & 0x08) != 0;
    } else {
        bitDepth = 0;
        ycbcr422 = ycbcr444 = false;
    }

    // A descriptor that is found switches its write flag on, but a missing one doesn't switch it
    // off. ResetDescriptorFlags does that.
    hasName = ReadDescriptorText(block0, EdidDescriptors::NameTag, monitorName);
    if (hasName)
        writeName = true;
    hasSerialText = ReadDescriptorText(block0, EdidDescriptors::SerialTextTag, serialText);
    if (hasSerialText)
        writeSerialText = true;

    ReadRangeLimits(block0);

    // Only the first Read stores the count, so later reads of an edited block don't replace it.
    if (firstExtensionCount == EdidUnset)
        firstExtensionCount = block0[126];
    return true;
}

int PropertiesClass::ResetDescriptorFlags()
{
    // Makes the next Write produce just the descriptors that the last Read found.
    writeName = hasName;
    writeSerialText = hasSerialText;
    writeRangeLimits = hasRangeLimits;
    return 1;
}

bool PropertiesClass::TakeSettings(PropertiesClass loaded)
{
    // Colour settings are taken over only between two digital 1.4 displays, the one case in which
    // Write stores them. The ID, serial number and texts of this object stay.
    if (version >= 14 && digital && loaded.version >= 14 && loaded.digital) {
        bitDepth = loaded.bitDepth;
        ycbcr422 = loaded.ycbcr422;
        ycbcr444 = loaded.ycbcr444;
    }
    writeName = loaded.writeName;
    writeSerialText = loaded.writeSerialText;
    // The loaded range is checked against this object's limits: a maximum of 300 from a 1.4
    // display doesn't fit a 1.3 one, so this object's values stay and the descriptor is switched
    // off.
    if (IsRangeValid(loaded.GetRange(), rateOffset)) {
        if (loaded.writeRangeLimits)
            SetRange(loaded.GetRange());
        writeRangeLimits = loaded.writeRangeLimits;
    } else {
        writeRangeLimits = false;
    }
    return true;
}

// Expects a block whose replaceable descriptors are already dummies, because existing name, serial
// or range descriptors aren't searched for or overwritten here.
bool PropertiesClass::Write(uchar *block0)
{
    if (IsIDValid())
        EncodeIdText(idText, block0 + 8);

    // An unset number clears the bytes. A number outside 1 to 0xFFFFFFFF leaves them as they are.
    if (serialNumber == UnsetSerialNumber) {
        std::memset(block0 + 12, 0, 4);
    } else if (serialNumber >= 1 && serialNumber <= 0xFFFFFFFFLL) {
        for (int i = 0; i < 4; ++i)
            block0[12 + i] = uchar(serialNumber >> (8 * i));
    }

    if (version >= 14 && digital) {
        // Only bits 4 to 6 change; the digital bit and the low four bits are kept. Depth code 2
        // gives 0x20 there.
        block0[20] = uchar((block0[20] & ~0x70) | ((bitDepth & 7) << 4));
        block0[24] = uchar((block0[24] & ~0x18) | (ycbcr422 ? 0x10 : 0) | (ycbcr444 ? 0x08 : 0));
    }

    // Cleared first so that the bit is set only if a 1.4 range descriptor is really written below.
    block0[24] &= uchar(~continuousFrequencyBit);
    const Range range = GetRange();
    const bool allUnset = minVRate == EdidUnset && maxVRate == EdidUnset && minHRate == EdidUnset
        && maxHRate == EdidUnset && maxPixelClock == EdidUnset;
    if (writeRangeLimits && IsRangeValid() && !allUnset) {
        if (uchar *d = EdidDescriptors::FirstDummy(block0)) {
            if (rateOffset != 0)
                block0[24] |= continuousFrequencyBit;
            d[3] = EdidDescriptors::RangeLimitsTag;
            // Must use the same threshold as ToRateByte: a rate of 300 sets its flag and is stored
            // as 45.
            d[4] = uchar((range.minVRate > 255 ? 1 : 0) | (range.maxVRate > 255 ? 2 : 0)
                         | (range.minHRate > 255 ? 4 : 0) | (range.maxHRate > 255 ? 8 : 0));
            d[5] = uchar(ToRateByte(range.minVRate));
            d[6] = uchar(ToRateByte(range.maxVRate));
            d[7] = uchar(ToRateByte(range.minHRate));
            d[8] = uchar(ToRateByte(range.maxHRate));
            d[9] = uchar(range.maxPixelClock / 10);
            d[10] = rateOffset != 0 ? 1 : 0;
            d[11] = textEnd;
            std::memset(d + 12, textPadding, 6);
        }
    }

    // These come after the range limits, so when dummies run short the serial text is the first to
    // be left out.
    if (writeName)
        WriteDescriptorText(block0, EdidDescriptors::NameTag, monitorName);
    if (writeSerialText)
        WriteDescriptorText(block0, EdidDescriptors::SerialTextTag, serialText);
    return true;
}

bool PropertiesClass::Equals(const PropertiesClass &other) const
{
    if (version != other.version || std::strcmp(idText, other.idText) != 0 || serialNumber != other.serialNumber
        || digital != other.digital)
        return false;
    // Colour fields are compared only where Write would store them. The second ID, the has flags
    // and the extension count play no part in equality.
    if (version >= 14 && digital
        && (bitDepth != other.bitDepth || ycbcr422 != other.ycbcr422 || ycbcr444 != other.ycbcr444))
        return false;
    return std::strcmp(monitorName, other.monitorName) == 0 && writeName == other.writeName
        && std::strcmp(serialText, other.serialText) == 0 && writeSerialText == other.writeSerialText
        && minVRate == other.minVRate && maxVRate == other.maxVRate && minHRate == other.minHRate
        && maxHRate == other.maxHRate && maxPixelClock == other.maxPixelClock
        && writeRangeLimits == other.writeRangeLimits;
}

bool PropertiesClass::GetID(char *out, int size) const
{
    if (out && size > 0)
        std::snprintf(out, size_t(size), "%s", idText);
    return true;
}

int PropertiesClass::GetExtensionCount() const
{
    return firstExtensionCount;
}

// Fills 4 bytes, or leaves out untouched and returns false when neither ID is valid.
bool PropertiesClass::EncodeID(uchar *out) const
{
    // The installer carries the display's own vendor and product when no
    // second ID was entered.
    const char *text = IsValidId(idText2) ? idText2 : IsValidId(idText) ? idText : nullptr;
    if (!text || !out)
        return false;
    EncodeIdText(text, out);
    return true;
}

bool PropertiesClass::IsIDValid() const
{
    return IsValidId(idText);
}

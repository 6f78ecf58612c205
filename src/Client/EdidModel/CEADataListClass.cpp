/*
 * Holds the data blocks of a CTA-861 collection, one per slot, and sorts them into numbered kinds.
 * Read walks the raw bytes and copies each block under a header whose length matches what was
 * copied. GetItemSize reads that length back, and GetType hands block and size to the tag, vendor
 * and extended-tag tests, which look at payload bytes only after the size allows it. The size
 * passed to those tests counts the header byte.
 */
#include "EdidModel/CEADataListClass.h"

#include <algorithm>
#include <iterator>
#include <cstring>

// Indexed by the kind number, so the order must stay in step with Kind and with the second column
// of extendedRows.
const char *const CEADataTypeNames[CEADataListClass::KindCount] = {
    "Invalid", "Audio formats", "TV resolutions", "HDMI support", "HDMI 2.0 support", "HDMI 2.1 support",
    "FreeSync range", "Vendor-specific data", "Speaker setup", "Video capability", "Vendor-specific video",
    "HDR10+ video", "Dolby video", "HDMI video", "Colorimetry", "HDR static metadata", "HDR dynamic metadata",
    "Video preference", "4:2:0 resolutions", "4:2:0 capability map", "Vendor-specific audio", "Dolby audio",
    "HDMI audio", "Room configuration", "Speaker location", "InfoFrame data", "Detailed resolution",
    "Type 8 resolutions", "Type 10 resolutions", "Extension override", "Sink capability", "Extended", "Other"};

namespace {

enum Tag { AudioTag = 1, VideoTag = 2, VendorTag = 3, SpeakerTag = 4, ExtendedTag = 7 };

enum Kind {
    Invalid = 0,
    AudioFormats = 1,
    TvResolutions = 2,
    HdmiSupport = 3,
    Hdmi20 = 4,
    Hdmi21 = 5,
    FreeSync = 6,
    VendorSpecific = 7,
    SpeakerSetup = 8,
    VideoCapability = 9,
    VendorVideo = 10,
    Hdr10PlusVideo = 11,
    DolbyVideo = 12,
    VendorAudio = 20,
    DolbyAudio = 21,
    Extended = 31,
    Other = 32
};

// Stored least significant byte first, as in the block.
constexpr uchar hdmiOui[] = {0x03, 0x0C, 0x00};
constexpr uchar hdmiForumOui[] = {0xD8, 0x5D, 0xC4};
constexpr uchar freeSyncOui[] = {0x1A, 0x00, 0x00};
constexpr uchar hdr10PlusOui[] = {0x8B, 0x84, 0x90};
constexpr uchar dolbyOui[] = {0x46, 0xD0, 0x00};

bool HasOui(const uchar *block, int at, const uchar *oui)
{
    return std::memcmp(block + at, oui, 3) == 0;
}

int VendorKind(const uchar *b, int s)
{
    // An OUI takes bytes 1 to 3, so a shorter block has no vendor to compare.
    if (s < 4)
        return Other;
    if (s >= 6 && HasOui(b, 1, hdmiOui))
        return HdmiSupport;
    if (HasOui(b, 1, hdmiForumOui)) {
        // With the HDMI Forum OUI, exactly 8 bytes and a zero high nibble in byte 7 mean HDMI 2.0.
        // A ninth byte or a nonzero nibble makes it 2.1, and under 8 bytes it falls through to
        // plain vendor data.
        if (s == 8 && (b[7] >> 4) == 0)
            return Hdmi20;
        if (s >= 8 && (s >= 9 || (b[7] >> 4) != 0))
            return Hdmi21;
    }
    if (s >= 9 && HasOui(b, 1, freeSyncOui) && b[6] != 0 && b[7] != 0 && b[6] <= b[7])
        return FreeSync;
    return VendorSpecific;
}

struct ExtendedRow {
    int extendedTag;
    int kind;
    int minimumSize;
};

// The extended tags whose kind depends on nothing but a minimum size.
constexpr ExtendedRow extendedRows[] = {
    {4, 13, 2},  {5, 14, 4},  {6, 15, 4},  {7, 16, 2},  {13, 17, 2}, {14, 18, 2},  {15, 19, 2},
    {18, 22, 2}, {19, 23, 2}, {20, 24, 2}, {32, 25, 2}, {34, 26, 2}, {35, 27, 2},  {42, 28, 2},
    {120, 29, 2}, {121, 30, 2}};

int ExtendedKind(const uchar *b, int s)
{
    if (s < 2)
        return Other;
    const int extended = b[1];
    if (extended == 0)
        return s >= 3 ? VideoCapability : Extended;
    // Extended tags 1 and 17 need 5 bytes, header, tag and OUI. Shorter ones have no row in the
    // table either and end as Extended.
    if (extended == 1 && s >= 5) {
        if (HasOui(b, 2, hdr10PlusOui))
            return Hdr10PlusVideo;
        if (HasOui(b, 2, dolbyOui))
            return DolbyVideo;
        return VendorVideo;
    }
    if (extended == 17 && s >= 5)
        return HasOui(b, 2, dolbyOui) ? DolbyAudio : VendorAudio;
    for (const ExtendedRow &row : extendedRows) {
        if (row.extendedTag == extended && s >= row.minimumSize)
            return row.kind;
    }
    return Extended;
}

int KindOf(const uchar *b, int s)
{
    switch (b[0] >> 5) {
    case AudioTag: return AudioFormats;
    case VideoTag: return TvResolutions;
    case VendorTag: return VendorKind(b, s);
    case SpeakerTag: return s >= 4 ? SpeakerSetup : Other;
    case ExtendedTag: return ExtendedKind(b, s);
    default: return Other;
    }
}

constexpr int supportedKinds[] = {1, 2, 3, 4, 5, 6, 8, 9, 14, 15, 18};

} // namespace

CEADataListClass::CEADataListClass(int capacity)
    : DataBlockListClass(capacity, SlotSize)
{
}

CEADataListClass::~CEADataListClass() = default;

int CEADataListClass::GetItemSize(int index)
{
    return IsValid(index) ? (Slot(index)[0] & 0x1F) + 1 : 0;
}

bool CEADataListClass::IsSupported(int index)
{
    if (!IsValid(index))
        return false;
    const int kind = GetType(index);
    return std::find(std::begin(supportedKinds), std::end(supportedKinds), kind) != std::end(supportedKinds);
}

int CEADataListClass::GetType(int index)
{
    if (!IsValid(index))
        return Invalid;
    return KindOf(Slot(index), GetItemSize(index));
}

bool CEADataListClass::HasAudio()
{
    for (int i = 0; i < count; ++i) {
        const int tag = Slot(i)[0] >> 5;
        if (tag == AudioTag || (tag == SpeakerTag && GetItemSize(i) >= 4))
            return true;
    }
    return false;
}

bool CEADataListClass::AnyOfKind(int kind)
{
    for (int i = 0; i < count; ++i) {
        if (GetType(i) == kind)
            return true;
    }
    return false;
}

bool CEADataListClass::HasHDMISupport()
{
    return AnyOfKind(HdmiSupport);
}

bool CEADataListClass::HasUnderscan()
{
    for (int i = 0; i < count; ++i) {
        const uchar *b = Slot(i);
        // Bits 3 and 2 of byte 2 must read exactly 10; 11 does not count.
        if ((b[0] >> 5) == ExtendedTag && GetItemSize(i) >= 3 && b[1] == 0 && (b[2] & 0x0C) == 0x08)
            return true;
    }
    return false;
}

bool CEADataListClass::Read(const uchar *bytes, int length)
{
    if (!bytes)
        return false;
    // SetMaxSize refuses a size below usedBytes, so the old items go first.
    DeleteAll();
    if (!SetMaxSize(length))
        return false;
    // p counts the bytes consumed including the current header, which is therefore bytes[p - 1].
    int p = 1;
    while (p <= byteCapacity && count < capacity) {
        const uchar h = bytes[p - 1];
        const int tag = h >> 5;
        // A block that claims more than is left is cut: a header for 10 bytes at p = 120 of 123
        // keeps 3.
        const int l = std::min(h & 0x1F, byteCapacity - p);
        // A zero byte is stepped over as one byte of padding, and the walk goes on behind it.
        if (tag != 0 || l != 0) {
            uchar *slot = Slot(count);
            std::memcpy(slot, bytes + p - 1, size_t(l + 1));
            // Rewritten with the cut length, because GetItemSize trusts this byte.
            slot[0] = uchar((tag << 5) | l);
            ++count;
        }
        p += l + 1;
    }
    UpdateSize();
    return true;
}

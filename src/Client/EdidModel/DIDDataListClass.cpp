#include "EdidModel/DIDDataListClass.h"

#include <algorithm>
#include <iterator>
#include <cstring>

const char *const DIDDataTypeNames[DIDDataListClass::KindCount] = {
    "Invalid", "Product identification", "Display parameters", "Color characteristics", "Detailed resolutions",
    "Type 2 resolutions", "Type 3 resolutions", "Type 4 resolutions", "VESA resolutions", "CTA resolutions",
    "Range limits", "Serial number", "ASCII string", "Display device data", "Power sequencing", "Gamma curves",
    "Display interface", "Stereo display", "Type 5 resolutions", "Tiled display topology", "Type 6 resolutions",
    "Vendor-specific data", "Product identification", "Display parameters", "Detailed resolutions",
    "Type 8 resolutions", "Type 9 resolutions", "Dynamic range limits", "Display interface", "Stereo display",
    "Tiled display topology", "ContainerID", "Vendor-specific data", "CTA data blocks", "Other"};

namespace {

constexpr int otherKind = 34;
// A tiled display topology block counts only when its 22 payload bytes are there.
constexpr int tiledTopologySize = 25;
constexpr uchar tiledTopology1 = 0x12;
constexpr uchar tiledTopology2 = 0x28;

struct TagRow {
    uchar tag;
    int kind;
};

constexpr TagRow tagRows[] = {
    {0x00, 1},  {0x01, 2},  {0x02, 3},  {0x03, 4},  {0x04, 5},  {0x05, 6},  {0x06, 7},  {0x07, 8},
    {0x08, 9},  {0x09, 10}, {0x0A, 11}, {0x0B, 12}, {0x0C, 13}, {0x0D, 14}, {0x0E, 15}, {0x0F, 16},
    {0x10, 17}, {0x11, 18}, {0x12, 19}, {0x13, 20}, {0x7F, 21}, {0x20, 22}, {0x21, 23}, {0x22, 24},
    {0x23, 25}, {0x24, 26}, {0x25, 27}, {0x26, 28}, {0x27, 29}, {0x28, 30}, {0x29, 31}, {0x7E, 32},
    {0x81, 33}};

constexpr int supportedKinds[] = {4, 19, 24, 30};

} // namespace

DIDDataListClass::DIDDataListClass(int capacity)
    : DataBlockListClass(capacity, SlotSize)
{
}

DIDDataListClass::~DIDDataListClass() = default;

int DIDDataListClass::GetItemSize(int index)
{
    return IsValid(index) ? Slot(index)[2] + HeaderSize : 0;
}

bool DIDDataListClass::CanAdd()
{
    return count >= 0 && count < capacity && usedBytes >= 0 && usedBytes < byteCapacity - (HeaderSize - 1);
}

bool DIDDataListClass::IsSupported(int index)
{
    if (!IsValid(index))
        return false;
    const int kind = GetType(index);
    return std::find(std::begin(supportedKinds), std::end(supportedKinds), kind) != std::end(supportedKinds);
}

int DIDDataListClass::GetType(int index)
{
    if (!IsValid(index))
        return 0;
    const uchar tag = Slot(index)[0];
    if ((tag == tiledTopology1 || tag == tiledTopology2) && GetItemSize(index) < tiledTopologySize)
        return otherKind;
    for (const TagRow &row : tagRows) {
        if (row.tag == tag)
            return row.kind;
    }
    return otherKind;
}

bool DIDDataListClass::SetVersion(int newVersion)
{
    version = newVersion;
    return true;
}

bool DIDDataListClass::Read(const uchar *bytes, int length)
{
    if (!bytes)
        return false;
    DeleteAll();
    if (!SetMaxSize(length))
        return false;
    int p = HeaderSize;
    while (p <= byteCapacity && count < capacity) {
        // A caller's payload longer than a slot cannot spill into the next one.
        const int n = std::min({int(bytes[p - 1]), byteCapacity - p, SlotSize - HeaderSize});
        // A header of tag 0 and length 0 is no block: the section's data
        // blocks end there, and what follows is filler, whatever its bytes.
        // Monitors do fill with non-zero bytes, which read on as headers
        // would make blocks the section never had.
        if (bytes[p - 3] == 0 && n == 0)
            break;
        uchar *slot = Slot(count);
        std::memcpy(slot, bytes + p - HeaderSize, size_t(n + HeaderSize));
        slot[2] = uchar(n);
        ++count;
        p += n + HeaderSize;
    }
    UpdateSize();
    return true;
}

/*
 * Translates a 128-byte extension block into typed lists and back. Read copies the bytes and calls
 * Parse, which picks the kind from the tag, empties the lists, fills those of that kind and
 * finishes with Build, so block already holds the rebuilt form afterwards. Write calls Build
 * again, so that changes made to the lists in between reach the output. A block of kind Other
 * skips both the parsing and the rebuilding.
 */
#include "EdidModel/ExtensionBlockClass.h"

#include "EdidModel/CEADataListClass.h"
#include "EdidModel/CEAFlagsClass.h"
#include "EdidModel/DIDDataListClass.h"
#include "EdidModel/DetailedResolutionListClass.h"
#include "EdidModel/StandardResolutionListClass.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uchar ceaTag = 0x02;
constexpr uchar vtbTag = 0x10;
constexpr uchar displayIdTag = 0x70;
constexpr uchar emptyTag = 0x00;
constexpr uchar displayId2Version = 0x20;

constexpr int ceaRevision = 3;
constexpr int ceaCollectionStart = 4;
// Bytes 4..126: the most a collection can take.
constexpr int ceaMaxCollection = 123;
// Used as an exclusive end: lengths are computed as 127 minus an offset, so lists stop at byte 126
// and stay off the block's checksum byte.
constexpr int lastDataByte = 127;
constexpr int detailedCapacity = 6;
constexpr int standardCapacity = 61;
constexpr int displayIdCapacity = 40;

constexpr int vtbFirstDescriptor = 5;
constexpr int vtbDescriptorRoom = 122;
constexpr int cvtDescriptorSize = 3;

constexpr int displayIdPayload = 5;
constexpr int displayIdSectionChecksum = displayIdPayload + DIDDataListClass::SlotSize;

constexpr uchar basicAudioBit = 0x40;
constexpr uchar underscanBit = 0x80;

struct KindRow {
    uchar tag;
    ExtensionBlockType kind;
};

// DisplayID is absent because its tag alone does not settle the kind; UpdateType also needs the
// version byte.
constexpr KindRow kindRows[] = {{ceaTag, CEA}, {vtbTag, VTB}, {emptyTag, Empty}};

} // namespace

ExtensionBlockClass::ExtensionBlockClass()
    : flags(new CEAFlagsClass)
    , detailedList(new DetailedResolutionListClass(detailedCapacity))
    , dataList(new CEADataListClass(ceaMaxCollection))
    , standardList(new StandardResolutionListClass(standardCapacity))
    , displayIdList(new DIDDataListClass(displayIdCapacity))
{
    std::memset(block, 0, sizeof block);
    // An empty CEA block, matching the initial kind: offset 4 says that descriptors would start
    // right behind the header, with no collection between.
    block[0] = ceaTag;
    block[1] = ceaRevision;
    block[2] = ceaCollectionStart;
}

ExtensionBlockClass::~ExtensionBlockClass() = default;

bool ExtensionBlockClass::Read(const uchar *bytes, int length)
{
    if (!bytes || length < BlockSize)
        return false;
    std::memcpy(block, bytes, BlockSize);
    Parse();
    return true;
}

bool ExtensionBlockClass::Write(uchar *out, int length)
{
    if (!out || length < BlockSize)
        return false;
    Build();
    std::memcpy(out, block, BlockSize);
    return true;
}

bool ExtensionBlockClass::UpdateType()
{
    if (block[0] == displayIdTag) {
        const bool second = block[1] >= displayId2Version;
        kind = second ? DisplayID2 : DisplayID1;
        // The list must know its version before ParseDisplayId hands it any data, which is why
        // Parse calls UpdateType first.
        displayIdList->SetVersion(second ? 2 : 1);
        return true;
    }
    kind = Other;
    for (const KindRow &row : kindRows) {
        if (row.tag == block[0])
            kind = row.kind;
    }
    return true;
}

bool ExtensionBlockClass::Parse()
{
    UpdateType();
    // The object is reused block after block: every list starts empty, so
    // nothing of one block leaks into the next.
    detailedList->DeleteAll();
    dataList->DeleteAll();
    standardList->DeleteAll();
    displayIdList->DeleteAll();
    *flags = CEAFlagsClass();
    switch (kind) {
    case CEA: ParseCea(); break;
    case VTB: ParseVtb(); break;
    case DisplayID1:
    case DisplayID2: ParseDisplayId(); break;
    default: break;
    }
    // Brings block into line with what the lists accepted; content they did not take is gone from
    // here on.
    Build();
    return true;
}

void ExtensionBlockClass::ParseCea()
{
    ReadDetailedResolutions();
    detailedList->Save();
    // Byte 2 is the offset where the detailed descriptors begin, so the collection fills the gap
    // from byte 4. An offset of 30 means 26 collection bytes in 4..29; below 4 there is neither
    // collection nor descriptors.
    const int d = block[2];
    if (d >= ceaCollectionStart)
        dataList->Read(block + ceaCollectionStart, std::min(d - ceaCollectionStart, ceaMaxCollection));
    else
        dataList->DeleteAll();
    dataList->Save();
    // Byte 3 goes into flags only with HDMI support, the same condition under which BuildCea
    // writes flags back.
    if (dataList->HasHDMISupport()) {
        flags->Read(block + 3);
        flags->Save();
    }
}

void ExtensionBlockClass::ParseVtb()
{
    ReadDetailedResolutions();
    detailedList->Save();
    const int w = block[2];
    const int y = block[3];
    const int z = block[4];
    // Standard timings follow w detailed and y CVT descriptors: with 18-byte detailed ones, w = 1
    // and y = 2 give 5 + 18 + 6 = 29. The CVT descriptors are stepped over and not kept, so a
    // rebuilt block has 0 in byte 3. The cap at 127 keeps the remaining length from going negative
    // when the counts are too large.
    const int o = std::min(vtbFirstDescriptor + DetailedResolutionListClass::DescriptorSize * w + cvtDescriptorSize * y,
                           lastDataByte);
    standardList->ReadCodes(block + o, std::min(StandardResolutionListClass::CodeSize * z, lastDataByte - o));
    standardList->Save();
}

void ExtensionBlockClass::ParseDisplayId()
{
    // The section's own length byte is capped at the slot size, so a large value cannot extend the
    // read.
    displayIdList->Read(block + displayIdPayload, std::min(int(block[2]), DIDDataListClass::SlotSize));
    displayIdList->Save();
}

bool ExtensionBlockClass::ReadDetailedResolutions()
{
    if (kind == CEA) {
        const int d = block[2];
        if (d < ceaCollectionStart)
            return detailedList->DeleteAll();
        const int s = std::min(d, lastDataByte);
        return detailedList->Read(block + s, lastDataByte - s);
    }
    if (kind == VTB) {
        const int length = std::min(DetailedResolutionListClass::DescriptorSize * int(block[2]), vtbDescriptorRoom);
        return detailedList->Read(block + vtbFirstDescriptor, length);
    }
    return true;
}

bool ExtensionBlockClass::WriteDetailedResolutions()
{
    if (kind == CEA) {
        // This is the same offset that BuildCea stores in byte 2: a 26-byte collection puts the
        // descriptors at 30. Both derive it from dataList, so the list must not change between the
        // two steps.
        const int p = std::min(dataList->GetSize() + ceaCollectionStart, lastDataByte);
        return detailedList->Write(block + p, std::min(lastDataByte - p, detailedList->GetSize()));
    }
    if (kind == VTB) {
        if (!detailedList->Write(block + vtbFirstDescriptor, std::min(vtbDescriptorRoom, detailedList->GetSize())))
            return false;
        block[2] = uchar(detailedList->GetCount());
        return true;
    }
    return true;
}

bool ExtensionBlockClass::WriteDisplayIDSection()
{
    block[0] = displayIdTag;
    block[1] = kind == DisplayID2 ? displayId2Version : 0x12;
    block[3] = 0;
    block[4] = 0;
    if (!displayIdList->Write(block + displayIdPayload, DIDDataListClass::SlotSize))
        return false;
    // The full slot is declared as payload, however little of it is used. The length has to be in
    // place before the sum, which covers it.
    block[2] = DIDDataListClass::SlotSize;
    uchar sum = 0;
    // Subtracting bytes from 1 up to the checksum makes the section add up to 0 modulo 256. Byte 0
    // is the extension tag and lies outside the section.
    for (int i = 1; i < displayIdSectionChecksum; ++i)
        sum = uchar(sum - block[i]);
    block[displayIdSectionChecksum] = sum;
    return true;
}

void ExtensionBlockClass::BuildCea()
{
    block[0] = ceaTag;
    block[1] = ceaRevision;
    WriteDetailedResolutions();
    const int n = std::min(dataList->GetSize(), ceaMaxCollection);
    if (dataList->Write(block + ceaCollectionStart, n))
        block[2] = uchar(n + ceaCollectionStart);
    // Starts from the stored flags, if they apply, then sets the audio and underscan bits
    // according to the data list. The bits are only added here, never cleared.
    uchar byte3 = 0;
    if (dataList->HasHDMISupport())
        flags->Write(&byte3);
    if (dataList->HasAudio())
        byte3 |= basicAudioBit;
    if (dataList->HasUnderscan())
        byte3 |= underscanBit;
    block[3] = byte3;
}

void ExtensionBlockClass::BuildVtb()
{
    block[0] = vtbTag;
    block[1] = 0x01;
    WriteDetailedResolutions();
    const int p = std::min(vtbFirstDescriptor + detailedList->GetSize(), lastDataByte);
    if (standardList->WriteCodes(block + p, std::min(lastDataByte - p, standardList->GetSize())))
        block[4] = uchar(standardList->GetCount());
}

bool ExtensionBlockClass::Build()
{
    // Must come before the memset, or an unknown block would lose the only copy of its content.
    if (kind == Other)
        return true;
    // Clears leftovers of a longer earlier build; for Empty, the zeros are the whole result.
    std::memset(block, 0, sizeof block);
    switch (kind) {
    case CEA: BuildCea(); break;
    case VTB: BuildVtb(); break;
    case DisplayID1:
    case DisplayID2: WriteDisplayIDSection(); break;
    default: break;
    }
    return true;
}

bool ExtensionBlockClass::IsSupported() const
{
    return kind != Other;
}

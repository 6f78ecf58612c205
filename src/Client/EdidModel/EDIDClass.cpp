/*
 * Keeps the 1024-byte working buffer and the four editing lists in step. Parse fills the lists
 * from the bytes; Build writes the lists back over the bytes and leaves the checksums at zero, so
 * UpdateChecksums has to run after Build and after any later byte change. GetDetailedList ties two
 * of the lists together, since standard and detailed timings compete for the same descriptors.
 */
#include "EdidModel/EDIDClass.h"

#include "EdidModel/DetailedResolutionListClass.h"
#include "EdidModel/EdidDescriptors.h"
#include "EdidModel/EstablishedResolutionClass.h"
#include "EdidModel/ExtensionBlockListClass.h"
#include "EdidModel/StandardResolutionListClass.h"

#include <QtCore/qglobal.h>

#include <cstring>

namespace {

constexpr int detailedCapacity = 4;
constexpr int standardCapacity = 32;
constexpr int extensionCapacity = 7;

constexpr int establishedOffset = 35;
constexpr int establishedLength = 3;
constexpr int standardLength = 64;
constexpr int descriptorsLength = EdidDescriptors::Count * EdidDescriptors::Size;
constexpr int extensionCountOffset = 126;
// Starts at the count byte, so it spans that byte, the checksum of block 0 and seven blocks: 2 + 7
// * 128 = 898.
constexpr int extensionsLength = EDIDClass::BufferSize - extensionCountOffset;
constexpr int checksumOffset = 127;
constexpr int standardInBlock = 8;
constexpr int standardPerDescriptor = 6;

} // namespace

// The built-in EDIDs are a resource of the model's static library; whoever
// links the document gets them, which a static library's resource alone
// would not guarantee.
static int registerBuiltinEdids()
{
    Q_INIT_RESOURCE(BuiltinEdids);
    return 0;
}
static const int builtinEdidsRegistered = registerBuiltinEdids();

EDIDClass::EDIDClass()
    : pristine(new uchar[BufferSize]())
    , working(new uchar[BufferSize]())
    , reference(new uchar[BufferSize]())
    , installerName(new char[InstallerNameSize]())
    , detailedList(new DetailedResolutionListClass(detailedCapacity))
    , standardList(new StandardResolutionListClass(standardCapacity))
    , establishedTimings(new EstablishedResolutionClass)
    , extensionList(new ExtensionBlockListClass(extensionCapacity))
{
    (void)builtinEdidsRegistered;
}

// Defined here because the header only forward-declares the list classes, and unique_ptr needs
// their full types to delete them.
EDIDClass::~EDIDClass() = default;

// Subtracting the first 127 bytes from zero makes each block add up to 0 modulo 256: a sum of
// 0x1F5 gives 0x0B. An all-zero block keeps a zero checksum.
bool EDIDClass::UpdateChecksums()
{
    for (int k = 0; k < BlockCount; ++k) {
        uchar *block = working.get() + k * BlockSize;
        uchar sum = 0;
        for (int i = 0; i < checksumOffset; ++i)
            sum = uchar(sum - block[i]);
        block[checksumOffset] = sum;
    }
    return true;
}

DetailedResolutionListClass *EDIDClass::GetDetailedList()
{
    const int n = standardList->GetCount();
    // Eight standard timings fit in bytes 38..53; every further six take a
    // descriptor away from the detailed timings (9..14 one, 15..20 two, ...),
    // which is (n - 3) / 6 truncated toward zero.
    const int slots = EdidDescriptors::Count - (n - (standardInBlock - standardPerDescriptor + 1)) / standardPerDescriptor;
    // The limit reflects the standard count at the time of this call: 15 standard timings leave
    // (15 - 3) / 6 = 2 descriptors fewer.
    detailedList->SetMaxCount(slots);
    return detailedList.get();
}

bool EDIDClass::Parse()
{
    uchar *w = working.get();
    detailedList->Read(w + EdidDescriptors::First, descriptorsLength);
    standardList->Read(w + EdidDescriptors::StandardTimings, standardLength);
    establishedTimings->Read(w + establishedOffset, establishedLength);
    extensionList->Read(w + extensionCountOffset, extensionsLength);
    return true;
}

bool EDIDClass::Build()
{
    uchar *w = working.get();
    // Every descriptor becomes a dummy before the lists write, so a slot that no list fills keeps
    // no stale timing.
    for (int i = 0; i < EdidDescriptors::Count; ++i) {
        uchar *descriptor = EdidDescriptors::Descriptor(w, i);
        std::memset(descriptor, 0, EdidDescriptors::Size);
        descriptor[3] = EdidDescriptors::DummyTag;
    }
    detailedList->Write(w + EdidDescriptors::First, descriptorsLength);
    standardList->Write(w + EdidDescriptors::StandardTimings, standardLength);
    establishedTimings->Write(w + establishedOffset, establishedLength);
    extensionList->Write(w + extensionCountOffset, extensionsLength);
    for (int k = 0; k < BlockCount; ++k)
        w[k * BlockSize + checksumOffset] = 0;
    return true;
}

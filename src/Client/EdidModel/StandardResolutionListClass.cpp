/*
 * Gathers standard timings from the eight entries of a base block and from its standard timing
 * descriptors into one packed list, and spreads the list over the same places on writing. Read and
 * Write take a pointer to the entries inside a complete base block and step back from it to reach
 * the descriptors. ReadCodes and WriteCodes handle a bare run of codes instead.
 */
#include "EdidModel/StandardResolutionListClass.h"

#include "EdidModel/EdidDescriptors.h"
#include "EdidModel/StandardResolutionClass.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int entriesInBlock = 8;
constexpr int entriesPerDescriptor = 6;
constexpr int entriesOffsetInDescriptor = 5;
constexpr uchar emptyEntry = 0x01;

} // namespace

StandardResolutionListClass::StandardResolutionListClass(int maxCount)
    : ListClass(maxCount, CodeSize)
{
}

StandardResolutionListClass::~StandardResolutionListClass() = default;

// Stores a code only if it survives decoding and encoding, which drops unused entries. The caller
// must make sure a slot is free and call UpdateSize afterwards.
void StandardResolutionListClass::Take(const uchar *code)
{
    StandardResolutionClass timing;
    if (timing.Read(code, CodeSize) && timing.Write(Slot(count), CodeSize))
        ++count;
}

bool StandardResolutionListClass::Read(const uchar *bytes, int length)
{
    if (!bytes)
        return false;
    // Emptied first because SetMaxSize refuses a limit below the current count. The length sets
    // only the capacity of the list, not how far the block is read.
    DeleteAll();
    if (!SetMaxSize(length))
        return false;
    // Skipped entries take no slot, so gaps between timings disappear when the list is written
    // again.
    for (int i = 0; i < entriesInBlock && count < capacity; ++i)
        Take(bytes + i * CodeSize);
    const uchar *block0 = bytes - EdidDescriptors::StandardTimings;
    for (int d = 0; d < EdidDescriptors::Count && count < capacity; ++d) {
        const uchar *descriptor = EdidDescriptors::Descriptor(block0, d);
        if (!EdidDescriptors::IsDisplayDescriptor(descriptor, EdidDescriptors::StandardTimingTag) || descriptor[4] != 0)
            continue;
        for (int i = 0; i < entriesPerDescriptor && count < capacity; ++i)
            Take(descriptor + entriesOffsetInDescriptor + i * CodeSize);
    }
    UpdateSize();
    return true;
}

bool StandardResolutionListClass::ReadCodes(const uchar *bytes, int length)
{
    if (!bytes)
        return false;
    DeleteAll();
    if (!SetMaxSize(length))
        return false;
    for (int i = 0; i < length / CodeSize && count < capacity; ++i)
        Take(bytes + i * CodeSize);
    UpdateSize();
    return true;
}

bool StandardResolutionListClass::Write(uchar *out, int length)
{
    if (!out || length < usedBytes)
        return false;
    // Filling all eight entries first leaves those beyond the count marked as unused.
    std::memset(out, emptyEntry, size_t(entriesInBlock * CodeSize));
    const int inBlock = std::min(count, entriesInBlock);
    std::memcpy(out, items, size_t(inBlock * CodeSize));
    int written = inBlock;
    uchar *block0 = out - EdidDescriptors::StandardTimings;
    // With 20 timings, 8 go into the block and 6 each into two dummy descriptors. Dummies used
    // here are no longer free for names or range limits.
    for (int d = 0; d < EdidDescriptors::Count && written < count; ++d) {
        uchar *descriptor = EdidDescriptors::Descriptor(block0, d);
        if (!EdidDescriptors::IsDummy(descriptor) || descriptor[4] != 0)
            continue;
        descriptor[3] = EdidDescriptors::StandardTimingTag;
        std::memset(descriptor + entriesOffsetInDescriptor, emptyEntry, size_t(entriesPerDescriptor * CodeSize));
        // Six 2-byte entries end at byte 16, and this closes the descriptor.
        descriptor[17] = 0x0A;
        const int n = std::min(count - written, entriesPerDescriptor);
        std::memcpy(descriptor + entriesOffsetInDescriptor, Slot(written), size_t(n * CodeSize));
        written += n;
    }
    // False means that dummies ran out; the timings placed so far remain in the block.
    return written == count;
}

bool StandardResolutionListClass::WriteCodes(uchar *out, int length)
{
    if (!out || length < usedBytes)
        return false;
    // Writes just the used bytes, without padding for unused entries.
    std::memcpy(out, items, size_t(usedBytes));
    return true;
}

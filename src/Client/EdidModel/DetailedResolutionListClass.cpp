/*
 * Rebuilds the list by decoding each descriptor and storing it re-encoded, so writing is a plain
 * copy of the stored items.
 */
#include "EdidModel/DetailedResolutionListClass.h"

#include "EdidModel/DetailedResolutionClass.h"

#include <cstring>

DetailedResolutionListClass::DetailedResolutionListClass(int capacity)
    : ListClass(capacity, DescriptorSize)
{
}

DetailedResolutionListClass::~DetailedResolutionListClass() = default;

bool DetailedResolutionListClass::Read(const uchar *bytes, int length)
{
    if (!bytes)
        return false;
    DeleteAll();
    if (!SetMaxSize(length))
        return false;
    DetailedResolutionClass timing(0);
    // Trailing bytes short of a whole descriptor are ignored: 40 bytes give offsets 0 and 18 only.
    for (int offset = 0; offset <= length - DescriptorSize && count < capacity; offset += DescriptorSize) {
        // Counted only once both calls succeed, so a rejected descriptor leaves no gap: the next
        // one reuses its slot.
        if (timing.Read(bytes + offset, DescriptorSize) && timing.Write(Slot(count), DescriptorSize))
            ++count;
    }
    UpdateSize();
    return true;
}

bool DetailedResolutionListClass::Write(uchar *out, int length)
{
    if (!out || length < usedBytes)
        return false;
    std::memcpy(out, items, size_t(usedBytes));
    return true;
}

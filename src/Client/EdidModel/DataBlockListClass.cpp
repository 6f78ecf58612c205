/*
 * Keeps the byte and count limits of a list whose items differ in size, and packs the items back
 * to back for output.
 */
#include "EdidModel/DataBlockListClass.h"

#include <algorithm>
#include <cstring>

DataBlockListClass::DataBlockListClass(int capacity, int slotSize)
    : ListClass(capacity, slotSize)
{
}

DataBlockListClass::~DataBlockListClass() = default;

bool DataBlockListClass::UpdateSize()
{
    int total = 0;
    for (int i = 0; i < count; ++i)
        total += GetItemSize(i);
    usedBytes = total;
    return true;
}

bool DataBlockListClass::SetMaxCount(int n)
{
    if (n < count)
        return false;
    capacity = std::min(n, maxCapacity);
    return true;
}

bool DataBlockListClass::SetMaxSize(int n)
{
    if (n < usedBytes)
        return false;
    byteCapacity = std::min(n, bufferSize);
    return true;
}

bool DataBlockListClass::Write(uchar *out, int length)
{
    // The check relies on usedBytes while the loop adds up GetItemSize, so UpdateSize must have
    // run since the items last changed.
    if (!out || length < usedBytes)
        return false;
    int p = 0;
    for (int i = 0; i < count; ++i) {
        const int size = GetItemSize(i);
        std::memcpy(out + p, Slot(i), size_t(size));
        p += size;
    }
    return true;
}

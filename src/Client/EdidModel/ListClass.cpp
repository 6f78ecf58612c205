/*
 * Keeps equal-sized items packed from slot 0 in one zero-filled buffer and changes them through
 * bounds-checked operations. Add, Get and Set hand a slot's address and the bytes it may use to an
 * ItemClass, which does the encoding and decoding. The count and the used bytes must agree, so
 * changes to the count go through UpdateSize or set both. Save has to be called before an edit for
 * that edit to be undoable; Undo and Redo then exchange the live state with two buffers of the
 * same size.
 */
#include "EdidModel/ListClass.h"

#include "EdidModel/ItemClass.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

const char *plural(int n)
{
    return n == 1 ? "" : "s";
}

} // namespace

// Negative arguments become 0. All three buffers get their full size here and are never
// reallocated; later limits only move capacity and byteCapacity below this maximum.
ListClass::ListClass(int maxCount, int itemSize)
    : itemSize(std::max(itemSize, 0))
{
    // The buffer size must stay an int.
    maxCapacity = capacity = std::clamp(maxCount, 0, this->itemSize > 0 ? INT_MAX / this->itemSize : INT_MAX);
    byteCapacity = bufferSize = maxCapacity * this->itemSize;
    items = new uchar[size_t(bufferSize)]();
    undoItems = new uchar[size_t(bufferSize)]();
    redoItems = new uchar[size_t(bufferSize)]();
}

ListClass::~ListClass()
{
    delete[] items;
    delete[] undoItems;
    delete[] redoItems;
}

uchar *ListClass::Slot(int index) const
{
    return items + size_t(index) * size_t(itemSize);
}

bool ListClass::Delete(int index)
{
    if (!IsValid(index))
        return false;
    // Closes the gap: deleting index 1 of 4 moves the 2 slots behind it down by one.
    std::memmove(Slot(index), Slot(index + 1), size_t(count - 1 - index) * size_t(itemSize));
    // The freed last slot is zeroed because Differs compares the whole buffer, including bytes
    // past the last item.
    std::memset(Slot(count - 1), 0, size_t(itemSize));
    --count;
    UpdateSize();
    return true;
}

int ListClass::GetCount()
{
    return count;
}

int ListClass::GetMaxCount()
{
    return capacity;
}

int ListClass::GetSize()
{
    return usedBytes;
}

int ListClass::GetMaxSize()
{
    return byteCapacity;
}

int ListClass::GetItemSize(int index)
{
    return IsValid(index) ? itemSize : 0;
}

int ListClass::GetMaxItemSize(int index)
{
    // An existing item may use its own slot. For the index one past the end GetItemSize gives 0,
    // so only the bytes left bound the new item.
    return std::min(itemSize, GetItemSize(index) + GetBytesLeft());
}

int ListClass::GetSlotsLeft()
{
    return capacity - count;
}

int ListClass::GetBytesLeft()
{
    return byteCapacity - usedBytes;
}

bool ListClass::GetSlotsLeftText(const char *prefix, char *out, int size)
{
    if (!out || size <= 0)
        return true;
    if (!prefix)
        prefix = "";
    // Only a list whose capacity is 0 reports no space; a full list with capacity reports "0 slots
    // left".
    if (GetMaxCount() < 1) {
        std::snprintf(out, size_t(size), "%s(no space left) ", prefix);
    } else {
        const int n = GetSlotsLeft();
        std::snprintf(out, size_t(size), "%s(%d slot%s left) ", prefix, n, plural(n));
    }
    return true;
}

bool ListClass::GetBytesLeftText(const char *prefix, char *out, int size)
{
    if (!out || size <= 0)
        return true;
    const int n = GetBytesLeft();
    std::snprintf(out, size_t(size), "%s(%d byte%s left) ", prefix ? prefix : "", n, plural(n));
    return true;
}

bool ListClass::UpdateSize()
{
    usedBytes = itemSize * count;
    return true;
}

bool ListClass::SetMaxCount(int n)
{
    // A limit below the current count is refused, so items are never cut off. A limit above the
    // allocated size is lowered to it and still succeeds.
    if (n < count)
        return false;
    capacity = std::min(n, maxCapacity);
    byteCapacity = capacity * itemSize;
    return true;
}

bool ListClass::SetMaxSize(int bytes)
{
    return SetMaxCount(itemSize > 0 ? bytes / itemSize : 0);
}

bool ListClass::CanAdd()
{
    return count >= 0 && count < capacity && usedBytes >= 0 && usedBytes < byteCapacity;
}

bool ListClass::Add(ItemClass &item)
{
    if (count < 0 || count >= capacity)
        return false;
    // The item encodes straight into the free slot. The count grows only after success, so a
    // failed write adds nothing.
    if (!item.Write(Slot(count), GetMaxItemSize(count)))
        return false;
    ++count;
    UpdateSize();
    return true;
}

bool ListClass::IsSupported(int index)
{
    return IsValid(index);
}

bool ListClass::Get(int index, ItemClass &item)
{
    if (!IsValid(index))
        return false;
    return item.Read(Slot(index), GetMaxItemSize(index));
}

bool ListClass::Set(int index, ItemClass &item)
{
    if (!IsValid(index))
        return false;
    if (!item.Write(Slot(index), GetMaxItemSize(index)))
        return false;
    UpdateSize();
    return true;
}

bool ListClass::IsValid(int index)
{
    return index >= 0 && index < count;
}

bool ListClass::HasItems()
{
    return count != 0;
}

bool ListClass::DeleteAll()
{
    std::memset(items, 0, size_t(bufferSize));
    count = 0;
    usedBytes = 0;
    return true;
}

bool ListClass::Save()
{
    // Both snapshots get the current state, so a redo still pending from earlier is lost, and
    // CanUndo and CanRedo are false until something changes.
    std::memcpy(undoItems, items, size_t(bufferSize));
    std::memcpy(redoItems, items, size_t(bufferSize));
    undoCount = redoCount = count;
    undoUsedBytes = redoUsedBytes = usedBytes;
    return true;
}

bool ListClass::IsUsable(int snapshotCount, int snapshotUsedBytes) const
{
    // Fails for a snapshot of 5 items once the capacity was lowered to 3.
    return snapshotCount >= 0 && snapshotCount <= capacity && snapshotUsedBytes >= 0 && snapshotUsedBytes <= byteCapacity;
}

bool ListClass::Differs(const uchar *snapshotItems, int snapshotCount) const
{
    return count != snapshotCount || std::memcmp(items, snapshotItems, size_t(bufferSize)) != 0;
}

void ListClass::SwapIn(uchar *from, int &fromCount, int &fromUsedBytes, uchar *keep, int &keepCount, int &keepUsedBytes)
{
    // The current state must be copied out before it is overwritten. The from snapshot stays as it
    // was, so it equals the live state afterwards and CanUndo or CanRedo turns false for it.
    std::memcpy(keep, items, size_t(bufferSize));
    keepCount = count;
    keepUsedBytes = usedBytes;
    std::memcpy(items, from, size_t(bufferSize));
    count = fromCount;
    usedBytes = fromUsedBytes;
}

bool ListClass::CanUndo()
{
    return IsUsable(undoCount, undoUsedBytes) && Differs(undoItems, undoCount);
}

bool ListClass::Undo()
{
    if (!IsUsable(undoCount, undoUsedBytes))
        return false;
    // With 2 items saved and a third added, this brings back the 2 and puts the 3 into the redo
    // snapshot, where Redo finds them.
    SwapIn(undoItems, undoCount, undoUsedBytes, redoItems, redoCount, redoUsedBytes);
    return true;
}

bool ListClass::CanRedo()
{
    return IsUsable(redoCount, redoUsedBytes) && Differs(redoItems, redoCount);
}

bool ListClass::Redo()
{
    if (!IsUsable(redoCount, redoUsedBytes))
        return false;
    SwapIn(redoItems, redoCount, redoUsedBytes, undoItems, undoCount, undoUsedBytes);
    return true;
}

bool ListClass::IsValidPair(int first, int second)
{
    return IsValid(first) && IsValid(second);
}

bool ListClass::Swap(int first, int second)
{
    if (!IsValidPair(first, second))
        return false;
    // swap_ranges needs ranges that don't overlap, so swapping an item with itself is skipped and
    // counts as success.
    if (first != second)
        std::swap_ranges(Slot(first), Slot(first) + itemSize, Slot(second));
    return true;
}

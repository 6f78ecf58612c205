/*
 * Stores extension blocks in rebuilt form: Read passes each one through an ExtensionBlockClass
 * before it lands in a slot, and Write copies the slots out behind the count.
 */
#include "EdidModel/ExtensionBlockListClass.h"

#include "EdidModel/ExtensionBlockClass.h"

#include <cstring>

namespace {

// The extension count and block 0's checksum come before the blocks.
constexpr int blocksOffset = 2;

} // namespace

ExtensionBlockListClass::ExtensionBlockListClass(int capacity)
    : ListClass(capacity, ExtensionBlockClass::BlockSize)
{
}

ExtensionBlockListClass::~ExtensionBlockListClass() = default;

bool ExtensionBlockListClass::IsSupported(int index)
{
    if (!IsValid(index))
        return false;
    ExtensionBlockClass block;
    return Get(index, block) && block.IsSupported();
}

bool ExtensionBlockListClass::Read(const uchar *bytes, int length)
{
    if (!bytes)
        return false;
    DeleteAll();
    if (!SetMaxSize(length - blocksOffset))
        return false;
    ExtensionBlockClass block;
    const int claimed = length > 0 ? bytes[0] : 0;
    // The claimed count comes from the data, so capacity bounds it. i follows the source and count
    // the filled slots, so a rejected block leaves no gap.
    for (int i = 0; i < claimed && count < capacity; ++i) {
        if (block.Read(bytes + blocksOffset + i * itemSize, itemSize) && block.Write(Slot(count), itemSize))
            ++count;
    }
    UpdateSize();
    return true;
}

bool ExtensionBlockListClass::Write(uchar *out, int length)
{
    if (!out || length < usedBytes + blocksOffset)
        return false;
    // Byte 1 stays 0 here, as does any room behind the last block.
    std::memset(out, 0, size_t(length));
    out[0] = uchar(count);
    std::memcpy(out + blocksOffset, items, size_t(usedBytes));
    return true;
}

bool ExtensionBlockListClass::WriteEmptyCEABlock(uchar *out, int length)
{
    if (!out || length < itemSize)
        return false;
    std::memset(out, 0, size_t(length));
    out[0] = 0x02;
    out[1] = 0x03;
    // Completes the checksum: 0x02 + 0x03 + 0xFB = 0x100, which is 0 modulo 256.
    out[127] = 0xFB;
    return true;
}

/*
 * Moves the YCbCr 4:2:2 and 4:4:4 bits between a header byte and 0/1 fields; Write sets a bit only
 * for a field of exactly 1 and keeps the byte's other six bits.
 */
#include "EdidModel/CEAFlagsClass.h"

namespace {

constexpr uchar ycbcr422Bit = 0x10;
constexpr uchar ycbcr444Bit = 0x20;

} // namespace

bool CEAFlagsClass::Read(const uchar *byte3)
{
    if (!byte3)
        return false;
    ycbcr422 = (*byte3 & ycbcr422Bit) ? 1 : 0;
    ycbcr444 = (*byte3 & ycbcr444Bit) ? 1 : 0;
    return true;
}

bool CEAFlagsClass::Save()
{
    undoYcbcr422 = redoYcbcr422 = ycbcr422;
    undoYcbcr444 = redoYcbcr444 = ycbcr444;
    return true;
}

bool CEAFlagsClass::Write(uchar *byte3) const
{
    if (!byte3)
        return false;
    *byte3 = uchar((*byte3 & ~(ycbcr422Bit | ycbcr444Bit)) | (ycbcr422 == 1 ? ycbcr422Bit : 0)
                   | (ycbcr444 == 1 ? ycbcr444Bit : 0));
    return true;
}

/*
 * Filters three bytes through a mask on Read and hands the kept bits back on Write; before any
 * Read, these are zero.
 */
#include "EdidModel/EstablishedResolutionClass.h"

#include <cstring>

EstablishedResolutionClass::EstablishedResolutionClass()
    : mask(new uchar[3]{0x2F, 0xCF, 0x00})
    , bits(new uchar[3]())
{
}

EstablishedResolutionClass::~EstablishedResolutionClass()
{
    delete[] mask;
    delete[] bits;
}

bool EstablishedResolutionClass::Read(const uchar *bytes, int length)
{
    if (!bytes || length < byteCount)
        return false;
    // With the constructor's mask, FF FF FF is kept as 2F CF 00.
    for (int i = 0; i < byteCount; ++i)
        bits[i] = mask[i] & bytes[i];
    return true;
}

bool EstablishedResolutionClass::Write(uchar *out, int length)
{
    if (!out || length < byteCount)
        return false;
    std::memcpy(out, bits, size_t(byteCount));
    return true;
}

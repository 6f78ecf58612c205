#pragma once

#include "EdidModel/ListClass.h"

// The standard timings of block 0 (bytes 38..53 and the 0xFA descriptors) or
// of a video timing block, as valid re-encoded 2-byte codes.
class StandardResolutionListClass : public ListClass
{
public:
    static constexpr int CodeSize = 2;

    explicit StandardResolutionListClass(int maxCount);
    ~StandardResolutionListClass() override;

    // bytes is byte 38 of block 0; the descriptors that follow are read too.
    bool Read(const uchar *bytes, int length);
    bool ReadCodes(const uchar *bytes, int length);
    // out is byte 38 of block 0; entries beyond eight take dummy descriptors.
    bool Write(uchar *out, int length);
    bool WriteCodes(uchar *out, int length);

private:
    // Keeps a code when it decodes to a valid timing, re-encoded.
    void Take(const uchar *code);
};

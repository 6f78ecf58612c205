#pragma once

#include "EdidModel/ListClass.h"

// The 18-byte detailed timing descriptors of one EDID block. Items are kept
// in the normalised form that DetailedResolutionClass writes; display
// descriptors and timings the descriptor cannot hold are left out on reading.
class DetailedResolutionListClass : public ListClass
{
public:
    static constexpr int DescriptorSize = 18;

    explicit DetailedResolutionListClass(int capacity);
    ~DetailedResolutionListClass() override;

    // The timings among the whole 18-byte descriptors of length bytes, as
    // many as the capacity holds.
    bool Read(const uchar *bytes, int length);
    // The items as they are, into at least GetSize() bytes.
    bool Write(uchar *out, int length);
};

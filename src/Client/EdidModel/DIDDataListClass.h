#pragma once

#include "EdidModel/DataBlockListClass.h"

// The display names of the data block kinds that GetType gives, by kind.
extern const char *const DIDDataTypeNames[35];

// The data blocks of one DisplayID section, one item per block (3-byte
// header included) in a 121-byte slot.
class DIDDataListClass : public DataBlockListClass
{
public:
    // The largest payload of a section inside one extension block.
    static constexpr int SlotSize = 121;
    static constexpr int HeaderSize = 3;
    static constexpr int KindCount = 35;

    explicit DIDDataListClass(int capacity);
    ~DIDDataListClass() override;

    int GetItemSize(int index) override;
    bool CanAdd() override;
    bool IsSupported(int index) override;

    int GetType(int index);
    bool SetVersion(int version);
    bool Read(const uchar *bytes, int length);

    int version = 1;
};

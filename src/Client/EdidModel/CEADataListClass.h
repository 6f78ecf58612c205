#pragma once

#include "EdidModel/DataBlockListClass.h"

// The display names of the data block kinds that GetType gives, by kind.
extern const char *const CEADataTypeNames[33];

// The data block collection of one CTA-861 extension block, one item per
// data block (header byte included) in a 32-byte slot.
class CEADataListClass : public DataBlockListClass
{
public:
    static constexpr int SlotSize = 32;
    static constexpr int KindCount = 33;

    explicit CEADataListClass(int capacity);
    ~CEADataListClass() override;

    int GetItemSize(int index) override;
    bool IsSupported(int index) override;

    int GetType(int index);
    bool HasAudio();
    bool HasHDMISupport();
    bool HasUnderscan();

    bool Read(const uchar *bytes, int length);

private:
    // A kind whose block is recognised by its tag code alone.
    bool AnyOfKind(int kind);
};

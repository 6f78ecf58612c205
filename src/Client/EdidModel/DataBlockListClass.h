#pragma once

#include "EdidModel/ListClass.h"

// A list of data blocks of their own sizes, each at the start of a slot: the
// used bytes are the sum of the block sizes, and the byte capacity is the
// room of the collection the list was read from rather than count x slot.
class DataBlockListClass : public ListClass
{
public:
    DataBlockListClass(int capacity, int slotSize);
    ~DataBlockListClass() override;

    bool UpdateSize() override;
    bool SetMaxCount(int n) override;
    bool SetMaxSize(int n) override;

    // The blocks one after another from out[0]; the bytes after them are
    // left alone.
    bool Write(uchar *out, int length);
};

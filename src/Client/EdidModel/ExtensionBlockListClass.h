#pragma once

#include "EdidModel/ListClass.h"

// The extension blocks of an EDID, each held in its rebuilt form.
class ExtensionBlockListClass : public ListClass
{
public:
    explicit ExtensionBlockListClass(int capacity);
    ~ExtensionBlockListClass() override;

    bool IsSupported(int index) override;

    // bytes is byte 126 of block 0: the extension count, block 0's checksum,
    // then the blocks.
    bool Read(const uchar *bytes, int length);
    bool Write(uchar *out, int length);
    bool WriteEmptyCEABlock(uchar *out, int length);
};

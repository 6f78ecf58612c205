#pragma once

#include <QtGlobal>

// An editable object over the bytes of one item of an EDID list.
class ItemClass
{
public:
    // Decodes the item from length bytes; false for a null pointer or too
    // few bytes for the kind of item.
    virtual bool Read(const uchar *bytes, int length) = 0;
    // Encodes into at most length bytes; false for a null pointer, too few
    // bytes, or fields that do not form a valid item (then nothing counts
    // as written).
    virtual bool Write(uchar *out, int length) = 0;

protected:
    // Items are always destroyed as their concrete type, never through this
    // base; a protected destructor keeps it that way.
    ItemClass() = default;
    ItemClass(const ItemClass &) = default;
    ItemClass &operator=(const ItemClass &) = default;
    ~ItemClass() = default;
};

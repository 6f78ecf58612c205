#pragma once

#include <QtGlobal>

// The four 18-byte descriptors of a base block, and the one test every writer
// of block 0 uses to find a descriptor of a given kind.
namespace EdidDescriptors {

constexpr int Count = 4;
constexpr int Size = 18;
// Offsets of the descriptors within block 0.
constexpr int First = 54;
// Offset of the first standard timing within block 0.
constexpr int StandardTimings = 38;

constexpr uchar DummyTag = 0x10;
constexpr uchar StandardTimingTag = 0xFA;
constexpr uchar RangeLimitsTag = 0xFD;
constexpr uchar NameTag = 0xFC;
constexpr uchar SerialTextTag = 0xFF;

// A display descriptor (bytes 0..2 zero) with the given tag in byte 3.
inline bool IsDisplayDescriptor(const uchar *descriptor, uchar tag)
{
    return descriptor[0] == 0 && descriptor[1] == 0 && descriptor[2] == 0 && descriptor[3] == tag;
}

// A free descriptor slot that a later writer may take.
inline bool IsDummy(const uchar *descriptor)
{
    return IsDisplayDescriptor(descriptor, DummyTag);
}

// Block 0's descriptor i, 0..3.
inline uchar *Descriptor(uchar *block0, int i)
{
    return block0 + First + i * Size;
}

inline const uchar *Descriptor(const uchar *block0, int i)
{
    return block0 + First + i * Size;
}

// The first dummy descriptor of block 0, or null.
inline uchar *FirstDummy(uchar *block0)
{
    for (int i = 0; i < Count; ++i) {
        if (IsDummy(Descriptor(block0, i)))
            return Descriptor(block0, i);
    }
    return nullptr;
}

// The first display descriptor of block 0 with this tag, or null.
inline const uchar *FindDisplayDescriptor(const uchar *block0, uchar tag)
{
    for (int i = 0; i < Count; ++i) {
        if (IsDisplayDescriptor(Descriptor(block0, i), tag))
            return Descriptor(block0, i);
    }
    return nullptr;
}

} // namespace EdidDescriptors

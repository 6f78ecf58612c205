#pragma once

#include "Mirandel/DecoderMessageHead.h"

#include <QByteArray>

// The header's bytes, field by field in little-endian order, so that the
// layout never depends on the compiler's packing.
class DecoderHeadCodec
{
public:
    static constexpr int HeadSize = 24;
    // The largest body either side accepts. A header that announces more has
    // lost the framing (or is hostile); nothing is allocated from its size.
    static constexpr quint32 MaxBodySize = 8 * 1024 * 1024;

    // 24 bytes; the reserved bytes are zero.
    static QByteArray encode(const _DECODER_MSG_HEAD_T& head);
    // Reads the header at offset; false when fewer than 24 bytes are there.
    static bool decode(const QByteArray& bytes, _DECODER_MSG_HEAD_T* head, int offset = 0);

    DecoderHeadCodec() = delete;
};

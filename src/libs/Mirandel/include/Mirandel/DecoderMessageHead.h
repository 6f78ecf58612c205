#pragma once

#include <QtGlobal>

// The 24-byte header in front of every decoder frame. On the wire every
// integer is little-endian and the reserved bytes (11 and 16 to 23) are zero;
// DecoderHeadCodec writes and reads it field by field, never as a memory image.
struct _DECODER_MSG_HEAD_T
{
    // Request: the sender's clock in ms since the epoch. Response: the stamp
    // of the request it answers.
    quint64 MSG_STAMP = 0;
    quint8 MSG_TYPE = 0;
    quint8 MSG_SUBTYPE = 0;
    // 0 in a request; 1 for success in a response, any other value is the
    // decoder's error code.
    quint8 MSG_RET_CODE = 0;
    quint32 MSG_SIZE = 0;
};

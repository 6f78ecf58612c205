/*
 * Converts the frame header between its struct and its wire bytes, with one set of offsets shared
 * by both directions so that they agree. The announced size passes through unjudged;
 * DecoderFrameReader applies the limit.
 */
#include "DecoderHeadCodec.h"

#include <QtEndian>

namespace {
constexpr int StampOffset = 0;
constexpr int TypeOffset = 8;
constexpr int SubtypeOffset = 9;
constexpr int RetCodeOffset = 10;
constexpr int SizeOffset = 12;
} // namespace

QByteArray DecoderHeadCodec::encode(const _DECODER_MSG_HEAD_T& head)
{
    QByteArray bytes(HeadSize, '\0');
    uchar* data = reinterpret_cast<uchar*>(bytes.data());
    qToLittleEndian<quint64>(head.MSG_STAMP, data + StampOffset);
    data[TypeOffset] = head.MSG_TYPE;
    data[SubtypeOffset] = head.MSG_SUBTYPE;
    data[RetCodeOffset] = head.MSG_RET_CODE;
    // The lowest byte goes first: a size of 300 becomes 2C 01 00 00.
    qToLittleEndian<quint32>(head.MSG_SIZE, data + SizeOffset);
    return bytes;
}

bool DecoderHeadCodec::decode(const QByteArray& bytes, _DECODER_MSG_HEAD_T* head, int offset)
{
    // Offset is known to be non-negative before the subtraction, so one beyond the end gives a
    // negative count and fails. The head is unchanged on failure.
    if (!head || offset < 0 || bytes.size() - offset < HeadSize)
        return false;
    const uchar* data = reinterpret_cast<const uchar*>(bytes.constData()) + offset;
    head->MSG_STAMP = qFromLittleEndian<quint64>(data + StampOffset);
    head->MSG_TYPE = data[TypeOffset];
    head->MSG_SUBTYPE = data[SubtypeOffset];
    head->MSG_RET_CODE = data[RetCodeOffset];
    head->MSG_SIZE = qFromLittleEndian<quint32>(data + SizeOffset);
    return true;
}

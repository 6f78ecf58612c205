// The decoder library's frame reader over a byte stream cut into pieces of
// sizes taken from the stream itself: it must cut the same frames however
// the bytes arrive, never hand out a body of another length than its header
// announces, and refuse a size above the bound for good.

#include "DecoderFrameReader.h"
#include "DecoderHeadCodec.h"
#include "FuzzApplication.h"

#include <QList>

namespace {

// What one way of cutting a stream leaves to compare: the frames in order, whether the reader
// refused the stream, and how many bytes of an unfinished frame remained.
struct Cut
{
    QList<DecoderFrameReader::Frame> frames;
    bool tooLarge = false;
    int buffered = 0;
};

// Expects a list that is not empty and holds only sizes of 1 or more: an empty one would make the
// modulo divide by zero, and a size of 0 would keep the offset from advancing.
Cut cutStream(const QByteArray& stream, const QList<int>& pieces)
{
    Cut cut;
    DecoderFrameReader reader;
    int offset = 0;
    int piece = 0;
    while (offset < stream.size() && !cut.tooLarge) {
        const int length = qMin(pieces.at(piece++ % pieces.size()), stream.size() - offset);
        reader.append(stream.mid(offset, length));
        offset += length;
        // One piece can complete several frames, so the reader is drained before the next piece is
        // appended.
        for (;;) {
            DecoderFrameReader::Frame frame;
            const DecoderFrameReader::Status status = reader.next(&frame);
            if (status == DecoderFrameReader::Status::NeedMore)
                break;
            if (status == DecoderFrameReader::Status::TooLarge) {
                if (frame.head.MSG_SIZE <= DecoderHeadCodec::MaxBodySize)
                    FuzzApplication::finding("a size within the bound was refused");
                if (!reader.isBroken() || reader.next(nullptr) != DecoderFrameReader::Status::TooLarge)
                    FuzzApplication::finding("a refused stream was taken up again");
                cut.tooLarge = true;
                break;
            }
            if (quint32(frame.body.size()) != frame.head.MSG_SIZE || frame.headBytes.size() != DecoderHeadCodec::HeadSize)
                FuzzApplication::finding("a frame's body is not as long as its header says");
            // Only the first 11 bytes of the header are compared; a difference in the bytes after
            // them goes unreported.
            if (DecoderHeadCodec::encode(frame.head).mid(0, 11) != frame.headBytes.mid(0, 11))
                FuzzApplication::finding("a header does not read back as it came");
            cut.frames.append(frame);
        }
        _DECODER_MSG_HEAD_T head;
        if (!cut.tooLarge && reader.peekHead(&head) != (reader.bufferedBytes() >= DecoderHeadCodec::HeadSize))
            FuzzApplication::finding("the front header shows before 24 bytes or hides after");
    }
    // How much of a refused stream was fed depends on the piece sizes, so its leftover counts as 0
    // to keep the cuts comparable. The check below then also requires clear() to return 0 after a
    // refusal.
    cut.buffered = cut.tooLarge ? 0 : reader.bufferedBytes();
    if (reader.clear() != cut.buffered || reader.bufferedBytes() != 0)
        FuzzApplication::finding("clear() does not count what it drops");
    return cut;
}

bool same(const Cut& a, const Cut& b)
{
    if (a.frames.size() != b.frames.size() || a.tooLarge != b.tooLarge || a.buffered != b.buffered)
        return false;
    for (int i = 0; i < a.frames.size(); ++i) {
        if (a.frames.at(i).headBytes != b.frames.at(i).headBytes || a.frames.at(i).body != b.frames.at(i).body)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray stream = FuzzApplication::bytes(data, size);
    const Cut whole = cutStream(stream, {qMax(1, stream.size())});
    QList<int> pieces;
    // Up to eight sizes from 1 to 29, one for each leading byte: a byte of 30 gives 1 + 30 % 29 =
    // 2. The cut cycles through them.
    for (int i = 0; i < qMin(8, stream.size()); ++i)
        pieces.append(1 + uchar(stream.at(i)) % 29);
    if (pieces.isEmpty())
        pieces.append(1);
    if (!same(whole, cutStream(stream, pieces)) || !same(whole, cutStream(stream, {1})))
        FuzzApplication::finding("the stream cuts into other frames when its bytes arrive in pieces");
    return 0;
}

#pragma once

#include "Mirandel/DecoderMessageHead.h"

#include <QByteArray>

// Cuts a byte stream into decoder frames, however its bytes arrive. It keeps
// at most one frame's bytes beyond what it was handed: the body is collected
// as it comes, never reserved from the announced size, and a header that
// announces more than DecoderHeadCodec::MaxBodySize breaks the reader for good
// (the stream has no way to find the next frame).
class DecoderFrameReader
{
public:
    enum class Status {
        NeedMore,  // no complete frame yet
        Frame,     // one frame taken off the front
        TooLarge,  // the frame at the front announces too large a body
    };

    struct Frame
    {
        _DECODER_MSG_HEAD_T head;
        QByteArray body;
        // The header as it came, reserved bytes included.
        QByteArray headBytes;
    };

    void append(const QByteArray& bytes);
    // Takes the frame at the front when it is complete. On TooLarge the frame
    // gets the offending header (and no body).
    Status next(Frame* frame);
    // The header of the frame at the front once its 24 bytes are in, whether
    // or not its body is complete; false before that and once broken.
    bool peekHead(_DECODER_MSG_HEAD_T* head) const;

    bool isBroken() const { return m_broken; }
    // Bytes held that belong to no complete frame yet.
    int bufferedBytes() const { return m_buffer.size() - m_offset; }
    // Forgets everything (a broken reader included); returns the count of
    // bytes thrown away.
    int clear();

private:
    QByteArray m_buffer;
    // Start of the frame at the front: taken frames are not cut off one by
    // one, which would copy the rest of the buffer each time.
    int m_offset = 0;
    bool m_broken = false;
    _DECODER_MSG_HEAD_T m_refused;
};

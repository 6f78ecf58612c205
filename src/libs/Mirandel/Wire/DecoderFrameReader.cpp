/*
 * Collects stream bytes in one buffer and takes complete frames off its front. One append may
 * complete several frames, so next has to be called until it returns something other than Frame.
 * An oversized header puts the reader in a refusing state, in which append drops its input and
 * next repeats the refused header until clear.
 */
#include "DecoderFrameReader.h"

#include "DecoderHeadCodec.h"

void DecoderFrameReader::append(const QByteArray& bytes)
{
    if (m_broken || bytes.isEmpty())
        return;
    // Compacts only once about half the buffer is taken, so the copying stays in proportion: with
    // 100 of 150 bytes taken, 50 move.
    if (m_offset > 0 && m_offset >= m_buffer.size() / 2) {
        m_buffer.remove(0, m_offset);
        m_offset = 0;
    }
    m_buffer.append(bytes);
}

DecoderFrameReader::Status DecoderFrameReader::next(Frame* frame)
{
    if (m_broken) {
        if (frame)
            *frame = Frame{m_refused, QByteArray(), QByteArray()};
        return Status::TooLarge;
    }
    _DECODER_MSG_HEAD_T head;
    if (!DecoderHeadCodec::decode(m_buffer, &head, m_offset))
        return Status::NeedMore;
    // Tested before the cast to int below, which therefore cannot turn negative.
    if (head.MSG_SIZE > DecoderHeadCodec::MaxBodySize) {
        m_broken = true;
        m_refused = head;
        m_buffer.clear();
        m_offset = 0;
        if (frame)
            *frame = Frame{head, QByteArray(), QByteArray()};
        return Status::TooLarge;
    }
    const int size = int(head.MSG_SIZE);
    const int available = m_buffer.size() - m_offset - DecoderHeadCodec::HeadSize;
    // Nothing has been consumed, so the next call decodes the same header again.
    if (available < size)
        return Status::NeedMore;
    if (frame) {
        frame->head = head;
        frame->body = m_buffer.mid(m_offset + DecoderHeadCodec::HeadSize, size);
        frame->headBytes = m_buffer.mid(m_offset, DecoderHeadCodec::HeadSize);
    }
    m_offset += DecoderHeadCodec::HeadSize + size;
    if (m_offset == m_buffer.size()) {
        m_buffer.clear();
        m_offset = 0;
    }
    return Status::Frame;
}

bool DecoderFrameReader::peekHead(_DECODER_MSG_HEAD_T* head) const
{
    if (m_broken)
        return false;
    return DecoderHeadCodec::decode(m_buffer, head, m_offset);
}

int DecoderFrameReader::clear()
{
    // Counted before the buffer and offset are reset; bytes of frames already taken are not
    // included.
    const int dropped = bufferedBytes();
    m_buffer.clear();
    m_offset = 0;
    m_broken = false;
    return dropped;
}

/*
 * Cuts one client's byte stream into frames and answers them one after another. Bytes pile up in
 * m_reader; take() pulls complete frames out, journals each, has the model answer it and lets the
 * fault rules shape the answer into steps. The session kept here carries the login from one frame
 * to the next, so the order of arrival matters.
 */
#include "DecoderRequestReader.h"

#include "DecoderHeadCodec.h"
#include "DecoderJournal.h"

#include <QDateTime>

#include <limits>

DecoderRequestReader::DecoderRequestReader(DecoderModel& model, DecoderFaults& faults, DecoderJournal& journal)
    : m_model(model)
    , m_faults(faults)
    , m_journal(journal)
{
}

DecoderRequestReader::Outcome DecoderRequestReader::feed(const QByteArray& bytes)
{
    m_reader.append(bytes);
    return take(std::numeric_limits<int>::max());
}

bool DecoderRequestReader::hasFrame() const
{
    _DECODER_MSG_HEAD_T head;
    // Summed in 64 bits, so that a huge announced size cannot wrap around and make a short buffer
    // look complete.
    return m_reader.peekHead(&head)
           && qint64(m_reader.bufferedBytes()) >= qint64(DecoderHeadCodec::HeadSize) + qint64(head.MSG_SIZE);
}

DecoderRequestReader::Outcome DecoderRequestReader::take(int maxFrames)
{
    Outcome outcome;
    // The login is looked at again on each pass: a login frame answered in one pass lifts the
    // smaller limit for the next frame of the same buffer. With the default limit 65536 announced
    // bytes still pass before a login and 65537 close. Answers to earlier frames stay in the
    // outcome on a close.
    while (outcome.frames < maxFrames) {
        _DECODER_MSG_HEAD_T head;
        // Judged on the header alone: the body of a frame that large is never kept.
        if (!m_session.loggedIn && m_reader.peekHead(&head) && head.MSG_SIZE > m_maxBodyBeforeLogin
            && head.MSG_SIZE <= DecoderHeadCodec::MaxBodySize) {
            outcome.close = true;
            outcome.closeReason = QStringLiteral("a request before the login announces %1 body bytes, more than %2")
                                      .arg(head.MSG_SIZE)
                                      .arg(m_maxBodyBeforeLogin);
            break;
        }
        DecoderFrameReader::Frame frame;
        const DecoderFrameReader::Status status = m_reader.next(&frame);
        if (status == DecoderFrameReader::Status::NeedMore)
            break;
        if (status == DecoderFrameReader::Status::TooLarge) {
            outcome.close = true;
            outcome.closeReason = QStringLiteral("a request announces %1 body bytes, more than %2")
                                      .arg(frame.head.MSG_SIZE)
                                      .arg(DecoderHeadCodec::MaxBodySize);
            break;
        }
        ++outcome.frames;
        DecoderJournal::Entry entry;
        entry.receivedMs = QDateTime::currentMSecsSinceEpoch();
        entry.headBytes = frame.headBytes;
        entry.head = frame.head;
        entry.body = frame.body;
        m_journal.record(entry);
        const DecoderModel::Reply reply = m_model.handle(m_session, frame.head, frame.body);
        if (!reply.note.isEmpty())
            outcome.notes.append(reply.note);
        outcome.steps.append(m_faults.shape(frame.head, reply));
    }
    return outcome;
}

#include "DecoderRequestReader.h"

#include "DecoderHeadCodec.h"
#include "DecoderJournal.h"

#include <QDateTime>

DecoderRequestReader::DecoderRequestReader(DecoderModel& model, DecoderFaults& faults, DecoderJournal& journal)
    : m_model(model)
    , m_faults(faults)
    , m_journal(journal)
{
}

DecoderRequestReader::Outcome DecoderRequestReader::feed(const QByteArray& bytes)
{
    Outcome outcome;
    m_reader.append(bytes);
    for (;;) {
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

// The decoder emulator's request reader over any byte stream, as a client
// connection hands it on in pieces. The first input byte says whether a
// sound login goes first (so that the operations are in reach) and how the
// stream is cut. Every answer must be whole frames answering the requests'
// stamps and types, in order, and the decoder must never be moved off
// loopback.

#include "DecoderBodies.h"
#include "DecoderFaults.h"
#include "DecoderFrameReader.h"
#include "DecoderHeadCodec.h"
#include "DecoderJournal.h"
#include "DecoderModel.h"
#include "DecoderRequestReader.h"
#include "FuzzApplication.h"

#include <google/protobuf/stubs/logging.h>

#include <QCoreApplication>
#include <QHostAddress>

namespace {

QByteArray loginFrame()
{
    com::qz::protobuf::LoginRequest login;
    login.set_username("wexor");
    login.set_password("wexor");
    QByteArray body;
    DecoderBodies::serialize(login, &body);
    _DECODER_MSG_HEAD_T head;
    head.MSG_STAMP = 1;
    head.MSG_TYPE = 1;
    head.MSG_SIZE = quint32(body.size());
    return DecoderHeadCodec::encode(head) + body;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzApplication::make<QCoreApplication>();
    // The runtime would report every body that does not parse.
    google::protobuf::SetLogHandler(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int piece = 1 + (data[0] >> 1);
    QByteArray stream = FuzzApplication::bytes(data + 1, size - 1);
    if (data[0] & 1)
        stream.prepend(loginFrame());

    DecoderModel model;
    model.setListenAddress(QStringLiteral("127.0.0.2"), 5000);
    DecoderFaults faults;
    DecoderJournal journal;
    DecoderRequestReader reader(model, faults, journal);
    DecoderFrameReader answers;
    bool closed = false;
    for (int at = 0; at < stream.size() && !closed; at += piece) {
        const DecoderRequestReader::Outcome outcome = reader.feed(stream.mid(at, piece));
        if (outcome.close && outcome.closeReason.isEmpty())
            FuzzApplication::finding("a connection closed without a reason");
        closed = outcome.close;
        for (const DecoderFaults::Step& step : outcome.steps) {
            answers.append(step.bytes);
            if (!step.moveTo.isEmpty()) {
                const QHostAddress address(step.moveTo);
                if (!address.isLoopback() || address.protocol() != QAbstractSocket::IPv4Protocol)
                    FuzzApplication::finding("the decoder was told to move off loopback");
            }
        }
    }
    // The answers, frame by frame, against the requests in the journal.
    const QList<DecoderJournal::Entry> requests = journal.entries();
    int answered = 0;
    DecoderFrameReader::Frame frame;
    for (;;) {
        const DecoderFrameReader::Status status = answers.next(&frame);
        if (status == DecoderFrameReader::Status::TooLarge)
            FuzzApplication::finding("an answer announces a body beyond the bound");
        if (status != DecoderFrameReader::Status::Frame)
            break;
        if (answered >= requests.size())
            FuzzApplication::finding("more answers than requests");
        const _DECODER_MSG_HEAD_T& asked = requests.at(answered++).head;
        if (frame.head.MSG_STAMP != asked.MSG_STAMP || frame.head.MSG_TYPE != asked.MSG_TYPE
            || frame.head.MSG_SUBTYPE != asked.MSG_SUBTYPE)
            FuzzApplication::finding("an answer does not answer its request");
    }
    if (answers.bufferedBytes() != 0)
        FuzzApplication::finding("an answer is not a whole frame");
    if (answered != requests.size() && requests.size() < DecoderJournal::MaxEntries)
        FuzzApplication::finding("a request went unanswered");
    return 0;
}

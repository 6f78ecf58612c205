// The decoder emulator's control channel over any lines: every command that
// is not blank gets an answer, and no line, however long or odd, ends the
// emulator or leaves a fault that the shaping cannot play.

#include "DecoderControlChannel.h"
#include "DecoderEmulator.h"
#include "DecoderMessageTypes.h"
#include "FuzzApplication.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzApplication::make<QCoreApplication>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DecoderEmulator emulator;
    DecoderControlChannel channel(&emulator);
    const QList<QByteArray> lines = FuzzApplication::bytes(data, size).split('\n');
    for (const QByteArray& line : lines) {
        const QString text = QString::fromUtf8(line).trimmed();
        const QString answer = channel.execute(text);
        if (!text.split(QLatin1Char(' '), Qt::SkipEmptyParts).isEmpty() && answer.isEmpty())
            FuzzApplication::finding("a command went without an answer");
    }
    DecoderFaults& faults = emulator.faults();
    if (faults.delayMs < 0 || faults.trickleBytes < 0 || faults.trickleMs < 0)
        FuzzApplication::finding("a fault holds a negative time or size");
    _DECODER_MSG_HEAD_T request;
    request.MSG_TYPE = DecoderMessageTypes::Read;
    request.MSG_SUBTYPE = DecoderMessageTypes::Version;
    DecoderModel::Reply reply;
    reply.body = QByteArray(40, 'v');
    faults.shape(request, reply);
    return 0;
}

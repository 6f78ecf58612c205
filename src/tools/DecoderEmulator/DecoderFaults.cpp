/*
 * Builds the bytes of each answer and bends them as the settings ask. shape() makes the head from
 * the request and the reply, lets a one-shot mangle replace or precede the answer, then cuts what
 * is left into paused steps. HugeSize and Cut leave before that splitting, while the other mangles
 * pass through it. One name table serves the conversion in both directions.
 */
#include "DecoderFaults.h"

#include "DecoderHeadCodec.h"
#include "DecoderMessageTypes.h"

namespace types = DecoderMessageTypes;

namespace {

struct MangleName
{
    DecoderFaults::Mangle mangle;
    const char* name;
};

// Both lookups walk this table, so a Mangle without a row has no name and cannot be chosen by one.
const MangleName MangleNames[] = {
    {DecoderFaults::Mangle::None, "none"},
    {DecoderFaults::Mangle::ForeignStamp, "foreign-stamp"},
    {DecoderFaults::Mangle::ForeignType, "foreign-type"},
    {DecoderFaults::Mangle::HugeSize, "huge-size"},
    {DecoderFaults::Mangle::BadBody, "bad-body"},
    {DecoderFaults::Mangle::BadUtf8, "bad-utf8"},
    {DecoderFaults::Mangle::Cut, "cut"},
};

// A length-delimited protobuf field (field numbers below 16, lengths below 128).
QByteArray lengthDelimited(int field, const QByteArray& payload)
{
    QByteArray bytes;
    // Key byte: the field number above wire type 2, so field 1 gives 0x0a and field 3 gives 0x1a.
    bytes.append(char(field << 3 | 2));
    bytes.append(char(payload.size()));
    return bytes + payload;
}

QByteArray frame(_DECODER_MSG_HEAD_T head, const QByteArray& body)
{
    head.MSG_SIZE = quint32(body.size());
    return DecoderHeadCodec::encode(head) + body;
}

} // namespace

QString DecoderFaults::mangleName(Mangle mangle)
{
    for (const MangleName& entry : MangleNames) {
        if (entry.mangle == mangle)
            return QLatin1String(entry.name);
    }
    return QString();
}

// The match is case-sensitive; an unknown name returns false and leaves *mangle as it was.
bool DecoderFaults::mangleFromName(const QString& name, Mangle* mangle)
{
    for (const MangleName& entry : MangleNames) {
        if (name == QLatin1String(entry.name)) {
            *mangle = entry.mangle;
            return true;
        }
    }
    return false;
}

QByteArray DecoderFaults::badUtf8Body(const _DECODER_MSG_HEAD_T& request)
{
    const QByteArray bad("\xff\xfe", 2);
    if (request.MSG_TYPE == types::Read && request.MSG_SUBTYPE == types::VideoSources)
        return lengthDelimited(1, lengthDelimited(1, bad));  // group name
    // Each nesting adds a key byte and a length byte: the 2 bad bytes become 4, 6, 8 and finally
    // 10 bytes.
    if (request.MSG_TYPE == types::Read && request.MSG_SUBTYPE == types::DecoderConfig)
        return lengthDelimited(1, lengthDelimited(3, lengthDelimited(2, lengthDelimited(1, bad))));  // source name
    // Field 1 is a string of every other answer (address, group name, version).
    return lengthDelimited(1, bad);
}

QList<DecoderFaults::Step> DecoderFaults::shape(const _DECODER_MSG_HEAD_T& request, const DecoderModel::Reply& reply)
{
    const bool heartbeat = request.MSG_TYPE == types::Heartbeat;
    // Returns before next is consumed, so a mangle set while stalled waits for the first answer
    // really made.
    if (stalled || (heartbeat && heartbeats == Heartbeats::Ignore))
        return {};

    _DECODER_MSG_HEAD_T head;
    head.MSG_STAMP = request.MSG_STAMP;
    head.MSG_TYPE = request.MSG_TYPE;
    head.MSG_SUBTYPE = request.MSG_SUBTYPE;
    head.MSG_RET_CODE = reply.code;
    // Only a successful heartbeat takes this code; a refusal or an asked failure keeps its own.
    if (heartbeat && heartbeats == Heartbeats::Code && reply.code == types::Success)
        head.MSG_RET_CODE = heartbeatCode;
    QByteArray body = reply.body;

    const Mangle mangle = heartbeat ? Mangle::None : next;
    if (!heartbeat)
        next = Mangle::None;

    QList<Step> steps;
    Step first;
    first.pauseMs = qMax(0, delayMs);
    if (mangle == Mangle::ForeignStamp || mangle == Mangle::ForeignType) {
        _DECODER_MSG_HEAD_T foreign = head;
        foreign.MSG_RET_CODE = types::Success;
        if (mangle == Mangle::ForeignStamp)
            foreign.MSG_STAMP = request.MSG_STAMP - 1;
        else
            foreign.MSG_TYPE = quint8(request.MSG_TYPE ^ 0x80);
        first.bytes = frame(foreign, lengthDelimited(1, QByteArrayLiteral("foreign answer")));
        steps.append(first);
        // The foreign frame has used up the delay, so the real answer follows it without another.
        first = Step();
    }
    if (mangle == Mangle::BadBody) {
        head.MSG_RET_CODE = types::Success;
        // Field 1 announces 127 bytes that never come.
        body = QByteArray("\x0a\x7f", 2);
    } else if (mangle == Mangle::BadUtf8) {
        head.MSG_RET_CODE = types::Success;
        body = badUtf8Body(request);
    }
    head.MSG_SIZE = quint32(body.size());
    QByteArray headBytes = DecoderHeadCodec::encode(head);

    if (mangle == Mangle::HugeSize) {
        head.MSG_RET_CODE = types::Success;
        head.MSG_SIZE = HugeSize;
        first.bytes = DecoderHeadCodec::encode(head) + QByteArray(16, '\x55');
        steps.append(first);
        return steps;
    }
    if (mangle == Mangle::Cut) {
        // An answer without a body is cut inside its header, one with a body halfway through the
        // body: of 10 bytes, 5 are sent.
        first.bytes = body.isEmpty() ? headBytes.left(DecoderHeadCodec::HeadSize / 2)
                                     : headBytes + body.left(body.size() / 2);
        first.close = true;
        steps.append(first);
        return steps;
    }

    if (splitHeaderMs >= 0) {
        first.bytes = headBytes.left(DecoderHeadCodec::HeadSize / 2);
        steps.append(first);
        first = Step();
        first.pauseMs = splitHeaderMs;
        first.bytes = headBytes.mid(DecoderHeadCodec::HeadSize / 2);
    } else {
        first.bytes = headBytes;
    }
    if (trickleBytes > 0 && !body.isEmpty()) {
        steps.append(first);
        // A body of 10 bytes with trickleBytes 4 goes as 4, 4 and 2, each piece after its own
        // pause.
        for (int at = 0; at < body.size(); at += trickleBytes) {
            Step piece;
            piece.pauseMs = qMax(0, trickleMs);
            piece.bytes = body.mid(at, trickleBytes);
            steps.append(piece);
        }
    } else {
        first.bytes += body;
        steps.append(first);
    }
    // On the last step only: closing sooner would drop the pieces still to come.
    steps.last().close = reply.closeAfter;
    steps.last().moveTo = reply.moveTo;
    return steps;
}

/*
 * Turns protobuf messages into frame bodies and back, within the size limit the frame reader also
 * applies. Configuration requests are built as small Decoder messages with the number 0, which
 * manageOf wraps where a DecoderManage is wanted. Answers pass through parse first and are then
 * adapted for the caller, by rewriting the MAC or by choosing one decoder. No state is kept
 * between calls.
 */
#include "DecoderBodies.h"

#include "DecoderHeadCodec.h"

#include <google/protobuf/message_lite.h>

#include <algorithm>

bool DecoderBodies::serialize(const google::protobuf::MessageLite& message, QByteArray* body)
{
    const size_t size = message.ByteSizeLong();
    // Compared as size_t before the cast to int below, so the narrowing cannot lose bits. On this
    // path the body is left untouched.
    if (!body || size > DecoderHeadCodec::MaxBodySize)
        return false;
    body->resize(int(size));
    // A message without content has size 0 and counts as a success with an empty body.
    return size == 0 || message.SerializeToArray(body->data(), body->size());
}

bool DecoderBodies::parse(const QByteArray& body, google::protobuf::MessageLite* message)
{
    if (!message || body.size() < 0 || quint32(body.size()) > DecoderHeadCodec::MaxBodySize)
        return false;
    return message->ParseFromArray(body.constData(), body.size());
}

// Both separators are ASCII, never part of a longer UTF-8 sequence, so the
// text is changed byte by byte.
std::string DecoderBodies::macForWire(std::string mac)
{
    std::replace(mac.begin(), mac.end(), '-', ':');
    return mac;
}

std::string DecoderBodies::macForCaller(std::string mac)
{
    std::replace(mac.begin(), mac.end(), ':', '-');
    return mac;
}

QByteArray DecoderBodies::viewModeBody(int a, int b, int c)
{
    QByteArray body(3, '\0');
    // Only the low byte of each value survives: a = 1, b = 2, c = 259 gives the bytes 2, 1, 3.
    body[0] = char(b & 0xff);
    body[1] = char(a & 0xff);
    body[2] = char(c & 0xff);
    return body;
}

com::qz::protobuf::DecoderManage DecoderBodies::manageOf(const com::qz::protobuf::Decoder& decoder)
{
    com::qz::protobuf::DecoderManage manage;
    *manage.add_decoder() = decoder;
    return manage;
}

com::qz::protobuf::Decoder DecoderBodies::channelSource(int channel, const com::qz::protobuf::VideoSource& source)
{
    com::qz::protobuf::Decoder decoder;
    decoder.set_decoderid(0);
    com::qz::protobuf::Channel* entry = decoder.add_channel();
    entry->set_channelid(channel);
    *entry->add_videosource() = source;
    return decoder;
}

com::qz::protobuf::Decoder DecoderBodies::windowStyle(int style)
{
    com::qz::protobuf::Decoder decoder;
    decoder.set_decoderid(0);
    decoder.set_windowstyle(style);
    return decoder;
}

com::qz::protobuf::DecoderManage DecoderBodies::closeChannel(int channel)
{
    com::qz::protobuf::Decoder decoder;
    decoder.set_decoderid(0);
    // The entry carries the channel number alone; channelSource builds the same entry with a video
    // source added.
    decoder.add_channel()->set_channelid(channel);
    return manageOf(decoder);
}

bool DecoderBodies::readNetworkConfig(const QByteArray& body, com::qz::protobuf::NetworkConfig* config)
{
    // parse also rejects a null config, so the pointer can be used below.
    if (!parse(body, config))
        return false;
    config->set_mac(macForCaller(config->mac()));
    return true;
}

bool DecoderBodies::pickDecoder(const QByteArray& body, com::qz::protobuf::Decoder* decoder)
{
    com::qz::protobuf::DecoderManage manage;
    if (!decoder || !parse(body, &manage))
        return false;
    for (const com::qz::protobuf::Decoder& candidate : manage.decoder()) {
        // An unset number normally reads as 0, so the size test keeps an empty entry from
        // matching. Of an empty entry, one with number 3 and one with number 0 and a window style,
        // the last is taken.
        if (candidate.ByteSizeLong() != 0 && candidate.decoderid() == 0) {
            *decoder = candidate;
            return true;
        }
    }
    return false;
}

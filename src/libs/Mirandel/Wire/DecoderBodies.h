#pragma once

#include "DecoderProto.pb.h"
#include "NetworkConfigProto.pb.h"
#include "VideoSourceProto.pb.h"

#include <QByteArray>
#include <string>

namespace google::protobuf {
class MessageLite;
}

// The bodies the decoder operations write and the way they read the bodies
// they get back, apart from any socket, so that the decoder emulator, the
// tests and the fuzz harnesses use exactly the operations' own rules.
class DecoderBodies
{
public:
    // The message's serialisation, exactly ByteSizeLong() bytes; false for a
    // message too large for one frame.
    static bool serialize(const google::protobuf::MessageLite& message, QByteArray* body);
    // Replaces the message's whole content with the body's; false when the
    // body does not parse (its content is then unusable).
    static bool parse(const QByteArray& body, google::protobuf::MessageLite* message);

    // The library's callers write the MAC with "-", the wire uses ":".
    static std::string macForWire(std::string mac);
    static std::string macForCaller(std::string mac);

    // Three raw bytes: the low bytes of b, a and c, in this order.
    static QByteArray viewModeBody(int a, int b, int c);

    // What the decoder configuration requests carry.
    static com::qz::protobuf::DecoderManage manageOf(const com::qz::protobuf::Decoder& decoder);
    static com::qz::protobuf::Decoder channelSource(int channel, const com::qz::protobuf::VideoSource& source);
    static com::qz::protobuf::Decoder windowStyle(int style);
    static com::qz::protobuf::DecoderManage closeChannel(int channel);

    // The network settings as the caller sees them (MAC with "-").
    static bool readNetworkConfig(const QByteArray& body, com::qz::protobuf::NetworkConfig* config);
    // The first decoder of the answer that is not empty and has the number 0;
    // false when there is none or the body does not parse.
    static bool pickDecoder(const QByteArray& body, com::qz::protobuf::Decoder* decoder);

    DecoderBodies() = delete;
};

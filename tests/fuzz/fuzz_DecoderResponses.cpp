// Every answer body as the decoder operations read it: the first byte picks
// the operation, the rest is the body. A body that parses must read back the
// same after a round trip, and the operations' own rules must hold: the
// network settings come back with "-" only, the decoder picked is number 0
// and not empty.

#include "DecoderBodies.h"
#include "FuzzApplication.h"
#include "LoginRequestProto.pb.h"

#include <google/protobuf/stubs/logging.h>

#include <functional>
#include <iterator>

namespace pb = com::qz::protobuf;

namespace {

template<typename Message>
void roundTrip(const QByteArray& body)
{
    Message message;
    if (!DecoderBodies::parse(body, &message))
        return;
    QByteArray again;
    if (!DecoderBodies::serialize(message, &again))
        FuzzApplication::finding("a parsed answer does not serialise");
    Message back;
    QByteArray third;
    if (!DecoderBodies::parse(again, &back) || !DecoderBodies::serialize(back, &third) || third != again)
        FuzzApplication::finding("an answer does not read back as it was written");
}

void network(const QByteArray& body)
{
    pb::NetworkConfig config;
    if (DecoderBodies::readNetworkConfig(body, &config) && config.mac().find(':') != std::string::npos)
        FuzzApplication::finding("the network settings came back with \":\"");
    roundTrip<pb::NetworkConfig>(body);
}

void decoder(const QByteArray& body)
{
    pb::Decoder chosen;
    if (DecoderBodies::pickDecoder(body, &chosen) && (chosen.decoderid() != 0 || chosen.ByteSizeLong() == 0))
        FuzzApplication::finding("a decoder other than a non-empty number 0 was picked");
    roundTrip<pb::DecoderManage>(body);
}

const std::function<void(const QByteArray&)> readers[] = {
    network,
    decoder,
    roundTrip<pb::VideoSourceGroup>,
    roundTrip<pb::VideoSourceGroupManage>,
    roundTrip<pb::VersionInfo>,
    roundTrip<pb::VideoSource>,
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The runtime would report every body that does not parse.
    google::protobuf::SetLogHandler(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    readers[data[0] % std::size(readers)](FuzzApplication::bytes(data + 1, size - 1));
    return 0;
}

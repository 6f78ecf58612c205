// The decoder pages' video source bytes (drags, tree items, channel cells)
// and the stream addresses built from them. A payload that parses
// serialises and parses again to the same source; an address built from any
// account keeps the camera's host and port right after the userinfo, so no
// credential can move it.

#include "FuzzApplication.h"

#include "Decoder/StreamUriTemplates.h"
#include "Decoder/VideoSourcePayload.h"

#include <QUrl>

namespace pb = com::qz::protobuf;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = FuzzApplication::bytes(data, size);
    pb::VideoSource source;
    if (VideoSourcePayload::parse(input, &source)) {
        pb::VideoSource again;
        const QByteArray bytes = VideoSourcePayload::serialize(source);
        if (!bytes.isEmpty() && (!VideoSourcePayload::parse(bytes, &again) || VideoSourcePayload::serialize(again) != bytes))
            FuzzApplication::finding("a parsed source does not read back");
    }
    const QString text = QString::fromUtf8(input);
    const int half = text.size() / 2;
    const StreamUriTemplates::Camera camera{QStringLiteral("192.0.2.64"), text.left(half), text.mid(half), 554};
    for (int type = 0; type < StreamUriTemplates::deviceTypeCount(); ++type) {
        for (bool main : {true, false}) {
            const QString uri = StreamUriTemplates::build(type, main, camera);
            if (uri.isEmpty())
                continue;
            const QUrl url(uri, QUrl::StrictMode);
            if (!url.isValid() || url.host() != QLatin1String("192.0.2.64") || url.port() != 554)
                FuzzApplication::finding("an account moved the stream address");
        }
    }
    return 0;
}

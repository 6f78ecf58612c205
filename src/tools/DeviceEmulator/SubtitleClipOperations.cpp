/*
 * Handles the requests for the subtitle bitmap and the input crop: arguments are read from the
 * CBOR map, passed to the model, and its result is wrapped as the reply. Arguments that cannot be
 * read get a bad-arguments reply before the model is asked to change anything.
 */
#include "SubtitleClipOperations.h"

#include "NetSdkCodec.h"
#include "OperationReply.h"

#include <climits>

using namespace NET_SDK;
using Reply = SubtitleClipOperations::Reply;

namespace {

// Accepts the full range of int, because limits are left to the model: a height of 0 is read here
// without complaint and then refused by the subtitle's upload.
bool readInt(const QCborMap& args, const char* key, int& out)
{
    return NetSdkCodec::readInt(args.value(QLatin1String(key)), out, INT_MIN, INT_MAX);
}

} // namespace

Reply SubtitleClipOperations::uploadScreenOSD(DeviceModel& model, Session&, const QCborMap& args)
{
    const QCborValue bitmap = args.value(QLatin1String("bitmap"));
    int width = 0;
    int height = 0;
    if (!bitmap.isByteArray() || !readInt(args, "width", width) || !readInt(args, "height", height))
        return OperationReply::badArguments();
    return OperationReply::answer(model.subtitle().upload(bitmap.toByteArray(), width, height));
}

Reply SubtitleClipOperations::getInputCardClip(DeviceModel& model, Session&, const QCborMap& args)
{
    int port = -1;
    if (!readInt(args, "port", port))
        return OperationReply::badArguments();
    // An unknown port comes back as a record with a negative portIndex.
    const CARD_PORT_INFO input = model.inputPort(port);
    if (input.portIndex < 0)
        return OperationReply::answer(DeviceResult::failure(QStringLiteral("no such input")));
    QCborMap res;
    res.insert(QStringLiteral("port"), NetSdkCodec::toCbor(input));
    return OperationReply::answer(DeviceResult::success(), res);
}

Reply SubtitleClipOperations::setInputCardClip(DeviceModel& model, Session&, const QCborMap& args)
{
    int port = -1;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    if (!readInt(args, "port", port) || !readInt(args, "left", left) || !readInt(args, "top", top)
        || !readInt(args, "right", right) || !readInt(args, "bottom", bottom))
        return OperationReply::badArguments();
    const DeviceResult result = model.setInputClip(port, left, top, right, bottom);
    // The caller hears no syncClipChanged of its own change: the reply carries the inputs.
    QCborMap res;
    // Read after setInputClip, so the list shows the new crop. The map is passed on with the
    // result whether or not the crop was accepted.
    res.insert(QStringLiteral("ports"), NetSdkCodec::toCborArray(model.inputPorts()));
    return OperationReply::answer(result, res);
}

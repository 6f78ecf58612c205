/*
 * Handles the requests for the custom split layouts and the background picture. Each handler reads
 * what it needs from the CBOR map, then passes the work to the model's layouts or background and
 * wraps the result. Most rules on the values, such as area sizes and picture limits, are kept
 * there and not here.
 */
#include "WallPictureOperations.h"

#include "NetSdkCodec.h"
#include "OperationReply.h"

#include <climits>

using namespace NET_SDK;
using Reply = WallPictureOperations::Reply;

namespace {

// The lower bound can be raised for a value that must not be negative, as downloadBKG does for n.
bool readInt(const QCborMap& args, const char* key, int& out, qint64 min = INT_MIN)
{
    return NetSdkCodec::readInt(args.value(QLatin1String(key)), out, min, INT_MAX);
}

// Custom areas and real windows are both sets of window records, so both replies share this form.
QCborMap groupWindows(int group, const std::set<WINDOW_INFO>& windows)
{
    QCborMap res;
    res.insert(QStringLiteral("group"), group);
    res.insert(QStringLiteral("windows"), NetSdkCodec::toCborArray(windows));
    return res;
}

Reply backgroundSwitch(DeviceModel& model, bool on)
{
    WallBackground& background = model.background();
    const DeviceResult result = on ? background.open() : background.close();
    // open and close act on the current group, so its windows are read after the switch and show
    // the background added or removed and the shifted layers. A switch that changes nothing still
    // returns the full list.
    const int group = model.currentGroupIndex();
    return OperationReply::answer(result, groupWindows(group, model.windows(group)));
}

} // namespace

Reply WallPictureOperations::getVirtualScreens(DeviceModel& model, Session&, const QCborMap& args)
{
    int group = -1;
    if (!readInt(args, "group", group))
        return OperationReply::badArguments();
    // areas returns an empty set for an unknown group as well as for one without a custom layout,
    // so the group is tested here to tell the two apart.
    if (model.screenGroup(group).index < 0)
        return OperationReply::answer(DeviceResult::failure(QStringLiteral("no such group")));
    return OperationReply::answer(DeviceResult::success(), groupWindows(group, model.layouts().areas(group)));
}

Reply WallPictureOperations::setVirtualScreens(DeviceModel& model, Session&, const QCborMap& args)
{
    int group = -1;
    std::set<WINDOW_INFO> areas;
    // Only the form is tested here; store refuses an unknown group or an area of no size.
    if (!readInt(args, "group", group)
        || !NetSdkCodec::fromCborArray(args.value(QLatin1String("windows")), areas))
        return OperationReply::badArguments();
    return OperationReply::answer(model.layouts().store(group, areas));
}

Reply WallPictureOperations::uploadScreenBKG(DeviceModel& model, Session&, const QCborMap& args)
{
    const QCborValue picture = args.value(QLatin1String("picture"));
    if (!picture.isByteArray())
        return OperationReply::badArguments();
    return OperationReply::answer(model.background().upload(picture.toByteArray()));
}

Reply WallPictureOperations::setScreenBKGOpen(DeviceModel& model, Session&, const QCborMap&)
{
    return backgroundSwitch(model, true);
}

Reply WallPictureOperations::setScreenBKGClose(DeviceModel& model, Session&, const QCborMap&)
{
    return backgroundSwitch(model, false);
}

Reply WallPictureOperations::downloadBKG(DeviceModel& model, Session&, const QCborMap& args)
{
    int group = -1;
    int n = -1;
    int port = -1;
    // n is the client's count of the screens it asks for; the port names the screen.
    if (!readInt(args, "group", group) || !readInt(args, "n", n, 0) || !readInt(args, "port", port))
        return OperationReply::badArguments();
    const QByteArray tile = model.background().tile(group, port);
    QCborMap res;
    // A screen without a background is no failure: the reply succeeds and the missing key tells
    // the client there is nothing to draw.
    if (!tile.isEmpty())
        res.insert(QStringLiteral("picture"), tile);
    return OperationReply::answer(DeviceResult::success(), res);
}

#pragma once

#include "EmulatorRequestHandler.h"

// The requests of the custom split layouts and the background picture, as
// rows of the operation table take them.
class WallPictureOperations
{
public:
    using Session = EmulatorRequestHandler::Session;
    using Reply = EmulatorRequestHandler::Reply;

    // {"group"} -> {"group", "windows": the custom layout's areas}
    static Reply getVirtualScreens(DeviceModel& model, Session& session, const QCborMap& args);
    // {"group", "windows"} -> {}
    static Reply setVirtualScreens(DeviceModel& model, Session& session, const QCborMap& args);
    // {"picture"} -> {}
    static Reply uploadScreenBKG(DeviceModel& model, Session& session, const QCborMap& args);
    // {} -> {"group", "windows"}: the current group's windows afterwards
    static Reply setScreenBKGOpen(DeviceModel& model, Session& session, const QCborMap& args);
    static Reply setScreenBKGClose(DeviceModel& model, Session& session, const QCborMap& args);
    // {"group", "n", "port"} -> {"picture"} or {} when the screen shows none
    static Reply downloadBKG(DeviceModel& model, Session& session, const QCborMap& args);
};

#pragma once

#include "EmulatorRequestHandler.h"

// The requests of the subtitle bitmap and of the input crop, as rows of the
// operation table take them.
class SubtitleClipOperations
{
public:
    using Session = EmulatorRequestHandler::Session;
    using Reply = EmulatorRequestHandler::Reply;

    // {"bitmap", "width", "height"} -> {}
    static Reply uploadScreenOSD(DeviceModel& model, Session& session, const QCborMap& args);
    // {"port"} -> {"port": the input's record}
    static Reply getInputCardClip(DeviceModel& model, Session& session, const QCborMap& args);
    // {"port", "left", "top", "right", "bottom"} -> {"ports": every input}
    static Reply setInputCardClip(DeviceModel& model, Session& session, const QCborMap& args);
};

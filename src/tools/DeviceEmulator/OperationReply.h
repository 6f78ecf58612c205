#pragma once

#include "DeviceResult.h"
#include "EmulatorRequestHandler.h"

#include <QCborMap>

// Replies of the operation handlers kept beside their areas: the device's
// outcome with its result value, or the refusal of arguments that do not
// decode.
class OperationReply
{
public:
    using Reply = EmulatorRequestHandler::Reply;

    static Reply answer(const DeviceResult& result, const QCborValue& value = QCborMap());
    static Reply badArguments();
};

/*
 * Turns a device outcome into a handler's reply and attaches the result value only when the
 * outcome succeeded.
 */
#include "OperationReply.h"

OperationReply::Reply OperationReply::answer(const DeviceResult& result, const QCborValue& value)
{
    Reply r;
    r.ok = result.ok;
    r.error = result.error;
    if (result.ok)
        r.result = value;
    return r;
}

OperationReply::Reply OperationReply::badArguments()
{
    return answer(DeviceResult::failure(QStringLiteral("bad arguments")));
}

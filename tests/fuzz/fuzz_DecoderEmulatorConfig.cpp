// The decoder emulator's configuration file: any bytes as JSON, loaded into
// the model. A refused file says why and leaves the state as it was; an
// accepted one gives a state the emulator can answer with.

#include "FuzzFullStacks.h"
#include "DecoderBodies.h"
#include "DecoderModel.h"
#include "FuzzApplication.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QByteArray state(const DecoderModel& model)
{
    QByteArray bytes;
    for (const google::protobuf::MessageLite* message :
         {static_cast<const google::protobuf::MessageLite*>(&model.network()),
          static_cast<const google::protobuf::MessageLite*>(&model.version()),
          static_cast<const google::protobuf::MessageLite*>(&model.sourceGroups()),
          static_cast<const google::protobuf::MessageLite*>(&model.decoders()),
          static_cast<const google::protobuf::MessageLite*>(&model.onvifResults())}) {
        QByteArray part;
        if (!DecoderBodies::serialize(*message, &part))
            FuzzApplication::finding("the decoder's state is too large for a frame");
        bytes += QByteArray::number(part.size()) + ':' + part;
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzApplication::make<QCoreApplication>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(FuzzApplication::bytes(data, size), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return 0;
    DecoderModel model;
    const QByteArray before = state(model);
    QString problem;
    if (!model.loadConfig(document.object(), &problem)) {
        if (problem.isEmpty())
            FuzzApplication::finding("a configuration was refused without a reason");
        if (state(model) != before)
            FuzzApplication::finding("a refused configuration changed the state");
        return 0;
    }
    state(model);
    return 0;
}

// The emulator's --config file: the bytes are read as the program reads the
// file and loaded into a model that already holds a state. A configuration
// loads whole or not at all, and what it loads must be a state the clients
// accept.

#include "DeviceModel.h"
#include "EmulatorStateCheck.h"
#include "FuzzApplication.h"
#include "FuzzFullStacks.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::make<QCoreApplication>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(FuzzApplication::bytes(data, size), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return 0;

    DeviceModel model;
    model.loadDefaults(size % 2 ? DeviceModel::Kind::Matrix : DeviceModel::Kind::Wall);
    const QCborMap before = EmulatorStateCheck::checkModel(model);
    QString reason;
    if (model.loadConfig(document.object(), &reason)) {
        EmulatorStateCheck::checkModel(model);
    } else {
        if (reason.isEmpty())
            FuzzApplication::finding("a configuration was refused without a reason");
        if (EmulatorStateCheck::checkModel(model) != before)
            FuzzApplication::finding("a refused configuration changed the state");
    }
    return 0;
}

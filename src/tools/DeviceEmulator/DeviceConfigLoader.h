#pragma once

#include "DeviceResult.h"
#include "DeviceState.h"

#include <QJsonArray>
#include <QJsonObject>

// Reads a device configuration (JSON) into a state of its own. Sections left
// out keep the built-in default of the kind the document names. Every value is
// held to the rule the device applies to it over the link, and every record to
// the rules the device library reads it with, so that no configuration gives a
// device its clients refuse. The first fault found is the answer.
class DeviceConfigLoader
{
public:
    static DeviceResult load(const QJsonObject& config, DeviceState* state);

private:
    explicit DeviceConfigLoader(const QJsonObject& config);

    DeviceResult run(DeviceState* state);
    // The steps, in order; each works on the state the earlier ones built.
    void readDevice(DeviceState& state);
    void readNetwork(DeviceState& state);
    void readAccounts(DeviceState& state);
    void readInputs(DeviceState& state);
    void readOutputs(DeviceState& state);
    void readGroups(DeviceState& state);
    void checkGroups(DeviceState& state);
    void rebuildRoutes(DeviceState& state);
    void readWindows(DeviceState& state);
    void checkRecords(DeviceState& state);

    void readPorts(const char* key, bool inputs, std::set<NET_SDK::_CARD_PORT_INFO>& ports);
    void readRights(const QJsonObject& account, NET_SDK::_USER_INFO& user, const QString& where);
    QList<int> readOutputList(const QJsonObject& group, const QString& where);

    // Readers of one value: a value left out gives def, a bad one records the
    // fault (naming where and the key) and gives def as well.
    int number(const QJsonObject& object, const char* key, int def, int min, int max, const QString& where);
    QString text(const QJsonObject& object, const char* key, const QString& def, const QString& where);
    bool flag(const QJsonObject& object, const char* key, bool def, const QString& where);
    // A top-level object or array; an absent one is empty.
    QJsonObject section(const char* key);
    QJsonArray list(const char* key);
    // The i-th entry of a top-level list, which must be an object.
    QJsonObject entry(const QJsonArray& list, const char* key, int i);

    bool failed() const { return !m_error.isEmpty(); }
    // Keeps the first fault: later ones often follow from it.
    void fail(const QString& text);

    const QJsonObject m_config;
    QString m_error;
};

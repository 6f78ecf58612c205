#pragma once

#include <QString>

// The outcome of a device operation: done, or refused with a short English
// reason that the client receives as the reply's error text.
struct DeviceResult
{
    bool ok = true;
    QString error;

    static DeviceResult success() { return DeviceResult(); }
    static DeviceResult failure(const QString& text) { return DeviceResult{false, text}; }
    explicit operator bool() const { return ok; }
};

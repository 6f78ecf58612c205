#pragma once

#include "DeviceResult.h"
#include "DeviceState.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QObject;

// The device's external-control serial port. Every sendDataEx is logged with
// its baud rate (the pass-through log); a small conference-room control
// processor sits behind the port and answers some of its text commands.
// Answers go to every client as exctrlData, one notification per answer, and
// leave after the request that caused them has been answered, as the serial
// line answers later than the device.
class ExternalControlArea
{
public:
    static constexpr int MaxBytes = 64 * 1024;
    static constexpr int MinTemperature = 16;
    static constexpr int MaxTemperature = 30;

    struct Entry
    {
        QByteArray bytes;
        int baud = 0;
    };

    // context: the object whose event loop carries the deferred answers.
    ExternalControlArea(ChangeNotifier notify, QObject* context);

    // Bytes through to the port; refused only when empty, too long or at a
    // baud rate of 0 or less.
    DeviceResult send(const QByteArray& bytes, int baud);
    // The control processor sends bytes of its own to the clients, at once.
    void reply(const QByteArray& bytes);

    QList<Entry> log() const { return m_log; }
    void clearLog() { m_log.clear(); }
    int temperature() const { return m_temperature; }
    int brightness() const { return m_brightness; }

private:
    // The processor's answer to one command; empty when it answers nothing.
    QByteArray process(const QByteArray& command);

    ChangeNotifier m_notify;
    QObject* m_context;
    QList<Entry> m_log;
    int m_temperature = 24;
    int m_brightness = 0;
};

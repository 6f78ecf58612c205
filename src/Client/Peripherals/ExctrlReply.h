#pragma once

#include <QByteArray>
#include <QString>

// One reply of the conference-room control processor, read from the bytes
// the device passed on. Outside bytes: any length, any encoding; parse()
// takes them and nothing else and never fails, what it cannot use becomes a
// Message or is Ignored.
struct ExctrlReply
{
    enum Kind {
        Temperature, // value: the air-conditioner set point, 16..30
        Brightness,  // value: the dimmer position as sent (the slider bounds it)
        Alarm,       // text: what the indicator shows
        AlarmCleared,
        Message,     // text: the whole reply for a toast
        Ignored,     // a temperature outside 16..30
    };

    static constexpr int MinTemperature = 16;
    static constexpr int MaxTemperature = 30;
    // Longest text of a reply that reaches a toast or the indicator.
    static constexpr int MaxShownText = 200;

    Kind kind = Ignored;
    int value = 0;
    QString text;

    static ExctrlReply parse(const QByteArray &data);
};

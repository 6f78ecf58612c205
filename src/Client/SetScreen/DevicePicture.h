#pragma once

#include <QIcon>
#include <QString>

// The pictures of port kinds (":/device/resource/device/<kind>_signal.png"
// and "<kind>_signal_loss.png"), keyed by a card name such as "HDMI".
class DevicePicture
{
public:
    // The resource path of the kind's picture, with or without the loss mark;
    // the key is taken in lower case.
    static QString path(const QString &key, bool loss);
    // The picture as an icon, read once per path: port lists are refilled
    // often and hold many ports of few kinds.
    static QIcon icon(const QString &key, bool loss);
};

#pragma once

#include "NetSdkRules.h"

#include <QString>

class QLineEdit;

// Names sent to the device hold at most 32 bytes of UTF-8; longer texts lose
// characters at their end.
class NameLengthRule
{
public:
    static constexpr int MaxBytes = NET_SDK::MaxDeviceNameBytes;

    // The text cut from its end, whole characters at a time, until it fits.
    static QString fitted(const QString &text, int maxBytes = MaxBytes);
    // Handler of a line edit's textChanged: cuts the line edit's text when too long.
    static void apply(QLineEdit *lineEdit, const QString &text, int maxBytes = MaxBytes);
};

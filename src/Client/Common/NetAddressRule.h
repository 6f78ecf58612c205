#pragma once

#include <QString>

class QLineEdit;

// The check every network form makes before it sends an address: address,
// mask and gateway each a dotted address, the address and the gateway in one
// segment of the mask.
class NetAddressRule
{
public:
    // Address and gateway in one segment, part by part under the mask.
    static bool sameSegment(const QString &ip, const QString &mask, const QString &gateway);

    struct Fault
    {
        QLineEdit *field = nullptr; // takes the focus; null when all passed
        QString message;
    };
    // The trimmed texts of the three fields, checked in this order; the first
    // failure, its message translated in the form's context.
    static Fault firstFault(const char *context, QLineEdit *ip, QLineEdit *mask, QLineEdit *gateway);

    // The network texts are marked under the network page: the form's own
    // catalog entry comes first, the network page's when the form has none.
    static QString text(const char *context, const char *source);

    NetAddressRule() = delete;
};

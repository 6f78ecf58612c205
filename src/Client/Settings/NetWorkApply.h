#pragma once

#include "NetSdkRecords.h"

#include <QString>

class QLineEdit;
class QSpinBox;

// The network check and apply sequence that the network page, the control
// card page and the preview card page share. The messages are translated in
// the calling page's context, and in the network page's where the calling
// page has no entry of its own.
class NetWorkApply
{
public:
    enum Variant { NetworkPage, ControlCard, PreviewCard };

    // The page's fields; fourth is the DNS field, or the MAC field on the
    // preview card page, which also hands its port field.
    struct Fields
    {
        QLineEdit *ip = nullptr;
        QLineEdit *mask = nullptr;
        QLineEdit *gateway = nullptr;
        QLineEdit *fourth = nullptr;
        QSpinBox *port = nullptr;
    };

    // A MAC field that holds twelve hex digits (a blank masked field reads "-----").
    static bool isCompleteMac(const QString &text);

    // The check, then (when it passed) the apply sequence. True when the
    // device took a new record or nothing had changed.
    static bool run(Variant variant, const char *context, const Fields &fields, const NET_SDK::_NET_CFG &loaded);

private:
    // The check: the first failure's toast and focus; true when all passed.
    static bool check(const char *context, const Fields &fields);
    static NET_SDK::_NET_CFG record(Variant variant, const Fields &fields, const NET_SDK::_NET_CFG &loaded);
};

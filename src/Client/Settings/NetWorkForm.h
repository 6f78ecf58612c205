#pragma once

#include "NetSdkRecords.h"
#include "Settings/NetWorkApply.h"

class QLineEdit;
class QSpinBox;
class QString;
class QWidget;

// The network fields of the network page and of the card pages, set up and
// filled from the device's record in one way. A page without a DNS field
// passes none; a page with a port field passes it.
class NetWorkForm
{
public:
    NetWorkForm(QLineEdit *ip, QLineEdit *mask, QLineEdit *gateway, QLineEdit *dns, QLineEdit *mac,
                QSpinBox *port = nullptr);

    // Addresses are digits and dots: an input method only gets in the way.
    void setUp() const;
    // Reads the device's network record into loaded and shows it. On failure
    // shows failure (translated in the page's context) over parent and
    // returns false.
    bool load(QWidget *parent, const QString &failure, NET_SDK::_NET_CFG &loaded) const;
    // The fields the apply sequence checks: the DNS field, or the MAC field
    // when the page has no DNS field.
    NetWorkApply::Fields applyFields() const;

private:
    QLineEdit *m_ip;
    QLineEdit *m_mask;
    QLineEdit *m_gateway;
    QLineEdit *m_dns;
    QLineEdit *m_mac;
    QSpinBox *m_port;
};

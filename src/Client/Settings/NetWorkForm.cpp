/*
 * Moves a network record from the device into a page's fields and hands those same fields on to
 * the apply sequence. It stores only pointers to the page's widgets, so it is cheap to build for
 * one call but must not outlive them.
 */
#include "Settings/NetWorkForm.h"

#include "MessageBox/MessageBoxDialog.h"

#include "DeviceConfigManage.h"

#include <QLineEdit>
#include <QSpinBox>

NetWorkForm::NetWorkForm(QLineEdit *ip, QLineEdit *mask, QLineEdit *gateway, QLineEdit *dns, QLineEdit *mac,
                         QSpinBox *port)
    : m_ip(ip)
    , m_mask(mask)
    , m_gateway(gateway)
    , m_dns(dns)
    , m_mac(mac)
    , m_port(port)
{
}

void NetWorkForm::setUp() const
{
    // The DNS field may be null and is skipped; the MAC field is not in this list.
    for (QWidget *field : {m_ip, m_mask, m_gateway, m_dns}) {
        if (field)
            field->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
}

bool NetWorkForm::load(QWidget *parent, const QString &failure, NET_SDK::_NET_CFG &loaded) const
{
    if (!DeviceConfigManage::getInstance()->getNetCfg(&loaded)) {
        // Returns before any field is touched, so the page keeps showing its earlier values.
        MessageBoxDialog::critical(parent, failure, __FILE__, __LINE__, Q_FUNC_INFO);
        return false;
    }
    m_ip->setText(loaded.ip);
    m_mask->setText(loaded.subnetMask);
    m_gateway->setText(loaded.gateway);
    if (m_dns)
        m_dns->setText(loaded.dns);
    if (m_port)
        m_port->setValue(loaded.port);
    m_mac->setText(loaded.mac);
    return true;
}

NetWorkApply::Fields NetWorkForm::applyFields() const
{
    NetWorkApply::Fields fields;
    fields.ip = m_ip;
    fields.mask = m_mask;
    fields.gateway = m_gateway;
    // Without a DNS field the MAC field takes the fourth place, which NetWorkApply reads according
    // to its variant.
    fields.fourth = m_dns ? m_dns : m_mac;
    fields.port = m_port;
    return fields;
}

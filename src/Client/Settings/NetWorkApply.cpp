#include "Settings/NetWorkApply.h"

#include "Common/NetAddressRule.h"
#include "Common/Notice.h"
#include "Mask/MaskGuard.h"
#include "MessageBox/MessageBoxDialog.h"

#include "DeviceConfigManage.h"
#include "Helper.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>

using NET_SDK::_NET_CFG;

namespace {

constexpr int PauseBeforeCloseMs = 3000;

// What tells the variants apart.
struct VariantRule
{
    bool fourthIsDns;  // else the MAC field, with the port field beside it
    bool successAsBox; // else a toast
    bool writesPort;   // Communicate/Port beside Communicate/IP
    bool closesLink;   // pause, then close: the shell logs in again at the new place
};

const VariantRule &rule(NetWorkApply::Variant variant)
{
    static const VariantRule rules[] = {
        {true, false, false, true}, // NetworkPage
        {true, true, false, true},  // ControlCard
        {false, true, true, false}, // PreviewCard
    };
    return rules[variant];
}

void toastError(const QString &message)
{
    Notice::error(message, __FILE__, __LINE__, Q_FUNC_INFO);
}

} // namespace

bool NetWorkApply::isCompleteMac(const QString &text)
{
    static const QRegularExpression twelveHex(QStringLiteral("^[0-9A-Fa-f]{12}$"));
    return twelveHex.match(QString(text).remove(QLatin1Char('-'))).hasMatch();
}

bool NetWorkApply::check(const char *context, const Fields &fields)
{
    const NetAddressRule::Fault fault = NetAddressRule::firstFault(context, fields.ip, fields.mask, fields.gateway);
    if (!fault.field)
        return true;
    toastError(fault.message);
    fault.field->setFocus();
    return false;
}

_NET_CFG NetWorkApply::record(Variant variant, const Fields &fields, const _NET_CFG &loaded)
{
    _NET_CFG cfg;
    cfg.ip = fields.ip->text().trimmed();
    cfg.subnetMask = fields.mask->text().trimmed();
    cfg.gateway = fields.gateway->text().trimmed();
    const QString fourth = fields.fourth->text().trimmed();
    if (rule(variant).fourthIsDns) {
        cfg.dns = fourth;
        // The pages have no port field: the device keeps its port.
        cfg.port = loaded.port;
    } else {
        // A blank masked field sends the device's MAC, and the DNS server the
        // page does not show is sent as the device reported it.
        cfg.mac = isCompleteMac(fourth) ? fourth : loaded.mac;
        cfg.dns = loaded.dns;
        cfg.port = fields.port ? fields.port->value() : loaded.port;
    }
    return cfg;
}

bool NetWorkApply::run(Variant variant, const char *context, const Fields &fields, const _NET_CFG &loaded)
{
    if (!check(context, fields))
        return false;

    MaskGuard mask(nullptr, nullptr);
    const VariantRule &r = rule(variant);
    const _NET_CFG cfg = record(variant, fields, loaded);
    const bool unchanged = cfg.ip == loaded.ip && cfg.subnetMask == loaded.subnetMask && cfg.gateway == loaded.gateway
                           && (r.fourthIsDns ? cfg.dns == loaded.dns : cfg.mac == loaded.mac);
    const QString succeeded = NetAddressRule::text(context, QT_TRANSLATE_NOOP("NetWorkWidget", "修改网络成功！"));
    if (unchanged) {
        Notice::success(succeeded, __FILE__, __LINE__, Q_FUNC_INFO);
        return true;
    }
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    if (!device->setNetCfg(cfg)) {
        toastError(NetAddressRule::text(context, QT_TRANSLATE_NOOP("NetWorkWidget", "修改网络失败！")));
        return false;
    }
    if (r.successAsBox)
        MessageBoxDialog::success(nullptr, succeeded, __FILE__, __LINE__, Q_FUNC_INFO);
    else
        Notice::success(succeeded, __FILE__, __LINE__, Q_FUNC_INFO);

    {
        QSettings settings;
        settings.beginGroup(QStringLiteral("Communicate"));
        settings.setValue(QStringLiteral("IP"), cfg.ip);
        if (r.writesPort)
            settings.setValue(QStringLiteral("Port"), cfg.port);
        settings.endGroup();
        settings.sync();
    }
    if (r.closesLink) {
        Helper::Sleep(PauseBeforeCloseMs);
        device->closeConnection();
    }
    return true;
}

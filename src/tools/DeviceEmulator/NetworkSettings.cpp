#include "NetworkSettings.h"

#include <QStringList>

using namespace NET_SDK;

NetworkSettings::NetworkSettings(DeviceState& state)
    : m_state(state)
{
}

bool NetworkSettings::validIPv4(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString& part : parts) {
        bool ok = false;
        const int v = part.toInt(&ok);
        if (!ok || v < 0 || v > 255 || part.isEmpty() || part.size() > 3)
            return false;
    }
    return true;
}

DeviceResult NetworkSettings::set(const NET_CFG& cfg)
{
    // The DNS server may be left empty.
    if (!validIPv4(cfg.ip) || !validIPv4(cfg.subnetMask) || !validIPv4(cfg.gateway)
        || (!cfg.dns.isEmpty() && !validIPv4(cfg.dns)))
        return DeviceResult::failure(QStringLiteral("bad address"));
    if (cfg.port < 1 || cfg.port > 65535)
        return DeviceResult::failure(QStringLiteral("bad port"));
    // Stored and reported; the emulator keeps listening where it was started.
    m_state.netCfg.ip = cfg.ip;
    m_state.netCfg.subnetMask = cfg.subnetMask;
    m_state.netCfg.gateway = cfg.gateway;
    m_state.netCfg.dns = cfg.dns;
    m_state.netCfg.port = cfg.port;
    return DeviceResult::success();
}

DeviceResult NetworkSettings::setByBroadcast(const NET_CFG& cfg)
{
    if (cfg.mac.compare(m_state.netCfg.mac, Qt::CaseInsensitive) != 0)
        return DeviceResult::failure(QStringLiteral("not this device"));
    return set(cfg);
}

#include "NetworkSettings.h"

#include <QHostAddress>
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

DeviceResult NetworkSettings::check(const NET_CFG& cfg)
{
    // The DNS server may be left empty.
    if (!validIPv4(cfg.ip) || !validIPv4(cfg.subnetMask) || !validIPv4(cfg.gateway)
        || (!cfg.dns.isEmpty() && !validIPv4(cfg.dns)))
        return DeviceResult::failure(QStringLiteral("bad address"));
    if (cfg.port < 1 || cfg.port > 65535)
        return DeviceResult::failure(QStringLiteral("bad port"));
    const quint32 ip = QHostAddress(cfg.ip).toIPv4Address();
    const quint32 mask = QHostAddress(cfg.subnetMask).toIPv4Address();
    const quint32 gateway = QHostAddress(cfg.gateway).toIPv4Address();
    // The one bits of a mask stand together on the left: its complement plus
    // one is a power of two.
    const quint32 hostBits = ~mask;
    if (mask == 0 || (hostBits & (hostBits + 1)) != 0)
        return DeviceResult::failure(QStringLiteral("bad subnet mask"));
    // Segments of one or two addresses have no network or broadcast address.
    if (hostBits > 1 && ((ip & hostBits) == 0 || (ip & hostBits) == hostBits))
        return DeviceResult::failure(QStringLiteral("the address is its segment's network or broadcast address"));
    if ((ip & mask) != (gateway & mask))
        return DeviceResult::failure(QStringLiteral("the gateway is outside the segment"));
    // The emulator listens where the address says, and must never leave the machine.
    if ((ip >> 24) != 127)
        return DeviceResult::failure(QStringLiteral("the emulator plays loopback addresses only"));
    return DeviceResult::success();
}

DeviceResult NetworkSettings::set(const NET_CFG& cfg)
{
    const DeviceResult checked = check(cfg);
    if (!checked)
        return checked;
    // Stored and reported; the server follows a changed address or port
    // once the reply is out (DeviceEmulator::followNetworkSettings).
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

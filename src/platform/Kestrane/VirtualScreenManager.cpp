/*
 * Reads and stores the window layout of the current screen group, keeping one set per group in
 * m_layouts. A successful read or store updates that group's entry; a failed read is answered from
 * it, and a failed store leaves it alone. The group is fetched once per call, so the request and
 * the cached entry refer to the same group.
 */
#include "VirtualScreenManager.h"

#include "DeviceConfigManage.h"
#include "KestraneLogging.h"
#include "NetSdkCodec.h"

#include <QCborMap>

using NET_SDK::_WINDOW_INFO;

VirtualScreenManager *VirtualScreenManager::getInstance()
{
    static VirtualScreenManager instance;
    return &instance;
}

std::set<_WINDOW_INFO> VirtualScreenManager::getWindows()
{
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    const int group = device->currentGroupIndex();
    QCborMap args;
    args.insert(QLatin1String("group"), group);
    QCborValue res;
    QString error;
    std::set<_WINDOW_INFO> windows;
    if (!device->request(QStringLiteral("getVirtualScreens"), args, &res, &error)) {
        qCWarning(lcKestrane).noquote() << "getVirtualScreens:" << error << "- answering from the held layout";
        // The subscript creates an empty entry for a group not seen before, so the answer is then
        // an empty set.
        return m_layouts[group];
    }
    if (!NetSdkCodec::fromCborArray(res.toMap().value(QLatin1String("windows")), windows)) {
        qCWarning(lcKestrane) << "getVirtualScreens: malformed reply - answering from the held layout";
        return m_layouts[group];
    }
    m_layouts[group] = windows;
    return windows;
}

bool VirtualScreenManager::setWindows(std::set<_WINDOW_INFO> windows)
{
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    const int group = device->currentGroupIndex();
    // The areas belong to the group they are stored for, whatever the
    // records drawn on the canvas said.
    std::set<_WINDOW_INFO> stored;
    // Taken by value because set elements are const; the changed copies build a new set.
    for (_WINDOW_INFO record : windows) {
        record.groupIndex = group;
        stored.insert(record);
    }
    QCborMap args;
    args.insert(QLatin1String("group"), group);
    args.insert(QLatin1String("windows"), NetSdkCodec::toCborArray(stored));
    QString error;
    if (!device->request(QStringLiteral("setVirtualScreens"), args, nullptr, &error)) {
        qCWarning(lcKestrane).noquote() << "setVirtualScreens refused:" << error;
        return false;
    }
    m_layouts[group] = stored;
    return true;
}

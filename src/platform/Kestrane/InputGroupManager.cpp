/*
 * Keeps a local list of input groups and moves it to and from the device by named requests.
 * refresh replaces the list, add and clear edit it, and saveData sends it whole. After clear or an
 * unsaved add the two sides differ until saveData or refresh runs.
 */
#include "InputGroupManager.h"

#include "DeviceConfigManage.h"
#include "KestraneLogging.h"
#include "NetSdkCodec.h"

#include <QCborArray>

using namespace NET_SDK;

InputGroupManager *InputGroupManager::getInstance()
{
    static InputGroupManager instance;
    return &instance;
}

DeviceConfigManage *InputGroupManager::device() const
{
    return m_device ? m_device : DeviceConfigManage::getInstance();
}

bool InputGroupManager::refresh()
{
    QCborValue res;
    std::set<_INPUT_GROUP_INFO> groups;
    if (!device()->request(QStringLiteral("getInputGroupList"), QCborMap(), &res))
        return false;
    if (!NetSdkCodec::fromCborArray(res, groups)) {
        qCWarning(lcKestrane) << "getInputGroupList: malformed reply";
        return false;
    }
    // Replaced only after the whole reply was decoded, so a failed refresh keeps the old list.
    m_items = groups;
    return true;
}

void InputGroupManager::clear()
{
    m_items.clear();
}

bool InputGroupManager::add(const _INPUT_GROUP_INFO &group, bool save)
{
    if (m_items.count(group))
        return false;
    // The device is asked first, so a refusal leaves the local list unchanged.
    if (save) {
        QCborMap args;
        args.insert(QLatin1String("group"), NetSdkCodec::toCbor(group));
        QString error;
        if (!device()->request(QStringLiteral("addInputGroup"), args, nullptr, &error)) {
            qCWarning(lcKestrane).noquote() << "addInputGroup refused:" << error;
            return false;
        }
    }
    m_items.insert(group);
    return true;
}

bool InputGroupManager::saveData()
{
    QCborMap args;
    args.insert(QLatin1String("groups"), NetSdkCodec::toCborArray(m_items));
    QString error;
    if (device()->request(QStringLiteral("setInputGroupList"), args, nullptr, &error))
        return true;
    qCWarning(lcKestrane).noquote() << "setInputGroupList refused:" << error;
    return false;
}

int InputGroupManager::getFreeIndex() const
{
    int index = 0;
    // The set is ordered by index, so the first mismatch is the gap: 0, 1, 3 gives 2.
    for (const _INPUT_GROUP_INFO &group : m_items) {
        if (group.index != index)
            break;
        ++index;
    }
    return index;
}

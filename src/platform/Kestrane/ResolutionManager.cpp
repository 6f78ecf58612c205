#include "ResolutionManager.h"

using namespace NET_SDK;

ResolutionManager *ResolutionManager::getInstance()
{
    static ResolutionManager instance;
    return &instance;
}

_RESOLUTION_INFO ResolutionManager::builtIn()
{
    _RESOLUTION_INFO record;
    record.index = BuiltInIndex;
    record.name = QStringLiteral("1920x1080@60Hz");
    return record;
}

ResolutionManager::ResolutionManager()
{
    m_items.insert(builtIn());
}

void ResolutionManager::setItems(const std::set<_RESOLUTION_INFO> &items)
{
    m_items = items;
    m_items.insert(builtIn());
}

_RESOLUTION_INFO ResolutionManager::item(int index) const
{
    _RESOLUTION_INFO probe;
    probe.index = index;
    const auto it = m_items.find(probe);
    return it == m_items.end() ? _RESOLUTION_INFO() : *it;
}

QList<_RESOLUTION_INFO> ResolutionManager::itemList() const
{
    QList<_RESOLUTION_INFO> list;
    for (const auto &item : m_items)
        list.append(item);
    return list;
}

int ResolutionManager::getFreeIndex() const
{
    int index = 0;
    for (const auto &item : m_items) {
        if (item.index > index)
            break;
        if (item.index == index)
            ++index;
    }
    return index;
}

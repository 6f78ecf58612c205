/*
 * Keeps a local set of resolution records in step with the list on the device. add with save,
 * remove and import send a request first and change m_items only after it succeeds, so a refusal
 * leaves the set as it was. Lookups use a probe record that carries just an index, since the set
 * is ordered by that field. setItems and replaceItems take a ready list and send nothing; of the
 * two, replaceItems also emits itemsChanged.
 */
#include "ResolutionManager.h"

#include "DeviceConfigManage.h"
#include "KestraneLogging.h"
#include "NetSdkCodec.h"
#include "NetSdkRules.h"
#include "ResolutionListFile.h"

#include <QCborArray>
#include <QFile>

using namespace NET_SDK;

namespace {

const char *const BuiltInListResource = ":/data/resolutions.dat";

// A new resolution starts as 1920x1080@60 with the pair the clock search
// gives for 148.5 MHz.
_RESOLUTION_INFO newRecord()
{
    // Index -1 marks a record that has no place yet: add refuses it until the caller assigns an
    // index of 0 or more.
    _RESOLUTION_INFO record;
    record.index = -1;
    record.dClock = 4;
    record.mClock = 22;
    return record;
}

} // namespace

ResolutionManager *ResolutionManager::getInstance()
{
    static ResolutionManager instance;
    return &instance;
}

_RESOLUTION_INFO ResolutionManager::builtIn()
{
    _RESOLUTION_INFO record = newRecord();
    record.index = BuiltInIndex;
    record.name = QStringLiteral("1920x1080@60Hz");
    return record;
}

_RESOLUTION_INFO ResolutionManager::custom()
{
    _RESOLUTION_INFO record = newRecord();
    record.index = CustomIndex;
    record.name = QStringLiteral("Custom");
    return record;
}

ResolutionManager::ResolutionManager()
{
    // The built-in list comes with the program, when it carries one.
    QFile file(QString::fromLatin1(BuiltInListResource));
    // A resource that does not open is passed over without a warning. A failed parse leaves
    // m_items empty, and the two inserts below then supply the only records.
    if (file.open(QIODevice::ReadOnly)) {
        QString error;
        if (!ResolutionListFile::parse(file.readAll(), &m_items, &error))
            qCWarning(lcKestrane).noquote() << "built-in resolution list:" << error;
    }
    // insert keeps a record that already holds the index, so an entry for 23 or 42 read from the
    // resource wins over the fixed one.
    m_items.insert(builtIn());
    m_items.insert(custom());
}

DeviceConfigManage *ResolutionManager::device() const
{
    return m_device ? m_device : DeviceConfigManage::getInstance();
}

void ResolutionManager::setItems(const std::set<_RESOLUTION_INFO> &items)
{
    m_items = items;
    // Takes effect only when items has no record at index 23; otherwise the record from the given
    // list stays.
    m_items.insert(builtIn());
}

void ResolutionManager::replaceItems(const std::set<_RESOLUTION_INFO> &items)
{
    // The same mirror as the first fill: a page must not lose the built-in
    // row only because another client changed the list.
    setItems(items);
    emit itemsChanged();
}

_RESOLUTION_INFO ResolutionManager::item(int index) const
{
    _RESOLUTION_INFO probe;
    probe.index = index;
    const auto it = m_items.find(probe);
    return it == m_items.end() ? newRecord() : *it;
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
    // Walks the indexes in ascending order and stops at the first gap. With 0, 1, 3, 23 and 42 the
    // candidate rises to 1, then 2, and 3 ends the loop with 2.
    for (const auto &item : m_items) {
        if (item.index > index)
            break;
        if (item.index == index)
            ++index;
    }
    return index;
}

bool ResolutionManager::add(const _RESOLUTION_INFO &record, bool save)
{
    _RESOLUTION_INFO stored = record;
    stored.name = fitDeviceName(record.name);
    if (stored.index < 0)
        return false;
    if (save) {
        QCborMap args;
        args.insert(QLatin1String("resolution"), NetSdkCodec::toCbor(stored));
        QString error;
        if (!device()->request(QStringLiteral("addResolution"), args, nullptr, &error)) {
            qCWarning(lcKestrane).noquote() << "addResolution refused:" << error;
            return false;
        }
    }
    // insert would ignore a record whose index is taken, so the old one has to go first.
    m_items.erase(stored);
    m_items.insert(stored);
    return true;
}

bool ResolutionManager::remove(int index)
{
    QCborMap args;
    args.insert(QLatin1String("index"), index);
    QString error;
    if (!device()->request(QStringLiteral("removeResolution"), args, nullptr, &error)) {
        qCWarning(lcKestrane).noquote() << "removeResolution refused:" << error;
        return false;
    }
    _RESOLUTION_INFO probe;
    probe.index = index;
    m_items.erase(probe);
    return true;
}

bool ResolutionManager::import(const QByteArray &data)
{
    std::set<_RESOLUTION_INFO> list;
    QString error;
    if (!ResolutionListFile::parse(data, &list, &error)) {
        qCWarning(lcKestrane).noquote() << "resolution list file refused:" << error;
        return false;
    }
    QCborMap args;
    args.insert(QLatin1String("resolutions"), NetSdkCodec::toCborArray(list));
    if (!device()->request(QStringLiteral("setResolutionList"), args, nullptr, &error)) {
        qCWarning(lcKestrane).noquote() << "setResolutionList refused:" << error;
        return false;
    }
    m_items = list;
    return true;
}

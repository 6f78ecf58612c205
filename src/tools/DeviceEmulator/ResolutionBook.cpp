/*
 * Validates, stores and reads back output timings. add(), replaceAll() and setCustom() pass each
 * record through check() and then stored(), and a refusal leaves what was kept untouched. The list
 * lives in the shared device state, and a change to it ends in announce(); the custom timing stays
 * in this object, outside the list, and is not announced.
 */
#include "ResolutionBook.h"

#include "DeviceNameRule.h"
#include "NetSdkCodec.h"

#include <QCborArray>
#include <QCborMap>

#include <cmath>

using namespace NET_SDK;

ResolutionBook::ResolutionBook(DeviceState& state, ChangeNotifier notify)
    : m_state(state)
    , m_notify(std::move(notify))
{
    // check() refuses negative indexes, so -1 cannot be mistaken for a timing that was taken.
    m_custom.index = -1;
}

DeviceResult ResolutionBook::check(const _RESOLUTION_INFO& r)
{
    if (r.index < 0)
        return DeviceResult::failure(QStringLiteral("bad resolution index"));
    // Porches may be zero, but the active area and the sync pulse may not.
    if (r.hActive <= 0 || r.vActive <= 0 || r.hSyncWidth <= 0 || r.vSyncWidth <= 0 || r.hFrontPorch < 0
        || r.vFrontPorch < 0 || r.hBackPorch < 0 || r.vBackPorch < 0)
        return DeviceResult::failure(QStringLiteral("bad resolution size"));
    // 64-bit sums: four large parts must not wrap into a matching total.
    const qint64 hSum = qint64(r.hActive) + r.hFrontPorch + r.hSyncWidth + r.hBackPorch;
    const qint64 vSum = qint64(r.vActive) + r.vFrontPorch + r.vSyncWidth + r.vBackPorch;
    // For example, 1920 active with porches 88 and 148 and a sync width of 44 needs hTotal 2200;
    // 2199 is refused.
    if (r.hTotal != hSum || r.vTotal != vSum)
        return DeviceResult::failure(QStringLiteral("resolution totals do not add up"));
    // NaN is not <= 0, so the sign test alone would let it through.
    if (!std::isfinite(r.pixelClock) || r.pixelClock <= 0)
        return DeviceResult::failure(QStringLiteral("bad pixel clock"));
    return DeviceResult::success();
}

// check() does not look at the name: a long one is shortened here, not refused.
_RESOLUTION_INFO ResolutionBook::stored(const _RESOLUTION_INFO& record)
{
    _RESOLUTION_INFO r = record;
    r.name = DeviceNameRule::cut(record.name);
    return r;
}

// Sends the complete list, not the difference, so it must run after the change is made.
void ResolutionBook::announce()
{
    QCborMap args;
    args.insert(QStringLiteral("resolutions"), NetSdkCodec::toCborArray(m_state.resolutions));
    m_notify(QStringLiteral("syncResolutionList"), args);
}

DeviceResult ResolutionBook::add(const _RESOLUTION_INFO& record)
{
    const DeviceResult result = check(record);
    if (!result)
        return result;
    // Replacing a record does not make the list longer, so it is still allowed when all 256 places
    // are taken.
    const bool replaces = m_state.resolutions.count(record) != 0;
    if (!replaces && int(m_state.resolutions.size()) >= MaxRecords)
        return DeviceResult::failure(QStringLiteral("too many resolutions"));
    // Inserting into a std::set keeps an equal element that is already there, so without this
    // erase the old record would stay.
    m_state.resolutions.erase(record);
    m_state.resolutions.insert(stored(record));
    announce();
    return DeviceResult::success();
}

DeviceResult ResolutionBook::remove(int index)
{
    // The index is all the lookup needs; the probe's other fields stay unset.
    _RESOLUTION_INFO probe;
    probe.index = index;
    if (m_state.resolutions.erase(probe) == 0)
        return DeviceResult::failure(QStringLiteral("no such resolution"));
    announce();
    return DeviceResult::success();
}

DeviceResult ResolutionBook::replaceAll(const std::set<_RESOLUTION_INFO>& records)
{
    if (int(records.size()) > MaxRecords)
        return DeviceResult::failure(QStringLiteral("too many resolutions"));
    // Built beside the stored list, so a bad record halfway through leaves the old list whole. An
    // empty set passes and clears the list.
    std::set<_RESOLUTION_INFO> list;
    for (const _RESOLUTION_INFO& record : records) {
        const DeviceResult result = check(record);
        if (!result)
            return result;
        list.insert(stored(record));
    }
    m_state.resolutions = list;
    announce();
    return DeviceResult::success();
}

DeviceResult ResolutionBook::setCustom(const _RESOLUTION_INFO& record)
{
    const DeviceResult result = check(record);
    if (!result)
        return result;
    // Takes the place of the previous custom timing, whatever index that had.
    m_custom = stored(record);
    m_hasCustom = true;
    return DeviceResult::success();
}

QString ResolutionBook::controlHelp()
{
    return QStringLiteral(
        "  resolutions                  the output resolution list, one record a line\n"
        "  custom-timing                the custom output timing last taken\n");
}

QStringList ResolutionBook::controlCommands()
{
    return {QStringLiteral("resolutions"), QStringLiteral("custom-timing")};
}

// arg() fills the lowest-numbered marker left, so the values must come in the order of the text;
// the missing %2 does no harm, as index goes to %1 and timingMode to %3.
QString ResolutionBook::describe(const _RESOLUTION_INFO& r)
{
    // The name goes in last: a "%1" in it must stay as typed.
    return QStringLiteral("%1 \"%NAME\" mode %3 h %4 %5 %6 %7 total %8 pol %9 v %10 %11 %12 %13 total %14 pol %15 "
                          "clock %16 rate %17 d %18 m %19")
        .arg(r.index).arg(r.timingMode)
        .arg(r.hActive).arg(r.hFrontPorch).arg(r.hSyncWidth).arg(r.hBackPorch).arg(r.hTotal).arg(r.hSyncPolarity)
        .arg(r.vActive).arg(r.vFrontPorch).arg(r.vSyncWidth).arg(r.vBackPorch).arg(r.vTotal).arg(r.vSyncPolarity)
        .arg(r.pixelClock).arg(r.refreshRate).arg(r.dClock).arg(r.mClock)
        .replace(QLatin1String("%NAME"), r.name);
}

QString ResolutionBook::control(const QStringList& words) const
{
    // The words include the command itself, so the list must not be empty. Any single word other
    // than custom-timing gets the resolution list.
    if (words.size() != 1)
        return QStringLiteral("error: usage: ") + words.first();
    if (words.first().compare(QLatin1String("custom-timing"), Qt::CaseInsensitive) == 0)
        return m_hasCustom ? describe(m_custom) : QStringLiteral("no custom timing");
    QStringList lines;
    for (const _RESOLUTION_INFO& r : m_state.resolutions)
        lines << describe(r);
    return lines.isEmpty() ? QStringLiteral("no resolutions") : lines.join(QLatin1Char('\n'));
}

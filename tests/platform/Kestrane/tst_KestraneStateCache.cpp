// The state cache on its own: every notification the library knows changes
// the cache and leads to exactly its signal; bad arguments change nothing;
// a group number the device never reported makes no window list.
#include "DeviceConfigManage.h"
#include "DeviceStateCache.h"
#include "NetSdkCodec.h"

#include <QMetaMethod>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

using namespace NET_SDK;

using CacheCheck = std::function<bool(const DeviceStateCache &)>;
// Each notification row carries a check of the cache as a function, and addColumn() and QFETCH
// need a metatype for it, declared at global scope before its first use. A row's event and
// arguments go into a cache prepared by fill(); the check then looks at the cache, and the emitter
// that came back is run on a device object watched by a SignalRecorder. Rows with bad arguments or
// unknown groups use the same starting state but expect the cache, or its set of window groups, to
// stay as it was.
Q_DECLARE_METATYPE(CacheCheck)

namespace {

// Must stay outside the groups that fill() reports, which are 0 and 1.
constexpr int UnknownGroup = 77;

// The layer follows the id, so windows of one group sort the same way by id as by layer. Fields
// not set here keep their defaults.
_WINDOW_INFO window(int group, int id, int source = 0)
{
    _WINDOW_INFO w;
    w.groupIndex = group;
    w.id = id;
    w.layer = id;
    w.source = source;
    return w;
}

// Sets only the number and the name; a row that needs more, such as polling scenes, changes the
// returned record.
_SCREEN_GROUP_INFO group(int index, const QString &name)
{
    _SCREEN_GROUP_INFO g;
    g.index = index;
    g.name = name;
    return g;
}

_CARD_PORT_INFO port(int index, const QString &name)
{
    _CARD_PORT_INFO p;
    p.portIndex = index;
    p.name = name;
    return p;
}

// Takes a std::set, so the records reach the array in the set's order and without duplicates,
// however the row listed them.
template<typename T>
QCborArray array(const std::set<T> &records)
{
    return NetSdkCodec::toCborArray(records);
}

// The pair type lets a row mix numbers, booleans, texts and arrays, each converted to a QCborValue
// with its own CBOR type. That matters to the rows that send a wrong type on purpose.
QCborMap map(std::initializer_list<std::pair<const char *, QCborValue>> entries)
{
    QCborMap out;
    for (const auto &entry : entries)
        out.insert(QLatin1String(entry.first), entry.second);
    return out;
}

// The shape of the window notifications: the window and its group's list.
QCborMap windowChange(const _WINDOW_INFO &changed, const std::set<_WINDOW_INFO> &list)
{
    // There is no separate group entry. The changed window names the group, which is the only clue
    // left when the list is empty, as after closing the last window.
    return map({{"window", NetSdkCodec::toCbor(changed)}, {"windows", array(list)}});
}

// Groups 0 and 1, four inputs and outputs, one window in group 0.
void fill(DeviceStateCache &cache)
{
    // Ports 0 to 3, named "Port 0" to "Port 3". Inputs and outputs start out equal, so a test can
    // tell which of the two lists a notification changed.
    std::set<_CARD_PORT_INFO> ports;
    for (int i = 0; i < 4; ++i)
        ports.insert(port(i, QStringLiteral("Port %1").arg(i)));
    const QCborMap reply = map({{"inputs", array(ports)},
                                {"outputs", array(ports)},
                                {"groups", array(std::set<_SCREEN_GROUP_INFO>{group(0, "Wall"), group(1, "Hall")})},
                                {"windows", array(std::set<_WINDOW_INFO>{window(0, 1)})},
                                {"currentGroup", 0},
                                {"maxWindowCount", 8},
                                {"preview", false}});
    // QVERIFY leaves its function with a plain return, so this helper has to return void.
    QVERIFY(cache.applyInitData(reply));
}

// Everything the getters can answer, for comparing two states.
QCborMap snapshot(const DeviceStateCache &cache)
{
    // Keyed by group number. A group without windows still appears, with an empty array, so an
    // entry added by mistake shows up in a comparison even if it holds nothing.
    QCborMap windows;
    for (int g : cache.windowGroups())
        windows.insert(g, array(cache.windows(g)));
    return map({{"inputs", array(cache.inputPorts())},
                {"outputs", array(cache.outputPorts())},
                {"groups", array(cache.groups())},
                {"windows", windows},
                {"current", cache.currentGroup()},
                {"matrix", cache.isMatrix()}});
}

// The ids come in the order of the set, so the expected lists in the rows are written in ascending
// order.
QList<int> ids(const std::set<_WINDOW_INFO> &windows)
{
    QList<int> out;
    for (const auto &w : windows)
        out.append(w.id);
    return out;
}

// A spy on every signal of the device object.
class SignalRecorder
{
public:
    explicit SignalRecorder(DeviceConfigManage *device)
    {
        const QMetaObject *meta = device->metaObject();
        // Starting at methodOffset() leaves out inherited signals such as QObject::destroyed, so
        // only those the class itself declares are watched.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal)
                continue;
            // Names and spies grow together: entry i of one belongs to entry i of the other, and
            // emitted() and arguments() depend on that.
            m_names.append(QString::fromLatin1(method.methodSignature()));
            // QSignalSpy expects the text that the SIGNAL() macro produces, which is the signature
            // with "2" in front. The spies are held by pointer because a QObject can be neither
            // copied nor moved when the vector grows.
            m_spies.push_back(std::make_unique<QSignalSpy>(device, (QByteArray("2") + method.methodSignature()).constData()));
        }
    }

    // "signature xcount" of every signal that was emitted.
    QStringList emitted() const
    {
        // Entries follow the order in which the signals are declared, not the order of emission.
        // One emission of syncClearWindow gives "syncClearWindow(int) x1", and silent signals are
        // left out.
        QStringList out;
        for (size_t i = 0; i < m_spies.size(); ++i) {
            if (!m_spies[i]->isEmpty())
                out.append(QStringLiteral("%1 x%2").arg(m_names[int(i)]).arg(m_spies[i]->count()));
        }
        return out;
    }

    QList<QVariant> arguments(const QString &signature) const
    {
        const int i = m_names.indexOf(signature);
        // Returns the arguments of the first emission. A signature that is not in the list and a
        // signal that never fired both give an empty list.
        return i < 0 || m_spies[size_t(i)]->isEmpty() ? QList<QVariant>() : m_spies[size_t(i)]->first();
    }

private:
    QStringList m_names;
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which then runs once per
// row. Every run builds its own cache, so rows do not depend on each other or on their order.
class tst_KestraneStateCache : public QObject
{
    Q_OBJECT

private slots:
    void notificationDrivesItsSignal_data();
    void notificationDrivesItsSignal();
    void badArgumentsChangeNothing_data();
    void badArgumentsChangeNothing();
    void unknownGroupMakesNoEntry_data();
    void unknownGroupMakesNoEntry();
    void windowListsFollowTheGroupList();
};

void tst_KestraneStateCache::notificationDrivesItsSignal_data()
{
    // The values streamed into each row must match these columns in order and in type, which is
    // why the rows pass an empty QVariantList or CacheCheck rather than leave a column out.
    QTest::addColumn<QString>("event");
    QTest::addColumn<QCborMap>("args");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QVariantList>("signalArgs"); // compared when not empty
    QTest::addColumn<CacheCheck>("check");

    // Signatures are compared as text, so the parameter type has to be spelled exactly as
    // methodSignature() reports it.
    const QString windowSignal = QStringLiteral("%1(NET_SDK::WINDOW_INFO)");
    // Checks group 0 only. The expected ids are captured by value because the check runs after
    // this function has returned.
    auto windowIds = [](QList<int> expected) {
        return CacheCheck([expected](const DeviceStateCache &c) { return ids(c.windows(0)) == expected; });
    };
    // This record and the next differ from the window made by fill() in a single field, so a cache
    // that kept its old record fails the check.
    _WINDOW_INFO moved = window(0, 1);
    moved.x = 64;
    _WINDOW_INFO locked = window(0, 1);
    locked.locked = true;
    const std::set<_WINDOW_INFO> two = {window(0, 1), window(0, 2)};

    // The cache starts with window 1 alone, so finding 1 and 2 proves that the list sent along was
    // taken over.
    QTest::newRow("open") << "syncOpenWindow" << windowChange(window(0, 2), two) << windowSignal.arg("syncOpenWindow")
                          << QVariantList() << windowIds({1, 2});
    QTest::newRow("move") << "syncMoveWindow" << windowChange(moved, {moved}) << windowSignal.arg("syncMoveWindow")
                          << QVariantList()
                          << CacheCheck([](const DeviceStateCache &c) { return c.windows(0).begin()->x == 64; });
    // The list is empty, so group 0 has to be found through the closed window itself.
    QTest::newRow("close") << "syncCloseWindow" << windowChange(window(0, 1), {}) << windowSignal.arg("syncCloseWindow")
                           << QVariantList() << windowIds({});
    // The source goes from 0, the default of window(), to 3.
    QTest::newRow("source") << "syncChangeSource" << windowChange(window(0, 1, 3), {window(0, 1, 3)})
                            << windowSignal.arg("syncChangeSource") << QVariantList()
                            << CacheCheck([](const DeviceStateCache &c) { return c.windows(0).begin()->source == 3; });
    // The check compares ids only, not the stacking: window 2 is new to the cache, so its presence
    // shows that the list was applied.
    QTest::newRow("top") << "syncTopWindow" << windowChange(window(0, 1), two) << windowSignal.arg("syncTopWindow")
                         << QVariantList() << windowIds({1, 2});
    QTest::newRow("bottom") << "syncBottomWindow" << windowChange(window(0, 2), two)
                            << windowSignal.arg("syncBottomWindow") << QVariantList() << windowIds({1, 2});
    QTest::newRow("property") << "syncWindowProp" << windowChange(locked, {locked}) << windowSignal.arg("syncWindowProp")
                              << QVariantList()
                              << CacheCheck([](const DeviceStateCache &c) { return c.windows(0).begin()->locked; });
    // Names the group by number instead of by a window. Group 1 has no windows after fill(), so id
    // 5 can come only from this notification.
    QTest::newRow("window list") << "windowListChanged"
                                 << map({{"group", 1}, {"windows", array(std::set<_WINDOW_INFO>{window(1, 5)})}})
                                 << "windowListChanged()" << QVariantList()
                                 << CacheCheck([](const DeviceStateCache &c) { return ids(c.windows(1)) == QList<int>{5}; });
    // No list is sent; the cache has to empty group 0 from the group number alone.
    QTest::newRow("clear") << "syncClearWindow" << map({{"group", 0}}) << "syncClearWindow(int)" << QVariantList{0}
                           << windowIds({});
    // One notification changes two things: the current group goes from 0 to 1, and group 1
    // receives its windows.
    QTest::newRow("switch screen") << "syncSwitchScreen"
                                   << map({{"group", 1}, {"windows", array(std::set<_WINDOW_INFO>{window(1, 3)})}})
                                   << "syncSwitchScreen(int)" << QVariantList{1}
                                   << CacheCheck([](const DeviceStateCache &c) {
                                          return c.currentGroup() == 1 && ids(c.windows(1)) == QList<int>{3};
                                      });
    // Here "group" holds a whole record, not a number as in the rows around it. Group 2 is not
    // among those from fill(), so it has to be added.
    QTest::newRow("save screen") << "syncSaveScreen" << map({{"group", NetSdkCodec::toCbor(group(2, "New"))}})
                                 << "syncSaveScreen()" << QVariantList()
                                 << CacheCheck([](const DeviceStateCache &c) { return c.group(2).name == "New"; });
    // Asking for a group that is gone gives a record with index -1. The group's window entry has
    // to disappear as well, although group 0 was the current one.
    QTest::newRow("delete screen") << "syncDeleteScreen" << map({{"group", 0}}) << "syncDeleteScreen(int)"
                                   << QVariantList{0} << CacheCheck([](const DeviceStateCache &c) {
                                          return c.group(0).index == -1 && c.windowGroups().count(0) == 0;
                                      });
    QTest::newRow("screen rename") << "syncScreenRename" << map({{"group", 1}, {"name", "Lobby"}})
                                   << "syncScreenRename(int,QString)" << QVariantList{1, QStringLiteral("Lobby")}
                                   << CacheCheck([](const DeviceStateCache &c) { return c.group(1).name == "Lobby"; });
    QTest::newRow("input rename") << "syncInputRename" << map({{"port", 2}, {"name", "Cam"}})
                                  << "syncInputRename(int,QString)" << QVariantList{2, QStringLiteral("Cam")}
                                  << CacheCheck([](const DeviceStateCache &c) { return c.inputPort(2).name == "Cam"; });
    // The list sent replaces the old one: four inputs become the single port 9, with nothing
    // merged in.
    QTest::newRow("inputs") << "inputcardChanged"
                            << map({{"ports", array(std::set<_CARD_PORT_INFO>{port(9, "New")})}})
                            << "inputcardChanged()" << QVariantList() << CacheCheck([](const DeviceStateCache &c) {
                                   return c.inputPorts().size() == 1 && c.inputPort(9).name == "New";
                               });
    // Also checks that the four inputs stay, since both kinds of port arrive under the same key,
    // "ports".
    QTest::newRow("outputs") << "outputcardChanged"
                             << map({{"ports", array(std::set<_CARD_PORT_INFO>{port(9, "New")})}})
                             << "outputcardChanged()" << QVariantList() << CacheCheck([](const DeviceStateCache &c) {
                                    return c.outputPorts().size() == 1 && c.inputPorts().size() == 4;
                                });
    QTest::newRow("device mode") << "syncDeviceMode" << map({{"matrix", true}}) << "syncDeviceMode()" << QVariantList()
                                 << CacheCheck([](const DeviceStateCache &c) { return c.isMatrix(); });
    // An empty CacheCheck makes the test skip the cache check, so this row and others like it
    // verify only the signal.
    QTest::newRow("standby") << "syncStandby" << QCborMap() << "syncStandby()" << QVariantList() << CacheCheck();
    QTest::newRow("wake up") << "syncWakeup" << QCborMap() << "syncWakeup()" << QVariantList() << CacheCheck();
    // The windows go into the cache, where 7 takes the place of 1, while the signal carries only
    // the preset's index, 4.
    QTest::newRow("preset") << "presetLoaded"
                            << map({{"index", 4}, {"group", 0}, {"windows", array(std::set<_WINDOW_INFO>{window(0, 7)})}})
                            << "presetLoaded(int)" << QVariantList{4} << windowIds({7});
    // The expected arguments are in the order of the signal's parameters: the group, then whether
    // it is running.
    QTest::newRow("polling") << "pollingStatus" << map({{"group", 1}, {"running", true}}) << "pollingStatus(int,bool)"
                             << QVariantList{1, true} << CacheCheck();
    _SCREEN_OSD_INFO osd;
    osd.text = QStringLiteral("Welcome");
    QTest::newRow("subtitle") << "syncOSDInfo" << map({{"osd", NetSdkCodec::toCbor(osd)}})
                              << "syncOSDInfo(NET_SDK::_SCREEN_OSD_INFO)" << QVariantList() << CacheCheck();
    _SCENE_INFO scene;
    scene.index = 3;
    QTest::newRow("scene saved") << "syncSceneSave" << map({{"scene", NetSdkCodec::toCbor(scene)}})
                                 << "syncSceneSave(NET_SDK::_SCENE_INFO)" << QVariantList() << CacheCheck();
    QTest::newRow("scene changed") << "syncSceneInfo" << map({{"scene", NetSdkCodec::toCbor(scene)}})
                                   << "syncSceneInfo(NET_SDK::_SCENE_INFO)" << QVariantList() << CacheCheck();
    // Keeps the number and name that group 1 already has, so the polling scenes are the only
    // difference.
    _SCREEN_GROUP_INFO polled = group(1, "Hall");
    polled.pollingScenes = {1, 2};
    QTest::newRow("polling parameters")
        << "syncScenePollingPara" << map({{"group", NetSdkCodec::toCbor(polled)}}) << "syncScenePollingPara()"
        << QVariantList() << CacheCheck([](const DeviceStateCache &c) { return c.group(1).pollingScenes == QList<int>{1, 2}; });
    // Only the left clip differs from port 0 as fill() made it, and the check reads it back from
    // the inputs.
    _CARD_PORT_INFO clipped = port(0, "Port 0");
    clipped.clipLeft = 16;
    QTest::newRow("clip") << "syncClipChanged" << map({{"ports", array(std::set<_CARD_PORT_INFO>{clipped})}})
                          << "syncClipChanged()" << QVariantList()
                          << CacheCheck([](const DeviceStateCache &c) { return c.inputPort(0).clipLeft == 16; });

    // A route: output 1 shows input 3, kept as the window of output 1.
    _CARD_PORT_INFO routed = port(1, "Port 1");
    // The same route appears twice in the arguments: as routedInput 3 on output 1, and as window 1
    // in group 0 with source 3. The check wants both.
    routed.routedInput = 3;
    QTest::newRow("switch video") << "syncSwitchVideo"
                                  << map({{"ports", array(std::set<_CARD_PORT_INFO>{port(0, "Port 0"), routed})},
                                          {"windows", array(std::set<_WINDOW_INFO>{window(0, 1, 3)})}})
                                  << "syncSwitchVideo()" << QVariantList() << CacheCheck([](const DeviceStateCache &c) {
                                         // The outputs shrink from four to the two that were sent,
                                         // while the inputs keep all four.
                                         return c.outputPort(1).routedInput == 3 && c.outputPorts().size() == 2
                                             && c.windows(0).begin()->source == 3 && c.inputPorts().size() == 4;
                                     });
}

void tst_KestraneStateCache::notificationDrivesItsSignal()
{
    QFETCH(QString, event);
    QFETCH(QCborMap, args);
    QFETCH(QString, signal);
    QFETCH(QVariantList, signalArgs);
    QFETCH(CacheCheck, check);

    // The cache stands alone here, apart from the device object further down, so its change is
    // checked before any signal is sent.
    DeviceStateCache cache;
    fill(cache);
    DeviceStateCache::Emitter emitter;
    // A known notification must both return true and fill in the emitter; the next line checks the
    // second part.
    QVERIFY(cache.applyNotification(event, args, &emitter));
    QVERIFY(emitter);
    if (check)
        QVERIFY(check(cache));

    DeviceConfigManage device;
    // Has to exist before the emitter runs, because a spy counts only what is emitted after it was
    // created.
    SignalRecorder recorder(&device);
    emitter(device);
    // Comparing the whole list rules out a missing signal, a repeated one and any additional one.
    // It is read without running the event loop, so the emitter has to emit directly.
    QCOMPARE(recorder.emitted(), QStringList{signal + " x1"});
    if (!signalArgs.isEmpty())
        QCOMPARE(recorder.arguments(signal), signalArgs);
}

void tst_KestraneStateCache::badArgumentsChangeNothing_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QCborMap>("args");

    // The valid record comes first on purpose. Code that stored records while still reading them
    // would leave window 4 in the cache before reaching the text, and the snapshot would show it.
    QCborArray goodThenBad = array(std::set<_WINDOW_INFO>{window(0, 4)});
    goodThenBad.append(QStringLiteral("not a window"));
    // An index of -1 is also what the cache answers for a group it does not have, so such a record
    // cannot be stored as a group.
    _SCREEN_GROUP_INFO unnumbered = group(-1, "None");

    QTest::newRow("unknown notification") << "noSuchEvent" << QCborMap();
    QTest::newRow("list with a bad record")
        << "syncOpenWindow" << map({{"window", NetSdkCodec::toCbor(window(0, 4))}, {"windows", goodThenBad}});
    // The list itself is valid, though empty; what is missing is the group it belongs to.
    QTest::newRow("window list without group") << "windowListChanged" << map({{"windows", QCborArray()}});
    QTest::newRow("group below -1") << "syncClearWindow" << map({{"group", -2}});
    // The group number is valid and known, so this also shows that the current group does not move
    // to 1 when the windows are refused.
    QTest::newRow("switch with bad windows") << "syncSwitchScreen" << map({{"group", 1}, {"windows", goodThenBad}});
    QTest::newRow("group without index") << "syncSaveScreen" << map({{"group", NetSdkCodec::toCbor(unnumbered)}});
    QTest::newRow("rename without name") << "syncInputRename" << map({{"port", 1}});
    // CBOR keeps integers and booleans apart, so 1 does not count as true.
    QTest::newRow("mode not a bool") << "syncDeviceMode" << map({{"matrix", 1}});
    // Group and windows are valid here, so the bad index alone has to stop the windows from being
    // applied.
    QTest::newRow("preset with text index") << "presetLoaded"
                                            << map({{"index", "x"}, {"group", 0}, {"windows", QCborArray()}});
    // The routes come whole or not at all: good ports, bad windows.
    QTest::newRow("routes with bad windows")
        << "syncSwitchVideo"
        << map({{"ports", array(std::set<_CARD_PORT_INFO>{port(0, "Only")})}, {"windows", goodThenBad}});
    // The opposite of the row above: the windows are valid, an empty list, but the ports are
    // missing.
    QTest::newRow("routes without ports") << "syncSwitchVideo" << map({{"windows", QCborArray()}});
}

void tst_KestraneStateCache::badArgumentsChangeNothing()
{
    QFETCH(QString, event);
    QFETCH(QCborMap, args);

    DeviceStateCache cache;
    fill(cache);
    // Taken after fill(), so the comparison at the end covers ports, groups, windows, current
    // group and mode together.
    const QCborMap before = snapshot(cache);
    DeviceStateCache::Emitter emitter;
    QVERIFY(!cache.applyNotification(event, args, &emitter));
    // The emitter stays empty, so a refused notification gives the caller no signal to send.
    QVERIFY(!emitter);
    QCOMPARE(snapshot(cache), before);
}

void tst_KestraneStateCache::unknownGroupMakesNoEntry_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QCborMap>("args");

    // The window and the list both name the unknown group, so the arguments are well formed and
    // only the group number is wrong.
    const _WINDOW_INFO stray = window(UnknownGroup, 1);
    const QCborArray strays = array(std::set<_WINDOW_INFO>{stray});
    QTest::newRow("window opened") << "syncOpenWindow" << windowChange(stray, {stray});
    QTest::newRow("window list") << "windowListChanged" << map({{"group", UnknownGroup}, {"windows", strays}});
    QTest::newRow("cleared") << "syncClearWindow" << map({{"group", UnknownGroup}});
    QTest::newRow("switched") << "syncSwitchScreen" << map({{"group", UnknownGroup}, {"windows", strays}});
    QTest::newRow("preset") << "presetLoaded" << map({{"index", 1}, {"group", UnknownGroup}, {"windows", strays}});
    // No group is named at the top level here; the unknown number arrives only inside the window
    // records.
    QTest::newRow("routes") << "syncSwitchVideo" << map({{"ports", QCborArray()}, {"windows", strays}});
    // The largest int must be handled like any other unknown number.
    QTest::newRow("far group number") << "syncClearWindow" << map({{"group", INT_MAX}});
}

void tst_KestraneStateCache::unknownGroupMakesNoEntry()
{
    QFETCH(QString, event);
    QFETCH(QCborMap, args);

    DeviceStateCache cache;
    fill(cache);
    const std::set<int> before = cache.windowGroups();
    // The emitter pointer is null because this test looks only at the cache.
    cache.applyNotification(event, args, nullptr); // handled or not: no entry either way
    QCOMPARE(cache.windowGroups(), before);
    QVERIFY(cache.windows(UnknownGroup).empty());
    // The windows of the known group have to survive a notification about an unknown one.
    QCOMPARE(ids(cache.windows(0)), QList<int>{1});
}

void tst_KestraneStateCache::windowListsFollowTheGroupList()
{
    DeviceStateCache cache;
    fill(cache);
    // Gives group 1 a window first, so that there is something to lose when the group disappears.
    QVERIFY(cache.applyWindowList(1, array(std::set<_WINDOW_INFO>{window(1, 2)})));
    QCOMPARE(cache.windowGroups(), (std::set<int>{0, 1}));

    // The device no longer has group 1: its windows go with it.
    QVERIFY(cache.applyGroupList(array(std::set<_SCREEN_GROUP_INFO>{group(0, "Wall")})));
    // Only a new group list was applied, with no window list; the entry for group 1 has to go all
    // the same.
    QCOMPARE(cache.windowGroups(), std::set<int>{0});
    QVERIFY(cache.windows(1).empty());

    // Initial data keeps only the windows of the groups it lists.
    const QCborMap reply = map({{"inputs", QCborArray()},
                                {"outputs", QCborArray()},
                                {"groups", array(std::set<_SCREEN_GROUP_INFO>{group(0, "Wall")})},
                                {"windows", array(std::set<_WINDOW_INFO>{window(0, 1), window(UnknownGroup, 1)})},
                                {"currentGroup", 0},
                                {"maxWindowCount", 8},
                                {"preview", true}});
    // The reply is accepted although one of its windows belongs to group 77. That window is left
    // out and does not cause the whole reply to be refused.
    QVERIFY(cache.applyInitData(reply));
    QCOMPARE(cache.windowGroups(), std::set<int>{0});
}

QTEST_MAIN(tst_KestraneStateCache)
#include "tst_KestraneStateCache.moc"

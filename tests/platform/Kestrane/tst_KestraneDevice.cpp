// The device library against the emulated device over loopback: login,
// the operations' effect on the device and on a second client, refusals,
// a stalled device and a dropped link, the search. The heartbeat tests run
// the device on a thread of its own, so that the thread sending heartbeats
// never holds up the answers.
#include "DeviceConfigManage.h"
#include "EmulatorThread.h"
#include "KestraneFixture.h"
#include "NetSdkCodec.h"
#include "NetSdkRules.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace NET_SDK;

namespace {

// Fields not named here, such as the layer, keep the record's defaults. The default size of 960 by
// 540 lets tests give only the group, id and source when geometry does not matter.
_WINDOW_INFO makeWindow(int group, int id, int source, int x = 0, int y = 0, int width = 960, int height = 540)
{
    _WINDOW_INFO w;
    w.groupIndex = group;
    w.id = id;
    w.source = source;
    w.x = x;
    w.y = y;
    w.width = width;
    w.height = height;
    return w;
}

// The same record as seen by both sides (every field, carried ones included).
bool sameRecord(const _WINDOW_INFO &a, const _WINDOW_INFO &b)
{
    // Comparing the encoded maps takes in whatever the codec writes, so a field added to the codec
    // is compared here without a change to this function.
    return NetSdkCodec::toCbor(a) == NetSdkCodec::toCbor(b);
}

QString describe(const _WINDOW_INFO &w)
{
    // Gives the encoded record as readable text, so that a failed comparison shows both windows
    // field by field.
    return QString::fromUtf8(QCborValue(NetSdkCodec::toCbor(w)).toDiagnosticNotation().toUtf8());
}

// The pairs come out in the set's own order, so two caches compare equal only when they hold the
// same ids with the same layers. A window left on an old layer shows up even if its id is right.
QList<QPair<int, int>> keysAndLayers(const std::set<_WINDOW_INFO> &windows)
{
    QList<QPair<int, int>> out;
    for (const auto &w : windows)
        out.append(qMakePair(w.id, w.layer));
    return out;
}

// Connects and logs in to a device on its own thread.
bool connectTo(DeviceConfigManage &device, const EmulatorThread &emulator)
{
    // The timeout is set first so that it already covers the calls below. Login is tried only if
    // the connection succeeded.
    device.setRequestTimeout(KestraneFixture::RequestTimeout);
    return device.connectTcpServer(QStringLiteral("127.0.0.1"), emulator.port())
        && device.Login(KestraneFixture::adminName(), KestraneFixture::adminPassword());
}

// The heartbeats the device answered, counted on the test's thread.
class HeartbeatCounter : public QObject
{
public:
    // Must be created on the thread that reads the count, because queued delivery runs the lambda
    // on the thread this object belongs to.
    explicit HeartbeatCounter(const EmulatorThread &emulator)
    {
        // The signal is emitted on the emulator's thread. With this object as context and a queued
        // connection, the increment happens on the test's thread, so m_count needs no lock. The
        // count grows only while that thread runs its event loop, as the QTRY macros do.
        connect(
            emulator.emulator(), &DeviceEmulator::requestHandled, this,
            [this](const QString &op, bool ok) {
                // Other operations and refused heartbeats are left out, so the count stands for
                // heartbeats the device accepted.
                if (ok && op == QLatin1String("heartbeat"))
                    ++m_count;
            },
            Qt::QueuedConnection);
    }
    int count() const { return m_count; }

private:
    int m_count = 0;
};

} // namespace

// Each test starts its own emulated device, so windows, names and addresses changed by one test
// are gone before the next. The data functions only fill tables and start nothing.
class tst_KestraneDevice : public QObject
{
    Q_OBJECT

private slots:
    void login_data();
    void login();
    void matrixKindKeptAfterClose();
    void closeAfterLoginReportsTheClosedLinkOnce();
    void networkSettingsMoveTheDevice();
    void singletonConnects();
    void initialData();
    void operation_data();
    void operation();
    void refusedOperationGivesFalse_data();
    void refusedOperationGivesFalse();
    void stalledDeviceGivesFalseInTime();
    void droppedLinkEmitsDisconnectedOnce();
    void stalledHeartbeatEmitsDisconnectedOnce();
    void slowHeartbeatKeepsLink();
    void deviceSideChanges();
    void matrixRoutesReachOtherClients();
    void signalsAreQueued();
    void search();
    void searchTargetFromSettings();
};

void tst_KestraneDevice::login_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    // For the refused rows the role is a filler of -1: the test returns before it compares roles.
    // Accepted rows expect 0 for the administrator and 1 for the operator.
    QTest::addColumn<int>("role");

    QTest::newRow("administrator") << KestraneFixture::adminName() << KestraneFixture::adminPassword() << true << 0;
    QTest::newRow("operator") << KestraneFixture::operatorName() << KestraneFixture::operatorPassword() << true << 1;
    QTest::newRow("wrong password") << KestraneFixture::adminName() << "wrong" << false << -1;
    QTest::newRow("unknown user") << "nobody" << "x" << false << -1;
    QTest::newRow("empty") << "" << "" << false << -1;
    // The password is right in this row, so the refusal can only come from the upper-cased name:
    // account names are compared with case.
    QTest::newRow("case of the name") << KestraneFixture::adminName().toUpper() << KestraneFixture::adminPassword()
                                      << false << -1;
}

void tst_KestraneDevice::login()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    QFETCH(int, role);

    KestraneFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    DeviceConfigManage device;
    QCOMPARE(fixture.connectDevice(&device, name, password, false), accepted);
    QVERIFY(device.isConnected()); // a refusal keeps the link
    if (!accepted) {
        // An id of -1 marks that nobody is logged in, although the link itself is open.
        QCOMPARE(device.getLoginUserInfo().id, -1);
        QVERIFY(!device.getInitData()); // nothing before a login
        // A new try on the same link works.
        QVERIFY(device.Login(KestraneFixture::adminName(), KestraneFixture::adminPassword()));
        return;
    }
    const _USER_INFO user = device.getLoginUserInfo();
    // The record held by the client describes the account just used, which also shows that the
    // device knew which account it had accepted.
    QCOMPARE(user.name, name);
    QCOMPARE(user.role, role);
    QVERIFY(user.password.isEmpty()); // never kept or sent back
    QVERIFY(!device.isMatrix());
}

void tst_KestraneDevice::matrixKindKeptAfterClose()
{
    KestraneFixture fixture(DeviceModel::Kind::Matrix);
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    DeviceConfigManage device;
    // A client that has not connected yet answers false, so the true answer below can only have
    // come from the device.
    QVERIFY(!device.isMatrix());
    QVERIFY2(fixture.connectDevice(&device), qPrintable(fixture.error()));
    QVERIFY(device.isMatrix());
    device.closeConnection();
    QVERIFY(device.isMatrix());
    // The client has closed its link already. Dropping connections on the device's side as well
    // must not reset the kind it remembers.
    fixture.emulator().dropConnections();
    QVERIFY(device.isMatrix());
}

void tst_KestraneDevice::closeAfterLoginReportsTheClosedLinkOnce()
{
    KestraneFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    DeviceConfigManage device;
    QVERIFY2(fixture.connectDevice(&device, KestraneFixture::adminName(), KestraneFixture::adminPassword(), false),
             qPrintable(fixture.error()));
    // The spy is attached after the login, so it counts only what the close causes.
    QSignalSpy lost(&device, &DeviceConfigManage::disconnected);
    device.closeConnection();
    QVERIFY(lost.isEmpty()); // queued, not from inside the call
    QVERIFY(lost.wait());
    // A close made by the client itself is reported by the signal but does not set the flag. The
    // flag is for links lost from the other side, as the dropped link test shows.
    QVERIFY(!device.m_linkLost);
    device.closeConnection(); // closed already: nothing more
    QSignalSpy again(&device, &DeviceConfigManage::disconnected);
    // Waiting runs the event loop, so a second queued signal would be delivered within these 200
    // ms. The first spy is still attached and would count it too.
    QVERIFY(!again.wait(200));
    QCOMPARE(lost.count(), 1);
}

void tst_KestraneDevice::networkSettingsMoveTheDevice()
{
    KestraneFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    DeviceConfigManage *device = fixture.newClient();
    DeviceConfigManage *other = fixture.newClient();
    QVERIFY2(device && other, qPrintable(fixture.error()));
    _NET_CFG cfg;
    QVERIFY(device->getNetCfg(cfg));

    // What a device refuses, and what the emulator never plays.
    const struct
    {
        const char *ip, *mask, *gateway, *dns;
    } refused[] = {
        {"127.0.0.5", "255.0.255.0", "127.0.0.1", "127.0.0.1"}, // mask not contiguous
        {"127.0.0.0", "255.0.0.0", "127.0.0.1", "127.0.0.1"},   // the segment's network address
        {"127.255.255.255", "255.0.0.0", "127.0.0.1", "127.0.0.1"},
        {"127.0.0.5", "255.255.255.0", "127.0.1.1", "127.0.0.1"}, // gateway outside
        {"127.0.0.5", "255.0.0.0", "127.0.0.1", "abc"},
        {"192.168.1.20", "255.255.255.0", "192.168.1.1", "192.168.1.1"},
    };
    for (const auto &r : refused) {
        // Each row starts from the device's own settings, so only the four address fields can be
        // the cause of a refusal.
        _NET_CFG bad = cfg;
        bad.ip = QLatin1String(r.ip);
        bad.subnetMask = QLatin1String(r.mask);
        bad.gateway = QLatin1String(r.gateway);
        bad.dns = QLatin1String(r.dns);
        QVERIFY2(!device->setNetCfg(bad), r.ip);
    }
    QCOMPARE(device->lastError(), QStringLiteral("the emulator plays loopback addresses only"));

    // Mask, gateway or DNS only: stored, the connections stay.
    _NET_CFG dnsOnly = cfg;
    dnsOnly.dns = QStringLiteral("127.0.0.53");
    QVERIFY(device->setNetCfg(dnsOnly));
    // Reading through the second client shows two things at once: its link survived the change,
    // and the device stored the new DNS. It also refreshes cfg, so the move below differs from the
    // stored settings only in its address.
    QVERIFY(other->getNetCfg(cfg));
    QCOMPARE(cfg.dns, QStringLiteral("127.0.0.53"));

    // The spy has to exist before the change, because the signal may arrive as soon as the event
    // loop runs.
    QSignalSpy otherLost(other, &DeviceConfigManage::disconnected);
    _NET_CFG moved = cfg;
    moved.ip = QStringLiteral("127.0.0.2");
    QVERIFY(device->setNetCfg(moved));
    QVERIFY(otherLost.wait());
    // For this client the loss came from the device's side, so the flag is set, unlike after a
    // close of its own.
    QVERIFY(other->m_linkLost);
    // The device may take up the new address after it has answered the request, so the address is
    // polled instead of compared once.
    QTRY_COMPARE(fixture.emulator().address(), QHostAddress(QStringLiteral("127.0.0.2")));
    // The link that made the change stays for its client to close.
    QVERIFY(device->isConnected());
    DeviceConfigManage there;
    there.setRequestTimeout(KestraneFixture::RequestTimeout);
    QVERIFY(there.connectTcpServer(QStringLiteral("127.0.0.2"), fixture.port()));
    QVERIFY(there.Login(KestraneFixture::adminName(), KestraneFixture::adminPassword()));
    QVERIFY(there.getNetCfg(cfg));
    QCOMPARE(cfg.ip, QStringLiteral("127.0.0.2"));
    QVERIFY(!there.connectTcpServer(QStringLiteral("127.0.0.1"), fixture.port()));
    there.closeConnection();
}

void tst_KestraneDevice::singletonConnects()
{
    KestraneFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    DeviceConfigManage *device = fixture.connectSingleton();
    QVERIFY2(device, qPrintable(fixture.error()));
    // The fixture has to connect the shared instance itself and not a client of its own, because
    // code that calls getInstance would otherwise see an unconnected device.
    QCOMPARE(device, DeviceConfigManage::getInstance());
    QVERIFY(device->getDevInfo(false));
    // The instance is shared by the whole process, so its link is closed here, before the fixture
    // and its device go away.
    device->closeConnection();
}

void tst_KestraneDevice::initialData()
{
    KestraneFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    DeviceConfigManage *device = fixture.newClient();
    QVERIFY2(device, qPrintable(fixture.error()));
    // The model is read directly in this process, so the expected values are what the device holds
    // now and not copies written into the test.
    const DeviceModel &model = fixture.model();

    NET_SDK::_NET_CFG cfg;
    QVERIFY(device->getNetCfg(cfg));
    // The encoded forms are compared, so all the fields that the codec carries count, not just the
    // address.
    QCOMPARE(NetSdkCodec::toCbor(cfg), NetSdkCodec::toCbor(model.netCfg()));
    NET_SDK::_NET_CFG viaPointer;
    QVERIFY(device->getNetCfg(&viaPointer));
    QCOMPARE(NetSdkCodec::toCbor(viaPointer), NetSdkCodec::toCbor(model.netCfg()));
    // The cast selects the pointer overload. A null target is answered with false.
    QVERIFY(!device->getNetCfg(static_cast<NET_SDK::_NET_CFG *>(nullptr)));
    const _DEV_INFO *info = device->getDevInfo(false);
    QVERIFY(info);
    QCOMPARE(info->serialNumber, model.devInfo().serialNumber);
    QCOMPARE(info->windowCount, model.devInfo().windowCount);
    // A pointer obtained earlier stays valid across a forced refresh, and the values behind it
    // change. Code that keeps the pointer depends on this.
    QCOMPARE(device->getDevInfo(true), info); // same record, refreshed in place

    QCOMPARE(device->getInputCardPortList().size(), model.inputPorts().size());
    QCOMPARE(device->getOutputCardPortList(true).size(), model.outputPorts().size());
    for (const auto &port : model.inputPorts())
        QCOMPARE(NetSdkCodec::toCbor(device->getInputCardPortInfo(port.portIndex)), NetSdkCodec::toCbor(port));
    // An index that is too large or negative gives a record with portIndex -1, so callers must
    // look at that field before they use the rest.
    QCOMPARE(device->getInputCardPortInfo(100000).portIndex, -1);
    QCOMPARE(device->getOutputCardPortInfo(-5).portIndex, -1);

    QCOMPARE(device->getScreenGroupInfoList().size(), model.screenGroups().size());
    QCOMPARE(device->currentGroupIndex(), model.currentGroupIndex());
    QCOMPARE(device->getScreenGroupInfo().index, model.currentGroupIndex());
    // The screen size is that of the current group's wall rectangle, so it changes when another
    // group becomes current.
    QCOMPARE(device->getScreenSize(), model.wallRect(model.currentGroupIndex()).size());
    QCOMPARE(device->getMaxWindowCount(), model.maxWindowCount());
    QCOMPARE(device->getPreviewFlag(), model.previewFlag());
    // As with ports, an unknown group gives a record marked by index -1 and not an error.
    QCOMPARE(device->getScreenGroupInfo(12345).index, -1);
}

// One row per operation: what client A does, what the device then holds,
// and what client B (connected beside it) is told.
enum class Op {
    Open,
    Move,
    Close,
    ChangeSource,
    Top,
    Bottom,
    Lock,
    Clear,
    SwitchGroup,
    SaveGroup,
    RenameInput,
};
// Lets Op be stored in a QVariant, which the data column and QFETCH need. It has to stand at
// global scope, after the enum and before its first use in a column.
Q_DECLARE_METATYPE(Op)

void tst_KestraneDevice::operation_data()
{
    QTest::addColumn<Op>("op");
    QTest::newRow("openWindow") << Op::Open;
    QTest::newRow("moveWindow") << Op::Move;
    QTest::newRow("closeWindow") << Op::Close;
    QTest::newRow("changeWindowSource") << Op::ChangeSource;
    QTest::newRow("topWindow") << Op::Top;
    QTest::newRow("bottomWindow") << Op::Bottom;
    QTest::newRow("setWindowAttribut lock") << Op::Lock;
    QTest::newRow("clearWindow") << Op::Clear;
    QTest::newRow("setCurrentGroupIndex") << Op::SwitchGroup;
    QTest::newRow("setScreenGroupInfo") << Op::SaveGroup;
    QTest::newRow("reNameInputCardPort") << Op::RenameInput;
}

void tst_KestraneDevice::operation()
{
    QFETCH(Op, op);
    KestraneFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    DeviceConfigManage *a = fixture.newClient();
    QVERIFY2(a, qPrintable(fixture.error()));
    DeviceConfigManage *b = fixture.newClient();
    QVERIFY2(b, qPrintable(fixture.error()));
    const DeviceModel &model = fixture.model();
    const int group = a->currentGroupIndex();
    QVERIFY(group >= 0);
    const auto inputs = a->getInputCardPortList();
    QVERIFY(inputs.size() >= 2);
    const int source0 = inputs.begin()->portIndex;
    // Two different inputs are needed, so that changing a source is a real change and the windows
    // can be told apart by what they show.
    const int source1 = std::next(inputs.begin())->portIndex;

    // Two windows to work on (not part of the case: B's signals for them are
    // waited for and dropped).
    if (op != Op::Open && op != Op::SwitchGroup && op != Op::SaveGroup && op != Op::RenameInput) {
        // The spy is attached before the windows are opened. Waiting for both signals also ensures
        // that they are delivered before the spies for the case itself are made; a late one would
        // be counted as part of the case.
        QSignalSpy bOpened(b, &DeviceConfigManage::syncOpenWindow);
        QVERIFY2(a->openWindow(makeWindow(group, 0, source0, 0, 0)), qPrintable(a->lastError()));
        // Placed at 128, 64, this window overlaps the first one, which covers 960 by 540 from the
        // origin. It is opened second and so starts above it, which the layer cases rely on.
        QVERIFY2(a->openWindow(makeWindow(group, 1, source1, 128, 64)), qPrintable(a->lastError()));
        QTRY_COMPARE(bOpened.count(), 2);
    }

    using WindowSignal = void (DeviceConfigManage::*)(NET_SDK::WINDOW_INFO);
    // These signals share one signature, so a table can pick the right one for the row. Operations
    // that are not listed carry other arguments and have their own spies below.
    const QList<QPair<Op, WindowSignal>> windowSignals = {
        {Op::Open, &DeviceConfigManage::syncOpenWindow},       {Op::Move, &DeviceConfigManage::syncMoveWindow},
        {Op::Close, &DeviceConfigManage::syncCloseWindow},     {Op::ChangeSource, &DeviceConfigManage::syncChangeSource},
        {Op::Top, &DeviceConfigManage::syncTopWindow},         {Op::Bottom, &DeviceConfigManage::syncBottomWindow},
        {Op::Lock, &DeviceConfigManage::syncWindowProp},
    };
    // Both pointers stay null for rows without a window signal, and the checks at the end test for
    // that.
    std::unique_ptr<QSignalSpy> bWindow;
    std::unique_ptr<QSignalSpy> aWindow;
    for (const auto &entry : windowSignals) {
        if (entry.first == op) {
            bWindow = std::make_unique<QSignalSpy>(b, entry.second);
            aWindow = std::make_unique<QSignalSpy>(a, entry.second);
        }
    }
    // These spies are attached before the operation runs, because a spy does not see signals
    // emitted earlier.
    QSignalSpy bCleared(b, &DeviceConfigManage::syncClearWindow);
    QSignalSpy bSwitched(b, &DeviceConfigManage::syncSwitchScreen);
    QSignalSpy bSaved(b, &DeviceConfigManage::syncSaveScreen);
    QSignalSpy bScreenRenamed(b, &DeviceConfigManage::syncScreenRename);
    QSignalSpy bInputRenamed(b, &DeviceConfigManage::syncInputRename);
    // Watches the client that makes the change. Only the save row could trigger it, and there it
    // must stay at zero.
    QSignalSpy aAny(a, &DeviceConfigManage::syncSaveScreen);

    // Holds the first window as it is before the operation. In the rows that open no windows
    // beforehand nothing is there yet, and the open case replaces it.
    _WINDOW_INFO target = model.window(group, 0);
    switch (op) {
    case Op::Open: {
        _WINDOW_INFO w = makeWindow(group, 0, source0, 64, 0);
        w.name = QStringLiteral("HDMI 1");
        QVERIFY2(a->openWindow(w), qPrintable(a->lastError()));
        // Read back from the device, because the device decides the layer. The second client's
        // signal is compared with this record and not with the one that was sent.
        target = model.window(group, 0);
        QCOMPARE(target.name, w.name);
        QCOMPARE(target.x, 64);
        QCOMPARE(target.layer, 0);
        break;
    }
    case Op::Move: {
        // The change starts from the device's record, so the fields that are not moved are sent
        // back unchanged.
        _WINDOW_INFO w = target;
        w.x = 320;
        w.y = 180;
        w.width = 640;
        QVERIFY(a->moveWindow(w));
        target = model.window(group, 0);
        QCOMPARE(target.x, 320);
        QCOMPARE(target.y, 180);
        QCOMPARE(target.width, 640);
        break;
    }
    case Op::Close:
        QVERIFY(a->closeWindow(target));
        // A closed window is reported by id -1. The target keeps the record from before the close,
        // and that is what the second client is told.
        QCOMPARE(model.window(group, 0).id, -1);
        QCOMPARE(model.window(group, 1).layer, 0); // lowered by the closed window's units
        break;
    case Op::ChangeSource: {
        _WINDOW_INFO w = target;
        w.source = source1;
        QVERIFY(a->changeWindowSource(w));
        target = model.window(group, 0);
        QCOMPARE(target.source, source1);
        break;
    }
    case Op::Top:
        QVERIFY(a->topWindow(target, true));
        target = model.window(group, 0);
        // Window 0 was opened first and lay below window 1, so being above it now is the effect of
        // the call.
        QVERIFY(target.layer > model.window(group, 1).layer);
        break;
    case Op::Bottom:
        // Window 1 is used because window 0 is at the bottom already, and sending it there would
        // change nothing.
        target = model.window(group, 1);
        QVERIFY(a->bottomWindow(target, true));
        target = model.window(group, 1);
        QVERIFY(target.layer < model.window(group, 0).layer);
        break;
    case Op::Lock:
        QVERIFY(a->setWindowAttribut(target, QStringLiteral("lock"), true));
        target = model.window(group, 0);
        // The attribute is addressed by name, but the result is checked in the locked field of the
        // device's record.
        QVERIFY(target.locked);
        break;
    case Op::Clear:
        QVERIFY(a->clearWindow());
        QVERIFY(model.windows(group).empty());
        QTRY_COMPARE(bCleared.count(), 1);
        // The signal carries the group that was cleared, here the current one, since clearWindow
        // is called without a group.
        QCOMPARE(bCleared.at(0).at(0).toInt(), group);
        break;
    case Op::SwitchGroup: {
        // Takes a group other than the current one; with several, the last in the list wins. If
        // there is only one group, other stays -1 and the check below stops the test.
        int other = -1;
        for (const auto &g : a->getScreenGroupInfoList()) {
            if (g.index != group)
                other = g.index;
        }
        QVERIFY(other >= 0);
        QVERIFY(a->setCurrentGroupIndex(other));
        QCOMPARE(model.currentGroupIndex(), other);
        // The calling client must know the new group as soon as its call returns. The second
        // client learns it from the device, so its index is read only after its signal has
        // arrived.
        QCOMPARE(a->currentGroupIndex(), other);
        QCOMPARE(a->getScreenSize(), model.wallRect(other).size());
        QTRY_COMPARE(bSwitched.count(), 1);
        QCOMPARE(bSwitched.at(0).at(0).toInt(), other);
        QCOMPARE(b->currentGroupIndex(), other);
        break;
    }
    case Op::SaveGroup: {
        _SCREEN_GROUP_INFO g = a->getScreenGroupInfo();
        g.name = QStringLiteral("Renamed wall");
        // Name and layout change in one save. The second client then gets two signals, one for the
        // save and one for the rename, and its cached group must hold the new rows as well.
        g.logicRows = 3;
        QVERIFY(a->setScreenGroupInfo(g));
        QCOMPARE(model.screenGroup(g.index).name, g.name);
        QCOMPARE(model.screenGroup(g.index).logicRows, 3);
        QCOMPARE(a->getScreenGroupInfo(g.index).name, g.name);
        QTRY_COMPARE(bSaved.count(), 1);
        QTRY_COMPARE(bScreenRenamed.count(), 1);
        QCOMPARE(bScreenRenamed.at(0).at(0).toInt(), g.index);
        QCOMPARE(bScreenRenamed.at(0).at(1).toString(), g.name);
        QCOMPARE(b->getScreenGroupInfo(g.index).logicRows, 3);
        break;
    }
    case Op::RenameInput:
        QVERIFY(a->reNameInputCardPort(source1, QStringLiteral("Camera")));
        QCOMPARE(model.inputPort(source1).name, QStringLiteral("Camera"));
        // Checked without waiting: the client that renames must have updated its own cache by the
        // time the call returns.
        QCOMPARE(a->getInputCardPortInfo(source1).name, QStringLiteral("Camera"));
        QTRY_COMPARE(bInputRenamed.count(), 1);
        QCOMPARE(bInputRenamed.at(0).at(0).toInt(), source1);
        QCOMPARE(bInputRenamed.at(0).at(1).toString(), QStringLiteral("Camera"));
        QCOMPARE(b->getInputCardPortInfo(source1).name, QStringLiteral("Camera"));
        break;
    }

    if (bWindow) {
        QTRY_COMPARE(bWindow->count(), 1);
        // The record travels as a signal argument inside a QVariant and is taken out by its type,
        // then compared with the device's record.
        const auto got = bWindow->at(0).at(0).value<NET_SDK::WINDOW_INFO>();
        QVERIFY2(sameRecord(got, target), qPrintable(describe(got) + " vs " + describe(target)));
    }
    // Both caches agree with the device, layers included.
    const auto deviceWindows = keysAndLayers(model.windows(a->currentGroupIndex()));
    // The first client is compared at once, since its cache must be right when the call returns.
    // The second is polled, because its change arrives over the link. After a group switch both
    // are compared for the new group.
    QCOMPARE(keysAndLayers(a->getWindowInfoList()), deviceWindows);
    QTRY_COMPARE(keysAndLayers(b->getWindowInfoList()), deviceWindows);
    // The client that made the change is not told of it.
    QCoreApplication::processEvents();
    // Pending events have been handled just before, so a signal queued for this client would be
    // counted by now. Without that step a count of zero would prove little.
    if (aWindow)
        QCOMPARE(aWindow->count(), 0);
    QCOMPARE(aAny.count(), 0);
}

void tst_KestraneDevice::refusedOperationGivesFalse_data()
{
    QTest::addColumn<QString>("failOp");
    // The kind selects the branch in the test. Only the first row names an operation to fail; its
    // call is otherwise valid, so the refusal comes from the injected failure alone.
    QTest::addColumn<int>("kind");
    QTest::newRow("injected failure") << "openWindow" << 0;
    QTest::newRow("window not open") << QString() << 1;
    QTest::newRow("no such group") << QString() << 2;
    QTest::newRow("no such input") << QString() << 3;
    QTest::newRow("unknown attribute") << QString() << 4;
    QTest::newRow("empty input name") << QString() << 5;
}

void tst_KestraneDevice::refusedOperationGivesFalse()
{
    QFETCH(QString, failOp);
    QFETCH(int, kind);
    KestraneFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    DeviceConfigManage *a = fixture.newClient();
    QVERIFY2(a, qPrintable(fixture.error()));
    const int group = a->currentGroupIndex();
    const int source = a->getInputCardPortList().begin()->portIndex;
    if (!failOp.isEmpty())
        fixture.emulator().failNextCall(failOp);
    // Taken before the refused call, to show afterwards that the refusal left the cached windows
    // untouched.
    const auto before = keysAndLayers(a->getWindowInfoList());

    // Starts as true, so a row whose kind has no branch fails the test instead of passing
    // unnoticed.
    bool result = true;
    switch (kind) {
    case 0: result = a->openWindow(makeWindow(group, 0, source)); break;
    // Window 7 has not been opened, so the device has nothing to move.
    case 1: result = a->moveWindow(makeWindow(group, 7, source)); break;
    case 2: result = a->setCurrentGroupIndex(999); break;
    case 3: result = a->openWindow(makeWindow(group, 0, 99999)); break;
    case 4: {
        // The window must exist here, so that the unknown attribute name is the only reason left
        // for a refusal. This is also why kind 4 is left out of the comparison with the earlier
        // window list.
        QVERIFY(a->openWindow(makeWindow(group, 0, source)));
        result = a->setWindowAttribut(makeWindow(group, 0, source), QStringLiteral("colour"), true);
        break;
    }
    case 5: result = a->reNameInputCardPort(source, QString()); break;
    }
    QVERIFY(!result);
    QVERIFY(!a->lastError().isEmpty());
    // A refusal is an answer, not a broken link, so the client must stay connected.
    QVERIFY(a->isConnected());
    if (kind != 4)
        QCOMPARE(keysAndLayers(a->getWindowInfoList()), before);
    // The link still works.
    QVERIFY(a->updateWindowInfoList());
}

void tst_KestraneDevice::stalledDeviceGivesFalseInTime()
{
    KestraneFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    DeviceConfigManage *a = fixture.newClient();
    QVERIFY2(a, qPrintable(fixture.error()));
    QSignalSpy lost(a, &DeviceConfigManage::disconnected);
    // A short timeout keeps the test quick: two calls at 300 ms each make about 600 ms, far below
    // the 5000 ms allowed.
    a->setRequestTimeout(300);
    fixture.emulator().setStalled(true);

    QElapsedTimer clock;
    clock.start();
    // The group and the input are read from the client's cache, so only openWindow itself has to
    // wait for the device.
    QVERIFY(!a->openWindow(makeWindow(a->currentGroupIndex(), 0, a->getInputCardPortList().begin()->portIndex)));
    QVERIFY(!a->updateWindowInfoList());
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(a->lastError(), QStringLiteral("timeout"));
    QVERIFY(a->getWindowInfoList().empty()); // nothing half-applied
    // Requests that time out do not by themselves end the link, so no disconnected signal may come
    // from them.
    QVERIFY(lost.isEmpty());

    fixture.emulator().setStalled(false);
    a->setRequestTimeout(KestraneFixture::RequestTimeout);
    QVERIFY(a->updateWindowInfoList()); // late replies of the stalled calls are ignored
}

void tst_KestraneDevice::droppedLinkEmitsDisconnectedOnce()
{
    KestraneFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    DeviceConfigManage *a = fixture.newClient();
    QVERIFY2(a, qPrintable(fixture.error()));
    QSignalSpy lost(a, &DeviceConfigManage::disconnected);
    // Remembered so that the cached list can be compared after the link is gone.
    const auto ports = a->getInputCardPortList().size();
    a->setAutoHeart(true);
    // With the heartbeat running, both the closed socket and a failing heartbeat could notice the
    // loss. Together they must produce one signal.
    a->startHeart();

    fixture.emulator().dropConnections();
    QTRY_COMPARE(lost.count(), 1);
    QVERIFY(a->m_linkLost);
    QVERIFY(!a->isConnected());
    QTest::qWait(100); // a second report would be queued by now
    QCOMPARE(lost.count(), 1);
    // The cache still answers; calls fail at once.
    QCOMPARE(a->getInputCardPortList().size(), ports);
    // A failed call on a lost link must also leave the client fit to connect again, which the next
    // step does with the same object.
    QVERIFY(!a->updateWindowInfoList());

    // Log in again: the flag is cleared.
    QVERIFY2(fixture.connectDevice(a), qPrintable(fixture.error()));
    QVERIFY(!a->m_linkLost);
}

void tst_KestraneDevice::stalledHeartbeatEmitsDisconnectedOnce()
{
    EmulatorThread emulator;
    QVERIFY2(emulator.start(), qPrintable(emulator.error()));
    // Created before the login, so that no heartbeat can be answered before the counter is
    // listening.
    HeartbeatCounter answered(emulator);
    DeviceConfigManage device;
    QVERIFY2(connectTo(device, emulator), qPrintable(device.lastError()));
    QSignalSpy lost(&device, &DeviceConfigManage::disconnected);
    device.setHeartInterval(40);
    // Three missed heartbeats at 40 ms apart make about 120 ms of silence before the link is given
    // up.
    device.setHeartMissLimit(3);
    device.setAutoHeart(true);
    device.startHeart();
    // Eight heartbeats at 40 ms take about 300 ms, more than the three intervals after which
    // silence would end the link. Reaching the count with the link intact shows that answers keep
    // it alive.
    QTRY_VERIFY(answered.count() >= 8); // answered heartbeats keep the link
    QVERIFY(lost.isEmpty());

    // The emulator belongs to another thread, so it is changed through run and not by a direct
    // call from here.
    emulator.run([](DeviceEmulator &e) { e.setStalled(true); });
    // The limit of 5 seconds leaves ample room over the expected 120 ms, for machines under load.
    QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 5000);
    QVERIFY(device.m_linkLost);
    QVERIFY(!device.isConnected());
    // No second report can come: the heartbeat that made the first has stopped.
    QVERIFY(!device.isHeartRunning());
    // Handles what is already queued, so a second report made along with the first would be
    // counted.
    QCoreApplication::processEvents();
    QCOMPARE(lost.count(), 1);
}

void tst_KestraneDevice::slowHeartbeatKeepsLink()
{
    // Answers slower than the heartbeat interval still count.
    EmulatorThread emulator;
    QVERIFY2(emulator.start(), qPrintable(emulator.error()));
    HeartbeatCounter answered(emulator);
    DeviceConfigManage device;
    QVERIFY2(connectTo(device, emulator), qPrintable(device.lastError()));
    QSignalSpy lost(&device, &DeviceConfigManage::disconnected);
    // The delay is set after the login, so connecting is not slowed by it.
    emulator.run([](DeviceEmulator &e) { e.setReplyDelay(50); });
    // A heartbeat leaves every 30 ms and its answer takes at least 50 ms, so the next one goes out
    // while the last is still unanswered. A client that accepted only an answer arriving before
    // the next heartbeat would count them all as missed.
    device.setHeartInterval(30);
    // Eight intervals make 240 ms, well above the 50 ms delay, so a link that counts late answers
    // stays clear of the limit.
    device.setHeartMissLimit(8);
    device.setAutoHeart(true);
    device.startHeart();
    // Twelve answers are more than the limit of eight misses. Had late answers been ignored, the
    // link would have been given up before this count was reached.
    QTRY_VERIFY_WITH_TIMEOUT(answered.count() >= 12, 10000);
    QVERIFY(lost.isEmpty());
    QVERIFY(device.isConnected());
}

void tst_KestraneDevice::deviceSideChanges()
{
    KestraneFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    DeviceConfigManage *a = fixture.newClient();
    QVERIFY2(a, qPrintable(fixture.error()));
    DeviceEmulator &emulator = fixture.emulator();
    const int group = a->currentGroupIndex();
    const int source = a->getInputCardPortList().begin()->portIndex;

    QSignalSpy opened(a, &DeviceConfigManage::syncOpenWindow);
    // The change is made on the emulator itself, as if at the device, so this client is told of it
    // like of any change it did not make.
    QVERIFY(emulator.openWindow(makeWindow(group, 3, source)));
    QTRY_COMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(0).value<NET_SDK::WINDOW_INFO>().id, 3);
    // The cached list is read after the signal, when the client must already have taken in the new
    // window.
    QCOMPARE(int(a->getWindowInfoList().size()), 1);

    QSignalSpy closed(a, &DeviceConfigManage::syncCloseWindow);
    QVERIFY(emulator.closeWindow(group, 3));
    QTRY_COMPARE(closed.count(), 1);
    QVERIFY(a->getWindowInfoList().empty());

    QSignalSpy renamed(a, &DeviceConfigManage::syncInputRename);
    QVERIFY(emulator.renameInput(source, QStringLiteral("Desk")));
    QTRY_COMPARE(renamed.count(), 1);
    // The lookup gives the new name without a fresh fetch being asked for, so the notification has
    // to update the cached port.
    QCOMPARE(a->getInputCardPortInfo(source).name, QStringLiteral("Desk"));

    QSignalSpy standby(a, &DeviceConfigManage::syncStandby);
    QSignalSpy wakeup(a, &DeviceConfigManage::syncWakeup);
    QVERIFY(emulator.enterStandby());
    QTRY_COMPARE(standby.count(), 1);
    QVERIFY(a->setDeviceStatus(1)); // the client wakes the device itself
    QVERIFY(!fixture.model().isStandby());
    // The client's own wake has ended the first standby, so the device has to enter it again
    // before it can be woken from its own side.
    QVERIFY(emulator.enterStandby());
    QVERIFY(emulator.wakeUp());
    QTRY_COMPARE(wakeup.count(), 1);

    // Picks a group other than the current one. The test needs a second group, because the first
    // is deleted further down.
    int other = -1;
    for (const auto &g : a->getScreenGroupInfoList())
        other = g.index != group ? g.index : other;
    QSignalSpy switched(a, &DeviceConfigManage::syncSwitchScreen);
    // The device moves to the other group first, so the group deleted next is no longer the
    // current one.
    QVERIFY(emulator.switchScreen(other));
    QTRY_COMPARE(switched.count(), 1);
    QCOMPARE(a->currentGroupIndex(), other);

    QSignalSpy deleted(a, &DeviceConfigManage::syncDeleteScreen);
    QVERIFY(emulator.deleteScreen(group));
    QTRY_COMPARE(deleted.count(), 1);
    QCOMPARE(deleted.at(0).at(0).toInt(), group);
    // The deleted group must be gone from the client's cache as well, and a lookup then gives
    // index -1 as for an unknown group.
    QCOMPARE(a->getScreenGroupInfo(group).index, -1);

    QSignalSpy mode(a, &DeviceConfigManage::syncDeviceMode);
    QVERIFY(emulator.setKind(DeviceModel::Kind::Matrix));
    // At least one signal is asked for, so the check does not depend on how many follow a change
    // of kind.
    QTRY_VERIFY(mode.count() >= 1);
    QVERIFY(a->isMatrix());
}

void tst_KestraneDevice::matrixRoutesReachOtherClients()
{
    KestraneFixture fixture(DeviceModel::Kind::Matrix);
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    DeviceConfigManage *a = fixture.newClient();
    DeviceConfigManage *b = fixture.newClient();
    QVERIFY2(a && b, qPrintable(fixture.error()));
    const auto outputs = b->getOutputCardPortList();
    const auto inputs = b->getInputCardPortList();
    // Two outputs are switched together, and the third input is used, so at least that many ports
    // must exist.
    QVERIFY(outputs.size() >= 2 && inputs.size() >= 3);
    const int first = outputs.begin()->portIndex;
    const int second = std::next(outputs.begin())->portIndex;
    const int input = std::next(inputs.begin(), 2)->portIndex;
    // Makes sure that the switch is a real change. If the first output already showed this input,
    // the check in the handler could pass without any update.
    QVERIFY(b->getOutputCardPortInfo(first).routedInput != input);

    // What b's handler sees is the new state already.
    QList<int> routesInHandler;
    // The routes are read inside the handler and not afterwards, because a cache updated only
    // after the signal would look right by the time the test got to it.
    connect(b, &DeviceConfigManage::syncSwitchVideo, this, [&]() {
        routesInHandler = {b->getOutputCardPortInfo(first).routedInput, b->getOutputCardPortInfo(second).routedInput};
    });
    QSignalSpy told(a, &DeviceConfigManage::syncSwitchVideo);
    // The request is built by hand: one input, a list of outputs and the kind of switch. A single
    // call thus routes both outputs.
    QCborMap args;
    args.insert(QLatin1String("input"), input);
    args.insert(QLatin1String("outputs"), QCborArray{first, second});
    args.insert(QLatin1String("type"), int(NET_SDK::MATRIX_SWITCH_VIDEO));
    QVERIFY2(a->request(QStringLiteral("switchVideo"), args), qPrintable(a->lastError()));

    QTRY_COMPARE(routesInHandler, (QList<int>{input, input}));
    // Goes through all outputs of the device, so a route changed by mistake on an output that was
    // not named is found too.
    for (const auto &port : fixture.model().outputPorts())
        QCOMPARE(b->getOutputCardPortInfo(port.portIndex).routedInput, port.routedInput);
    // The windows that stand for the routes, as the device keeps them.
    const int group = b->currentGroupIndex();
    // Only the id and source of each window are compared, since they say which input a route
    // shows. The list must not be empty, or two empty lists would count as agreement.
    QList<QPair<int, int>> deviceRoutes;
    for (const auto &w : fixture.model().windows(group))
        deviceRoutes.append(qMakePair(w.id, w.source));
    QList<QPair<int, int>> cachedRoutes;
    for (const auto &w : b->getWindowInfoList())
        cachedRoutes.append(qMakePair(w.id, w.source));
    QVERIFY(!deviceRoutes.isEmpty());
    QCOMPARE(cachedRoutes, deviceRoutes);
    QCoreApplication::processEvents();
    QCOMPARE(told.count(), 0); // the client that switched learns it from the reply
}

void tst_KestraneDevice::signalsAreQueued()
{
    // A signal handler that calls back into the library while the library
    // is busy must find it in a finished state: a device call from the
    // handler works and sees the change already cached.
    KestraneFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    DeviceConfigManage *a = fixture.newClient();
    DeviceConfigManage *b = fixture.newClient();
    QVERIFY2(a && b, qPrintable(fixture.error()));
    const int group = a->currentGroupIndex();
    const int source = a->getInputCardPortList().begin()->portIndex;

    // Starts at -1 to keep two failures apart: -1 means the handler did not run, 0 that it ran
    // before the window was cached.
    int seenInHandler = -1;
    bool callInHandler = false;
    connect(b, &DeviceConfigManage::syncOpenWindow, this, [&](NET_SDK::WINDOW_INFO w) {
        seenInHandler = int(b->getWindowInfoList().count(w));
        // A full request from inside the handler. It can succeed only if the library is ready to
        // send and wait again while it delivers a signal.
        callInHandler = b->updateWindowInfoList();
    });
    QVERIFY(a->openWindow(makeWindow(group, 0, source)));
    QTRY_COMPARE(seenInHandler, 1);
    QVERIFY(callInHandler);
}

void tst_KestraneDevice::search()
{
    KestraneFixture fixture;
    // Has to come before start, where the search port is opened. The port actually taken is read
    // afterwards and must not be 0.
    fixture.emulator().setFreeSearchPort();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    const quint16 searchPort = fixture.emulator().searchPort();
    QVERIFY(searchPort != 0);

    DeviceConfigManage device;
    QCOMPARE(device.searchAddress(), QHostAddress(NET_SDK::defaultSearchAddress())); // loopback by default
    QVERIFY(device.searchAddress().isLoopback());
    // The client is pointed at this emulator's port, since a client left on the default port would
    // not reach it.
    device.setSearchTarget(QHostAddress::LocalHost, searchPort);
    device.setRequestTimeout(800);
    // The spy is in place before the search is sent, so the first answer cannot be missed.
    QSignalSpy found(&device, &DeviceConfigManage::findDevice);
    QVERIFY(device.initBroadcast());
    device.searchDevice();
    QTRY_COMPARE(found.count(), 1);
    const auto cfg = found.at(0).at(0).value<QSharedPointer<NET_SDK::NET_CFG>>();
    // The signal carries a shared pointer, which is checked before the fields behind it are read.
    QVERIFY(cfg);
    QCOMPARE(cfg->mac, fixture.model().netCfg().mac);
    QCOMPARE(cfg->deviceType, 0);

    NET_SDK::_NET_CFG change;
    // The MAC address names the device that is meant, while the address fields carry its new
    // settings. This works without a login or a connection, and the same call with another MAC
    // gets no answer.
    change.mac = cfg->mac;
    change.ip = QStringLiteral("127.0.0.2");
    change.subnetMask = QStringLiteral("255.0.0.0");
    change.gateway = QStringLiteral("127.0.0.1");
    change.port = cfg->port;
    QVERIFY(device.setNetCfgBroadcast(change));
    // Read from the model straight after the call, so the device must have applied the address by
    // the time the client gets its true result.
    QCOMPARE(fixture.model().netCfg().ip, QStringLiteral("127.0.0.2"));

    change.mac = QStringLiteral("00-00-00-00-00-01"); // no such device: no answer
    QVERIFY(!device.setNetCfgBroadcast(change));
}

void tst_KestraneDevice::searchTargetFromSettings()
{
    QTemporaryDir settingsDir;
    QVERIFY(settingsDir.isValid());
    // The paths are redirected before the first QSettings object is made, because setPath does not
    // affect existing ones. Both formats are covered, so that file-based settings land in the
    // temporary directory whichever is the default.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    // Takes variants, so that text which is no address and numbers beyond the port range can be
    // written as well as usable values.
    auto writeTarget = [](const QVariant &address, const QVariant &port) {
        QSettings settings;
        settings.beginGroup(QStringLiteral("Kestrane"));
        settings.setValue(QStringLiteral("SearchAddress"), address);
        settings.setValue(QStringLiteral("SearchPort"), port);
        settings.endGroup();
        // Writes the values out before the next client is built, so that it finds them.
        settings.sync();
    };

    // Unusable values fall back to the loopback default.
    writeTarget(QStringLiteral("not an address"), 70000);
    {
        // 70000 does not fit a 16-bit port; cut down to 16 bits it would become 4464. The client
        // must fall back to its default port and not use such a remainder.
        DeviceConfigManage device;
        QCOMPARE(device.searchAddress(), QHostAddress(NET_SDK::defaultSearchAddress()));
        QCOMPARE(device.searchPort(), NET_SDK::DefaultSearchPort);
    }

    KestraneFixture fixture;
    fixture.emulator().setFreeSearchPort();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    const quint16 searchPort = fixture.emulator().searchPort();
    QVERIFY(searchPort != 0);
    writeTarget(QStringLiteral("127.0.0.1"), int(searchPort));
    // Built only after the usable values are written; the client above, which met the unusable
    // ones, is gone by then.
    DeviceConfigManage device;
    QCOMPARE(device.searchAddress(), QHostAddress(QHostAddress::LocalHost));
    QCOMPARE(device.searchPort(), searchPort);
    QSignalSpy found(&device, &DeviceConfigManage::findDevice);
    device.searchDevice(); // no setSearchTarget: the settings name the target
    QTRY_COMPARE(found.count(), 1);

    // Removes the whole group, so that a client made later in this process does not pick up the
    // port of an emulator that has ended.
    QSettings().remove(QStringLiteral("Kestrane"));
}

QTEST_MAIN(tst_KestraneDevice)
#include "tst_KestraneDevice.moc"

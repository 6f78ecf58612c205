#include "DeviceModelTest.h"

#include "DeviceModel.h"

#include <QCborArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QSignalSpy>
#include <QtTest>

using NET_SDK::_WINDOW_INFO;

namespace {

_WINDOW_INFO win(int group, int id, int source, int x = 0, int y = 0, int w = 1920, int h = 1080)
{
    _WINDOW_INFO window;
    window.groupIndex = group;
    window.id = id;
    window.source = source;
    window.x = x;
    window.y = y;
    window.width = w;
    window.height = h;
    return window;
}

} // namespace

void DeviceModelTest::login_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("role");
    QTest::newRow("default user") << "wexor" << "wexor-emu" << true << 0;
    QTest::newRow("administrator") << "admin" << "admin-emu" << true << 0;
    QTest::newRow("operator") << "operator" << "operator-emu" << true << 1;
    QTest::newRow("web operator") << "web" << "web-emu" << true << 2;
    QTest::newRow("wrong password") << "wexor" << "wexor-emu2" << false << -1;
    QTest::newRow("empty password") << "wexor" << "" << false << -1;
    QTest::newRow("unknown user") << "nobody" << "wexor-emu" << false << -1;
    QTest::newRow("name case matters") << "WEXOR" << "wexor-emu" << false << -1;
    QTest::newRow("another user's password") << "operator" << "wexor-emu" << false << -1;
}

void DeviceModelTest::login()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    QFETCH(int, role);
    DeviceModel model;
    NET_SDK::_USER_INFO user;
    const DeviceModel::Result result = model.login(name, password, &user);
    QCOMPARE(result.ok, accepted);
    if (accepted) {
        QCOMPARE(user.name, name);
        QCOMPARE(user.role, role);
        QVERIFY(user.password.isEmpty());
    } else {
        // One answer for every refusal, so a reply does not tell which names exist.
        QCOMPARE(result.error, QStringLiteral("login refused"));
    }
}

void DeviceModelTest::loginWithProof_data()
{
    QTest::addColumn<QByteArray>("nonce");
    QTest::addColumn<QByteArray>("proofNonce");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("cut");
    QTest::addColumn<bool>("accepted");
    const QByteArray nonce = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    QTest::newRow("right proof") << nonce << nonce << "wexor-emu" << 0 << true;
    QTest::newRow("proof for another nonce") << nonce << QByteArray("other nonce 1234") << "wexor-emu" << 0 << false;
    QTest::newRow("wrong password") << nonce << nonce << "wexor" << 0 << false;
    QTest::newRow("truncated proof") << nonce << nonce << "wexor-emu" << 1 << false;
    QTest::newRow("no nonce") << QByteArray() << QByteArray() << "wexor-emu" << 0 << false;
}

void DeviceModelTest::loginWithProof()
{
    QFETCH(QByteArray, nonce);
    QFETCH(QByteArray, proofNonce);
    QFETCH(QString, password);
    QFETCH(int, cut);
    QFETCH(bool, accepted);
    DeviceModel model;
    QByteArray proof = QMessageAuthenticationCode::hash(proofNonce, password.toUtf8(), QCryptographicHash::Sha256);
    proof.chop(cut);
    QCOMPARE(model.loginWithProof(QStringLiteral("wexor"), nonce, proof, nullptr).ok, accepted);
}

void DeviceModelTest::authorize_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("op");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("admin configures the wall") << "wexor" << "setScreenGroupInfo" << true;
    QTest::newRow("operator may not configure the wall") << "operator" << "setScreenGroupInfo" << false;
    QTest::newRow("operator opens windows") << "operator" << "openWindow" << true;
    QTest::newRow("web operator opens windows") << "web" << "openWindow" << true;
    QTest::newRow("web operator may not rename inputs") << "web" << "reNameInputCardPort" << false;
    QTest::newRow("operator renames inputs") << "operator" << "reNameInputCardPort" << true;
    QTest::newRow("web operator may not switch audio") << "web" << "setAudioOut" << false;
    QTest::newRow("operator may not add users") << "operator" << "addUser" << false;
    QTest::newRow("operator changes a password") << "operator" << "ModifyPwd" << true;
    QTest::newRow("web operator may not change passwords") << "web" << "ModifyPwd" << false;
    QTest::newRow("operator may not set the network") << "operator" << "setNetCfg" << false;
    QTest::newRow("operator may not reset") << "operator" << "restoreFactory" << false;
    QTest::newRow("getters need only a login") << "web" << "getInitData" << true;
    QTest::newRow("wake up needs only a login") << "web" << "setDeviceStatus" << true;
    QTest::newRow("unknown account") << "ghost" << "getInitData" << false;
}

void DeviceModelTest::authorize()
{
    QFETCH(QString, user);
    QFETCH(QString, op);
    QFETCH(bool, allowed);
    DeviceModel model;
    NET_SDK::_USER_INFO account = model.user(user);
    account.name = user;
    QCOMPARE(model.authorize(account, op).ok, allowed);
}

void DeviceModelTest::authorizeFollowsRoleChange()
{
    DeviceModel model;
    const NET_SDK::_USER_INFO admin = model.user(QStringLiteral("admin"));
    const NET_SDK::_USER_INFO wexor = model.user(QStringLiteral("wexor"));
    QVERIFY(model.authorize(admin, QStringLiteral("addUser")).ok);
    QVERIFY(model.modifyUserRole(wexor, admin.id, 1).ok);
    // The account as the device holds it now decides, not the record of the login.
    QVERIFY(!model.authorize(admin, QStringLiteral("addUser")).ok);
}

void DeviceModelTest::openWindow_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("source");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("error");
    QTest::newRow("whole first screen") << 0 << 0 << 0 << QRect(0, 0, 1920, 1080) << QString();
    QTest::newRow("whole wall") << 0 << 0 << 0 << QRect(0, 0, 3840, 2160) << QString();
    QTest::newRow("partly left of the wall") << 0 << 0 << 0 << QRect(-64, 0, 640, 360) << QString();
    QTest::newRow("second group") << 1 << 0 << 12 << QRect(1920, 1080, 1920, 1080) << QString();
    QTest::newRow("no such group") << 5 << 0 << 0 << QRect(0, 0, 640, 360) << "no such group";
    QTest::newRow("no such input") << 0 << 0 << 99 << QRect(0, 0, 640, 360) << "no such input";
    QTest::newRow("no source") << 0 << 0 << -1 << QRect(0, 0, 640, 360) << "no such input";
    QTest::newRow("right of the wall") << 0 << 0 << 0 << QRect(3840, 0, 640, 360) << "window outside the wall";
    QTest::newRow("above the wall") << 0 << 0 << 0 << QRect(0, -1080, 640, 1080) << "window outside the wall";
    QTest::newRow("far left") << 0 << 0 << 0 << QRect(-5000, 0, 6000, 360) << "window outside the wall";
    QTest::newRow("zero width") << 0 << 0 << 0 << QRect(0, 0, 0, 360) << "bad window size";
    QTest::newRow("negative id") << 0 << -1 << 0 << QRect(0, 0, 640, 360) << "bad window id";
}

void DeviceModelTest::openWindow()
{
    QFETCH(int, group);
    QFETCH(int, id);
    QFETCH(int, source);
    QFETCH(QRect, rect);
    QFETCH(QString, error);
    DeviceModel model;
    const DeviceModel::Result result =
        model.openWindow(win(group, id, source, rect.x(), rect.y(), rect.width(), rect.height()));
    QCOMPARE(result.ok, error.isEmpty());
    QCOMPARE(result.error, error);
    QCOMPARE(model.window(group, id).id >= 0, error.isEmpty());
}

void DeviceModelTest::openWindowRefusesDuplicateId()
{
    DeviceModel model;
    QVERIFY(model.openWindow(win(0, 0, 0)).ok);
    const DeviceModel::Result again = model.openWindow(win(0, 0, 1, 100, 100, 640, 360));
    QVERIFY(!again.ok);
    QCOMPARE(again.error, QStringLiteral("window already open"));
    // The same id in another group is another window.
    QVERIFY(model.openWindow(win(1, 0, 1)).ok);
    QCOMPARE(model.window(0, 0).source, 0);
}

void DeviceModelTest::windowCountLimit()
{
    DeviceModel model;
    const int limit = model.maxWindowCount();
    QCOMPARE(limit, 16);
    // Spread over the four screens so that no output port passes the limit first.
    for (int i = 0; i < limit; ++i)
        QVERIFY2(model.openWindow(win(0, i, 0, (i % 2) * 1920, ((i / 2) % 2) * 1080, 640, 360)).ok, qPrintable(QString::number(i)));
    const DeviceModel::Result over = model.openWindow(win(0, limit, 0, 0, 0, 64, 64));
    QVERIFY(!over.ok);
    QCOMPARE(over.error, QStringLiteral("too many windows"));
    QVERIFY(model.openWindow(win(1, 0, 0)).ok); // the limit is per group
}

void DeviceModelTest::resourceLimitPerOutput()
{
    DeviceModel model;
    // Input 12 is on an 8K card: four layer units a window; 16 units fit on one output.
    for (int i = 0; i < 4; ++i)
        QVERIFY(model.openWindow(win(0, i, 12, 0, 0, 640, 360)).ok);
    const DeviceModel::Result over = model.openWindow(win(0, 4, 0, 100, 100, 640, 360));
    QVERIFY(!over.ok);
    QCOMPARE(over.error, QStringLiteral("resource limit"));
    // Another screen's output still has room.
    QVERIFY(model.openWindow(win(0, 4, 0, 1920, 0, 640, 360)).ok);
    // Moving it onto the full output is refused and leaves it where it was.
    QVERIFY(!model.moveWindow(win(0, 4, 0, 0, 0, 640, 360)).ok);
    QCOMPARE(model.window(0, 4).x, 1920);
}

void DeviceModelTest::layersFollowWeights()
{
    DeviceModel model;
    QVERIFY(model.openWindow(win(0, 0, 12)).ok); // 8K: 4 units
    QVERIFY(model.openWindow(win(0, 1, 8)).ok);  // 4K: 2 units
    QVERIFY(model.openWindow(win(0, 2, 0)).ok);  // HDMI: 1 unit
    QCOMPARE(model.window(0, 0).layer, 0);
    QCOMPARE(model.window(0, 1).layer, 4);
    QCOMPARE(model.window(0, 2).layer, 6);
    QVERIFY(model.closeWindow(win(0, 0, 12)).ok);
    QCOMPARE(model.window(0, 1).layer, 0);
    QCOMPARE(model.window(0, 2).layer, 2);
    // A new source of another weight moves the windows above it.
    QVERIFY(model.changeWindowSource(win(0, 1, 12)).ok);
    QCOMPARE(model.window(0, 2).layer, 4);
}

void DeviceModelTest::topAndBottomRenumber()
{
    DeviceModel model;
    QVERIFY(model.openWindow(win(0, 0, 8)).ok); // 2 units
    QVERIFY(model.openWindow(win(0, 1, 0)).ok); // 1
    QVERIFY(model.openWindow(win(0, 2, 0)).ok); // 1
    QVERIFY(model.topWindow(win(0, 0, 8)).ok);
    QCOMPARE(model.window(0, 1).layer, 0);
    QCOMPARE(model.window(0, 2).layer, 1);
    QCOMPARE(model.window(0, 0).layer, 2);
    QVERIFY(model.bottomWindow(win(0, 2, 0)).ok);
    QCOMPARE(model.window(0, 2).layer, 0);
    QCOMPARE(model.window(0, 1).layer, 1);
    QCOMPARE(model.window(0, 0).layer, 2);
}

void DeviceModelTest::modeTwoOverUhdOutput()
{
    DeviceModel model;
    // Group 1 is 3x3 on outputs 4..12; its last screen is fed by output 12, a 4K card.
    QVERIFY(model.openWindow(win(1, 0, 0, 0, 0, 1920, 1080)).ok);
    QCOMPARE(model.window(1, 0).mode, 1);
    QVERIFY(model.openWindow(win(1, 1, 0, 3840, 2160, 640, 360)).ok);
    QCOMPARE(model.window(1, 1).mode, 2);
    QVERIFY(model.moveWindow(win(1, 1, 0, 0, 2160, 640, 360)).ok);
    QCOMPARE(model.window(1, 1).mode, 1);
}

void DeviceModelTest::operationsOnMissingWindow_data()
{
    QTest::addColumn<QString>("op");
    QTest::newRow("move") << "move";
    QTest::newRow("close") << "close";
    QTest::newRow("source") << "source";
    QTest::newRow("top") << "top";
    QTest::newRow("bottom") << "bottom";
    QTest::newRow("lock") << "lock";
}

void DeviceModelTest::operationsOnMissingWindow()
{
    QFETCH(QString, op);
    DeviceModel model;
    QVERIFY(model.openWindow(win(0, 0, 0)).ok);
    const _WINDOW_INFO missing = win(0, 7, 0);
    DeviceModel::Result result;
    if (op == QLatin1String("move"))
        result = model.moveWindow(missing);
    else if (op == QLatin1String("close"))
        result = model.closeWindow(missing);
    else if (op == QLatin1String("source"))
        result = model.changeWindowSource(missing);
    else if (op == QLatin1String("top"))
        result = model.topWindow(missing);
    else if (op == QLatin1String("bottom"))
        result = model.bottomWindow(missing);
    else
        result = model.setWindowAttribut(missing, QStringLiteral("lock"), true);
    QVERIFY(!result.ok);
    QCOMPARE(result.error, QStringLiteral("no such window"));
    QCOMPARE(model.windows().size(), size_t(1));
}

void DeviceModelTest::changesNotify()
{
    DeviceModel model;
    QSignalSpy spy(&model, &DeviceModel::changed);
    QVERIFY(model.openWindow(win(0, 3, 1, 64, 0, 640, 360)).ok);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("syncOpenWindow"));
    const QCborMap args = spy.at(0).at(1).value<QCborMap>();
    QCOMPARE(args.value(QStringLiteral("window")).toMap().value(QStringLiteral("id")).toInteger(), 3);
    QCOMPARE(args.value(QStringLiteral("windows")).toArray().size(), 1);

    QVERIFY(!model.openWindow(win(0, 3, 1)).ok); // a refusal changes nothing and tells nobody
    QCOMPARE(spy.count(), 1);
    QVERIFY(model.setWindowAttribut(win(0, 3, 1), QStringLiteral("lock"), true).ok);
    QVERIFY(model.window(0, 3).locked);
    QVERIFY(!model.setWindowAttribut(win(0, 3, 1), QStringLiteral("colour"), true).ok);
    QVERIFY(model.setCurrentGroupIndex(1).ok);
    QVERIFY(!model.setCurrentGroupIndex(9).ok);
    QVERIFY(model.clearWindow(0).ok);
    const QStringList expected{QStringLiteral("syncOpenWindow"), QStringLiteral("syncWindowProp"),
                               QStringLiteral("syncSwitchScreen"), QStringLiteral("syncClearWindow")};
    QStringList names;
    for (const QList<QVariant>& call : spy)
        names << call.at(0).toString();
    QCOMPARE(names, expected);
    QVERIFY(model.windows(0).empty());
}

void DeviceModelTest::renameCutsToThirtyTwoBytes()
{
    DeviceModel model;
    // Twenty characters of three UTF-8 bytes each: ten fit.
    const QString name(20, QChar(0x4E2D));
    QVERIFY(model.renameInputPort(2, name).ok);
    QCOMPARE(model.inputPort(2).name, QString(10, QChar(0x4E2D)));
    QVERIFY(!model.renameInputPort(2, QString()).ok);
    QVERIFY(!model.renameInputPort(99, QStringLiteral("x")).ok);
}

void DeviceModelTest::standbyAndWake()
{
    DeviceModel model;
    QSignalSpy spy(&model, &DeviceModel::changed);
    QVERIFY(model.setDeviceStatus(0).ok);
    QVERIFY(model.isStandby());
    QVERIFY(model.setDeviceStatus(0).ok); // already there: no second notification
    QVERIFY(model.setDeviceStatus(1).ok);
    QVERIFY(!model.setDeviceStatus(2).ok);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("syncStandby"));
    QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("syncWakeup"));
}

void DeviceModelTest::kindChange()
{
    DeviceModel model;
    QVERIFY(model.addUser([] {
        NET_SDK::_USER_INFO u;
        u.name = QStringLiteral("extra");
        u.password = QStringLiteral("extra-pass");
        u.role = 1;
        return u;
    }()).ok);
    QSignalSpy spy(&model, &DeviceModel::changed);
    QVERIFY(model.setKind(DeviceModel::Kind::Matrix).ok);
    QVERIFY(model.isMatrix());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("syncDeviceMode"));
    QCOMPARE(model.inputPorts().size(), size_t(8));
    QCOMPARE(model.netCfg().deviceType, 1);
    QVERIFY(model.user(QStringLiteral("extra")).id >= 0); // accounts stay
    // On a matrix switcher windows are routes.
    QVERIFY(!model.openWindow(win(0, 20, 0)).ok);
    QVERIFY(model.switchVideo(3, {4, 5}, NET_SDK::MATRIX_SWITCH_VIDEO).ok);
    QCOMPARE(model.outputPort(5).routedInput, 3);
    QCOMPARE(model.window(0, 4).source, 3);
    QVERIFY(!model.switchVideo(42, {4}, NET_SDK::MATRIX_SWITCH_VIDEO).ok);
    QVERIFY(model.switchVideo(-1, {4}, NET_SDK::MATRIX_SWITCH_VIDEO).ok);
    QCOMPARE(model.window(0, 4).source, -1);
}

void DeviceModelTest::netCfgBroadcastNeedsMac()
{
    DeviceModel model;
    NET_SDK::_NET_CFG cfg = model.netCfg();
    cfg.ip = QStringLiteral("127.0.0.2");
    cfg.mac = QStringLiteral("02-00-00-00-00-99");
    QVERIFY(!model.setNetCfgBroadcast(cfg).ok);
    QCOMPARE(model.netCfg().ip, QStringLiteral("127.0.0.1"));
    cfg.mac = model.netCfg().mac.toLower();
    QVERIFY(model.setNetCfgBroadcast(cfg).ok);
    QCOMPARE(model.netCfg().ip, QStringLiteral("127.0.0.2"));
    cfg.gateway = QStringLiteral("300.1.1.1");
    QVERIFY(!model.setNetCfgBroadcast(cfg).ok);
}

void DeviceModelTest::accountRules()
{
    DeviceModel model;
    const NET_SDK::_USER_INFO wexor = model.user(QStringLiteral("wexor"));
    const NET_SDK::_USER_INFO op = model.user(QStringLiteral("operator"));
    QVERIFY(!model.removeUser(model.user(QStringLiteral("admin")), wexor.id).ok); // built-in account stays
    QVERIFY(!model.modifyUserRole(model.user(QStringLiteral("admin")), wexor.id, 1).ok);
    QVERIFY(!model.removeUser(wexor, wexor.id).ok);
    // An operator changes its own password only, and only with the old one.
    QVERIFY(!model.modifyPassword(op, wexor.id, QStringLiteral("wexor-emu"), QStringLiteral("new")).ok);
    QVERIFY(!model.modifyPassword(op, op.id, QStringLiteral("wrong"), QStringLiteral("newpass")).ok);
    QVERIFY(!model.modifyPassword(op, op.id, QStringLiteral("operator-emu"), QStringLiteral("has blank")).ok);
    QVERIFY(model.modifyPassword(op, op.id, QStringLiteral("operator-emu"), QStringLiteral("newpass")).ok);
    QVERIFY(model.login(QStringLiteral("operator"), QStringLiteral("newpass"), nullptr).ok);
    NET_SDK::_USER_INFO u;
    u.name = QStringLiteral("wexor");
    u.password = QStringLiteral("x");
    u.role = 0;
    QVERIFY(!model.addUser(u).ok); // name taken
    u.name = QStringLiteral("bad name");
    QVERIFY(!model.addUser(u).ok);
    for (int i = int(model.users().size()); i < DeviceModel::MaxUsers; ++i) {
        u.name = QStringLiteral("user%1").arg(i);
        QVERIFY(model.addUser(u).ok);
    }
    u.name = QStringLiteral("onetoomany");
    QVERIFY(!model.addUser(u).ok);
    QVERIFY(model.removeUser(wexor, op.id).ok);
    QVERIFY(!model.login(QStringLiteral("operator"), QStringLiteral("newpass"), nullptr).ok);
}

void DeviceModelTest::scenesAndPolling()
{
    DeviceModel model;
    QVERIFY(model.openWindow(win(0, 0, 0)).ok);
    QVERIFY(model.saveScene(0, QStringLiteral("One")).ok);
    QVERIFY(model.openWindow(win(0, 1, 1, 1920, 0)).ok);
    QVERIFY(model.saveScene(1, QStringLiteral("Two")).ok);
    QCOMPARE(model.freeSceneIndex(), 2);
    QVERIFY(!model.saveScene(-1, QStringLiteral("x")).ok);
    QVERIFY(!model.saveScene(3, QStringLiteral(" ")).ok);
    QVERIFY(model.callScene(0).ok);
    QCOMPARE(model.windows(0).size(), size_t(1));
    QVERIFY(!model.callScene(5).ok);
    QVERIFY(!model.startPollingScene().ok); // no plan yet
    QVERIFY(!model.pollingScene({0, 7}, 10).ok);
    QVERIFY(!model.pollingScene({0, 1}, 2).ok);
    QVERIFY(model.pollingScene({0, 1}, 5).ok);
    QVERIFY(model.startPollingScene().ok);
    QCOMPARE(model.pollingInterval(), 5);
    QSignalSpy spy(&model, &DeviceModel::changed);
    QVERIFY(model.advancePolling().ok);
    QVERIFY(model.advancePolling().ok);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(1).value<QCborMap>().value(QStringLiteral("index")).toInteger(), 1);
    QCOMPARE(spy.at(1).at(1).value<QCborMap>().value(QStringLiteral("index")).toInteger(), 0);
    QVERIFY(model.stopPollingScene().ok);
    QCOMPARE(model.pollingInterval(), 0);
    QVERIFY(model.deleteScene(1).ok);
    QVERIFY(!model.deleteScene(1).ok);
}

void DeviceModelTest::config_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("empty keeps defaults") << QByteArray("{}") << true;
    QTest::newRow("matrix") << QByteArray(R"({"kind":"matrix"})") << true;
    QTest::newRow("accounts") << QByteArray(R"({"accounts":[{"name":"wexor","password":"secret","role":0},
                                              {"name":"op","password":"op1","role":1,"rights":[2,3]}]})")
                              << true;
    QTest::newRow("groups and windows")
        << QByteArray(R"({"screenGroups":[{"name":"Big","rows":1,"columns":3,"outputs":[0,1,2]}],
                         "windows":[{"group":0,"id":0,"source":1,"x":0,"y":0,"width":5760,"height":1080}]})")
        << true;
    QTest::newRow("bad kind") << QByteArray(R"({"kind":"router"})") << false;
    QTest::newRow("blank in password") << QByteArray(R"({"accounts":[{"name":"a","password":"b c"}]})") << false;
    QTest::newRow("account twice") << QByteArray(R"({"accounts":[{"name":"a","password":"b"},{"name":"a","password":"c"}]})") << false;
    QTest::newRow("rights out of range") << QByteArray(R"({"accounts":[{"name":"a","password":"b","rights":[16]}]})") << false;
    QTest::newRow("output does not exist") << QByteArray(R"({"screenGroups":[{"rows":1,"columns":1,"outputs":[99]}]})") << false;
    QTest::newRow("window on no input") << QByteArray(R"({"windows":[{"group":0,"id":0,"source":77}]})") << false;
    QTest::newRow("inputs not a list") << QByteArray(R"({"inputs":{"a":1}})") << false;
    QTest::newRow("rows not a number") << QByteArray(R"({"screenGroups":[{"rows":"two"}]})") << false;
}

void DeviceModelTest::config()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, accepted);
    DeviceModel model;
    QString error;
    QCOMPARE(model.loadConfig(QJsonDocument::fromJson(json).object(), &error), accepted);
    QCOMPARE(error.isEmpty(), accepted);
    if (QByteArray(QTest::currentDataTag()) == "accounts") {
        QVERIFY(model.login(QStringLiteral("wexor"), QStringLiteral("secret"), nullptr).ok);
        QVERIFY(!model.login(QStringLiteral("admin"), QStringLiteral("admin-emu"), nullptr).ok);
        const NET_SDK::_USER_INFO op = model.user(QStringLiteral("op"));
        QVERIFY(op.rights[2] && op.rights[3] && !op.rights[1]);
    } else if (QByteArray(QTest::currentDataTag()) == "groups and windows") {
        QCOMPARE(model.screenGroups().size(), size_t(1));
        QCOMPARE(model.wallRect(0), QRect(0, 0, 5760, 1080));
        QCOMPARE(model.window(0, 0).source, 1);
    } else if (QByteArray(QTest::currentDataTag()) == "matrix") {
        QVERIFY(model.isMatrix());
    }
}

void DeviceModelTest::badConfigKeepsState()
{
    DeviceModel model;
    QString error;
    QVERIFY(!model.loadConfig(QJsonDocument::fromJson(R"({"kind":"matrix","windows":[{"source":99}]})").object(), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!model.isMatrix());
    QVERIFY(model.login(QStringLiteral("wexor"), QStringLiteral("wexor-emu"), nullptr).ok);
}

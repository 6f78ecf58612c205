// The wire format as the device library speaks it, pinned by golden frames:
// each committed frame decodes to the values it was recorded with, the same
// values encode to exactly its bytes, and the library plays its part of the
// recorded session against a peer that answers with the recorded replies.
#include "DeviceConfigManage.h"
#include "DeviceLink.h"
#include "GoldenFixture.h"
#include "GoldenPeer.h"
#include "NetSdkCodec.h"

#include <QCborArray>
#include <QMessageAuthenticationCode>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

using namespace NET_SDK;

namespace {

QByteArray fixtureNonce()
{
    return QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
}

// HMAC-SHA256 with the nonce as message and the password in UTF-8 as key, 32 bytes long. With the
// two arguments swapped the result would have the same length but other bytes, and the login frame
// would no longer match.
QByteArray loginProof()
{
    return QMessageAuthenticationCode::hash(fixtureNonce(), GoldenFixture::accountPassword().toUtf8(),
                                            QCryptographicHash::Sha256);
}

// --- the values the session was recorded with

_USER_INFO goldenUser()
{
    // The password is left unset, which the login checks rely on when they expect it empty. Rights
    // 1 to 3 are on and the others off; the decode check reads 2 and 4, one from each side of that
    // border.
    _USER_INFO user;
    user.id = 5;
    user.name = GoldenFixture::accountName();
    user.role = 0;
    user.rights.fill(false);
    user.rights[1] = user.rights[2] = user.rights[3] = true;
    return user;
}

_NET_CFG deviceNetCfg()
{
    // The host name is left out on purpose of the comparison in goldenCases(), which expects it to
    // be null after decoding.
    _NET_CFG cfg;
    cfg.ip = QStringLiteral("127.0.0.1");
    cfg.mac = QStringLiteral("02-4B-52-5A-00-01");
    cfg.subnetMask = QStringLiteral("255.0.0.0");
    cfg.gateway = QStringLiteral("127.0.0.1");
    cfg.dns = QStringLiteral("127.0.0.1");
    cfg.port = 5800;
    cfg.serialNumber = QStringLiteral("KRW-EMU-0001");
    cfg.deviceName = QStringLiteral("Wall Emulator");
    cfg.deviceType = 0;
    return cfg;
}

// The window as the client asks for it; the device stores it on layer 0.
_WINDOW_INFO clientWindow()
{
    // The layer is not set here, storedWindow() adds it. The en dash in the name lies outside
    // Latin-1 and takes three bytes in UTF-8, so a conversion to Latin-1 on the way would show up
    // in the frame.
    _WINDOW_INFO window;
    window.id = 3;
    window.groupIndex = 0;
    window.name = QStringLiteral("Foyer\u2013Cam");
    window.source = 1;
    window.x = 100;
    window.y = 50;
    window.width = 1280;
    window.height = 720;
    return window;
}

_WINDOW_INFO storedWindow()
{
    // Built from clientWindow(), so that the request and its answer cannot drift apart in the
    // other fields.
    _WINDOW_INFO window = clientWindow();
    window.layer = 0;
    return window;
}

_SCREEN_GROUP_INFO lobbyGroup()
{
    // The index 2 has to agree with groupIndex of both screens and with the getScreenGroupInfo(2)
    // calls in the session and notification checks. The right screen starts out as a copy of the
    // left one, so it keeps the group, y and size. Its x is the left width plus the gap: 1920 + 4
    // = 1924.
    _SCREEN_GROUP_INFO group;
    group.index = 2;
    group.name = QStringLiteral("Lobby");
    group.enabled = true;
    group.rows = 1;
    group.columns = 2;
    group.logicRows = 1;
    group.logicColumns = 2;
    group.hGap = 4;
    group.pollingInterval = 15;
    group.pollingScenes = {1, 4};
    group.resolutionIndex = 23;
    _SCREEN_MAP_INFO left;
    left.index = 0;
    left.groupIndex = 2;
    left.outputPort = 13;
    left.x = 0;
    left.y = 0;
    left.width = 1920;
    left.height = 1080;
    left.scale = 1.0;
    _SCREEN_MAP_INFO right = left;
    right.index = 1;
    right.outputPort = 14;
    right.x = 1924;
    right.scale = 0.5;
    group.screens = {left, right};
    return group;
}

QString renamedPortName()
{
    return QStringLiteral("Kamera S\u00fcd");
}

// Input 0 after the rename, as a console device sends it: its fonts carry no
// family, which the reader replaces by the local default.
_CARD_PORT_INFO renamedPort()
{
    // The font is built with an empty family and size 48. The family a reader fills in differs
    // from one machine to the next, so a decoded port cannot be compared with this record before
    // its font has been replaced.
    _CARD_PORT_INFO port;
    port.portIndex = 0;
    port.cardIndex = 0;
    port.cardPort = 0;
    port.cardType = CARD_TYPE_HDMI;
    port.signalPresent = true;
    port.name = renamedPortName();
    port.routedInput = -1;
    port.audioSource = -1;
    port.defaultName = QStringLiteral("HDMI");
    port.carriedFont30 = QFont(QString(), 48);
    return port;
}

// --- messages in the documented layout

QCborMap envelope(const char *type)
{
    // QCborMap keeps its keys in the order of insertion, so the sequence of inserts here and in
    // buildMessage() is part of the layout that is compared byte for byte. The version is a plain
    // 1, while decode() checks the frames against DeviceLink::ProtocolVersion.
    QCborMap map;
    map.insert(QLatin1String("v"), 1);
    map.insert(QLatin1String("t"), QLatin1String(type));
    return map;
}

// The C++ type of a value selects its CBOR type: a QByteArray such as the nonce becomes a byte
// string, a QString becomes text, false a boolean. The keys keep the order in which they are
// listed.
QCborMap map(std::initializer_list<std::pair<const char *, QCborValue>> entries)
{
    QCborMap result;
    for (const auto &entry : entries)
        result.insert(QLatin1String(entry.first), entry.second);
    return result;
}

// The reply to openWindow and the syncOpenWindow notification share this body: the window
// concerned, and next to it the list of windows, which here holds just that one.
QCborValue windowAnswer()
{
    return map({{"window", NetSdkCodec::toCbor(storedWindow())},
                {"windows", NetSdkCodec::toCborArray(std::set<_WINDOW_INFO>{storedWindow()})}});
}

// --- decoding with checks

template<typename R>
QString sameRecord(const R &decoded, const R &expected)
{
    // Two records count as equal when their CBOR forms are, and an empty string means equal. A
    // field that toCbor() does not write goes unnoticed, so the checks below also compare some
    // fields with plain values.
    const QCborMap a = NetSdkCodec::toCbor(decoded);
    const QCborMap b = NetSdkCodec::toCbor(expected);
    return a == b ? QString()
                  : QStringLiteral("decoded %1\nexpected %2")
                        .arg(a.toCborValue().toDiagnosticNotation(), b.toCborValue().toDiagnosticNotation());
}

// The do-while makes the macro a single statement that ends with the caller's semicolon. On a
// failure QVERIFY2 returns from the enclosing function, so the macro fits only functions and
// lambdas returning void.
#define KR_COMPARE_RECORD(decoded, expected)                                                                 \
    do {                                                                                                     \
        const QString why = sameRecord(decoded, expected);                                                   \
        QVERIFY2(why.isEmpty(), qPrintable(why));                                                            \
    } while (false)

// A failed QVERIFY or QCOMPARE leaves only this function. The test is marked as failed, but the
// caller goes on unless it asks QTest::currentTestFailed().
void checkWindowAnswer(const QCborValue &body)
{
    _WINDOW_INFO window;
    QVERIFY(NetSdkCodec::fromCbor(body.toMap().value(QLatin1String("window")), window));
    KR_COMPARE_RECORD(window, storedWindow());
    QCOMPARE(window.layer, 0);
    QCOMPARE(window.name, QStringLiteral("Foyer\u2013Cam"));
    std::set<_WINDOW_INFO> windows;
    QVERIFY(NetSdkCodec::fromCborArray(body.toMap().value(QLatin1String("windows")), windows));
    // Must come before the next line, since begin() of an empty set cannot be dereferenced.
    QCOMPARE(int(windows.size()), 1);
    KR_COMPARE_RECORD(*windows.begin(), storedWindow());
}

// Serves the request, the reply and the syncSaveScreen notification, which carry the same group
// under the same key.
void checkGroup(const QCborValue &value)
{
    _SCREEN_GROUP_INFO group;
    QVERIFY(NetSdkCodec::fromCbor(value, group));
    KR_COMPARE_RECORD(group, lobbyGroup());
    QCOMPARE(group.name, QStringLiteral("Lobby"));
    QCOMPARE(group.pollingScenes, QList<int>({1, 4}));
    QCOMPARE(int(group.screens.size()), 2);
    // The last screen in the container's order has to be the right one, with port 14 and scale
    // 0.5, and not the left one with 13 and 1.0.
    QCOMPARE(group.screens.rbegin()->outputPort, 14);
    QCOMPARE(group.screens.rbegin()->scale, 0.5);
}

void checkEmptyMap(const QCborValue &body)
{
    // toMap() turns anything that is not a map into an empty map, so without this line a missing
    // or null body would pass the next one.
    QVERIFY(body.isMap());
    QVERIFY(body.toMap().isEmpty());
}

// One frame of the session: its envelope and what its arguments or result hold.
struct GoldenCase
{
    // The order matters: decode() uses the value as an index into its list of message types.
    enum Kind { Request, Reply, Refusal, Notification };
    Kind kind;
    qint64 id;     // requests and replies
    QString name;  // the operation, the event, or a refusal's error text
    // Builds what goes under "args" or "res". buildMessage() does not call it for a refusal, which
    // has neither.
    std::function<QCborValue()> body;
    // Gets the decoded body; for a refusal that is an undefined value.
    std::function<void(const QCborValue &)> check;
};

// The table behind decode() and encode(). A key is the file name without .hex, so each entry needs
// a file of that name. A request and its reply share an id. Ids 2 and 3 have two replies, one for
// the accepted and one for the refused session. The map is built on the first call and lives until
// the program ends, so references to it stay valid.
const QMap<QString, GoldenCase> &goldenCases()
{
    using C = GoldenCase;
    // An empty map is written to the frame as such, while the undefined value made by the next
    // lambda stands for a body that is not sent.
    auto empty = [] { return QCborValue(QCborMap()); };
    auto none = [] { return QCborValue(); };
    auto noCheck = [](const QCborValue &) {};
    static const QMap<QString, GoldenCase> cases = {
        {QStringLiteral("request_hello"), {C::Request, 1, QStringLiteral("hello"), empty, checkEmptyMap}},
        {QStringLiteral("reply_hello"),
         {C::Reply, 1, QString(), [] { return QCborValue(map({{"nonce", fixtureNonce()}})); },
          [](const QCborValue &res) { QCOMPARE(res.toMap().value(QLatin1String("nonce")).toByteArray(), fixtureNonce()); }}},
        {QStringLiteral("request_login"),
         {C::Request, 2, QStringLiteral("login"),
          [] { return QCborValue(map({{"name", GoldenFixture::accountName()}, {"proof", loginProof()}})); },
          [](const QCborValue &args) {
              QCOMPARE(args.toMap().value(QLatin1String("name")).toString(), GoldenFixture::accountName());
              // The password itself never crosses the link, only its proof over the nonce.
              QCOMPARE(args.toMap().value(QLatin1String("proof")).toByteArray(), loginProof());
              // Exactly two keys, so a password sent along under a further name would fail here.
              QCOMPARE(args.toMap().size(), 2);
          }}},
        {QStringLiteral("reply_login"),
         {C::Reply, 2, QString(),
          [] { return QCborValue(map({{"user", NetSdkCodec::toCbor(goldenUser())}, {"matrix", false}})); },
          [](const QCborValue &res) {
              _USER_INFO user;
              QVERIFY(NetSdkCodec::fromCbor(res.toMap().value(QLatin1String("user")), user));
              KR_COMPARE_RECORD(user, goldenUser());
              QVERIFY(user.password.isEmpty());
              QCOMPARE(user.rights[2], true);
              QCOMPARE(user.rights[4], false);
              // isFalse() also fails when the key is missing, whereas toBool() would then return
              // false and let it pass.
              QVERIFY(res.toMap().value(QLatin1String("matrix")).isFalse());
          }}},
        {QStringLiteral("reply_login_refused"), {C::Refusal, 2, QStringLiteral("login refused"), none, noCheck}},
        {QStringLiteral("request_getNetCfg"), {C::Request, 3, QStringLiteral("getNetCfg"), empty, checkEmptyMap}},
        {QStringLiteral("reply_getNetCfg"),
         {C::Reply, 3, QString(), [] { return QCborValue(NetSdkCodec::toCbor(deviceNetCfg())); },
          [](const QCborValue &res) {
              _NET_CFG cfg;
              QVERIFY(NetSdkCodec::fromCbor(res, cfg));
              KR_COMPARE_RECORD(cfg, deviceNetCfg());
              QCOMPARE(cfg.port, 5800);
              // isNull() is stricter than isEmpty(): an empty but non-null text would not pass.
              QVERIFY(cfg.hostName.isNull());
          }}},
        {QStringLiteral("reply_getNetCfg_notLoggedIn"), {C::Refusal, 3, QStringLiteral("not logged in"), none, noCheck}},
        {QStringLiteral("request_openWindow"),
         {C::Request, 4, QStringLiteral("openWindow"),
          [] { return QCborValue(map({{"window", NetSdkCodec::toCbor(clientWindow())}})); },
          [](const QCborValue &args) {
              _WINDOW_INFO window;
              QVERIFY(NetSdkCodec::fromCbor(args.toMap().value(QLatin1String("window")), window));
              KR_COMPARE_RECORD(window, clientWindow());
              // The four numbers 100, 50, 1280 and 720 all differ, so a mix-up of position and
              // size shows in these two fields.
              QCOMPARE(window.x, 100);
              QCOMPARE(window.height, 720);
          }}},
        {QStringLiteral("reply_openWindow"), {C::Reply, 4, QString(), windowAnswer, checkWindowAnswer}},
        {QStringLiteral("request_setScreenGroupInfo"),
         {C::Request, 5, QStringLiteral("setScreenGroupInfo"),
          [] { return QCborValue(map({{"group", NetSdkCodec::toCbor(lobbyGroup())}})); },
          [](const QCborValue &args) { checkGroup(args.toMap().value(QLatin1String("group"))); }}},
        {QStringLiteral("reply_setScreenGroupInfo"),
         {C::Reply, 5, QString(), [] { return QCborValue(map({{"group", NetSdkCodec::toCbor(lobbyGroup())}})); },
          [](const QCborValue &res) { checkGroup(res.toMap().value(QLatin1String("group"))); }}},
        {QStringLiteral("request_reNameInputCardPort"),
         {C::Request, 6, QStringLiteral("reNameInputCardPort"),
          [] { return QCborValue(map({{"port", 0}, {"name", renamedPortName()}})); },
          [](const QCborValue &args) {
              // The default of -1 makes a missing port fail. A plain toInteger() would return 0
              // for it, which is just the value expected.
              QCOMPARE(args.toMap().value(QLatin1String("port")).toInteger(-1), qint64(0));
              QCOMPARE(args.toMap().value(QLatin1String("name")).toString(), renamedPortName());
          }}},
        {QStringLiteral("reply_reNameInputCardPort"),
         {C::Reply, 6, QString(), [] { return QCborValue(map({{"port", NetSdkCodec::toCbor(renamedPort())}})); },
          [](const QCborValue &res) {
              _CARD_PORT_INFO port;
              QVERIFY(NetSdkCodec::fromCbor(res.toMap().value(QLatin1String("port")), port));
              QCOMPARE(port.name, renamedPortName());
              QCOMPARE(port.cardType, int(CARD_TYPE_HDMI));
              // renamedPort() does not set this colour, so its value is spelled out here.
              QCOMPARE(port.carriedColor38, QColor(Qt::blue));
              QCOMPARE(port.carriedFont30.pointSize(), 48);
              QVERIFY(!port.carriedFont30.family().isEmpty());
              // The local family filled in by the reader would make the comparison depend on the
              // machine. Size and family are checked above because after this line the fonts are
              // equal in any case.
              port.carriedFont30 = renamedPort().carriedFont30;
              KR_COMPARE_RECORD(port, renamedPort());
          }}},
        {QStringLiteral("request_setDeviceStatus"),
         {C::Request, 7, QStringLiteral("setDeviceStatus"), [] { return QCborValue(map({{"status", 0}})); },
          [](const QCborValue &args) {
              // As with the port above, -1 keeps a missing status from passing as 0.
              QCOMPARE(args.toMap().value(QLatin1String("status")).toInteger(-1), qint64(0));
          }}},
        {QStringLiteral("reply_setDeviceStatus"), {C::Reply, 7, QString(), empty, checkEmptyMap}},
        {QStringLiteral("notification_syncOpenWindow"),
         {C::Notification, 0, QStringLiteral("syncOpenWindow"), windowAnswer, checkWindowAnswer}},
        {QStringLiteral("notification_syncSaveScreen"),
         {C::Notification, 0, QStringLiteral("syncSaveScreen"),
          [] { return QCborValue(map({{"group", NetSdkCodec::toCbor(lobbyGroup())}})); },
          [](const QCborValue &args) { checkGroup(args.toMap().value(QLatin1String("group"))); }}},
        {QStringLiteral("notification_syncInputRename"),
         {C::Notification, 0, QStringLiteral("syncInputRename"),
          [] { return QCborValue(map({{"port", 0}, {"name", renamedPortName()}})); },
          [](const QCborValue &args) {
              // The same two values as in request_reNameInputCardPort, here as the device
              // announces them.
              QCOMPARE(args.toMap().value(QLatin1String("port")).toInteger(-1), qint64(0));
              QCOMPARE(args.toMap().value(QLatin1String("name")).toString(), renamedPortName());
          }}},
        {QStringLiteral("notification_syncStandby"),
         {C::Notification, 0, QStringLiteral("syncStandby"), empty, checkEmptyMap}},
    };
    return cases;
}

// Puts a case into the envelope of its kind. encode() turns the result into bytes, so a key added,
// dropped or moved here changes the frame even if its meaning stays the same.
QCborMap buildMessage(const GoldenCase &c)
{
    QCborMap message;
    switch (c.kind) {
    case GoldenCase::Request:
        message = envelope("req");
        message.insert(QLatin1String("id"), c.id);
        message.insert(QLatin1String("op"), c.name);
        message.insert(QLatin1String("args"), c.body());
        break;
    case GoldenCase::Reply:
    case GoldenCase::Refusal:
        message = envelope("rep");
        message.insert(QLatin1String("id"), c.id);
        message.insert(QLatin1String("ok"), c.kind == GoldenCase::Reply);
        // Present in both kinds of reply. The null QString goes in as an empty text and not as a
        // CBOR null, and decode() insists on a text.
        message.insert(QLatin1String("err"), c.kind == GoldenCase::Reply ? QString() : c.name);
        // A refusal has no "res" key at all, not even one with a null value; decode() checks that
        // it is absent.
        if (c.kind == GoldenCase::Reply)
            message.insert(QLatin1String("res"), c.body());
        break;
    case GoldenCase::Notification:
        // A notification answers no request and so carries no id.
        message = envelope("ntf");
        message.insert(QLatin1String("ev"), c.name);
        message.insert(QLatin1String("args"), c.body());
        break;
    }
    return message;
}

// Declares two variables in the caller's scope: KR_LOAD_FIXTURE(reply, name) gives reply and
// replyError. For that reason it has no do-while around it and cannot be the unbraced body of an
// if. load() returns no bytes on every error, so emptiness is the sign of failure, and the
// enclosing void function is left with the error text as message.
#define KR_LOAD_FIXTURE(bytes, name)                                                                         \
    QString bytes##Error;                                                                                    \
    const QByteArray bytes = GoldenFixture::load(name, &bytes##Error);                                       \
    QVERIFY2(!bytes.isEmpty(), qPrintable(bytes##Error))

// --- the library's part of the session, one action after the other

struct SessionStep
{
    // Recorded request and reply, in the order the action sends them.
    QList<QPair<QString, QString>> exchanges;
    // Called once the exchanges are queued at the peer. A failed check inside leaves only this
    // function; runStep() notices it afterwards.
    std::function<void(DeviceConfigManage &)> run;
};

// The actions session_data() strings together by name. Since the client numbers its requests from
// 1, a step fits only at its recorded place: login takes ids 1 and 2, getNetCfg 3, openWindow 4,
// and so on up to setDeviceStatus with 7. The refused login also uses 1 and 2, so notLoggedIn
// follows with 3.
const QMap<QString, SessionStep> &sessionSteps()
{
    static const QMap<QString, SessionStep> steps = {
        {QStringLiteral("login"),
         {{{QStringLiteral("request_hello"), QStringLiteral("reply_hello")},
           {QStringLiteral("request_login"), QStringLiteral("reply_login")}},
          [](DeviceConfigManage &device) {
              // One call, two exchanges: the proof in the login request needs the nonce from the
              // reply to hello.
              QVERIFY2(device.Login(GoldenFixture::accountName(), GoldenFixture::accountPassword()),
                       qPrintable(device.lastError()));
              const _USER_INFO user = device.getLoginUserInfo();
              QCOMPARE(user.id, 5);
              QCOMPARE(user.name, GoldenFixture::accountName());
              QVERIFY(user.password.isEmpty());
              QVERIFY(!device.isMatrix());
          }}},
        {QStringLiteral("loginRefused"),
         {{{QStringLiteral("request_hello"), QStringLiteral("reply_hello")},
           {QStringLiteral("request_login"), QStringLiteral("reply_login_refused")}},
          [](DeviceConfigManage &device) {
              QVERIFY(!device.Login(GoldenFixture::accountName(), GoldenFixture::accountPassword()));
              // The error text of the device's reply has to come through unchanged.
              QCOMPARE(device.lastError(), QStringLiteral("login refused"));
          }}},
        {QStringLiteral("notLoggedIn"),
         {{{QStringLiteral("request_getNetCfg"), QStringLiteral("reply_getNetCfg_notLoggedIn")}},
          [](DeviceConfigManage &device) {
              _NET_CFG cfg;
              // Sent over the same connection after the refused login, so a refusal must not close
              // the link.
              QVERIFY(!device.getNetCfg(cfg));
              QCOMPARE(device.lastError(), QStringLiteral("not logged in"));
          }}},
        {QStringLiteral("getNetCfg"),
         {{{QStringLiteral("request_getNetCfg"), QStringLiteral("reply_getNetCfg")}},
          [](DeviceConfigManage &device) {
              _NET_CFG cfg;
              QVERIFY2(device.getNetCfg(cfg), qPrintable(device.lastError()));
              KR_COMPARE_RECORD(cfg, deviceNetCfg());
          }}},
        {QStringLiteral("openWindow"),
         {{{QStringLiteral("request_openWindow"), QStringLiteral("reply_openWindow")}},
          [](DeviceConfigManage &device) {
              // Success is all that is asked here; the peer compares the bytes of the request.
              QVERIFY2(device.openWindow(clientWindow()), qPrintable(device.lastError()));
          }}},
        {QStringLiteral("setScreenGroupInfo"),
         {{{QStringLiteral("request_setScreenGroupInfo"), QStringLiteral("reply_setScreenGroupInfo")}},
          [](DeviceConfigManage &device) {
              QVERIFY2(device.setScreenGroupInfo(lobbyGroup()), qPrintable(device.lastError()));
              // This step has one recorded exchange. A request sent by this read would be reported
              // by the peer as unexpected, so the group has to come from what the client already
              // holds.
              KR_COMPARE_RECORD(device.getScreenGroupInfo(2), lobbyGroup());
          }}},
        {QStringLiteral("reNameInputCardPort"),
         {{{QStringLiteral("request_reNameInputCardPort"), QStringLiteral("reply_reNameInputCardPort")}},
          [](DeviceConfigManage &device) {
              QVERIFY2(device.reNameInputCardPort(0, renamedPortName()), qPrintable(device.lastError()));
              QCOMPARE(device.getInputCardPortInfo(0).name, renamedPortName());
              // The request carries just the port and the new name; the default name is a field of
              // the record in the reply.
              QCOMPARE(device.getInputCardPortInfo(0).defaultName, QStringLiteral("HDMI"));
          }}},
        {QStringLiteral("setDeviceStatus"),
         {{{QStringLiteral("request_setDeviceStatus"), QStringLiteral("reply_setDeviceStatus")}},
          [](DeviceConfigManage &device) {
              QVERIFY2(device.setDeviceStatus(0), qPrintable(device.lastError()));
          }}},
    };
    return steps;
}

// Each pushes its recorded notification and checks what the library made of it.
using NotificationCheck = std::function<void(DeviceConfigManage &, GoldenPeer &, const QByteArray &)>;

// Keyed by the name of the recorded frame. Each check runs on a device that is already logged in.
// In each of them the spy is created before the push, because it records only signals emitted
// during its lifetime, and wait() then runs the event loop in which both the peer's socket and the
// client work.
const QMap<QString, NotificationCheck> &notificationChecks()
{
    static const QMap<QString, NotificationCheck> checks = {
        {QStringLiteral("notification_syncOpenWindow"),
         [](DeviceConfigManage &device, GoldenPeer &peer, const QByteArray &frame) {
             QSignalSpy spy(&device, &DeviceConfigManage::syncOpenWindow);
             peer.push(frame);
             QVERIFY(spy.wait());
             // First emission, first argument. sameRecord() takes two values of one type, so
             // WINDOW_INFO and _WINDOW_INFO have to name the same record.
             KR_COMPARE_RECORD(spy.at(0).at(0).value<WINDOW_INFO>(), storedWindow());
             QCOMPARE(spy.count(), 1);
         }},
        {QStringLiteral("notification_syncSaveScreen"),
         [](DeviceConfigManage &device, GoldenPeer &peer, const QByteArray &frame) {
             QSignalSpy spy(&device, &DeviceConfigManage::syncSaveScreen);
             peer.push(frame);
             QVERIFY(spy.wait());
             // Read after the signal, so by then the client must have put the announced group into
             // its own state.
             KR_COMPARE_RECORD(device.getScreenGroupInfo(2), lobbyGroup());
         }},
        {QStringLiteral("notification_syncInputRename"),
         [](DeviceConfigManage &device, GoldenPeer &peer, const QByteArray &frame) {
             QSignalSpy spy(&device, &DeviceConfigManage::syncInputRename);
             peer.push(frame);
             QVERIFY(spy.wait());
             // The signal passes the port first and the name second.
             QCOMPARE(spy.at(0).at(0).toInt(), 0);
             QCOMPARE(spy.at(0).at(1).toString(), renamedPortName());
         }},
        {QStringLiteral("notification_syncStandby"),
         [](DeviceConfigManage &device, GoldenPeer &peer, const QByteArray &frame) {
             QSignalSpy spy(&device, &DeviceConfigManage::syncStandby);
             peer.push(frame);
             QVERIFY(spy.wait());
             QCOMPARE(spy.count(), 1);
         }},
    };
    return checks;
}

// Runs one step against the peer: the library must send the recorded requests
// byte for byte and make the expected use of the recorded replies.
void runStep(DeviceConfigManage &device, GoldenPeer &peer, const QString &name)
{
    // value() returns an empty step for an unknown name, and calling its empty function would
    // throw, so a misspelt name is stopped here.
    QVERIFY2(sessionSteps().contains(name), qPrintable(name));
    const SessionStep step = sessionSteps().value(name);
    for (const auto &exchange : step.exchanges) {
        // Both frames are queued before the action starts, because the peer sends no answer to a
        // frame it has no script for and the client would wait in vain.
        KR_LOAD_FIXTURE(request, exchange.first);
        KR_LOAD_FIXTURE(reply, exchange.second);
        peer.expect(request, reply);
    }
    step.run(device);
    // A check that failed inside run() has only ended run(). Stopping here keeps its message from
    // being followed by others that result from it.
    if (QTest::currentTestFailed())
        return;
    // The peer answers wrong requests too, so an action can succeed although its bytes differ. The
    // difference comes to light here.
    QVERIFY2(peer.mismatches().isEmpty(), qPrintable(name + QLatin1String(": ") + peer.mismatches().join(QLatin1Char('\n'))));
    // Catches an action that reported success without sending everything recorded for it.
    QVERIFY2(peer.waiting() == 0, qPrintable(name + QLatin1String(": recorded requests not sent")));
}

} // namespace

// Qt Test runs each slot once for every row its _data slot adds. decode() and encode() work on the
// frames alone and cover both directions over the same cases; session() and notification() run the
// client against a GoldenPeer on the test's own thread.
class tst_KestraneGolden : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void encode_data();
    void encode();
    void session_data();
    void session();
    void notification_data();
    void notification();
};

// One row per frame, in the alphabetical order of the map's keys. The row is named after the file,
// so a single frame can be picked on the command line.
void tst_KestraneGolden::decode_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : goldenCases().keys())
        QTest::newRow(qPrintable(name)) << name;
}

void tst_KestraneGolden::decode()
{
    QFETCH(QString, name);
    const GoldenCase c = goldenCases().value(name);
    KR_LOAD_FIXTURE(fixture, name);
    // takeFrame() removes what it has read from the buffer, so it gets a copy, which must be empty
    // afterwards.
    QByteArray buffer = fixture;
    QCborMap message;
    QString error;
    QCOMPARE(DeviceLink::takeFrame(buffer, message, &error), DeviceLink::TakeResult::Frame);
    QVERIFY2(buffer.isEmpty(), "bytes after the frame");

    // Indexed by GoldenCase::Kind. Reply and Refusal share "rep" and differ in "ok".
    static const char *const types[] = {"req", "rep", "rep", "ntf"};
    QCOMPARE(message.value(QLatin1String("v")).toInteger(), qint64(DeviceLink::ProtocolVersion));
    QCOMPARE(message.value(QLatin1String("t")).toString(), QLatin1String(types[c.kind]));
    QCborValue body;
    switch (c.kind) {
    case GoldenCase::Request:
        // A missing id would read as 0, which no request or reply uses as they count from 1.
        QCOMPARE(message.value(QLatin1String("id")).toInteger(), c.id);
        QCOMPARE(message.value(QLatin1String("op")).toString(), c.name);
        body = message.value(QLatin1String("args"));
        QVERIFY(body.isMap());
        break;
    case GoldenCase::Reply:
        QCOMPARE(message.value(QLatin1String("id")).toInteger(), c.id);
        QVERIFY(message.value(QLatin1String("ok")).isTrue());
        // toString() gives an empty string for a missing key as well, so the type is checked
        // before the content.
        QVERIFY(message.value(QLatin1String("err")).isString());
        QVERIFY(message.value(QLatin1String("err")).toString().isEmpty());
        body = message.value(QLatin1String("res"));
        // value() returns undefined for a missing key. Beyond that the type is left to the check
        // of the case.
        QVERIFY(!body.isUndefined());
        break;
    case GoldenCase::Refusal:
        QCOMPARE(message.value(QLatin1String("id")).toInteger(), c.id);
        QVERIFY(message.value(QLatin1String("ok")).isFalse());
        QCOMPARE(message.value(QLatin1String("err")).toString(), c.name);
        QVERIFY(!message.contains(QLatin1String("res")));
        break;
    case GoldenCase::Notification:
        QCOMPARE(message.value(QLatin1String("ev")).toString(), c.name);
        QVERIFY(!message.contains(QLatin1String("id")));
        body = message.value(QLatin1String("args"));
        QVERIFY(body.isMap());
        break;
    }
    c.check(body);
}

void tst_KestraneGolden::encode_data()
{
    // The same rows as for decoding, so a frame added to goldenCases() is tested in both
    // directions.
    decode_data();
}

void tst_KestraneGolden::encode()
{
    QFETCH(QString, name);
    KR_LOAD_FIXTURE(fixture, name);
    // The message is built from the values in the table and not from the decoded file, so the file
    // serves purely as the expected result.
    const QByteArray encoded = DeviceLink::encodeFrame(buildMessage(goldenCases()[name]));
    QVERIFY2(encoded == fixture, qPrintable(GoldenFixture::difference(encoded, fixture)));
}

void tst_KestraneGolden::session_data()
{
    // The order of the steps follows the recorded ids: 1 to 7 in the accepted session, 1 to 3 in
    // the refused one. Leaving out or swapping a step would give later requests other ids than
    // their frames have.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("accepted") << QStringList{QStringLiteral("login"), QStringLiteral("getNetCfg"),
                                             QStringLiteral("openWindow"), QStringLiteral("setScreenGroupInfo"),
                                             QStringLiteral("reNameInputCardPort"), QStringLiteral("setDeviceStatus")};
    QTest::newRow("refused") << QStringList{QStringLiteral("loginRefused"), QStringLiteral("notLoggedIn")};
}

void tst_KestraneGolden::session()
{
    QFETCH(QStringList, steps);
    // One peer and one client serve all steps, so the request count and the login carry over from
    // step to step. The client is declared later and is therefore destroyed first, while the peer
    // still exists.
    GoldenPeer peer;
    QVERIFY(peer.listen());
    DeviceConfigManage device;
    QVERIFY2(device.connectTcpServer(QStringLiteral("127.0.0.1"), peer.port()), qPrintable(device.lastError()));
    for (const QString &step : steps) {
        runStep(device, peer, step);
        // Later steps build on the ids and the login state of this one, so they would fail as a
        // consequence.
        if (QTest::currentTestFailed())
            return;
    }
}

// The rows come from notificationChecks(), so a new notification needs an entry there as well as
// in goldenCases().
void tst_KestraneGolden::notification_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : notificationChecks().keys())
        QTest::newRow(qPrintable(name)) << name;
}

void tst_KestraneGolden::notification()
{
    QFETCH(QString, name);
    KR_LOAD_FIXTURE(frame, name);
    GoldenPeer peer;
    QVERIFY(peer.listen());
    DeviceConfigManage device;
    QVERIFY2(device.connectTcpServer(QStringLiteral("127.0.0.1"), peer.port()), qPrintable(device.lastError()));
    // The completed login also proves that the peer has accepted the connection; push() without a
    // client sends nothing and notes a mismatch.
    runStep(device, peer, QStringLiteral("login"));
    if (QTest::currentTestFailed())
        return;
    notificationChecks().value(name)(device, peer, frame);
    // Also reports a frame the client sent during the check, since nothing is left in the script
    // after the login.
    QVERIFY2(peer.mismatches().isEmpty(), qPrintable(peer.mismatches().join(QLatin1Char('\n'))));
}

// The fonts in the port record need a QGuiApplication, which QTEST_MAIN creates in a build with Qt
// GUI and QTEST_GUILESS_MAIN would not.
QTEST_MAIN(tst_KestraneGolden)
#include "tst_KestraneGolden.moc"

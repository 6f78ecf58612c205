/*
 * Exercises DeviceModel directly, without a network: logins and rights, windows with their layers,
 * modes and resource limits, names, scenes, accounts and JSON configuration. Most cases build a
 * fresh model with its built-in defaults, apply operations that return a Result, and compare the
 * error text and the state read back. A QSignalSpy on changed() shows what other clients would be
 * told, including that a refusal tells them nothing. The configuration cases compare whole
 * snapshots, so that a rejected document can be shown to leave no trace.
 */
#include "DeviceModelTest.h"

#include "DeviceModel.h"
#include "DeviceNameRule.h"
#include "NetSdkCodec.h"
#include "NetSdkRules.h"

#include <QCborArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

using NET_SDK::_WINDOW_INFO;

namespace {

// Builds the record that the window operations take. The defaults cover exactly one 1920x1080
// screen at the wall's origin. Operations on an open window get the same kind of record, with
// group and id naming the window, so a call such as win(0, 7, 0) also serves to address one that
// does not exist.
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

// A typing error in a test's own JSON aborts the run. Without that, the parser would hand back an
// empty object, which loadConfig() accepts as "keep the defaults", and the test would go on with
// the wrong device.
QJsonObject json(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad test document: %s", qPrintable(error.errorString()));
    return document.object();
}

// Everything the device holds that a client or a factory reset could see,
// passwords included, in wire form; readable when two differ.
QString snapshot(const DeviceModel& model)
{
    // The comparisons of whole states rest on this map. State that is not inserted here can change
    // without the tests for rejected configurations noticing, so a new getter for stored state
    // needs its own entry.
    QCborMap s;
    s.insert(QStringLiteral("matrix"), model.isMatrix());
    s.insert(QStringLiteral("net"), NetSdkCodec::toCbor(model.netCfg()));
    s.insert(QStringLiteral("dev"), NetSdkCodec::toCbor(model.devInfo()));
    s.insert(QStringLiteral("users"), NetSdkCodec::toCborArray(model.users()));
    s.insert(QStringLiteral("inputs"), NetSdkCodec::toCborArray(model.inputPorts()));
    s.insert(QStringLiteral("outputs"), NetSdkCodec::toCborArray(model.outputPorts()));
    s.insert(QStringLiteral("groups"), NetSdkCodec::toCborArray(model.screenGroups()));
    s.insert(QStringLiteral("windows"), NetSdkCodec::toCborArray(model.windows()));
    s.insert(QStringLiteral("scenes"), NetSdkCodec::toCborArray(model.scenes()));
    s.insert(QStringLiteral("resolutions"), NetSdkCodec::toCborArray(model.resolutions()));
    s.insert(QStringLiteral("osd"), NetSdkCodec::toCbor(model.osdInfo()));
    s.insert(QStringLiteral("current"), model.currentGroupIndex());
    s.insert(QStringLiteral("errorPorts"), NetSdkCodec::toCborArray(model.errorPorts()));
    s.insert(QStringLiteral("standby"), model.isStandby());
    s.insert(QStringLiteral("preview"), model.previewFlag());
    s.insert(QStringLiteral("audioOut"), model.audioOut());
    return QCborValue(s).toDiagnosticNotation();
}

// Sends a record through the codec and back and reports whether the reader accepts it. The values
// are not compared; the question is only whether a client would refuse the record.
template<typename T>
bool decodes(const T& record)
{
    T back;
    return NetSdkCodec::fromCbor(NetSdkCodec::toCbor(record), back);
}

// The size is compared as well, because a std::set silently drops an element that ranks equal to
// another: three records that come back as two would otherwise pass as read.
template<typename T>
bool decodes(const std::set<T>& records)
{
    std::set<T> back;
    return NetSdkCodec::fromCborArray(NetSdkCodec::toCborArray(records), back) && back.size() == records.size();
}

// Would the device library read every record this device sends?
bool clientReadsEverything(const DeviceModel& model)
{
    return decodes(model.netCfg()) && decodes(model.devInfo()) && decodes(model.osdInfo()) && decodes(model.users())
        && decodes(model.inputPorts()) && decodes(model.outputPorts()) && decodes(model.screenGroups())
        && decodes(model.windows()) && decodes(model.resolutions());
}

// A smiling face: one character, a surrogate pair, four bytes of UTF-8.
QString pairs(int count)
{
    // One face is two QChars and four UTF-8 bytes, so pairs(8) has 16 QChars and fills exactly 32
    // bytes.
    return QString::fromUcs4(U"\U0001F600").repeated(count);
}

} // namespace

// The role is compared only for accepted rows; -1 is a filler in the others. The wrong password
// "wexor-emu2" merely extends the right one, so a comparison that stops at the shorter length
// would let it in.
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

// Checks both outcomes of a password login: the record handed out on success and the error text on
// refusal.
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
        // The record given to the client has its password blanked, while the model keeps the real
        // one for later logins.
        QVERIFY(user.password.isEmpty());
    } else {
        // One answer for every refusal, so a reply does not tell which names exist.
        QCOMPARE(result.error, QStringLiteral("login refused"));
    }
}

// The column cut is the number of bytes taken off the end of the proof. The nonce for the device
// and the nonce the proof is made from are separate columns, so that a proof can be right in
// itself and still belong to another login.
void DeviceModelTest::loginWithProof_data()
{
    QTest::addColumn<QByteArray>("nonce");
    QTest::addColumn<QByteArray>("proofNonce");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("cut");
    QTest::addColumn<bool>("accepted");
    const QByteArray nonce = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    QTest::newRow("right proof") << nonce << nonce << "wexor-emu" << 0 << true;
    // This text is 16 bytes long like the real nonce, so the refusal comes from its content and
    // not from its length.
    QTest::newRow("proof for another nonce") << nonce << QByteArray("other nonce 1234") << "wexor-emu" << 0 << false;
    QTest::newRow("wrong password") << nonce << nonce << "wexor" << 0 << false;
    QTest::newRow("truncated proof") << nonce << nonce << "wexor-emu" << 1 << false;
    // The proof matches the empty nonce, yet it is refused: without a nonce the same proof would
    // be valid for every login.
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
    // The proof is an HMAC-SHA256 with the password as key and the nonce as message, 32 bytes in
    // all. Cutting one byte leaves 31 matching ones, which must not be enough.
    QByteArray proof = QMessageAuthenticationCode::hash(proofNonce, password.toUtf8(), QCryptographicHash::Sha256);
    proof.chop(cut);
    QCOMPARE(model.loginWithProof(QStringLiteral("wexor"), nonce, proof, nullptr).ok, accepted);
}

// A right of -1 asks for no right at all, which leaves the account's existence and, if demanded,
// the administrator role to decide. The wall configuration appears twice for the operator: with
// administratorOnly the role is already too low, without it the missing right alone has to cause
// the refusal.
void DeviceModelTest::authorize_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("right");
    QTest::addColumn<bool>("administratorOnly");
    QTest::addColumn<QString>("error");
    const QString denied = QStringLiteral("permission denied");
    using namespace NET_SDK;
    QTest::newRow("admin configures the wall") << "wexor" << int(RIGHT_WALL_CONFIG) << true << QString();
    QTest::newRow("operator may not configure the wall") << "operator" << int(RIGHT_WALL_CONFIG) << true << denied;
    QTest::newRow("operator lacks the wall right") << "operator" << int(RIGHT_WALL_CONFIG) << false << denied;
    QTest::newRow("operator opens windows") << "operator" << int(RIGHT_SWITCHING) << false << QString();
    QTest::newRow("web operator opens windows") << "web" << int(RIGHT_SWITCHING) << false << QString();
    QTest::newRow("web operator may not rename inputs") << "web" << int(RIGHT_DEVICE) << false << denied;
    QTest::newRow("operator renames inputs") << "operator" << int(RIGHT_DEVICE) << false << QString();
    QTest::newRow("web operator may not switch audio") << "web" << int(RIGHT_AUDIO) << false << denied;
    QTest::newRow("operator may not add users") << "operator" << int(RIGHT_USERS) << true << denied;
    QTest::newRow("operator changes a password") << "operator" << int(RIGHT_USERS) << false << QString();
    QTest::newRow("web operator may not change passwords") << "web" << int(RIGHT_USERS) << false << denied;
    QTest::newRow("operator may not set the network") << "operator" << int(RIGHT_NETWORK) << false << denied;
    QTest::newRow("operator may not reset") << "operator" << int(RIGHT_RESET) << true << denied;
    QTest::newRow("a login is enough") << "web" << -1 << false << QString();
    QTest::newRow("administrator role alone") << "admin" << -1 << true << QString();
    // The rights are flags 0 to 15, so 16 is the first index past them. It must be denied even to
    // an administrator rather than read outside the flags.
    QTest::newRow("a right past the flags") << "wexor" << 16 << false << denied;
    QTest::newRow("unknown account") << "ghost" << -1 << false << "no such account";
}

void DeviceModelTest::authorize()
{
    QFETCH(QString, user);
    QFETCH(int, right);
    QFETCH(bool, administratorOnly);
    QFETCH(QString, error);
    DeviceModel model;
    NET_SDK::_USER_INFO actor = model.user(user);
    // For "ghost" the lookup finds no account and its record lacks the name, so the name is set by
    // hand. For the existing accounts this changes nothing.
    actor.name = user;
    const DeviceModel::Result result = model.authorize(actor, right, administratorOnly);
    QCOMPARE(result.ok, error.isEmpty());
    QCOMPARE(result.error, error);
}

// Shows that authorize() looks the account up again at each call. A client that stays logged in
// therefore loses its powers as soon as its role is lowered.
void DeviceModelTest::authorizeFollowsRoleChange()
{
    DeviceModel model;
    // Both records are copies taken before the change; the one for admin goes on carrying role 0
    // after the model has lowered the account to role 1.
    const NET_SDK::_USER_INFO admin = model.user(QStringLiteral("admin"));
    const NET_SDK::_USER_INFO wexor = model.user(QStringLiteral("wexor"));
    QVERIFY(model.authorize(admin, NET_SDK::RIGHT_USERS, true).ok);
    QVERIFY(model.modifyUserRole(wexor, admin.id, 1).ok);
    // The account as the device holds it now decides, not the record of the login.
    QVERIFY(!model.authorize(admin, NET_SDK::RIGHT_USERS, true).ok);
    // An operator holds the users right for changing passwords, so the same request passes once
    // the administrator role is not demanded.
    QVERIFY(model.authorize(admin, NET_SDK::RIGHT_USERS, false).ok);
}

// Group 0 is a wall of 3840x2160, that is 2x2 screens of 1920x1080. The rows probe its edges: the
// right edge is exclusive, so x = 3840 is already outside, and a window at y = -1080 with height
// 1080 ends at 0 and meets nothing.
void DeviceModelTest::openWindow_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("source");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("error");
    QTest::newRow("whole first screen") << 0 << 0 << 0 << QRect(0, 0, 1920, 1080) << QString();
    QTest::newRow("whole wall") << 0 << 0 << 0 << QRect(0, 0, 3840, 2160) << QString();
    // A window may hang over the edge by a little: from -64 with width 640 it still covers x = 0
    // to 575.
    QTest::newRow("partly left of the wall") << 0 << 0 << 0 << QRect(-64, 0, 640, 360) << QString();
    QTest::newRow("second group") << 1 << 0 << 12 << QRect(1920, 1080, 1920, 1080) << QString();
    QTest::newRow("no such group") << 5 << 0 << 0 << QRect(0, 0, 640, 360) << "no such group";
    QTest::newRow("no such input") << 0 << 0 << 99 << QRect(0, 0, 640, 360) << "no such input";
    // On a video wall -1 is refused like an input number that is too high. Only a matrix route may
    // have no source, as kindChange() shows.
    QTest::newRow("no source") << 0 << 0 << -1 << QRect(0, 0, 640, 360) << "no such input";
    QTest::newRow("right of the wall") << 0 << 0 << 0 << QRect(3840, 0, 640, 360) << "window outside the wall";
    QTest::newRow("above the wall") << 0 << 0 << 0 << QRect(0, -1080, 640, 1080) << "window outside the wall";
    // This one does overlap the wall, since -5000 + 6000 = 1000, and is refused all the same:
    // overlap alone is not enough when a window starts so far to the left.
    QTest::newRow("far left") << 0 << 0 << 0 << QRect(-5000, 0, 6000, 360) << "window outside the wall";
    QTest::newRow("zero width") << 0 << 0 << 0 << QRect(0, 0, 0, 360) << "bad window size";
    QTest::newRow("negative id") << 0 << -1 << 0 << QRect(0, 0, 640, 360) << "bad window id";
}

// Opens one window on a fresh device and compares the exact error text, which is empty on success.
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
    // Looking up a window that does not exist gives a record with a negative id, so this shows
    // that a refused window was not stored after all.
    QCOMPARE(model.window(group, id).id >= 0, error.isEmpty());
}

// The key of a window is its group together with its id.
void DeviceModelTest::openWindowRefusesDuplicateId()
{
    DeviceModel model;
    QVERIFY(model.openWindow(win(0, 0, 0)).ok);
    // Source, place and size differ from the first window, so the id is the only thing the two
    // share and the only reason to refuse.
    const DeviceModel::Result again = model.openWindow(win(0, 0, 1, 100, 100, 640, 360));
    QVERIFY(!again.ok);
    QCOMPARE(again.error, QStringLiteral("window already open"));
    // The same id in another group is another window.
    QVERIFY(model.openWindow(win(1, 0, 1)).ok);
    // The refused call asked for source 1; still finding 0 shows that it did not overwrite the
    // open window.
    QCOMPARE(model.window(0, 0).source, 0);
}

// Fills group 0 up to the device's limit and checks that one more is refused there while another
// group still accepts.
void DeviceModelTest::windowCountLimit()
{
    DeviceModel model;
    const int limit = model.maxWindowCount();
    QCOMPARE(limit, 16);
    // Spread over the four screens so that no output port passes the limit first.
    for (int i = 0; i < limit; ++i)
        QVERIFY2(model.openWindow(win(0, i, 0, (i % 2) * 1920, ((i / 2) % 2) * 1080, 640, 360)).ok, qPrintable(QString::number(i)));
    // The sixteen windows lie four to a screen at one unit each, so this output would hold only 5
    // of its 16 units. The refusal can come only from the count.
    const DeviceModel::Result over = model.openWindow(win(0, limit, 0, 0, 0, 64, 64));
    QVERIFY(!over.ok);
    QCOMPARE(over.error, QStringLiteral("too many windows"));
    QVERIFY(model.openWindow(win(1, 0, 0)).ok); // the limit is per group
}

// The load of an output is the sum of the weights of the windows over it, checked when a window is
// opened as well as when it is moved.
void DeviceModelTest::resourceLimitPerOutput()
{
    DeviceModel model;
    // Input 12 is on an 8K card: four layer units a window; 16 units fit on one output.
    for (int i = 0; i < 4; ++i)
        QVERIFY(model.openWindow(win(0, i, 12, 0, 0, 640, 360)).ok);
    // Four windows of weight four use up all 16 units, so even an HDMI input of weight one is too
    // much: 17 > 16. With four windows open the count limit of 16 is far away.
    const DeviceModel::Result over = model.openWindow(win(0, 4, 0, 100, 100, 640, 360));
    QVERIFY(!over.ok);
    QCOMPARE(over.error, QStringLiteral("resource limit"));
    // Another screen's output still has room.
    QVERIFY(model.openWindow(win(0, 4, 0, 1920, 0, 640, 360)).ok);
    // Moving it onto the full output is refused and leaves it where it was.
    QVERIFY(!model.moveWindow(win(0, 4, 0, 0, 0, 640, 360)).ok);
    // The old place is kept, so a refused move does not leave the window half moved.
    QCOMPARE(model.window(0, 4).x, 1920);
}

// The layer of a window is the sum of the weights of the windows below it, not its rank. It has to
// be worked out again whenever a window below goes away or changes its weight.
void DeviceModelTest::layersFollowWeights()
{
    DeviceModel model;
    QVERIFY(model.openWindow(win(0, 0, 12)).ok); // 8K: 4 units
    QVERIFY(model.openWindow(win(0, 1, 8)).ok);  // 4K: 2 units
    QVERIFY(model.openWindow(win(0, 2, 0)).ok);  // HDMI: 1 unit
    QCOMPARE(model.window(0, 0).layer, 0);
    QCOMPARE(model.window(0, 1).layer, 4);
    QCOMPARE(model.window(0, 2).layer, 6);
    // With the lowest window gone its four units go too: 4 becomes 0 and 6 becomes 2.
    QVERIFY(model.closeWindow(win(0, 0, 12)).ok);
    QCOMPARE(model.window(0, 1).layer, 0);
    QCOMPARE(model.window(0, 2).layer, 2);
    // A new source of another weight moves the windows above it.
    QVERIFY(model.changeWindowSource(win(0, 1, 12)).ok);
    QCOMPARE(model.window(0, 2).layer, 4);
}

// Raising or lowering a window changes the order of the stack, and the layers of the group are
// then numbered afresh from 0 by weight.
void DeviceModelTest::topAndBottomRenumber()
{
    DeviceModel model;
    QVERIFY(model.openWindow(win(0, 0, 8)).ok); // 2 units
    QVERIFY(model.openWindow(win(0, 1, 0)).ok); // 1
    QVERIFY(model.openWindow(win(0, 2, 0)).ok); // 1
    // The order is now 1, 2, 0. The two windows of one unit get layers 0 and 1, and the window of
    // two units starts at 2.
    QVERIFY(model.topWindow(win(0, 0, 8)).ok);
    QCOMPARE(model.window(0, 1).layer, 0);
    QCOMPARE(model.window(0, 2).layer, 1);
    QCOMPARE(model.window(0, 0).layer, 2);
    // The order becomes 2, 1, 0. The topmost window stays at layer 2, because the units below it
    // have only changed places.
    QVERIFY(model.bottomWindow(win(0, 2, 0)).ok);
    QCOMPARE(model.window(0, 2).layer, 0);
    QCOMPARE(model.window(0, 1).layer, 1);
    QCOMPARE(model.window(0, 0).layer, 2);
}

// The mode of a window depends on the card of the output beneath it and is worked out again when
// the window moves.
void DeviceModelTest::modeTwoOverUhdOutput()
{
    DeviceModel model;
    // Group 1 is 3x3 on outputs 4..12; its last screen is fed by output 12, a 4K card.
    QVERIFY(model.openWindow(win(1, 0, 0, 0, 0, 1920, 1080)).ok);
    QCOMPARE(model.window(1, 0).mode, 1);
    // On a 3x3 wall of 1920x1080 screens, x = 3840 and y = 2160 is the corner of the third column
    // and third row, so the window lies wholly on the last screen.
    QVERIFY(model.openWindow(win(1, 1, 0, 3840, 2160, 640, 360)).ok);
    QCOMPARE(model.window(1, 1).mode, 2);
    // The move leads to the first screen of the bottom row, which is not fed by a 4K card, so the
    // mode falls back to 1.
    QVERIFY(model.moveWindow(win(1, 1, 0, 0, 2160, 640, 360)).ok);
    QCOMPARE(model.window(1, 1).mode, 1);
}

// The card types form ranges, so the rows take both ends of the 4K range and the type just below
// it. 8K cards are a range of their own and get mode 1, not 2.
void DeviceModelTest::modeFollowsOutputCard_data()
{
    QTest::addColumn<int>("cardType");
    QTest::addColumn<int>("mode");
    QTest::newRow("HDMI") << int(NET_SDK::CARD_TYPE_HDMI) << 1;
    QTest::newRow("below the 4K cards") << 16 << 1;
    QTest::newRow("first 4K card") << int(NET_SDK::CARD_TYPE_4K_HDMI) << 2;
    QTest::newRow("4K fibre") << int(NET_SDK::CARD_TYPE_4K_FIBER) << 2;
    QTest::newRow("last 4K card") << int(NET_SDK::CARD_TYPE_4K_DVI) << 2;
    QTest::newRow("8K is no 4K card") << int(NET_SDK::CARD_TYPE_8K_HDMI) << 1;
}

// Reaches the card under test in two ways, by moving a window onto it and by opening one there,
// since both paths have to work out the mode.
void DeviceModelTest::modeFollowsOutputCard()
{
    QFETCH(int, cardType);
    QFETCH(int, mode);
    DeviceModel model;
    QJsonObject config = json(R"({"screenGroups":[{"rows":1,"columns":2,"outputs":[0,1]}],
                                 "windows":[{"source":0,"x":1920,"width":640,"height":360}]})");
    // Output 0 gets the card under test and output 1 a plain HDMI card, type 1. The window in the
    // configuration starts at x = 1920, on output 1, so its mode is 1 in each row before the move.
    config.insert(QStringLiteral("outputs"), QJsonArray{QJsonObject{{QStringLiteral("cardType"), cardType}},
                                                        QJsonObject{{QStringLiteral("cardType"), 1}}});
    QString error;
    QVERIFY2(model.loadConfig(config, &error), qPrintable(error));
    // The window stands over the second screen, on an HDMI output.
    QCOMPARE(model.window(0, 0).mode, 1);
    QVERIFY(model.moveWindow(win(0, 0, 0, 0, 0, 640, 360)).ok);
    QCOMPARE(model.window(0, 0).mode, mode);
    QVERIFY(model.openWindow(win(0, 1, 0, 100, 100, 640, 360)).ok);
    QCOMPARE(model.window(0, 1).mode, mode);
}

// The column fit is the unit limit divided by the weight: 4 / 1 = 4, 4 / 2 = 2, 4 / 4 = 1. A fifth
// window of weight one breaks both limits at once, and "too many windows" is the expected answer,
// so the count is checked before the units.
void DeviceModelTest::resourceUnitsFollowInputCard_data()
{
    QTest::addColumn<int>("cardType");
    QTest::addColumn<int>("fit");
    QTest::addColumn<QString>("refusal");
    // Four units per output port and four windows per group.
    QTest::newRow("HDMI weighs one") << int(NET_SDK::CARD_TYPE_HDMI) << 4 << "too many windows";
    QTest::newRow("below the 4K cards") << 16 << 4 << "too many windows";
    QTest::newRow("first 4K card weighs two") << int(NET_SDK::CARD_TYPE_4K_HDMI) << 2 << "resource limit";
    QTest::newRow("last 4K card weighs two") << int(NET_SDK::CARD_TYPE_4K_DVI) << 2 << "resource limit";
    QTest::newRow("first 8K card weighs four") << int(NET_SDK::CARD_TYPE_8K_HDMI) << 1 << "resource limit";
    QTest::newRow("last 8K card weighs four") << int(NET_SDK::CARD_TYPE_8K_LAST) << 1 << "resource limit";
    // 33 lies past the 8K range and falls back to weight one; a test for "at least 8K" alone would
    // give it four.
    QTest::newRow("past the 8K cards") << 33 << 4 << "too many windows";
}

// Measures the weight of an input card from outside, by opening windows on the only output until
// the device refuses.
void DeviceModelTest::resourceUnitsFollowInputCard()
{
    QFETCH(int, cardType);
    QFETCH(int, fit);
    QFETCH(QString, refusal);
    DeviceModel model;
    QJsonObject config = json(R"({"device":{"windowCount":4},"screenGroups":[{"rows":1,"columns":1,"outputs":[0]}]})");
    config.insert(QStringLiteral("inputs"), QJsonArray{QJsonObject{{QStringLiteral("cardType"), cardType}}});
    QString error;
    QVERIFY2(model.loadConfig(config, &error), qPrintable(error));
    DeviceModel::Result result;
    int opened = 0;
    // The counter serves as the id of the next window and shifts it by 10 pixels, so ids do not
    // clash and each window stays on the single screen. The result of the refusal is kept for the
    // comparison below.
    while ((result = model.openWindow(win(0, opened, 0, 10 * opened, 0, 640, 360))).ok)
        ++opened;
    QCOMPARE(opened, fit);
    QCOMPARE(result.error, refusal);
}

// A window that crosses a screen border is charged in full on each output it meets, not in shares.
// The units per output are 4 here; input 0 weighs one and input 1, with card type 17, weighs two.
void DeviceModelTest::resourcesCountOnEveryScreenAWindowMeets()
{
    DeviceModel model;
    QString error;
    QVERIFY2(model.loadConfig(json(R"({"device":{"windowCount":4},
                                       "inputs":[{"cardType":1},{"cardType":17}],
                                       "screenGroups":[{"rows":1,"columns":2,"outputs":[0,1]}]})"),
                              &error),
             qPrintable(error));
    // Two units across both screens, so on both output ports.
    QVERIFY(model.openWindow(win(0, 0, 1, 1000, 0, 1840, 360)).ok);
    // The first window spans x = 1000 to 2839 and puts two units on both ports. This one lies on
    // the second screen only: port 0 stays at 2, port 1 reaches 4.
    QVERIFY(model.openWindow(win(0, 1, 1, 2000, 0, 640, 360)).ok); // port 1 full
    // One unit more on port 1 would make 5, although the same window fits on port 0.
    const DeviceModel::Result over = model.openWindow(win(0, 2, 0, 2100, 400, 640, 360));
    QCOMPARE(over.error, QStringLiteral("resource limit"));
    QVERIFY(model.openWindow(win(0, 2, 0, 100, 400, 640, 360)).ok); // port 0 at three
    // From x = 1800 to 2439 the window would meet both screens. Port 0 counts it already and has
    // room, but port 1 would rise from 4 to 5.
    QCOMPARE(model.moveWindow(win(0, 2, 0, 1800, 400, 640, 360)).error, QStringLiteral("resource limit"));
    QCOMPARE(model.window(0, 2).x, 100);
    // Closing the window takes its two units off port 1. The move just refused now leaves both
    // ports at 3.
    QVERIFY(model.closeWindow(win(0, 1, 1)).ok);
    QVERIFY(model.moveWindow(win(0, 2, 0, 1800, 400, 640, 360)).ok);
}

// The names are dispatched by hand in the test below; a name it does not know would run as "lock".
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

// One window is open in the same group, so the operations have a list to search and could hit the
// wrong entry.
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
    // Neither did a refused close remove the open window, nor did a refused move or source change
    // create one.
    QCOMPARE(model.windows().size(), size_t(1));
}

// Each operation that succeeds here emits changed() once, with a name and a map of arguments; a
// refused one emits nothing.
void DeviceModelTest::changesNotify()
{
    DeviceModel model;
    QSignalSpy spy(&model, &DeviceModel::changed);
    QVERIFY(model.openWindow(win(0, 3, 1, 64, 0, 640, 360)).ok);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("syncOpenWindow"));
    const QCborMap args = spy.at(0).at(1).value<QCborMap>();
    // The arguments carry both the window that changed and the list of windows, so a client can
    // update one entry or replace its whole list.
    QCOMPARE(args.value(QStringLiteral("window")).toMap().value(QStringLiteral("id")).toInteger(), 3);
    QCOMPARE(args.value(QStringLiteral("windows")).toArray().size(), 1);

    QVERIFY(!model.openWindow(win(0, 3, 1)).ok); // a refusal changes nothing and tells nobody
    QCOMPARE(spy.count(), 1);
    QVERIFY(model.setWindowAttribut(win(0, 3, 1), QStringLiteral("lock"), true).ok);
    QVERIFY(model.window(0, 3).locked);
    // An attribute the model does not know is refused and must not appear in the list of names
    // below. The same goes for group 9.
    QVERIFY(!model.setWindowAttribut(win(0, 3, 1), QStringLiteral("colour"), true).ok);
    QVERIFY(model.setCurrentGroupIndex(1).ok);
    QVERIFY(!model.setCurrentGroupIndex(9).ok);
    QVERIFY(model.clearWindow(0).ok);
    // Comparing the complete list, and not just looking for names, shows the order and also that
    // the refused calls in between added nothing.
    const QStringList expected{QStringLiteral("syncOpenWindow"), QStringLiteral("syncWindowProp"),
                               QStringLiteral("syncSwitchScreen"), QStringLiteral("syncClearWindow")};
    QStringList names;
    for (const QList<QVariant>& call : spy)
        names << call.at(0).toString();
    QCOMPARE(names, expected);
    QVERIFY(model.windows(0).empty());
}

// The limit for names is counted in UTF-8 bytes, not characters, and a name that is too long is
// shortened rather than refused.
void DeviceModelTest::renameCutsToThirtyTwoBytes()
{
    DeviceModel model;
    // Twenty characters of three UTF-8 bytes each: ten fit.
    const QString name(20, QChar(0x4E2D));
    QVERIFY(model.renameInputPort(2, name).ok);
    // Ten characters make 30 bytes; an eleventh would make 33, and filling the last two bytes
    // would mean splitting it.
    QCOMPARE(model.inputPort(2).name, QString(10, QChar(0x4E2D)));
    // An empty name is refused, in contrast to one that is too long. The port number is checked as
    // well.
    QVERIFY(!model.renameInputPort(2, QString()).ok);
    QVERIFY(!model.renameInputPort(99, QStringLiteral("x")).ok);
}

// The rows surround the limit of 32 bytes with characters of one, two, three and four bytes. A
// character that does not fit whole is left out, so the result can be shorter than the limit.
void DeviceModelTest::cutName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cut");
    const QString a(QStringLiteral("a"));
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("short") << "Input 1" << "Input 1";
    QTest::newRow("32 bytes stay") << QString(32, QLatin1Char('a')) << QString(32, QLatin1Char('a'));
    QTest::newRow("33 bytes lose one") << QString(33, QLatin1Char('a')) << QString(32, QLatin1Char('a'));
    QTest::newRow("two-byte characters") << QString(20, QChar(0xE9)) << QString(16, QChar(0xE9));
    QTest::newRow("three-byte characters") << QString(20, QChar(0x4E2D)) << QString(10, QChar(0x4E2D));
    QTest::newRow("pairs fill the limit") << pairs(10) << pairs(8);
    // 1 + 7 * 4 = 29 bytes. An eighth face would end at 33, so three bytes stay unused.
    QTest::newRow("a pair is never split") << a + pairs(10) << a + pairs(7);
    // 28 + 4 = 32, which fits exactly. The next row has one letter more, ends at 33 and loses the
    // whole face.
    QTest::newRow("a pair ending on the limit") << QString(28, QLatin1Char('a')) + pairs(1)
                                                << QString(28, QLatin1Char('a')) + pairs(1);
    QTest::newRow("a pair past the limit") << QString(29, QLatin1Char('a')) + pairs(1) << QString(29, QLatin1Char('a'));
    // A surrogate without its partner is no valid character but still has to be counted: 29 + 3 =
    // 32, so it stays and the letter behind it goes.
    QTest::newRow("a lone surrogate counts three")
        << QString(29, QLatin1Char('a')) + QChar(0xD800) + a << QString(29, QLatin1Char('a')) + QChar(0xD800);
    QTest::newRow("65,536 characters") << QString(65536, QLatin1Char('x')) << QString(32, QLatin1Char('x'));
    // 1 + 2 * 32767 + 1 = 65536 QChars. The leading letter shifts each pair to an odd index, so
    // cutting at an even one would split a pair.
    QTest::newRow("65,536 characters of pairs") << a + pairs(32767) + a << a + pairs(7);
}

void DeviceModelTest::cutName()
{
    QFETCH(QString, name);
    QFETCH(QString, cut);
    const QString result = DeviceNameRule::cut(name);
    QCOMPARE(result, cut);
    // Measures the limit on the encoded result itself, independent of the expected text in the
    // row.
    QVERIFY(result.toUtf8().size() <= DeviceNameRule::MaxBytes);
}

// Each row must match a key of the table in the test below. An unknown name would fetch empty
// functions from it, and calling one of those throws.
void DeviceModelTest::longNamesAreCut_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("input port") << "input port";
    QTest::newRow("output port") << "output port";
    QTest::newRow("screen group rename") << "screen group rename";
    QTest::newRow("screen group store") << "screen group store";
    QTest::newRow("scene save") << "scene save";
    QTest::newRow("scene rename") << "scene rename";
    QTest::newRow("window source") << "window source";
}

void DeviceModelTest::longNamesAreCut()
{
    // Each operation stores a name and reads back what the device holds.
    using Apply = std::function<DeviceModel::Result(DeviceModel&, const QString&)>;
    using Stored = std::function<QString(const DeviceModel&)>;
    // The first function of each pair stores a name, the second reads it back. A new operation
    // that stores a name needs a pair here and a row in the data.
    static const QHash<QString, QPair<Apply, Stored>> operations = {
        {QStringLiteral("input port"),
         {[](DeviceModel& m, const QString& n) { return m.renameInputPort(1, n); },
          [](const DeviceModel& m) { return m.inputPort(1).name; }}},
        {QStringLiteral("output port"),
         {[](DeviceModel& m, const QString& n) { return m.renameOutputPort(1, n); },
          [](const DeviceModel& m) { return m.outputPort(1).name; }}},
        {QStringLiteral("screen group rename"),
         {[](DeviceModel& m, const QString& n) { return m.renameScreenGroup(0, n); },
          [](const DeviceModel& m) { return m.screenGroup(0).name; }}},
        {QStringLiteral("screen group store"),
         {[](DeviceModel& m, const QString& n) {
              // The stored group is copied and only its name changed, so the rest of the record is
              // valid and cannot be what the call is refused for.
              NET_SDK::_SCREEN_GROUP_INFO g = m.screenGroup(1);
              g.name = n;
              return m.setScreenGroupInfo(g);
          },
          [](const DeviceModel& m) { return m.screenGroup(1).name; }}},
        {QStringLiteral("scene save"),
         {[](DeviceModel& m, const QString& n) { return m.saveScene(1, n); },
          [](const DeviceModel& m) { return m.scenes(0).rbegin()->name; }}},
        {QStringLiteral("scene rename"),
         {[](DeviceModel& m, const QString& n) { return m.renameScene(0, n); },
          [](const DeviceModel& m) { return m.scenes(0).begin()->name; }}},
        {QStringLiteral("window source"),
         {[](DeviceModel& m, const QString& n) {
              // The window already shows source 0; the change to source 1 carries the new name
              // along in the same record.
              _WINDOW_INFO w = win(0, 0, 1);
              w.name = n;
              return m.changeWindowSource(w);
          },
          [](const DeviceModel& m) { return m.window(0, 0).name; }}},
    };
    QFETCH(QString, operation);
    const auto [apply, stored] = operations.value(operation);
    DeviceModel model;
    // The rename of a scene and the change of a source need something to act on. "scene save" uses
    // index 1, so the scene stored here stays first and the new one is last.
    QVERIFY(model.openWindow(win(0, 0, 0)).ok);
    QVERIFY(model.saveScene(0, QStringLiteral("First")).ok);
    // The longest text a request may carry, its cut landing inside a pair; a few
    // hundred of them, as a client pasting into a name field might send.
    const QString body = pairs(32767) + QLatin1Char('a');
    QStringList names;
    // Ten names that differ in the first digit, used in turn. Each round therefore stores
    // something new, and a stale name from the round before would be noticed.
    for (int i = 0; i < 10; ++i)
        names << QString::number(i) + body;
    // One digit, 65534 QChars of faces and the final letter.
    QCOMPARE(names.first().size(), 65536);
    QSignalSpy spy(&model, &DeviceModel::changed);
    for (int i = 0; i < 300; ++i) {
        QVERIFY(apply(model, names.at(i % 10)).ok);
        // The digit and seven faces make 1 + 28 = 29 bytes; an eighth face would exceed 32.
        QCOMPARE(stored(model), QString::number(i % 10) + pairs(7));
    }
    // What the device tells the other clients carries the cut name too.
    QVERIFY(spy.count() >= 300);
    // A notification that still held the full name would be longer than the name itself, so its
    // text has to be shorter than the body.
    for (const QList<QVariant>& call : spy)
        QVERIFY(QCborValue(call.at(1).value<QCborMap>()).toDiagnosticNotation().size() < body.size());
}

// Status 0 puts the device into standby and 1 wakes it; other values are refused. Four calls lead
// to just two notifications, because repeating the present status succeeds without a change.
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

// Changing the kind replaces ports and windows by those of a matrix switcher but keeps the
// accounts. The account "extra" is not a built-in one, so finding it later shows that the user
// list was not reset.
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
    // A single notification covers the whole change, although ports, windows and network record
    // all differ afterwards.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("syncDeviceMode"));
    QCOMPARE(model.inputPorts().size(), size_t(8));
    QCOMPARE(model.netCfg().deviceType, 1);
    QVERIFY(model.user(QStringLiteral("extra")).id >= 0); // accounts stay
    // On a matrix switcher windows are routes.
    QVERIFY(!model.openWindow(win(0, 20, 0)).ok);
    // One input goes to two outputs. The route of an output is a window in group 0 whose id is the
    // output number, so output 4 is read back as window(0, 4).
    QVERIFY(model.switchVideo(3, {4, 5}, NET_SDK::MATRIX_SWITCH_VIDEO).ok);
    QCOMPARE(model.outputPort(5).routedInput, 3);
    QCOMPARE(model.window(0, 4).source, 3);
    QVERIFY(!model.switchVideo(42, {4}, NET_SDK::MATRIX_SWITCH_VIDEO).ok);
    // Input -1 disconnects the output. The route record stays and shows -1 as its source, whereas
    // input 42 does not exist and is refused.
    QVERIFY(model.switchVideo(-1, {4}, NET_SDK::MATRIX_SWITCH_VIDEO).ok);
    QCOMPARE(model.window(0, 4).source, -1);
}

// A broadcast reaches every device on the network, so the MAC address in the record says which one
// is meant. A device with another address must leave its settings alone.
void DeviceModelTest::netCfgBroadcastNeedsMac()
{
    DeviceModel model;
    NET_SDK::_NET_CFG cfg = model.netCfg();
    cfg.ip = QStringLiteral("127.0.0.2");
    cfg.mac = QStringLiteral("02-00-00-00-00-99");
    QVERIFY(!model.setNetCfgBroadcast(cfg).ok);
    QCOMPARE(model.netCfg().ip, QStringLiteral("127.0.0.1"));
    // The address is compared without regard to case; a client may write it in lower case.
    cfg.mac = model.netCfg().mac.toLower();
    QVERIFY(model.setNetCfgBroadcast(cfg).ok);
    QCOMPARE(model.netCfg().ip, QStringLiteral("127.0.0.2"));
    // The MAC address is right this time, so the refusal comes from 300, which is no octet of an
    // IPv4 address.
    cfg.gateway = QStringLiteral("300.1.1.1");
    QVERIFY(!model.setNetCfgBroadcast(cfg).ok);
}

// The first argument of each call is the acting user, the second the account acted on. The rules
// depend on both: wexor is protected even from another administrator, and an operator reaches no
// account but its own.
void DeviceModelTest::accountRules()
{
    DeviceModel model;
    const NET_SDK::_USER_INFO wexor = model.user(QStringLiteral("wexor"));
    const NET_SDK::_USER_INFO op = model.user(QStringLiteral("operator"));
    QVERIFY(!model.removeUser(model.user(QStringLiteral("admin")), wexor.id).ok); // built-in account stays
    QVERIFY(!model.modifyUserRole(model.user(QStringLiteral("admin")), wexor.id, 1).ok);
    // The built-in account cannot remove itself either.
    QVERIFY(!model.removeUser(wexor, wexor.id).ok);
    // An operator changes its own password only, and only with the old one.
    QVERIFY(!model.modifyPassword(op, wexor.id, QStringLiteral("wexor-emu"), QStringLiteral("new")).ok);
    QVERIFY(!model.modifyPassword(op, op.id, QStringLiteral("wrong"), QStringLiteral("newpass")).ok);
    // A new password with a blank is refused although the old one is right. The password is
    // unchanged at this point, which is why the next call can give the same old one.
    QVERIFY(!model.modifyPassword(op, op.id, QStringLiteral("operator-emu"), QStringLiteral("has blank")).ok);
    QVERIFY(model.modifyPassword(op, op.id, QStringLiteral("operator-emu"), QStringLiteral("newpass")).ok);
    QVERIFY(model.login(QStringLiteral("operator"), QStringLiteral("newpass"), nullptr).ok);
    NET_SDK::_USER_INFO u;
    u.name = QStringLiteral("wexor");
    u.password = QStringLiteral("x");
    u.role = 0;
    QVERIFY(!model.addUser(u).ok); // name taken
    // The name is now free, so only the blank in it is left as a reason to refuse.
    u.name = QStringLiteral("bad name");
    QVERIFY(!model.addUser(u).ok);
    // Starts from the number of accounts present and fills up to the limit, so the built-in
    // accounts count towards MaxUsers.
    for (int i = int(model.users().size()); i < DeviceModel::MaxUsers; ++i) {
        u.name = QStringLiteral("user%1").arg(i);
        QVERIFY(model.addUser(u).ok);
    }
    u.name = QStringLiteral("onetoomany");
    QVERIFY(!model.addUser(u).ok);
    QVERIFY(model.removeUser(wexor, op.id).ok);
    // The password was accepted a moment ago; removing the account has to end that at once.
    QVERIFY(!model.login(QStringLiteral("operator"), QStringLiteral("newpass"), nullptr).ok);
}

// Walks through a scene's life: save, recall, take part in a polling plan, delete. The order
// matters, since the polling steps need both scenes in place.
void DeviceModelTest::scenesAndPolling()
{
    DeviceModel model;
    QVERIFY(model.openWindow(win(0, 0, 0)).ok);
    QVERIFY(model.saveScene(0, QStringLiteral("One")).ok);
    QVERIFY(model.openWindow(win(0, 1, 1, 1920, 0)).ok);
    QVERIFY(model.saveScene(1, QStringLiteral("Two")).ok);
    // Indices 0 and 1 are taken, so 2 is the next free one.
    QCOMPARE(model.freeSceneIndex(), 2);
    QVERIFY(!model.saveScene(-1, QStringLiteral("x")).ok);
    QVERIFY(!model.saveScene(3, QStringLiteral(" ")).ok);
    // Scene 0 was saved with one window, so calling it also has to remove the second window opened
    // since then.
    QVERIFY(model.callScene(0).ok);
    QCOMPARE(model.windows(0).size(), size_t(1));
    QVERIFY(!model.callScene(5).ok);
    QVERIFY(!model.startPollingScene().ok); // no plan yet
    // Scene 7 was not saved, so the plan is refused as a whole. The next plan names good scenes
    // but an interval of 2, which is too short; 5 is accepted.
    QVERIFY(!model.pollingScene({0, 7}, 10).ok);
    QVERIFY(!model.pollingScene({0, 1}, 2).ok);
    QVERIFY(model.pollingScene({0, 1}, 5).ok);
    QVERIFY(model.startPollingScene().ok);
    QCOMPARE(model.pollingInterval(), 5);
    QSignalSpy spy(&model, &DeviceModel::changed);
    // Polling starts on the first scene of the plan, so the first step goes to index 1 and the
    // second wraps round to 0.
    QVERIFY(model.advancePolling().ok);
    QVERIFY(model.advancePolling().ok);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(1).value<QCborMap>().value(QStringLiteral("index")).toInteger(), 1);
    QCOMPARE(spy.at(1).at(1).value<QCborMap>().value(QStringLiteral("index")).toInteger(), 0);
    QVERIFY(model.stopPollingScene().ok);
    // An interval of 0 means that no polling runs; stopping must bring it back from 5.
    QCOMPARE(model.pollingInterval(), 0);
    QVERIFY(model.deleteScene(1).ok);
    QVERIFY(!model.deleteScene(1).ok);
}

// Accepted documents show which parts may be left out; refused ones each break a single rule. The
// messages of refusals are checked separately by badConfigLeavesStateUntouched().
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
    // -1 marks a screen that no output feeds. It is the one negative number allowed here; -2 is
    // refused in the other table.
    QTest::newRow("screen without an output")
        << QByteArray(R"({"screenGroups":[{"rows":1,"columns":2,"outputs":[0,-1]}]})") << true;
    QTest::newRow("own ports")
        << QByteArray(R"({"inputs":[{"cardType":17,"name":"Camera","width":3840,"height":2160},{"signal":false}],
                         "outputs":[{},{}],"screenGroups":[{"rows":1,"columns":2,"outputs":[0,1]}],
                         "windows":[{"source":0,"width":640,"height":360}]})")
        << true;
    QTest::newRow("matrix with own outputs")
        << QByteArray(R"({"kind":"matrix","outputs":[{},{},{}],"screenGroups":[{"rows":1,"columns":3,"outputs":[0,1,2]}]})")
        << true;
    // The DNS server may be empty, in contrast to the subnet mask, for which an empty text is an
    // error.
    QTest::newRow("no DNS server") << QByteArray(R"({"network":{"dns":""}})") << true;
    QTest::newRow("bad kind") << QByteArray(R"({"kind":"router"})") << false;
    QTest::newRow("blank in password") << QByteArray(R"({"accounts":[{"name":"a","password":"b c"}]})") << false;
    QTest::newRow("account twice") << QByteArray(R"({"accounts":[{"name":"a","password":"b"},{"name":"a","password":"c"}]})") << false;
    QTest::newRow("rights out of range") << QByteArray(R"({"accounts":[{"name":"a","password":"b","rights":[16]}]})") << false;
    QTest::newRow("output does not exist") << QByteArray(R"({"screenGroups":[{"rows":1,"columns":1,"outputs":[99]}]})") << false;
    QTest::newRow("window on no input") << QByteArray(R"({"windows":[{"group":0,"id":0,"source":77}]})") << false;
    QTest::newRow("inputs not a list") << QByteArray(R"({"inputs":{"a":1}})") << false;
    QTest::newRow("rows not a number") << QByteArray(R"({"screenGroups":[{"rows":"two"}]})") << false;
}

// Loads each document into a fresh device. Whatever the outcome, the device must be readable for a
// client afterwards; after a refusal it must also equal its defaults in every recorded detail.
void DeviceModelTest::config()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, accepted);
    DeviceModel model;
    const QString defaults = snapshot(model);
    QString error;
    QCOMPARE(model.loadConfig(QJsonDocument::fromJson(json).object(), &error), accepted);
    QCOMPARE(error.isEmpty(), accepted);
    // A device the client could not read would refuse every login with "bad reply".
    QVERIFY(clientReadsEverything(model));
    if (!accepted)
        QCOMPARE(snapshot(model), defaults);
    // Some rows have checks of their own, picked by the row's name. Renaming a row without
    // changing the name here would skip them silently. The tag is wrapped in QByteArray to compare
    // text and not pointers.
    if (QByteArray(QTest::currentDataTag()) == "accounts") {
        QVERIFY(model.login(QStringLiteral("wexor"), QStringLiteral("secret"), nullptr).ok);
        // A list of accounts replaces the built-in ones, so admin is gone.
        QVERIFY(!model.login(QStringLiteral("admin"), QStringLiteral("admin-emu"), nullptr).ok);
        const NET_SDK::_USER_INFO op = model.user(QStringLiteral("op"));
        // The list [2,3] sets exactly those flags; flag 1 stands for the ones not named.
        QVERIFY(op.rights[2] && op.rights[3] && !op.rights[1]);
    } else if (QByteArray(QTest::currentDataTag()) == "groups and windows") {
        QCOMPARE(model.screenGroups().size(), size_t(1));
        // Three columns of 1920 pixels make 5760, with one row of 1080.
        QCOMPARE(model.wallRect(0), QRect(0, 0, 5760, 1080));
        QCOMPARE(model.window(0, 0).source, 1);
    } else if (QByteArray(QTest::currentDataTag()) == "own ports") {
        QCOMPARE(model.inputPorts().size(), size_t(2));
        QCOMPARE(model.inputPort(0).name, QStringLiteral("Camera"));
        QVERIFY(!model.inputPort(1).signalPresent);
        // Card type 17 counts as a 4K input. The second input names no card and counts as an HD
        // one, as do both outputs.
        QCOMPARE(model.devInfo().uhdInputCount, 1);
        QCOMPARE(model.devInfo().hdInputCount, 1);
        QCOMPARE(model.devInfo().hdOutputCount, 2);
        QCOMPARE(model.window(0, 0).layer, 0);
        QVERIFY(model.openWindow(win(0, 1, 1, 1920, 0, 640, 360)).ok);
        QCOMPARE(model.window(0, 1).layer, 2); // above the 4K window's two units
    } else if (QByteArray(QTest::currentDataTag()) == "matrix with own outputs") {
        // One route record per configured output.
        QCOMPARE(model.windows().size(), size_t(3));
        QVERIFY(model.switchVideo(1, {2}, NET_SDK::MATRIX_SWITCH_VIDEO).ok);
        QCOMPARE(model.window(0, 2).source, 1);
    } else if (QByteArray(QTest::currentDataTag()) == "matrix") {
        QVERIFY(model.isMatrix());
    }
}

// The kind is valid and comes before the bad window, so a loader that applies sections as it reads
// them would already have become a matrix switcher.
void DeviceModelTest::badConfigKeepsState()
{
    DeviceModel model;
    QString error;
    QVERIFY(!model.loadConfig(QJsonDocument::fromJson(R"({"kind":"matrix","windows":[{"source":99}]})").object(), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!model.isMatrix());
    QVERIFY(model.login(QStringLiteral("wexor"), QStringLiteral("wexor-emu"), nullptr).ok);
}

// Each row breaks one rule, and message is a fragment of the expected error. Rows with an index
// such as "inputs"[0] also require that the error names the faulty entry.
void DeviceModelTest::badConfigLeavesStateUntouched_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    QTest::newRow("output below -1") << QByteArray(R"({"screenGroups":[{"rows":1,"columns":1,"outputs":[-2]}]})")
                                     << R"("screenGroups"[0]: "outputs" are output numbers)";
    QTest::newRow("output that does not exist")
        << QByteArray(R"({"screenGroups":[{"rows":1,"columns":2,"outputs":[0,20]}]})") << "no such output";
    QTest::newRow("output as text") << QByteArray(R"({"screenGroups":[{"rows":1,"columns":1,"outputs":["1"]}]})")
                                    << R"("outputs" are output numbers)";
    QTest::newRow("outputs not a list") << QByteArray(R"({"screenGroups":[{"rows":1,"columns":1,"outputs":1}]})")
                                        << R"("outputs" must be an array)";
    // Both groups are valid by themselves; the clash shows only when they are checked against each
    // other.
    QTest::newRow("output feeding two groups")
        << QByteArray(R"({"screenGroups":[{"rows":1,"columns":1,"outputs":[0]},{"rows":1,"columns":1,"outputs":[0]}]})")
        << "output used by another group";
    // The document replaces the outputs but not the groups. Four outputs have the numbers 0 to 3,
    // while built-in group 1 needs 4 to 12, so sections that are left out must be checked against
    // the new ones as well.
    QTest::newRow("built-in groups without their outputs") << QByteArray(R"({"outputs":[{},{},{},{}]})")
                                                           << "built-in screen group 1: no such output";
    QTest::newRow("unknown kind") << QByteArray(R"({"kind":"router"})") << R"("kind")";
    // Keys are matched by case, and an unknown one is an error; otherwise the section would be
    // ignored without a word.
    QTest::newRow("misspelt section") << QByteArray(R"({"screengroups":[]})") << R"(unknown section "screengroups")";
    QTest::newRow("device not an object") << QByteArray(R"({"device":3})") << R"("device" must be an object)";
    QTest::newRow("no windows") << QByteArray(R"({"device":{"windowCount":0}})") << R"("windowCount")";
    QTest::newRow("half a window") << QByteArray(R"({"device":{"windowCount":1.5}})") << R"("windowCount")";
    QTest::newRow("name not a text") << QByteArray(R"({"device":{"name":7}})") << R"("name" must be a text)";
    // 65537 characters, one more than the longest text allowed.
    QTest::newRow("name past the record limit")
        << QByteArray(R"({"device":{"name":")") + QByteArray(65537, 'x') + QByteArray(R"("}})")
        << R"("name" must be a text of at most 65536 characters)";
    QTest::newRow("gateway not an address") << QByteArray(R"({"network":{"gateway":"300.1.1.1"}})")
                                            << R"("gateway" must be an IPv4 address)";
    QTest::newRow("mask left empty") << QByteArray(R"({"network":{"subnetMask":""}})") << R"("subnetMask")";
    QTest::newRow("mac not a text") << QByteArray(R"({"network":{"mac":5}})") << R"("mac")";
    QTest::newRow("accounts not a list") << QByteArray(R"({"accounts":{"name":"a"}})") << R"("accounts" must be an array)";
    QTest::newRow("account not an object") << QByteArray(R"({"accounts":["a"]})") << R"("accounts"[0] must be an object)";
    QTest::newRow("blank in a password") << QByteArray(R"({"accounts":[{"name":"a","password":"b c"}]})") << "bad account a";
    QTest::newRow("blank in a name") << QByteArray(R"({"accounts":[{"name":"a b","password":"bc"}]})") << "bad account a b";
    QTest::newRow("no password") << QByteArray(R"({"accounts":[{"name":"a"}]})") << "bad account a";
    QTest::newRow("name given twice")
        << QByteArray(R"({"accounts":[{"name":"a","password":"b"},{"name":"a","password":"c"}]})")
        << R"("accounts"[1]: account a given twice)";
    QTest::newRow("id given twice")
        << QByteArray(R"({"accounts":[{"id":3,"name":"a","password":"b"},{"id":3,"name":"b","password":"c"}]})")
        << "account id 3 given twice";
    QTest::newRow("right past the flags") << QByteArray(R"({"accounts":[{"name":"a","password":"b","rights":[16]}]})")
                                          << R"("rights" are numbers 0..15)";
    QTest::newRow("negative right") << QByteArray(R"({"accounts":[{"name":"a","password":"b","rights":[-1]}]})")
                                    << R"("rights" are numbers 0..15)";
    QTest::newRow("rights neither list nor all")
        << QByteArray(R"({"accounts":[{"name":"a","password":"b","rights":"some"}]})") << R"("rights" must be an array or "all")";
    QTest::newRow("role past web operator") << QByteArray(R"({"accounts":[{"name":"a","password":"b","role":3}]})")
                                            << R"("role")";
    QByteArray many = "{\"accounts\":[";
    // The loop runs up to and including MaxUsers, which makes one account too many: 13 against a
    // limit of 12.
    for (int i = 0; i <= DeviceModel::MaxUsers; ++i)
        many += QByteArray(i ? "," : "") + "{\"name\":\"u" + QByteArray::number(i) + "\",\"password\":\"p\"}";
    QTest::newRow("too many accounts") << many + "]}" << "at most 12 accounts";
    QTest::newRow("inputs not a list") << QByteArray(R"({"inputs":{"a":1}})") << R"("inputs" must be an array)";
    QByteArray ports = "{\"inputs\":[{}";
    // One port is in the text already, so 80 more make 81.
    for (int i = 0; i < 80; ++i)
        ports += ",{}";
    QTest::newRow("too many inputs") << ports + "]}" << R"("inputs" holds at most 80 ports)";
    QTest::newRow("input without pixels") << QByteArray(R"({"inputs":[{"width":0}]})") << R"("inputs"[0]: "width")";
    QTest::newRow("negative card type") << QByteArray(R"({"outputs":[{"cardType":-1}]})") << R"("outputs"[0]: "cardType")";
    QTest::newRow("signal not a flag") << QByteArray(R"({"inputs":[{"signal":"yes"}]})") << R"("signal" must be true or false)";
    QByteArray groups = "{\"screenGroups\":[{}";
    // Again one more than allowed: the first group plus MaxGroups gives 17.
    for (int i = 0; i < DeviceModel::MaxGroups; ++i)
        groups += ",{}";
    QTest::newRow("too many groups") << groups + "]}" << "at most 16 screen groups";
    QTest::newRow("no rows") << QByteArray(R"({"screenGroups":[{"rows":0}]})") << R"("rows")";
    QTest::newRow("rows not a number") << QByteArray(R"({"screenGroups":[{"rows":"two"}]})") << R"("rows")";
    QTest::newRow("screen too small") << QByteArray(R"({"screenGroups":[{"screenWidth":10}]})") << R"("screenWidth")";
    QTest::newRow("windows not a list") << QByteArray(R"({"windows":5})") << R"("windows" must be an array)";
    QTest::newRow("window not an object") << QByteArray(R"({"windows":[3]})") << R"("windows"[0] must be an object)";
    QTest::newRow("window on a missing input") << QByteArray(R"({"windows":[{"source":40}]})") << "no such input";
    // 80 is already outside the range the field may hold, so the error names the field. Input 40
    // in the row above is a possible number that this device lacks, which gives "no such input".
    QTest::newRow("window source past the ports") << QByteArray(R"({"windows":[{"source":80}]})") << R"("source")";
    QTest::newRow("window without a source") << QByteArray(R"({"windows":[{"source":-1}]})") << "no such input";
    QTest::newRow("window beside the wall") << QByteArray(R"({"windows":[{"x":10000}]})") << "window outside the wall";
    QTest::newRow("window without width") << QByteArray(R"({"windows":[{"width":0}]})") << R"("width")";
    QTest::newRow("window in a missing group") << QByteArray(R"({"windows":[{"group":5}]})") << "no such group";
    QTest::newRow("window id twice") << QByteArray(R"({"windows":[{"id":0},{"id":0,"x":1920}]})")
                                     << R"("windows"[1]: window already open)";
    // The second window stands on another screen, so no output is overloaded and the count of 1 is
    // the limit that is passed.
    QTest::newRow("more windows than the device holds")
        << QByteArray(R"({"device":{"windowCount":1},"windows":[{},{"x":1920}]})") << "too many windows";
    // The window count also sets the units per output, 2 here, and input 12 weighs four. A single
    // window is thus too heavy though the count would allow it.
    QTest::newRow("window over the resource limit")
        << QByteArray(R"({"device":{"windowCount":2},"windows":[{"source":12}]})") << "resource limit";
    QTest::newRow("window on a matrix switcher") << QByteArray(R"({"kind":"matrix","windows":[{}]})")
                                                 << "only on a video-wall processor";
}

// A rejected document must change neither the present state nor the factory state behind it. The
// second is not visible directly, so a twin device that does not see the bad document serves as
// the reference after a reset of both.
void DeviceModelTest::badConfigLeavesStateUntouched()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    // A device configured once and changed since, and its twin.
    const QByteArray before = R"({"device":{"name":"Before"},
                                  "accounts":[{"name":"wexor","password":"before1"},{"name":"keeper","password":"keeper1"}],
                                  "windows":[{"group":0,"id":0,"source":1}]})";
    DeviceModel model;
    DeviceModel twin;
    // Both get the same configuration and then the same changes by operation, so that the present
    // state differs from the factory state and a mix-up of the two would show.
    for (DeviceModel* m : {&model, &twin}) {
        QString error;
        // The local variable json hides the helper of the same name, hence the leading colons.
        QVERIFY2(m->loadConfig(::json(before), &error), qPrintable(error));
        QVERIFY(m->openWindow(win(0, 1, 0, 1920, 0, 640, 360)).ok);
        QVERIFY(m->saveScene(0, QStringLiteral("Kept")).ok);
    }
    // Good sections beside the bad one: none of them may take effect.
    QJsonObject bad = ::json(R"({"device":{"name":"Half"},"accounts":[{"name":"half","password":"halfpass"}]})");
    const QJsonObject row = ::json(json);
    // A section of the row replaces a good one with the same key; a row about "device" still has
    // the good accounts beside it, and the reverse.
    for (auto it = row.constBegin(); it != row.constEnd(); ++it)
        bad.insert(it.key(), it.value());
    // Taken after the changes made by operation, so a loader that falls back to the factory state
    // on an error would fail as well.
    const QString expected = snapshot(model);
    QSignalSpy spy(&model, &DeviceModel::changed);
    QString error;
    QVERIFY(!model.loadConfig(bad, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
    QCOMPARE(snapshot(model), expected);
    // Clients must not be told of a change that did not happen, not even of one that was undone
    // again.
    QCOMPARE(spy.count(), 0);
    QVERIFY(model.login(QStringLiteral("wexor"), QStringLiteral("before1"), nullptr).ok);
    // The factory state, which a reset returns to, is the one of the good load.
    QVERIFY(model.restoreFactory().ok);
    // The window and the scene added by operation go away on both devices. If the bad document had
    // replaced the stored factory state, only the first device would now differ.
    QVERIFY(twin.restoreFactory().ok);
    QCOMPARE(snapshot(model), snapshot(twin));
}

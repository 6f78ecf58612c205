/*
 * Feeds requests straight into DecoderModel and checks the reply and the state left behind. A
 * request is a header plus a serialised protobuf body; ask builds the header and passes both to
 * handle together with a session, which carries the login from one request to the next. Code 1
 * means success, and the other codes checked here are refusals or failures set up by a test. Each
 * test function, and each data row, starts with a fresh model, so only the steps inside one
 * function build on each other.
 */
#include "DecoderModelTest.h"

#include "DecoderBodies.h"
#include "DecoderMessageTypes.h"
#include "DecoderModel.h"

#include <QJsonDocument>
#include <QtTest>

namespace pb = com::qz::protobuf;
namespace types = DecoderMessageTypes;

namespace {

// The stamp is an arbitrary fixed value; none of the tests here looks at it.
_DECODER_MSG_HEAD_T head(quint8 type, quint8 subtype, int size = 0)
{
    _DECODER_MSG_HEAD_T h;
    h.MSG_STAMP = 77;
    h.MSG_TYPE = type;
    h.MSG_SUBTYPE = subtype;
    h.MSG_SIZE = quint32(size);
    return h;
}

// Serves both to build request bodies and to take snapshots of model state that can be compared
// byte for byte.
QByteArray bytes(const google::protobuf::MessageLite& message)
{
    QByteArray body;
    DecoderBodies::serialize(message, &body);
    return body;
}

// Takes the size from the body, so header and body agree. The session is passed by reference, so a
// successful login is visible to the caller afterwards.
DecoderModel::Reply ask(DecoderModel& model, DecoderModel::Session& session, quint8 type, quint8 subtype,
                        const QByteArray& body = QByteArray())
{
    return model.handle(session, head(type, subtype, body.size()), body);
}

// Sets the session fields directly, so tests of other requests do not depend on the login request
// working.
DecoderModel::Session loggedIn()
{
    DecoderModel::Session session;
    session.loggedIn = true;
    session.user = QStringLiteral("wexor");
    return session;
}

QByteArray loginBody(const QString& user, const QString& password)
{
    pb::LoginRequest request;
    request.set_username(user.toStdString());
    request.set_password(password.toStdString());
    return bytes(request);
}

// Text that is not valid JSON gives an empty object, not an error, so a typo in a literal shows up
// later as a configuration without keys.
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

} // namespace

void DecoderModelTest::login_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("code");
    QTest::newRow("accepted") << loginBody("wexor", "wexor") << 1;
    QTest::newRow("unknown user") << loginBody("admin", "wexor") << 31;
    // The trailing space is the only difference: passwords are compared exactly, without trimming.
    QTest::newRow("wrong password") << loginBody("wexor", "wexor ") << 32;
    // Zero bytes are a valid protobuf message with both fields empty, so this is an unknown user
    // and not a body that fails to parse.
    QTest::newRow("empty account") << QByteArray() << 31;
    // The bytes announce a field of 9 bytes and then end.
    QTest::newRow("body does not parse") << QByteArray("\x0a\x09", 2) << int(DecoderModel::BadBody);
}

void DecoderModelTest::login()
{
    QFETCH(QByteArray, body);
    QFETCH(int, code);
    DecoderModel model;
    DecoderModel::Session session;
    const DecoderModel::Reply reply = ask(model, session, types::Login, 0, body);
    QCOMPARE(int(reply.code), code);
    // The session changes only on success; a refused login leaves it logged out.
    QCOMPARE(session.loggedIn, code == 1);
    QVERIFY(reply.body.isEmpty());
    QVERIFY(!reply.note.isEmpty());
    // The note must not repeat the password that was tried. The trailing space of the wrong
    // password tells it from the user name, so a note that puts a space right after the name fails
    // here too.
    QVERIFY(!reply.note.contains(QStringLiteral("wexor ")));
}

void DecoderModelTest::requestsBeforeLoginAreRefused_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("subtype");
    QTest::addColumn<int>("code");
    // Types and subtypes are written as plain numbers, so these rows do not shift along with the
    // constants in DecoderMessageTypes.
    QTest::newRow("version") << 3 << 7 << int(DecoderModel::NotLoggedIn);
    QTest::newRow("heartbeat") << 253 << 0 << int(DecoderModel::NotLoggedIn);
    QTest::newRow("network write") << 4 << 1 << int(DecoderModel::NotLoggedIn);
    QTest::newRow("camera") << 2 << 103 << int(DecoderModel::NotLoggedIn);
    // The request is looked up before the login is checked: an unknown one gets UnknownRequest
    // even from a session that is not logged in.
    QTest::newRow("no such request") << 9 << 9 << int(DecoderModel::UnknownRequest);
    QTest::newRow("camera code beyond 104") << 2 << 105 << int(DecoderModel::UnknownRequest);
}

void DecoderModelTest::requestsBeforeLoginAreRefused()
{
    QFETCH(int, type);
    QFETCH(int, subtype);
    QFETCH(int, code);
    DecoderModel model;
    DecoderModel::Session session;
    const DecoderModel::Reply reply = ask(model, session, quint8(type), quint8(subtype));
    QCOMPARE(int(reply.code), code);
    QVERIFY(reply.body.isEmpty());
}

// All steps work on one model, so each check relies on the writes before it. channel(2) is a
// position in the list, which matches channel number 2 in the built-in state.
void DecoderModelTest::decoderWrites()
{
    DecoderModel model;
    DecoderModel::Session session = loggedIn();
    pb::VideoSource gate;
    gate.set_name("Gate");
    // Layout 0: the channel's source is bound, the layout stays.
    QCOMPARE(int(ask(model, session, types::Write, types::DecoderConfig,
                     bytes(DecoderBodies::manageOf(DecoderBodies::channelSource(2, gate)))).code), 1);
    // 2 is the built-in layout, which the write must not touch.
    QCOMPARE(model.decoders().decoder(0).windowstyle(), 2);
    QCOMPARE(model.decoders().decoder(0).channel(2).videosource(0).name(), std::string("Gate"));
    // A new channel number joins the list.
    QCOMPARE(int(ask(model, session, types::Write, types::DecoderConfig,
                     bytes(DecoderBodies::manageOf(DecoderBodies::channelSource(9, gate)))).code), 1);
    // Four built-in channels plus number 9. The earlier write to channel 2 changed the existing
    // entry and added none.
    QCOMPARE(model.decoders().decoder(0).channel_size(), 5);
    // A layout sets it and leaves the sources.
    QCOMPARE(int(ask(model, session, types::Write, types::DecoderConfig,
                     bytes(DecoderBodies::manageOf(DecoderBodies::windowStyle(3)))).code), 1);
    QCOMPARE(model.decoders().decoder(0).windowstyle(), 3);
    // The source bound by the first write is still there after the layout change.
    QCOMPARE(model.decoders().decoder(0).channel(2).videosource_size(), 1);
    // Closing unbinds; closing an unbound or unknown channel is no error.
    QCOMPARE(int(ask(model, session, types::Write, types::CloseChannel, bytes(DecoderBodies::closeChannel(2))).code), 1);
    // Only the source goes; the channel entry stays in the list.
    QCOMPARE(model.decoders().decoder(0).channel(2).videosource_size(), 0);
    QCOMPARE(int(ask(model, session, types::Write, types::CloseChannel, bytes(DecoderBodies::closeChannel(40))).code), 1);
    // The reads hand the state back.
    pb::DecoderManage read;
    QVERIFY(DecoderBodies::parse(ask(model, session, types::Read, types::DecoderConfig).body, &read));
    QCOMPARE(read.decoder(0).windowstyle(), 3);
}

void DecoderModelTest::refusedDecoderWritesChangeNothing_data()
{
    QTest::addColumn<int>("subtype");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("code");
    // Decoder 3 does not exist in the built-in state. In the first row it follows an entry of the
    // kind decoderWrites sees accepted, so applying entries one by one would leave the first one
    // behind. The whole write has to be checked before any of it is stored.
    pb::Decoder other = DecoderBodies::windowStyle(5);
    other.set_decoderid(3);
    pb::DecoderManage both = DecoderBodies::manageOf(DecoderBodies::windowStyle(4));
    *both.add_decoder() = other;
    QTest::newRow("unknown decoder among two") << int(types::DecoderConfig) << bytes(both) << int(DecoderModel::Refused);
    pb::VideoSource source;
    QTest::newRow("negative channel") << int(types::DecoderConfig)
                                      << bytes(DecoderBodies::manageOf(DecoderBodies::channelSource(-1, source)))
                                      << int(DecoderModel::Refused);
    // A field of 5 bytes is announced and only one follows.
    QTest::newRow("body does not parse") << int(types::DecoderConfig) << QByteArray("\x0a\x05\x10", 3) << int(DecoderModel::BadBody);
    QTest::newRow("close on an unknown decoder") << int(types::CloseChannel) << bytes(DecoderBodies::manageOf(other))
                                                 << int(DecoderModel::Refused);
}

void DecoderModelTest::refusedDecoderWritesChangeNothing()
{
    QFETCH(int, subtype);
    QFETCH(QByteArray, body);
    QFETCH(int, code);
    DecoderModel model;
    DecoderModel::Session session = loggedIn();
    // The snapshot covers the whole decoder state, so a change in a field nobody thought of is
    // caught as well.
    const QByteArray before = bytes(model.decoders());
    QCOMPARE(int(ask(model, session, types::Write, quint8(subtype), body).code), code);
    QCOMPARE(bytes(model.decoders()), before);
}

void DecoderModelTest::networkWrite_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("code");
    QTest::newRow("loopback") << "127.5.6.7" << 1;
    QTest::newRow("private") << "192.168.1.250" << int(DecoderModel::Refused);
    QTest::newRow("public") << "8.8.8.8" << int(DecoderModel::Refused);
    QTest::newRow("IPv6 loopback") << "::1" << int(DecoderModel::Refused);
    QTest::newRow("name") << "localhost" << int(DecoderModel::Refused);
    QTest::newRow("empty") << "" << int(DecoderModel::Refused);
}

void DecoderModelTest::networkWrite()
{
    QFETCH(QString, host);
    QFETCH(int, code);
    DecoderModel model;
    DecoderModel::Session session = loggedIn();
    pb::NetworkConfig config;
    config.set_hostaddr(host.toStdString());
    // The MAC serves as a marker: it turns up in the model only if the configuration was stored.
    config.set_mac("00:11:22:33:44:55");
    const DecoderModel::Reply reply = ask(model, session, types::Write, types::Network, bytes(config));
    QCOMPARE(int(reply.code), code);
    // An accepted write tells the caller to close the connection after the answer and names the
    // address to move to. A refusal sets neither.
    QCOMPARE(reply.closeAfter, code == 1);
    QCOMPARE(reply.moveTo, code == 1 ? host : QString());
    QCOMPARE(model.network().mac() == "00:11:22:33:44:55", code == 1);
}

void DecoderModelTest::viewModeAndCamera()
{
    DecoderModel model;
    DecoderModel::Session session = loggedIn();
    QCOMPARE(int(ask(model, session, types::Command, types::CommandViewMode, QByteArray::fromHex("020103")).code), 1);
    // The same body cut to two bytes is refused.
    QCOMPARE(int(ask(model, session, types::Command, types::CommandViewMode, QByteArray::fromHex("0201")).code),
             int(DecoderModel::BadBody));
    // Only the accepted body was recorded.
    QCOMPARE(model.viewModes(), QList<QByteArray>{QByteArray::fromHex("020103")});
    pb::VideoSource source;
    source.set_name("PTZ");
    QCOMPARE(int(ask(model, session, types::Command, 102, bytes(source)).code), 1);
    // A lone 0xff is an unfinished varint, so the body cannot parse and the command is not
    // recorded: the list still holds one entry.
    QCOMPARE(int(ask(model, session, types::Command, 102, QByteArray("\xff", 1)).code), int(DecoderModel::BadBody));
    QCOMPARE(model.cameraCommands().size(), 1);
    QCOMPARE(model.cameraCommands().first().code, 102);
    QCOMPARE(int(ask(model, session, types::Command, types::CommandReboot).code), 1);
    QCOMPARE(model.rebootCount(), 1);
}

void DecoderModelTest::failTheNthRequest()
{
    DecoderModel model;
    DecoderModel::Session session = loggedIn();
    // The second version read is to fail with code 9 and the body "why". Traced below: the first
    // read gives 1, the network read is not counted, the second version read gives 9, and the
    // third gives 1 again, so the failure is used up once it has struck.
    model.failRequest(types::Read, types::Version, 9, 2, QByteArray("why"));
    QCOMPARE(int(ask(model, session, types::Read, types::Version).code), 1);
    // Other requests do not count.
    QCOMPARE(int(ask(model, session, types::Read, types::Network).code), 1);
    const DecoderModel::Reply failed = ask(model, session, types::Read, types::Version);
    QCOMPARE(int(failed.code), 9);
    QCOMPARE(failed.body, QByteArray("why"));
    QCOMPARE(int(ask(model, session, types::Read, types::Version).code), 1);
    // A failure without effect, even before the login.
    model.failRequest(types::Login, 0, 40);
    DecoderModel::Session fresh;
    // The account is right, yet the code is the one set up, and the session stays logged out: the
    // login itself is not carried out.
    QCOMPARE(int(ask(model, fresh, types::Login, 0, loginBody("wexor", "wexor")).code), 40);
    QVERIFY(!fresh.loggedIn);
}

void DecoderModelTest::factoryResetRestoresTheConfiguredState()
{
    DecoderModel model;
    // A loaded configuration becomes the state that a factory reset goes back to. A null error
    // pointer is allowed.
    QVERIFY(model.loadConfig(json(R"({"sourceGroups": [{"groupname": "Configured"}]})"), nullptr));
    DecoderModel::Session session = loggedIn();
    // An empty message serialises to zero bytes and is still a valid write: it replaces the list
    // with an empty one, so the reset has something to restore.
    QCOMPARE(int(ask(model, session, types::Write, types::VideoSources, bytes(pb::VideoSourceGroupManage())).code), 1);
    QCOMPARE(model.sourceGroups().videosourcegroup_size(), 0);
    QCOMPARE(int(ask(model, session, types::Command, types::CommandFactory).code), 1);
    // The group from the configuration returns, not a built-in one.
    QCOMPARE(model.sourceGroups().videosourcegroup(0).groupname(), std::string("Configured"));
    QCOMPARE(model.factoryResetCount(), 1);
}

void DecoderModelTest::config()
{
    DecoderModel model;
    model.setListenAddress(QStringLiteral("127.9.9.9"), 5123);
    QString error;
    // The file gives an address and a port of its own, which the second setListenAddress call has
    // to override. Device types are given once by name and once by number.
    QVERIFY2(model.loadConfig(json(R"({
        "network": {"hostaddr": "127.1.1.1", "mac": "AA:BB:CC:DD:EE:FF", "port": 1},
        "version": {"version": "V9", "updateTime": "today"},
        "sourceGroups": [{"groupname": "G", "videosource": [{"name": "s", "devicetype": "SONY", "mediaport": 8554},
                                                           {"name": "t", "devicetype": 20}]}],
        "decoders": [{"decoderid": 4, "windowstyle": 8, "channel": [{"channelid": 63, "videosource": [{"name": "u"}]}]}],
        "onvif": []})"), &error), qPrintable(error));
    QCOMPARE(model.network().mac(), std::string("AA:BB:CC:DD:EE:FF"));
    QCOMPARE(model.version().version(), std::string("V9"));
    QCOMPARE(model.sourceGroups().videosourcegroup(0).videosource(0).devicetype(), pb::SONY);
    QCOMPARE(model.sourceGroups().videosourcegroup(0).videosource(0).mediaport(), 8554);
    QCOMPARE(int(model.sourceGroups().videosourcegroup(0).videosource(1).devicetype()), 20);
    // The list in the file replaces the built-in decoders: number 4 is in first place, and its
    // first channel is the one from the file.
    QCOMPARE(model.decoders().decoder(0).decoderid(), 4);
    QCOMPARE(model.decoders().decoder(0).channel(0).videosource(0).name(), std::string("u"));
    // A list that is present but empty clears the results, unlike a part that is left out.
    QCOMPARE(model.onvifResults().videosource_size(), 0);
    // Left out: the built-in submask; where it listens wins over the file.
    QCOMPARE(model.network().submask(), std::string("255.0.0.0"));
    model.setListenAddress(QStringLiteral("127.9.9.9"), 5123);
    QCOMPARE(model.network().hostaddr(), std::string("127.9.9.9"));
    QCOMPARE(model.network().port(), 5123);
}

// Each message is a piece of the expected error and begins with the path to the bad value, with
// list positions counted from 0, so a user can find the place in a nested file.
void DecoderModelTest::badConfig_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown part") << QByteArray(R"({"decoder": []})") << "unknown key \"decoder\"";
    QTest::newRow("misspelt field") << QByteArray(R"({"network": {"hostadr": "127.0.0.1"}})") << "network: unknown key \"hostadr\"";
    // A number in quotes is not converted.
    QTest::newRow("text for a number") << QByteArray(R"({"network": {"port": "80"}})") << "network.port: must be a whole number";
    QTest::newRow("fraction") << QByteArray(R"({"decoders": [{"windowstyle": 1.5}]})") << "decoders[0].windowstyle";
    // 4294967296 is 2 to the power of 32; cut to 32 bits it would become 0 and pass as a valid
    // number.
    QTest::newRow("number beyond 32 bits") << QByteArray(R"({"decoders": [{"decoderid": 4294967296}]})") << "decoders[0].decoderid";
    QTest::newRow("number for a text") << QByteArray(R"({"version": {"version": 2}})") << "version.version: must be a text";
    QTest::newRow("unknown maker") << QByteArray(R"({"onvif": [{"devicetype": "ACME"}]})") << "onvif[0].devicetype: \"ACME\"";
    QTest::newRow("deep key") << QByteArray(R"({"decoders": [{"channel": [{"videosource": [{"nmae": "x"}]}]}]})")
                              << "decoders[0].channel[0].videosource[0]: unknown key \"nmae\"";
    QTest::newRow("object for a list") << QByteArray(R"({"sourceGroups": {}})") << "sourceGroups: must be a list";
    QTest::newRow("list for an object") << QByteArray(R"({"version": []})") << "version: must be an object";
}

void DecoderModelTest::badConfig()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    DecoderModel model;
    // A snapshot of three parts of the model, joined into one byte array. A failed load must leave
    // them exactly as they were, so no part may be stored before the whole file has been checked.
    const QByteArray before = bytes(model.decoders()) + bytes(model.network()) + bytes(model.version());
    QString error;
    QVERIFY(!model.loadConfig(QJsonDocument::fromJson(text).object(), &error));
    // Looks for the text anywhere in the error, since some rows give only its beginning.
    QVERIFY2(error.contains(message), qPrintable(error));
    QCOMPARE(bytes(model.decoders()) + bytes(model.network()) + bytes(model.version()), before);
}

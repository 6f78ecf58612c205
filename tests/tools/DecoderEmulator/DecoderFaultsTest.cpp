/*
 * Checks how DecoderFaults turns a request head and a model's reply into the steps sent back, each
 * with bytes, a pause and a close flag, and how text commands set those faults on an emulator. The
 * shaping tests set the knobs, call shape() and read the bytes back through DecoderFrameReader, so
 * they judge the answer as a peer would receive it. The last tests go through
 * DecoderControlChannel instead and look at its replies and the knobs it changed.
 */
#include "DecoderFaultsTest.h"

#include "DecoderBodies.h"
#include "DecoderControlChannel.h"
#include "DecoderEmulator.h"
#include "DecoderFaults.h"
#include "DecoderFrameReader.h"
#include "DecoderHeadCodec.h"
#include "DecoderMessageTypes.h"

#include <QtTest>

namespace pb = com::qz::protobuf;
namespace types = DecoderMessageTypes;

namespace {

// The stamp takes 40 bits, so an answer that echoed only 32 of them would not match it.
_DECODER_MSG_HEAD_T request(quint8 type, quint8 subtype)
{
    _DECODER_MSG_HEAD_T h;
    h.MSG_STAMP = 0x1122334455ull;
    h.MSG_TYPE = type;
    h.MSG_SUBTYPE = subtype;
    return h;
}

DecoderModel::Reply reply(quint8 code, const QByteArray& body)
{
    DecoderModel::Reply r;
    r.code = code;
    r.body = body;
    return r;
}

// Keeps the byte stream only; pauses and close flags are lost, so tests of timing look at the
// steps themselves.
QByteArray joined(const QList<DecoderFaults::Step>& steps)
{
    QByteArray bytes;
    for (const DecoderFaults::Step& step : steps)
        bytes += step.bytes;
    return bytes;
}

// Stops at the first status other than Frame. Zero frames can therefore mean an incomplete frame
// or one the reader rejects, and leftover bytes are not reported.
QList<DecoderFrameReader::Frame> frames(const QByteArray& bytes)
{
    DecoderFrameReader reader;
    reader.append(bytes);
    QList<DecoderFrameReader::Frame> found;
    DecoderFrameReader::Frame frame;
    while (reader.next(&frame) == DecoderFrameReader::Status::Frame)
        found.append(frame);
    return found;
}

} // namespace

void DecoderFaultsTest::plainAnswer()
{
    DecoderFaults faults;
    const QList<DecoderFaults::Step> steps = faults.shape(request(3, 7), reply(1, QByteArray("body")));
    QCOMPARE(steps.size(), 1);
    QCOMPARE(steps.first().pauseMs, 0);
    QVERIFY(!steps.first().close);
    const QList<DecoderFrameReader::Frame> answer = frames(steps.first().bytes);
    QCOMPARE(answer.size(), 1);
    QCOMPARE(answer.first().head.MSG_STAMP, 0x1122334455ull);
    QCOMPARE(int(answer.first().head.MSG_TYPE), 3);
    QCOMPARE(int(answer.first().head.MSG_SUBTYPE), 7);
    QCOMPARE(int(answer.first().head.MSG_RET_CODE), 1);
    QCOMPARE(answer.first().body, QByteArray("body"));
    // The head is 24 bytes long and its last eight are zero in a plain answer.
    QCOMPARE(answer.first().headBytes.mid(16), QByteArray(8, '\0'));
    faults.delayMs = 250;
    // The delay becomes the pause of the first step, and a reply with an empty body still produces
    // that step.
    QCOMPARE(faults.shape(request(3, 7), reply(1, QByteArray())).first().pauseMs, 250);
}

void DecoderFaultsTest::silence()
{
    DecoderFaults faults;
    faults.heartbeats = DecoderFaults::Heartbeats::Ignore;
    // An empty list means nothing is sent. Ignore silences heartbeats alone, as the ordinary
    // request on the next line shows, whereas stalled silences that one too.
    QVERIFY(faults.shape(request(types::Heartbeat, 0), reply(1, QByteArray())).isEmpty());
    QCOMPARE(faults.shape(request(3, 7), reply(1, QByteArray())).size(), 1);
    faults.stalled = true;
    QVERIFY(faults.shape(request(3, 7), reply(1, QByteArray())).isEmpty());
}

void DecoderFaultsTest::heartbeatCode()
{
    DecoderFaults faults;
    faults.heartbeats = DecoderFaults::Heartbeats::Code;
    faults.heartbeatCode = 7;
    // The configured 7 replaces the code of a heartbeat that would have succeeded with 1. A
    // refusal such as 30 is kept, and requests other than heartbeats are not touched.
    QCOMPARE(int(frames(joined(faults.shape(request(types::Heartbeat, 0), reply(1, QByteArray())))).first().head.MSG_RET_CODE), 7);
    // Before the login the refusal stands.
    QCOMPARE(int(frames(joined(faults.shape(request(types::Heartbeat, 0), reply(30, QByteArray())))).first().head.MSG_RET_CODE), 30);
    QCOMPARE(int(frames(joined(faults.shape(request(3, 7), reply(1, QByteArray())))).first().head.MSG_RET_CODE), 1);
}

void DecoderFaultsTest::splitAndTrickle()
{
    DecoderFaults faults;
    faults.splitHeaderMs = 150;
    faults.trickleBytes = 3;
    faults.trickleMs = 20;
    const QByteArray body("0123456789");
    const QList<DecoderFaults::Step> steps = faults.shape(request(3, 3), reply(1, body));
    // Two header pieces, then four body pieces of at most three bytes.
    QCOMPARE(steps.size(), 6);
    // The 24-byte head is halved, and the second half waits 150 ms. The ten body bytes then go out
    // as 3 + 3 + 3 + 1, which leaves "9" for the sixth step.
    QCOMPARE(steps.at(0).bytes.size(), 12);
    QCOMPARE(steps.at(1).pauseMs, 150);
    QCOMPARE(steps.at(1).bytes.size(), 12);
    QCOMPARE(steps.at(2).pauseMs, 20);
    QCOMPARE(steps.at(5).bytes, QByteArray("9"));
    // Put together again the pieces form one intact frame: splitting changes the timing, not the
    // content.
    QCOMPARE(frames(joined(steps)).first().body, body);
}

// The frameCount column is what the reader gets out of the answer: 2 when a foreign frame is sent
// along with the real one, 1 when the framing is sound but the body is not, 0 when no frame can be
// completed. The closes column tells whether the last step ends the connection.
void DecoderFaultsTest::spoiltAnswers_data()
{
    QTest::addColumn<int>("mangle");
    QTest::addColumn<int>("frameCount");
    QTest::addColumn<bool>("closes");
    QTest::newRow("foreign stamp") << int(DecoderFaults::Mangle::ForeignStamp) << 2 << false;
    QTest::newRow("foreign type") << int(DecoderFaults::Mangle::ForeignType) << 2 << false;
    QTest::newRow("huge size") << int(DecoderFaults::Mangle::HugeSize) << 0 << false;
    QTest::newRow("bad body") << int(DecoderFaults::Mangle::BadBody) << 1 << false;
    QTest::newRow("bad utf-8") << int(DecoderFaults::Mangle::BadUtf8) << 1 << false;
    QTest::newRow("cut") << int(DecoderFaults::Mangle::Cut) << 0 << true;
}

void DecoderFaultsTest::spoiltAnswers()
{
    // The enum travels as an int and is cast back, so it needs no metatype declaration.
    QFETCH(int, mangle);
    QFETCH(int, frameCount);
    QFETCH(bool, closes);
    DecoderFaults faults;
    faults.next = DecoderFaults::Mangle(mangle);
    pb::VersionInfo version;
    version.set_version("V1");
    QByteArray body;
    // The body starts out as a valid message, so a parse failure further down comes from the
    // spoiling.
    QVERIFY(DecoderBodies::serialize(version, &body));
    // A heartbeat passes untouched and leaves the spoiling for the next answer.
    QCOMPARE(frames(joined(faults.shape(request(types::Heartbeat, 0), reply(1, QByteArray())))).size(), 1);
    const QList<DecoderFaults::Step> steps = faults.shape(request(3, 7), reply(1, body));
    QCOMPARE(steps.last().close, closes);
    const QList<DecoderFrameReader::Frame> answer = frames(joined(steps));
    QCOMPARE(answer.size(), frameCount);
    if (frameCount == 2) {
        // The foreign frame goes first and differs in stamp or type, depending on the row; the
        // real answer follows with its body unharmed. A client has to skip the first to find the
        // second.
        QVERIFY(answer.at(0).head.MSG_STAMP != 0x1122334455ull || answer.at(0).head.MSG_TYPE != 3);
        QCOMPARE(answer.at(1).body, body);
    }
    // The head still decodes, and only its size field is out of bounds, which is why the reader
    // yields no frame for this row.
    if (DecoderFaults::Mangle(mangle) == DecoderFaults::Mangle::HugeSize) {
        _DECODER_MSG_HEAD_T head;
        QVERIFY(DecoderHeadCodec::decode(joined(steps), &head));
        QCOMPARE(head.MSG_SIZE, DecoderFaults::HugeSize);
    }
    // The frame arrives whole here, and the damage shows only when the body is parsed.
    if (frameCount == 1) {
        pb::VersionInfo read;
        QVERIFY(!DecoderBodies::parse(answer.first().body, &read));
    }
    // Once only.
    QCOMPARE(faults.next, DecoderFaults::Mangle::None);
    // The spoilt answer has used up the setting, so the same request now gets its plain answer.
    QCOMPARE(frames(joined(faults.shape(request(3, 7), reply(1, body)))).first().body, body);
}

// Each row pairs a read subtype with the message its answer carries. The names in the second
// column are the keys of the map in the test, and a name missing there would yield a null target.
void DecoderFaultsTest::badUtf8BodiesDoNotParse_data()
{
    QTest::addColumn<int>("subtype");
    QTest::addColumn<QString>("message");
    QTest::newRow("network") << int(types::Network) << "network";
    QTest::newRow("onvif") << int(types::OnvifSearch) << "group";
    QTest::newRow("sources") << int(types::VideoSources) << "groups";
    QTest::newRow("decoders") << int(types::DecoderConfig) << "decoders";
    QTest::newRow("version") << int(types::Version) << "version";
}

void DecoderFaultsTest::badUtf8BodiesDoNotParse()
{
    QFETCH(int, subtype);
    QFETCH(QString, message);
    pb::NetworkConfig network;
    pb::VideoSourceGroup group;
    pb::VideoSourceGroupManage groups;
    pb::DecoderManage decoders;
    pb::VersionInfo version;
    // A data row cannot carry a message type, so it names one of these objects, through which
    // parse() learns what to read.
    const QMap<QString, google::protobuf::MessageLite*> targets = {
        {"network", &network}, {"group", &group}, {"groups", &groups}, {"decoders", &decoders}, {"version", &version}};
    const QByteArray body = DecoderFaults::badUtf8Body(request(types::Read, quint8(subtype)));
    QVERIFY(!DecoderBodies::parse(body, targets.value(message)));
    // The same bytes with sound UTF-8 parse: it is the text that fails them.
    QByteArray sound = body;
    // The replacement is also two bytes long, so the length prefixes in the body stay right. Had
    // the body not held these bytes, nothing would be replaced and the second parse would fail
    // like the first.
    sound.replace(QByteArray("\xff\xfe", 2), QByteArray("ok"));
    QVERIFY(DecoderBodies::parse(sound, targets.value(message)));
}

void DecoderFaultsTest::addressChangeClosesAfterTheAnswer()
{
    DecoderFaults faults;
    faults.trickleBytes = 1;
    DecoderModel::Reply moved = reply(1, QByteArray("ab"));
    moved.closeAfter = true;
    moved.moveTo = QStringLiteral("127.3.3.3");
    const QList<DecoderFaults::Step> steps = faults.shape(request(4, 1), moved);
    // One step for the head and one for each of the two body bytes. The close flag and the new
    // address sit on the last step, so the client has the whole answer before the connection goes.
    QCOMPARE(steps.size(), 3);
    QVERIFY(!steps.first().close);
    QVERIFY(steps.last().close);
    QCOMPARE(steps.last().moveTo, QStringLiteral("127.3.3.3"));
}

// The answer column holds the expected beginning of the reply, which lets the usage rows leave out
// the rest of the text.
void DecoderFaultsTest::controlCommands_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("answer");
    QTest::newRow("fail") << "fail 3 7 5" << "ok";
    QTest::newRow("fail nth with body") << "fail 3 7 5 2 a0b1" << "ok";
    // A return code has to fit one byte, so 256 is the first value refused.
    QTest::newRow("fail bad code") << "fail 3 7 256" << "error: usage: fail";
    // Three hex digits do not make whole bytes.
    QTest::newRow("fail odd hex") << "fail 3 7 5 1 abc" << "error: usage: fail";
    QTest::newRow("stall") << "stall on" << "ok";
    QTest::newRow("stall bad") << "stall maybe" << "error: usage: stall";
    QTest::newRow("heartbeat code") << "heartbeat 7" << "ok";
    QTest::newRow("heartbeat ignore") << "heartbeat ignore" << "ok";
    QTest::newRow("heartbeat bad") << "heartbeat 300" << "error: usage: heartbeat";
    QTest::newRow("delay") << "delay 20" << "ok";
    QTest::newRow("delay negative") << "delay -1" << "error: usage: delay";
    QTest::newRow("split off") << "split-header off" << "ok";
    QTest::newRow("trickle") << "trickle 4 10" << "ok";
    QTest::newRow("trickle zero bytes") << "trickle 0 10" << "error: usage: trickle";
    QTest::newRow("next") << "next bad-utf8" << "ok";
    QTest::newRow("next unknown") << "next sideways" << "error: usage: next";
    QTest::newRow("unsolicited") << "unsolicited 00ff" << "ok";
    QTest::newRow("unsolicited not hex") << "unsolicited zz" << "error: usage: unsolicited";
    QTest::newRow("drop") << "drop" << "ok";
    QTest::newRow("journal") << "journal 3" << "0 frame(s) received, 0 heartbeat(s)";
    QTest::newRow("journal bad") << "journal many" << "error: usage: journal";
    QTest::newRow("status") << "status" << "listening on";
    // The command word is matched without regard to case.
    QTest::newRow("upper case") << "STALL off" << "ok";
    QTest::newRow("unknown") << "explode" << "error: unknown command \"explode\"";
    QTest::newRow("blank") << "   " << "";
}

void DecoderFaultsTest::controlCommands()
{
    QFETCH(QString, line);
    QFETCH(QString, answer);
    // A fresh emulator for each row keeps the faults set by one command out of the next. It is
    // never started, so no port is taken and no client is connected when drop or journal runs.
    DecoderEmulator emulator;
    DecoderControlChannel channel(&emulator);
    const QString reply = channel.execute(line);
    // Every string starts with the empty one, so a blank line needs the separate check that the
    // reply is empty too.
    QVERIFY2(answer.isEmpty() ? reply.isEmpty() : reply.startsWith(answer), qPrintable(reply));
}

void DecoderFaultsTest::helpListsEveryCommand()
{
    DecoderEmulator emulator;
    DecoderControlChannel channel(&emulator);
    const QString help = channel.execute(QStringLiteral("help"));
    // Fragments of the help text, looked up literally: rewording the help means changing them
    // here. A missing one is named in the failure message.
    for (const char* command : {"journal", "fail TYPE SUBTYPE CODE", "stall on|off", "heartbeat answer|ignore|CODE",
                                "delay MS", "split-header", "trickle", "next foreign-stamp", "unsolicited HEX", "drop",
                                "status", "quit"})
        QVERIFY2(help.contains(QLatin1String(command)), command);
    // The knobs land where the server reads them.
    QCOMPARE(channel.execute(QStringLiteral("trickle 5 7")), QStringLiteral("ok"));
    // The first number is the piece size in bytes, the second the pause in milliseconds; different
    // values would reveal a swap.
    QCOMPARE(emulator.faults().trickleBytes, 5);
    QCOMPARE(emulator.faults().trickleMs, 7);
    QCOMPARE(channel.execute(QStringLiteral("next cut")), QStringLiteral("ok"));
    // Still set, because no answer has been shaped since the command.
    QCOMPARE(emulator.faults().next, DecoderFaults::Mangle::Cut);
}

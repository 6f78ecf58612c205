// Every decoder operation against the emulator: the frames as the decoder
// receives them (header bytes, bodies cross-checked with protoc --decode),
// what it hands back, and how each one fails.

#include "DecoderBodies.h"
#include "DecoderLink.h"
#include "DecoderMessageTypes.h"
#include "LogCapture.h"
#include "LoopbackHost.h"
#include "Mirandel/DecoderCommunication.h"

#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

#include <functional>

namespace pb = com::qz::protobuf;
namespace types = DecoderMessageTypes;

using Operation = std::function<bool(DecoderCommunication*)>;
// Runs the operations of DecoderCommunication against an emulated decoder and checks the frame in
// the peer's journal, the result handed back and the warning logged on failure. A DecoderLink in
// each test holds both ends: open() makes them ready at once, while startPeer() followed by
// login() leaves room to load a configuration in between. The emulator's model is read and changed
// inside peer().call(), and results are carried out through captured locals. Operations travel
// through the test tables as std::function values, and this registration is what lets
// QTest::addColumn and QFETCH handle that type.
Q_DECLARE_METATYPE(Operation)

namespace {

// Searches for a fragment, so whatever else a log line contains does not matter. With nothing
// captured the answer is false.
bool logged(const LogCapture& capture, const QString& fragment)
{
    for (const QString& line : capture.lines()) {
        if (line.contains(fragment))
            return true;
    }
    return false;
}

// protoc's own reading of a body, in its text format.
QString protocDecode(const QString& message, const QByteArray& body)
{
    // A separate program reads the body, so an encoding mistake that client and emulator had in
    // common would still show. The .proto names are looked up in the directory given with -I.
    QProcess protoc;
    protoc.start(QStringLiteral(PROTOC_PROGRAM),
                 {QStringLiteral("--decode=com.qz.protobuf.") + message, QStringLiteral("-I"),
                  QStringLiteral(DECODER_PROTO_DIR), QStringLiteral("DecoderProto.proto"),
                  QStringLiteral("NetworkConfigProto.proto"), QStringLiteral("VideoSourceProto.proto")});
    // Errors are returned as text instead of failing here. The caller compares the result with the
    // expected decoding, so the error appears in its failure message.
    if (!protoc.waitForStarted(10000))
        return QStringLiteral("protoc did not start");
    protoc.write(body);
    // protoc reads standard input to its end. Without closing the channel it would keep waiting
    // for more and the wait below would run into its timeout.
    protoc.closeWriteChannel();
    // The exit code means something only after the process has finished, so the wait has to be
    // tested first.
    if (!protoc.waitForFinished(30000) || protoc.exitCode() != 0)
        return QStringLiteral("protoc failed: ") + QString::fromUtf8(protoc.readAllStandardError());
    return QString::fromUtf8(protoc.readAllStandardOutput());
}

// The source shared by several rows. Its four values are repeated in the expected protoc texts, so
// a change here has to be made there too.
pb::VideoSource camera()
{
    pb::VideoSource source;
    source.set_name("Gate");
    source.set_devicetype(pb::HIKVISION);
    source.set_addr("127.0.10.3");
    source.set_mediaport(554);
    return source;
}

// Replaces the emulator's configuration and tells whether it was accepted. The flag is a local
// captured by reference and read right after call(), which therefore has to return after the
// lambda has run.
bool loadConfig(DecoderPeer& peer, const QByteArray& json)
{
    bool loaded = false;
    peer.call([&](DecoderEmulator& emulator) {
        QString error;
        // JSON that does not parse gives an empty object here, so a typing mistake in a test
        // reaches loadConfig as an empty configuration and not as a syntax error.
        loaded = emulator.model().loadConfig(QJsonDocument::fromJson(json).object(), &error);
        if (!loaded)
            qWarning("%s", qPrintable(error));
    });
    return loaded;
}

} // namespace

class MirandelOperationsTest : public QObject
{
    Q_OBJECT

private slots:
    void framesAsTheDecoderReceivesThem_data();
    void framesAsTheDecoderReceivesThem();
    void heartbeatFrame();
    void cameraControlHeader();
    void readNetworkSettings();
    void readsHandBackTheDecodersState();
    void decoderChoiceSkipsOthers();
    void nullTargetSendsNothing_data();
    void nullTargetSendsNothing();
    void emptyAnswerGivesAnEmptyMessage();
    void unreadableAnswersFail_data();
    void unreadableAnswersFail();
    void refusedOperationsLogTheirWarning_data();
    void refusedOperationsLogTheirWarning();
    void channelLayoutOnTheDecoder();
    void writingTheNetworkMovesTheDecoder();
    void networkOutsideLoopbackIsRefused();
    void operationsOnAClosedLinkFail();
};

void MirandelOperationsTest::framesAsTheDecoderReceivesThem_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("subtype");
    // The last three columns work together. With a message name the body is decoded by protoc and
    // compared with the text; with bytes it is also compared exactly. With neither, the frame must
    // carry no body.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("decoded");

    QTest::newRow("reboot") << Operation([](DecoderCommunication* d) { return d->reboot(); }) << 2 << 1 << QString()
                            << QByteArray() << QString();
    QTest::newRow("restoreFactory") << Operation([](DecoderCommunication* d) { return d->restoreFactory(); }) << 2 << 2
                                    << QString() << QByteArray() << QString();
    // The body is not in argument order: the second argument goes first, so 1, 2, 3 is sent as 02
    // 01 03.
    QTest::newRow("setViewMode(1, 2, 3)") << Operation([](DecoderCommunication* d) { return d->setViewMode(1, 2, 3); })
                                          << 2 << 5 << QString() << QByteArray::fromHex("020103") << QString();
    // 0a 02 opens field 1, the decoder, with two bytes; 10 03 is its field 2, the window style,
    // with value 3. No channel is sent along.
    QTest::newRow("setWindowStyle(3)")
        << Operation([](DecoderCommunication* d) { return d->setWindowStyle(DECODER_WINDOW_STYLE_3X3); }) << 4 << 4
        << "DecoderManage" << QByteArray::fromHex("0a021003") << "decoder {\n  windowstyle: 3\n}\n";
    // Three levels: 0a 04 is the decoder with four bytes, 1a 02 a channel in its field 3 with two
    // bytes, 08 02 the channel number 2. The subtype is 6, while the other decoder settings in
    // this table use 4.
    QTest::newRow("closeChannel(2)") << Operation([](DecoderCommunication* d) { return d->closeChannel(2); }) << 4 << 6
                                     << "DecoderManage" << QByteArray::fromHex("0a041a020802")
                                     << "decoder {\n  channel {\n    channelid: 2\n  }\n}\n";
    // Sent with the same type and subtype as setWindowStyle, but with just the channel filled in.
    // The exact bytes are left open and the decoded text is compared.
    QTest::newRow("setChannelVideoSource(1)")
        << Operation([](DecoderCommunication* d) { return d->setChannelVideoSource(1, camera()); }) << 4 << 4
        << "DecoderManage" << QByteArray()
        << "decoder {\n  channel {\n    channelid: 1\n    videosource {\n      name: \"Gate\"\n      devicetype: HIKVISION\n"
           "      addr: \"127.0.10.3\"\n      mediaport: 554\n    }\n  }\n}\n";
    // The control code travels as the subtype, here 100 for stop, so the body holds nothing but
    // the camera.
    QTest::newRow("ptzControl stop") << Operation([](DecoderCommunication* d) { return d->ptzControl(DECODER_CONTROL_STOP, camera()); })
                                     << 2 << 100 << "VideoSource" << QByteArray()
                                     << "name: \"Gate\"\ndevicetype: HIKVISION\naddr: \"127.0.10.3\"\nmediaport: 554\n";
    QTest::newRow("setVideoSource") << Operation([](DecoderCommunication* d) {
        pb::VideoSourceGroupManage groups;
        pb::VideoSourceGroup* group = groups.add_videosourcegroup();
        group->set_groupname("Hall");
        *group->add_videosource() = camera();
        return d->setVideoSource(groups);
    }) << 4 << 3 << "VideoSourceGroupManage" << QByteArray()
       << "videosourcegroup {\n  groupname: \"Hall\"\n  videosource {\n    name: \"Gate\"\n    devicetype: HIKVISION\n"
          "    addr: \"127.0.10.3\"\n    mediaport: 554\n  }\n}\n";
    // The request has no body. The local message is there because a null target would keep the
    // frame from being sent.
    QTest::newRow("getVersion") << Operation([](DecoderCommunication* d) {
        pb::VersionInfo info;
        return d->getVersion(&info);
    }) << 3 << 7 << QString() << QByteArray() << QString();
}

void MirandelOperationsTest::framesAsTheDecoderReceivesThem()
{
    QFETCH(Operation, operation);
    QFETCH(int, type);
    QFETCH(int, subtype);
    QFETCH(QString, message);
    QFETCH(QByteArray, body);
    QFETCH(QString, decoded);
    DecoderLink link;
    QVERIFY(link.open());
    // Opening the link may already have left frames in the journal, and the count below expects
    // the operation's frame alone.
    link.peer().call([](DecoderEmulator& emulator) { emulator.clearJournal(); });
    QVERIFY(operation(link.decoder()));
    const QList<DecoderJournal::Entry> frames = link.peer().journal();
    QCOMPARE(frames.size(), 1);
    const DecoderJournal::Entry& frame = frames.first();
    // The 24-byte header starts with an 8-byte stamp. These are the 16 bytes after it: type,
    // subtype, two zeros, the body length as four little-endian bytes, then eight zeros.
    QByteArray expectedHead(16, '\0');
    expectedHead[0] = char(type);
    expectedHead[1] = char(subtype);
    qToLittleEndian<quint32>(quint32(frame.body.size()), expectedHead.data() + 4);
    // The stamp is not known in advance, so the comparison begins at byte 8.
    QCOMPARE(frame.headBytes.mid(8).toHex(), expectedHead.toHex());
    if (!body.isEmpty())
        QCOMPARE(frame.body.toHex(), body.toHex());
    if (!message.isEmpty())
        QCOMPARE(protocDecode(message, frame.body), decoded);
    else if (body.isEmpty())
        QVERIFY(frame.body.isEmpty());
}

void MirandelOperationsTest::heartbeatFrame()
{
    DecoderLink link;
    QVERIFY(link.open());
    // The client sends heartbeats on its own schedule, so the test runs the event loop for up to
    // 20 seconds until one arrives.
    QTRY_VERIFY_WITH_TIMEOUT(link.peer().heartbeats() >= 1, 20000);
    const DecoderJournal::Entry beat = link.peer().journal(types::Heartbeat, 0).first();
    QCOMPARE(beat.headBytes.size(), 24);
    // Checks the raw stamp against the parsed header, which fixes both its place at the start and
    // its little-endian order.
    QCOMPARE(qFromLittleEndian<quint64>(beat.headBytes.constData()), beat.head.MSG_STAMP);
    // Type fd, subtype 0 and length 0: a heartbeat is a header without a body.
    QCOMPARE(beat.headBytes.mid(8).toHex(), QByteArray("fd000000" "00000000" "0000000000000000"));
    QVERIFY(beat.body.isEmpty());
}

void MirandelOperationsTest::cameraControlHeader()
{
    DecoderLink link;
    QVERIFY(link.open());
    // A source whose serialisation is 30 bytes: one name of 28 letters.
    pb::VideoSource source;
    // 28 letters plus one tag byte and one length byte make 30, which must appear as 1e in the
    // length field below.
    source.set_name(std::string(28, 'c'));
    QVERIFY(link.decoder()->ptzControl(DECODER_CONTROL_MOVE_101, source));
    // Asking for one type and subtype leaves out the frames that opening the link produced.
    const QList<DecoderJournal::Entry> frames = link.peer().journal(types::Command, 101);
    QCOMPARE(frames.size(), 1);
    // 02 is the type, 65 is 101 in hex, and the length 30 is written low byte first as 1e 00 00
    // 00.
    QCOMPARE(frames.first().headBytes.mid(8).toHex(), QByteArray("02650000" "1e000000" "0000000000000000"));
    QList<DecoderModel::CameraCommand> commands;
    // The list is copied inside call() and examined afterwards, so the checks do not touch the
    // emulator's own state.
    link.peer().call([&](DecoderEmulator& emulator) { commands = emulator.model().cameraCommands(); });
    QCOMPARE(commands.size(), 1);
    QCOMPARE(commands.first().code, 101);
    QCOMPARE(commands.first().source.name(), source.name());
}

void MirandelOperationsTest::readNetworkSettings()
{
    DecoderLink link;
    QVERIFY(link.open());
    pb::NetworkConfig config;
    QVERIFY(link.decoder()->getNetworkPara(&config));
    // The decoder writes ":"; the caller always sees "-".
    QCOMPARE(QString::fromStdString(config.mac()), QStringLiteral("00-D8-61-35-66-FE"));
    QCOMPARE(QString::fromStdString(config.hostaddr()), link.peer().host());
    // QCOMPARE wants the same type on both sides, so the peer's port is cast to the int that the
    // message uses.
    QCOMPARE(config.port(), int(link.peer().port()));
    QCOMPARE(QString::fromStdString(config.submask()), QStringLiteral("255.0.0.0"));
}

// The expected names, counts and versions are those the emulator starts with, since no
// configuration is loaded here. A change to its starting state has to be followed in this test.
void MirandelOperationsTest::readsHandBackTheDecodersState()
{
    DecoderLink link;
    QVERIFY(link.open());
    DecoderCommunication* decoder = link.decoder();
    pb::VideoSourceGroupManage groups;
    QVERIFY(decoder->getVideoSource(&groups));
    QCOMPARE(groups.videosourcegroup_size(), 3);
    // A group without a name must come through as a group and not be dropped.
    QVERIFY(groups.videosourcegroup(2).groupname().empty());
    QCOMPARE(groups.videosourcegroup(0).videosource(1).devicetype(), pb::HIKVISION);

    pb::VideoSourceGroup found;
    QVERIFY(decoder->onvifSearch(&found));
    QCOMPARE(found.videosource_size(), 3);
    QCOMPARE(found.videosource(2).devicetype(), pb::UNIVIEW);
    QVERIFY(found.videosource(1).username().empty());

    pb::VersionInfo info;
    QVERIFY(decoder->getVersion(&info));
    QCOMPARE(QString::fromStdString(info.version()), QStringLiteral("MDC-EMU 1.0.0"));
    QCOMPARE(QString::fromStdString(info.updatetime()), QStringLiteral("2024-01-01 00:00:00"));

    pb::Decoder configuration;
    QVERIFY(decoder->getDecoder(&configuration));
    QCOMPARE(configuration.windowstyle(), 2);
    QCOMPARE(configuration.channel_size(), 4);
    QCOMPARE(configuration.channel(0).videosource(0).name(), std::string("Entrance"));
}

void MirandelOperationsTest::decoderChoiceSkipsOthers()
{
    DecoderLink link;
    QVERIFY(link.startPeer());
    // The entry with id 1 stands first, so taking simply the first one would give style 4. The
    // expected answer is id 0 with style 6.
    QVERIFY(loadConfig(link.peer(), R"({"decoders": [{"decoderid": 1, "windowstyle": 4},
                                                    {"decoderid": 0, "windowstyle": 6}]})"));
    QVERIFY(link.login());
    pb::Decoder configuration;
    QVERIFY(link.decoder()->getDecoder(&configuration));
    QCOMPARE(configuration.decoderid(), 0);
    QCOMPARE(configuration.windowstyle(), 6);

    // Now id 0 is missing altogether. The other entry must not be used in its place, and the call
    // has to fail.
    QVERIFY(loadConfig(link.peer(), R"({"decoders": [{"decoderid": 1, "windowstyle": 4}]})"));
    LogCapture capture;
    QVERIFY(!link.decoder()->getDecoder(&configuration));
    QVERIFY(logged(capture, QStringLiteral("获取解码器配置失败！")));
    // The failed read leaves the caller's message alone: it still holds 6 from the earlier call
    // and not the 4 of the skipped entry.
    QCOMPARE(configuration.windowstyle(), 6);
}

void MirandelOperationsTest::nullTargetSendsNothing_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::newRow("getNetworkPara") << Operation([](DecoderCommunication* d) { return d->getNetworkPara(nullptr); });
    QTest::newRow("onvifSearch") << Operation([](DecoderCommunication* d) { return d->onvifSearch(nullptr); });
    QTest::newRow("getVideoSource") << Operation([](DecoderCommunication* d) { return d->getVideoSource(nullptr); });
    QTest::newRow("getDecoder") << Operation([](DecoderCommunication* d) { return d->getDecoder(nullptr); });
    QTest::newRow("getVersion") << Operation([](DecoderCommunication* d) { return d->getVersion(nullptr); });
}

void MirandelOperationsTest::nullTargetSendsNothing()
{
    QFETCH(Operation, operation);
    DecoderLink link;
    QVERIFY(link.open());
    link.peer().call([](DecoderEmulator& emulator) { emulator.clearJournal(); });
    LogCapture capture;
    QVERIFY(!operation(link.decoder()));
    // The reboot serves as a marker. Once its frame has arrived, a journal of exactly one entry
    // shows that the null call sent nothing, and not merely that its frame was late.
    QVERIFY(link.decoder()->reboot());
    QCOMPARE(link.peer().journal().size(), 1);
    // This fragment is part of the failure warnings checked elsewhere in these tests, so its
    // absence means that a null target is refused without a log line.
    QVERIFY(!logged(capture, QStringLiteral("失败")));
}

void MirandelOperationsTest::emptyAnswerGivesAnEmptyMessage()
{
    DecoderLink link;
    QVERIFY(link.startPeer());
    QVERIFY(loadConfig(link.peer(), R"({"version": {"version": "", "updateTime": ""}})"));
    QVERIFY(link.login());
    pb::VersionInfo info;
    // Filled beforehand, so a read that reported success without clearing the message would be
    // noticed.
    info.set_version("left over");
    QVERIFY(link.decoder()->getVersion(&info));
    QVERIFY(info.version().empty());
    QVERIFY(info.updatetime().empty());
}

void MirandelOperationsTest::unreadableAnswersFail_data()
{
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("warning");
    // Pairs each read with the warning it logs. The message is local to the lambda because only
    // the success flag is of interest here.
    const QList<QPair<QString, QPair<Operation, QString>>> reads = {
        {"getNetworkPara", {[](DecoderCommunication* d) { pb::NetworkConfig m; return d->getNetworkPara(&m); }, "获取网络参数失败！"}},
        {"onvifSearch", {[](DecoderCommunication* d) { pb::VideoSourceGroup m; return d->onvifSearch(&m); }, "ONVIF搜索失败！"}},
        {"getVideoSource", {[](DecoderCommunication* d) { pb::VideoSourceGroupManage m; return d->getVideoSource(&m); }, "获取视频源失败！"}},
        {"getDecoder", {[](DecoderCommunication* d) { pb::Decoder m; return d->getDecoder(&m); }, "获取解码器配置失败！"}},
        {"getVersion", {[](DecoderCommunication* d) { pb::VersionInfo m; return d->getVersion(&m); }, "获取版本信息失败！"}},
    };
    // Two kinds of damage times five reads make ten rows. The kind is part of the row name, which
    // keeps the names distinct.
    for (const QString spoil : {"bad-body", "bad-utf8"}) {
        for (const auto& read : reads) {
            QTest::newRow(qPrintable(read.first + QLatin1Char(' ') + spoil))
                << spoil << read.second.first << read.second.second;
        }
    }
}

void MirandelOperationsTest::unreadableAnswersFail()
{
    QFETCH(QString, spoil);
    QFETCH(Operation, operation);
    QFETCH(QString, warning);
    DecoderLink link;
    // The spoil command is handed over when the link is opened and takes effect on the answer to
    // the operation below.
    QVERIFY(link.open({QStringLiteral("next ") + spoil}));
    LogCapture capture;
    QVERIFY(!operation(link.decoder()));
    QVERIFY2(logged(capture, warning), qPrintable(capture.lines().join('\n')));
    // One warning of the operation, and the link is still good.
    QVERIFY(link.decoder()->isConnected());
    // The same call now succeeds on the same connection: the spoiled answer was used up, and the
    // client did not lose its place in the stream.
    QVERIFY(operation(link.decoder()));
}

void MirandelOperationsTest::refusedOperationsLogTheirWarning_data()
{
    QTest::addColumn<QString>("fail");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("warning");
    // The first two numbers of the command are the type and subtype of the frame to refuse, the
    // same pair the frame table lists for the operation: 2 and 1 for reboot.
    QTest::newRow("reboot") << "fail 2 1 6" << Operation([](DecoderCommunication* d) { return d->reboot(); }) << "设备重启失败！";
    QTest::newRow("restoreFactory") << "fail 2 2 6" << Operation([](DecoderCommunication* d) { return d->restoreFactory(); })
                                    << "恢复出厂设置失败！";
    // The same warning is expected for the view mode and for camera control, so the log text alone
    // does not tell the two apart.
    QTest::newRow("setViewMode") << "fail 2 5 6" << Operation([](DecoderCommunication* d) { return d->setViewMode(1, 1, 1); })
                                 << "控制失败！";
    QTest::newRow("ptzControl") << "fail 2 104 6"
                                << Operation([](DecoderCommunication* d) { return d->ptzControl(DECODER_CONTROL_MOVE_104, camera()); })
                                << "控制失败！";
    QTest::newRow("getNetworkPara") << "fail 3 1 6" << Operation([](DecoderCommunication* d) {
        pb::NetworkConfig m;
        return d->getNetworkPara(&m);
    }) << "获取网络参数失败！";
    QTest::newRow("setNetworkPara") << "fail 4 1 6" << Operation([](DecoderCommunication* d) {
        pb::NetworkConfig m;
        // A loopback address, so the refusal comes from the fail command and not from the address,
        // which is tested separately.
        m.set_hostaddr("127.0.0.9");
        return d->setNetworkPara(m);
    }) << "设置网络参数失败！";
    QTest::newRow("setVideoSource") << "fail 4 3 6" << Operation([](DecoderCommunication* d) {
        return d->setVideoSource(pb::VideoSourceGroupManage());
    }) << "设置视频源失败！";
    QTest::newRow("setDecoder") << "fail 4 4 6" << Operation([](DecoderCommunication* d) { return d->setDecoder(pb::Decoder()); })
                                << "配置解码器失败！";
    // Closing a channel has its own subtype 6 but shares the warning of setDecoder.
    QTest::newRow("closeChannel") << "fail 4 6 6" << Operation([](DecoderCommunication* d) { return d->closeChannel(1); })
                                  << "配置解码器失败！";
}

void MirandelOperationsTest::refusedOperationsLogTheirWarning()
{
    QFETCH(QString, fail);
    QFETCH(Operation, operation);
    QFETCH(QString, warning);
    DecoderLink link;
    QVERIFY(link.open({fail}));
    LogCapture capture;
    // A hidden retry would show here: in the reboot row the second attempt below succeeds, so an
    // operation that tried again by itself would have returned true.
    QVERIFY(!operation(link.decoder()));
    QVERIFY(logged(capture, warning));
    // No retry, and the connection stays.
    QVERIFY(link.decoder()->isConnected());
    // In the reboot row this is the very command that was just refused, so the refusal holds for
    // one frame and not for the whole connection.
    QVERIFY(link.decoder()->reboot());
}

void MirandelOperationsTest::channelLayoutOnTheDecoder()
{
    DecoderLink link;
    QVERIFY(link.open());
    DecoderCommunication* decoder = link.decoder();
    // Fetches a fresh copy of the first decoder at each call. The lambda returns by value, so the
    // result outlives the local message it is taken from.
    auto decoderState = [&link] {
        pb::DecoderManage state;
        link.peer().call([&](DecoderEmulator& emulator) { state = emulator.model().decoders(); });
        return state.decoder(0);
    };
    // A source bound to a channel leaves the layout as it is.
    QVERIFY(decoder->setChannelVideoSource(3, camera()));
    QCOMPARE(decoderState().windowstyle(), 2);
    QCOMPARE(decoderState().channel(3).videosource(0).name(), std::string("Gate"));
    QVERIFY(decoder->setWindowStyle(DECODER_WINDOW_STYLE_4X4));
    QCOMPARE(decoderState().windowstyle(), 4);
    // Changing the layout from 2 to 4 must not drop the source bound before.
    QCOMPARE(decoderState().channel(3).videosource_size(), 1);
    QVERIFY(decoder->closeChannel(3));
    // Closing empties the channel's list of sources, but the channel entry itself stays and can
    // still be indexed.
    QCOMPARE(decoderState().channel(3).videosource_size(), 0);
    QCOMPARE(decoderState().windowstyle(), 4);
    // A view mode is kept as three raw bytes.
    QVERIFY(decoder->setViewMode(0x101, 7, 9));
    QList<QByteArray> modes;
    link.peer().call([&](DecoderEmulator& emulator) { modes = emulator.model().viewModes(); });
    // The first argument, 0x101, is cut to its low byte 01, and the second argument goes first: 07
    // 01 09.
    QCOMPARE(modes, QList<QByteArray>{QByteArray::fromHex("070109")});
}

void MirandelOperationsTest::writingTheNetworkMovesTheDecoder()
{
    DecoderLink link;
    QVERIFY(link.open());
    DecoderCommunication* decoder = link.decoder();
    // Set up before the write, because the connection ends during setNetworkPara and the signal
    // would otherwise be missed.
    QSignalSpy disconnected(decoder, &DecoderCommunication::disconnected);
    const QString newHost = LoopbackHost::next();
    pb::NetworkConfig config;
    config.set_hostaddr(newHost.toStdString());
    config.set_submask("255.0.0.0");
    config.set_gateway("127.0.0.1");
    config.set_mac("00-D8-61-35-66-0A");
    // The port stays the same, so the move is a change of address alone and the new connection
    // below can reuse it.
    config.set_port(link.peer().port());
    QVERIFY(decoder->setNetworkPara(config));
    // A successful write ends the connection: the call returns true with the link already closed
    // and the signal sent exactly once.
    QVERIFY(!decoder->isConnected());
    QCOMPARE(disconnected.size(), 1);
    // The caller's message is left as it was.
    QCOMPARE(config.mac(), std::string("00-D8-61-35-66-0A"));
    const DecoderJournal::Entry written = link.peer().journal(types::Write, types::Network).first();
    // The hyphens of the caller's MAC are turned into colons on the wire. Together with the check
    // above this shows that the conversion works on a copy.
    QVERIFY(protocDecode(QStringLiteral("NetworkConfig"), written.body).contains(QStringLiteral("mac: \"00:D8:61:35:66:0A\"")));

    // The emulator changes its address in its own time. Connecting before it listens on the new
    // host would fail, so the test waits for that first.
    QTRY_COMPARE(link.peer().listeningHost(), newHost);
    QVERIFY(decoder->connectTcpServer(newHost, link.peer().port()));
    pb::NetworkConfig read;
    QVERIFY(decoder->getNetworkPara(&read));
    // The MAC makes the full circle: hyphens from the caller, colons in the frame, hyphens again
    // when read back.
    QCOMPARE(QString::fromStdString(read.mac()), QStringLiteral("00-D8-61-35-66-0A"));
    QCOMPARE(QString::fromStdString(read.hostaddr()), newHost);

    // An empty MAC is sent empty.
    pb::NetworkConfig noMac = read;
    // The rest of the message is what was just read, so the write keeps the current host and
    // changes only the MAC.
    noMac.clear_mac();
    QVERIFY(decoder->setNetworkPara(noMac));
    // The journal still holds the first network write, so the second one is taken from the end.
    const DecoderJournal::Entry second = link.peer().journal(types::Write, types::Network).last();
    pb::NetworkConfig sent;
    QVERIFY(DecoderBodies::parse(second.body, &sent));
    QVERIFY(sent.mac().empty());
}

// An address outside loopback is turned down by the emulator. Unlike a successful write, the
// refusal must leave both the connection and the listening address as they were.
void MirandelOperationsTest::networkOutsideLoopbackIsRefused()
{
    DecoderLink link;
    QVERIFY(link.open());
    pb::NetworkConfig config;
    config.set_hostaddr("192.168.1.250");
    LogCapture capture;
    QVERIFY(!link.decoder()->setNetworkPara(config));
    QVERIFY(logged(capture, QStringLiteral("设置网络参数失败！")));
    QVERIFY(link.decoder()->isConnected());
    // Still the host from the start, so no part of the refused settings was applied.
    QCOMPARE(link.peer().listeningHost(), link.peer().host());
}

void MirandelOperationsTest::operationsOnAClosedLinkFail()
{
    DecoderLink link;
    // The peer is started but login() is not called, so the client has no connection to send on.
    QVERIFY(link.startPeer());
    LogCapture capture;
    pb::VersionInfo info;
    QVERIFY(!link.decoder()->getVersion(&info));
    QVERIFY(!link.decoder()->setWindowStyle(DECODER_WINDOW_STYLE_2X2));
    // The failed send leaves its own line, and each operation then adds its usual warning. A
    // closed link therefore looks to the caller like any other failure: false plus a warning.
    QVERIFY(logged(capture, QStringLiteral("send data fail: 34")));
    QVERIFY(logged(capture, QStringLiteral("获取版本信息失败！")));
    QVERIFY(logged(capture, QStringLiteral("配置解码器失败！")));
    // The decoder was running the whole time, so an empty journal shows that neither call reached
    // it or opened a connection on its own.
    QCOMPARE(link.peer().journal().size(), 0);
}

QTEST_GUILESS_MAIN(MirandelOperationsTest)
#include "tst_MirandelOperations.moc"

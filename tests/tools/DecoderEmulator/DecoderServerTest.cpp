/*
 * Drives a DecoderEmulator in the same process and on the same thread as its clients, over real
 * sockets. That works because the waits of RawDecoderClient and the QTRY macros run the event
 * loop, in which the emulator accepts, reads and answers. A typical case starts an emulator on a
 * fresh host, logs in, sends frames or sets a fault, and then compares the client's view with the
 * emulator's journal, signals and client count.
 */
#include "DecoderServerTest.h"

#include "DecoderBodies.h"
#include "DecoderEmulator.h"
#include "DecoderHeadCodec.h"
#include "DecoderMessageTypes.h"
#include "LoopbackHost.h"
#include "RawDecoderClient.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

namespace pb = com::qz::protobuf;
namespace types = DecoderMessageTypes;

namespace {

// An emulator on a fresh loopback host, on this thread.
struct Decoder
{
    DecoderEmulator emulator;
    QString host = LoopbackHost::next();

    bool start() { return emulator.start(QHostAddress(host), 0); }
};

} // namespace

void DecoderServerTest::listensOnLoopbackOnly_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("listens");
    QTest::newRow("any") << "0.0.0.0" << false;
    QTest::newRow("private") << "192.168.1.250" << false;
    QTest::newRow("IPv6 loopback") << "::1" << false;
    QTest::newRow("loopback") << LoopbackHost::next() << true;
}

void DecoderServerTest::listensOnLoopbackOnly()
{
    QFETCH(QString, address);
    QFETCH(bool, listens);
    DecoderEmulator emulator;
    QCOMPARE(emulator.start(QHostAddress(address), 0), listens);
    QCOMPARE(emulator.isListening(), listens);
    QCOMPARE(emulator.errorString().isEmpty(), listens);
    // The system chose the port because 0 was asked for, so the model must report the chosen port
    // and not the requested one.
    if (listens)
        QCOMPARE(emulator.model().network().port(), int(emulator.port()));
}

void DecoderServerTest::answersAndJournals()
{
    Decoder decoder;
    QVERIFY(decoder.start());
    RawDecoderClient client;
    QVERIFY(client.connectTo(decoder.host, decoder.emulator.port()));
    int code = 0;
    QVERIFY(!client.login(QStringLiteral("wexor"), QStringLiteral("nope"), &code));
    QCOMPARE(code, 32);
    QVERIFY(client.login(QStringLiteral("wexor"), QStringLiteral("wexor")));
    // Reserved bytes as the client sent them are kept in the journal.
    QByteArray head = DecoderHeadCodec::encode([] {
        _DECODER_MSG_HEAD_T h;
        h.MSG_STAMP = 4242;
        h.MSG_TYPE = types::Read;
        h.MSG_SUBTYPE = types::Version;
        return h;
    }());
    // Patched after encoding, so the header on the wire differs from what encode() produced; the
    // journal must return these very bytes.
    head[20] = '\x33';
    client.sendRaw(head);
    const DecoderFrameReader::Frame answer = client.waitFrame();
    QCOMPARE(answer.head.MSG_STAMP, 4242ull);
    pb::VersionInfo version;
    QVERIFY(DecoderBodies::parse(answer.body, &version));
    QCOMPARE(version.version(), std::string("MDC-EMU 1.0.0"));
    const QList<DecoderJournal::Entry> entries = decoder.emulator.journal().entries();
    // The refused login, the accepted login and the read: a refused request is journalled too.
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries.last().headBytes, head);
    QVERIFY(entries.last().receivedMs > 0);
    QVERIFY(DecoderJournal::describe(3, entries.last()).startsWith(QStringLiteral("#3 3/7 size 0 stamp 4242")));
}

void DecoderServerTest::survivesAnything_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("answers");
    QByteArray noise(4096, Qt::Uninitialized);
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    QRandomGenerator generator(19);
    for (char& c : noise)
        c = char(generator.bounded(256));
    _DECODER_MSG_HEAD_T huge;
    huge.MSG_TYPE = 3;
    // The header promises nearly 4 GiB and no body follows; the decoder has to refuse on the
    // header alone.
    huge.MSG_SIZE = 0xffffffffu;
    _DECODER_MSG_HEAD_T unknown;
    unknown.MSG_TYPE = 77;
    QByteArray many;
    for (int i = 0; i < 500; ++i)
        many += DecoderHeadCodec::encode(unknown);
    // answers: how many the bad client gets (-1: whatever it gets).
    QTest::newRow("huge size") << DecoderHeadCodec::encode(huge) << true << 0;
    QTest::newRow("many unknown requests") << many << false << 500;
    QTest::newRow("noise") << noise << false << -1;
    QTest::newRow("half a header") << QByteArray(10, '\x01') << false << -1;
    QTest::newRow("text") << QByteArray("GET / HTTP/1.0\r\n\r\n") << false << -1;
}

void DecoderServerTest::survivesAnything()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, closes);
    QFETCH(int, answers);
    Decoder decoder;
    QVERIFY(decoder.start());
    // The spy is in place before the client connects, so the closing message cannot be missed.
    QSignalSpy logs(&decoder.emulator, &DecoderEmulator::logMessage);
    {
        RawDecoderClient bad;
        QVERIFY(bad.connectTo(decoder.host, decoder.emulator.port()));
        bad.sendRaw(bytes);
        if (closes) {
            QVERIFY(bad.waitClosed());
            QVERIFY(logs.last().at(0).toString().contains(QStringLiteral("closed:")));
        }
        // With -1 the loop body does not run, so those rows check only that the next client is
        // served.
        for (int i = 0; i < answers; ++i)
            QCOMPARE(int(bad.waitFrame().head.MSG_RET_CODE), int(DecoderModel::UnknownRequest));
    }
    // The next client is served as before.
    RawDecoderClient good;
    QVERIFY(good.connectTo(decoder.host, decoder.emulator.port()));
    QVERIFY(good.login(QStringLiteral("wexor"), QStringLiteral("wexor")));
    // The bad client went out of scope above, but the server learns of that through the event
    // loop, hence the retry until only the good one is left.
    QTRY_COMPARE(decoder.emulator.clientCount(), 1);
}

void DecoderServerTest::closesInTheMiddleOfAnAnswer()
{
    Decoder decoder;
    QVERIFY(decoder.start());
    RawDecoderClient client;
    QVERIFY(client.connectTo(decoder.host, decoder.emulator.port()));
    QVERIFY(client.login(QStringLiteral("wexor"), QStringLiteral("wexor")));
    // Set after the login, because the fault hits the next answer and would otherwise cut the
    // login's.
    decoder.emulator.faults().next = DecoderFaults::Mangle::Cut;
    client.send(types::Read, types::Version);
    QVERIFY(client.waitClosed());
    // After the login's answer: the header and half of the body.
    const QByteArray received = client.rawReceived().mid(DecoderHeadCodec::HeadSize);
    _DECODER_MSG_HEAD_T head;
    QVERIFY(DecoderHeadCodec::decode(received, &head));
    QCOMPARE(int(head.MSG_TYPE), int(types::Read));
    QVERIFY(head.MSG_SIZE > 0);
    // Integer division: with a body of 15 bytes, 7 would arrive behind the full header.
    QCOMPARE(received.size(), DecoderHeadCodec::HeadSize + int(head.MSG_SIZE) / 2);
    QTRY_COMPARE(decoder.emulator.clientCount(), 0);
}

void DecoderServerTest::writingTheNetworkMovesTheListener()
{
    Decoder decoder;
    QVERIFY(decoder.start());
    const quint16 port = decoder.emulator.port();
    QSignalSpy moved(&decoder.emulator, &DecoderEmulator::moved);
    RawDecoderClient client;
    QVERIFY(client.connectTo(decoder.host, port));
    QVERIFY(client.login(QStringLiteral("wexor"), QStringLiteral("wexor")));
    const QString newHost = LoopbackHost::next();
    pb::NetworkConfig config;
    config.set_hostaddr(newHost.toStdString());
    config.set_mac("00:00:00:00:00:01");
    QByteArray body;
    QVERIFY(DecoderBodies::serialize(config, &body));
    client.send(types::Write, types::Network, body);
    // The answer still comes over the old connection, which is closed afterwards; the client
    // learns the result before it has to reconnect.
    QCOMPARE(int(client.waitFrame().head.MSG_RET_CODE), 1);
    QVERIFY(client.waitClosed());
    QCOMPARE(moved.size(), 1);
    QCOMPARE(moved.first().at(0).toString(), newHost);
    QCOMPARE(decoder.emulator.address().toString(), newHost);
    QCOMPARE(decoder.emulator.port(), port);
    RawDecoderClient old;
    // The port stays the same, so it is the address alone that makes this connection fail.
    QVERIFY(!old.connectTo(decoder.host, port));
    RawDecoderClient next;
    QVERIFY(next.connectTo(newHost, port));
    QVERIFY(next.login(QStringLiteral("wexor"), QStringLiteral("wexor")));
}

void DecoderServerTest::unsolicitedBytesAndDrop()
{
    Decoder decoder;
    QVERIFY(decoder.start());
    RawDecoderClient first, second;
    QVERIFY(first.connectTo(decoder.host, decoder.emulator.port()));
    QVERIFY(second.connectTo(decoder.host, decoder.emulator.port()));
    // connectTo() returns once the client side is connected, and the server may accept later.
    // Sending before it counts both clients could leave one without the bytes.
    QTRY_COMPARE(decoder.emulator.clientCount(), 2);
    decoder.emulator.sendUnsolicited(QByteArray("\x01\x02\x03", 3));
    QTRY_COMPARE(first.rawReceived(), QByteArray("\x01\x02\x03", 3));
    QTRY_COMPARE(second.rawReceived(), QByteArray("\x01\x02\x03", 3));
    decoder.emulator.dropConnections();
    QVERIFY(first.waitClosed());
    QVERIFY(second.waitClosed());
    QTRY_COMPARE(decoder.emulator.clientCount(), 0);
}

void DecoderServerTest::stalledDecoderReadsButNeverAnswers()
{
    Decoder decoder;
    QVERIFY(decoder.start());
    RawDecoderClient client;
    QVERIFY(client.connectTo(decoder.host, decoder.emulator.port()));
    QVERIFY(client.login(QStringLiteral("wexor"), QStringLiteral("wexor")));
    decoder.emulator.faults().stalled = true;
    client.send(types::Heartbeat, 0);
    client.send(types::Read, types::Version);
    // Login, heartbeat and read: requests are journalled though no answer goes out, and a
    // heartbeat counts as a frame as well as in its own counter.
    QTRY_COMPARE(decoder.emulator.journal().frameCount(), 3);
    QCOMPARE(decoder.emulator.journal().heartbeatCount(), 1);
    decoder.emulator.faults().stalled = false;
    // Had the stalled requests been queued, their answers would come first with older stamps;
    // getting this stamp shows that they were dropped.
    const quint64 stamp = client.send(types::Read, types::Version);
    // Answers keep their order: the first to come is the last request's.
    QCOMPARE(client.waitFrame().head.MSG_STAMP, stamp);
}

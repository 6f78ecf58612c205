/*
 * Runs the emulator on a loopback address and drives it with raw clients, to check how it limits
 * connections and requests. Each test starts its own Decoder on a port the system picks, reads
 * that port back and connects one or more RawDecoderClient objects. The outcome is seen in four
 * ways: a connection that closes, the code and stamp of an answer, the emulator's clientCount, and
 * log lines caught by a QSignalSpy. Logged-in clients are checked with a heartbeat at the end, to
 * show that closing others left them alone.
 */
#include "DecoderLimitsTest.h"

#include "DecoderEmulator.h"
#include "DecoderHeadCodec.h"
#include "DecoderMessageTypes.h"
#include "LoopbackHost.h"
#include "RawDecoderClient.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <vector>

namespace types = DecoderMessageTypes;

namespace {

const QString kUser = QStringLiteral("wexor");
const QString kPassword = QStringLiteral("wexor");

struct Decoder
{
    DecoderEmulator emulator;
    QString host = LoopbackHost::next();

    bool start(const DecoderEmulator::Limits& limits = DecoderEmulator::Limits())
    {
        // The limits go in before listening starts, so they hold from the first connection on.
        emulator.setLimits(limits);
        return emulator.start(QHostAddress(host), 0);
    }
};

bool logged(const QSignalSpy& logs, const QString& text)
{
    for (const QList<QVariant>& line : logs) {
        if (line.at(0).toString().contains(text))
            return true;
    }
    return false;
}

// The size is whatever the caller claims, so a header can announce a body that is never sent.
QByteArray head(quint8 type, quint8 subtype, quint32 size, quint64 stamp = 1)
{
    _DECODER_MSG_HEAD_T h;
    h.MSG_STAMP = stamp;
    h.MSG_TYPE = type;
    h.MSG_SUBTYPE = subtype;
    h.MSG_SIZE = size;
    return DecoderHeadCodec::encode(h);
}

// Takes the very next frame as the answer, so the client must have no unread answers left when
// this is called.
bool heartbeat(RawDecoderClient& client)
{
    const quint64 stamp = client.send(types::Heartbeat, 0);
    const DecoderFrameReader::Frame answer = client.waitFrame();
    return answer.head.MSG_STAMP == stamp && answer.head.MSG_RET_CODE == 1;
}

} // namespace

void DecoderLimitsTest::silentConnectionsAreClosed()
{
    Decoder decoder;
    DecoderEmulator::Limits limits;
    // Long enough for the good client to log in, short enough to wait out. The log text checked
    // below contains this number, so both change together.
    limits.loginDeadlineMs = 1500;
    QVERIFY(decoder.start(limits));
    QSignalSpy logs(&decoder.emulator, &DecoderEmulator::logMessage);

    // Opened first, so its deadline is the earliest: a login ends it.
    RawDecoderClient good;
    QVERIFY(good.connectTo(decoder.host, decoder.emulator.port()));
    QVERIFY(good.login(kUser, kPassword));

    // Nothing, half a header, a request without a login, a wrong password.
    const QByteArray version = head(types::Read, types::Version, 0);
    const QList<QByteArray> silences = {QByteArray(), version.left(10), version};
    std::vector<std::unique_ptr<RawDecoderClient>> silent;
    for (const QByteArray& bytes : silences) {
        silent.push_back(std::make_unique<RawDecoderClient>());
        QVERIFY(silent.back()->connectTo(decoder.host, decoder.emulator.port()));
        if (!bytes.isEmpty())
            silent.back()->sendRaw(bytes);
    }
    // A refused login must not count as one: this connection stays under the same deadline as the
    // others.
    silent.push_back(std::make_unique<RawDecoderClient>());
    QVERIFY(silent.back()->connectTo(decoder.host, decoder.emulator.port()));
    QVERIFY(!silent.back()->login(kUser, QStringLiteral("guess")));
    // The 20 seconds are only the longest wait; the deadline itself is 1.5 seconds.
    for (const auto& client : silent)
        QVERIFY(client->waitClosed(20000));
    QVERIFY(logged(logs, QStringLiteral("not logged in within 1500 ms")));
    QVERIFY(heartbeat(good));
    // Five connections were opened and the four silent ones are gone.
    QCOMPARE(decoder.emulator.clientCount(), 1);
}

void DecoderLimitsTest::connectionsBeyondTheBound()
{
    Decoder decoder;
    DecoderEmulator::Limits limits;
    limits.maxConnections = 3;
    QVERIFY(decoder.start(limits));

    std::vector<std::unique_ptr<RawDecoderClient>> silent;
    for (int i = 0; i < limits.maxConnections; ++i) {
        silent.push_back(std::make_unique<RawDecoderClient>());
        QVERIFY(silent.back()->connectTo(decoder.host, decoder.emulator.port()));
        // Waiting for the count after each connection fixes the order in which the emulator takes
        // them, so silent.at(0) is the oldest.
        QTRY_COMPARE(decoder.emulator.clientCount(), i + 1);
    }

    // A full decoder still lets real clients in, each in place of the oldest silent one.
    std::vector<std::unique_ptr<RawDecoderClient>> real;
    for (int i = 0; i < limits.maxConnections; ++i) {
        real.push_back(std::make_unique<RawDecoderClient>());
        QVERIFY(real.back()->connectTo(decoder.host, decoder.emulator.port()));
        QVERIFY(real.back()->login(kUser, kPassword));
        // With a bound of 3, the first real client displaces silent 0, the second silent 1, the
        // third silent 2, and the count stays at 3.
        QVERIFY(silent.at(size_t(i))->waitClosed());
        QCOMPARE(decoder.emulator.clientCount(), limits.maxConnections);
    }

    // Full of logged-in clients: a newcomer is closed, nobody else is.
    RawDecoderClient extra;
    QVERIFY(extra.connectTo(decoder.host, decoder.emulator.port()));
    QVERIFY(extra.waitClosed());
    for (const auto& client : real)
        QVERIFY(heartbeat(*client));
    QCOMPARE(decoder.emulator.clientCount(), limits.maxConnections);
}

void DecoderLimitsTest::bigRequestBeforeLogin()
{
    Decoder decoder;
    QVERIFY(decoder.start());
    // Read from the emulator's default limits, so the test follows a changed default.
    const quint32 bound = decoder.emulator.limits().maxBodyBeforeLogin;
    QSignalSpy logs(&decoder.emulator, &DecoderEmulator::logMessage);

    // Only the header is needed to refuse it: the body is never waited for.
    RawDecoderClient stranger;
    QVERIFY(stranger.connectTo(decoder.host, decoder.emulator.port()));
    // One byte over the bound is the smallest size that must be refused.
    stranger.sendRaw(head(types::Login, 0, bound + 1));
    QVERIFY(stranger.waitClosed());
    QVERIFY(logged(logs, QStringLiteral("before the login announces")));

    // Logged in, a client may send a large body (this one does not parse).
    RawDecoderClient client;
    QVERIFY(client.connectTo(decoder.host, decoder.emulator.port()));
    QVERIFY(client.login(kUser, kPassword));
    // Four times the bound. The answer BadBody, rather than a closed connection, shows that the
    // body was taken in whole and reached the parser.
    const quint64 stamp = client.send(types::Write, types::VideoSources, QByteArray(int(bound) * 4, '\xff'));
    const DecoderFrameReader::Frame answer = client.waitFrame();
    QCOMPARE(answer.head.MSG_STAMP, stamp);
    QCOMPARE(int(answer.head.MSG_RET_CODE), int(DecoderModel::BadBody));
}

void DecoderLimitsTest::pipelinedReaderIsServed()
{
    Decoder decoder;
    QVERIFY(decoder.start());
    RawDecoderClient burst, other;
    QVERIFY(burst.connectTo(decoder.host, decoder.emulator.port()));
    QVERIFY(other.connectTo(decoder.host, decoder.emulator.port()));
    QVERIFY(burst.login(kUser, kPassword));
    QVERIFY(other.login(kUser, kPassword));

    // Heartbeats in one write, read as they come: each gets its answer, in order.
    const int requests = 20000;
    QByteArray bytes;
    // Stamps run from 1 to 20000, so a lost, repeated or reordered answer shows up as a mismatch
    // below.
    for (int i = 1; i <= requests; ++i)
        bytes += head(types::Heartbeat, 0, 0, quint64(i));
    burst.sendRaw(bytes);
    // Answers come a few per turn: another client is served meanwhile.
    QVERIFY(heartbeat(other));
    for (int i = 1; i <= requests; ++i) {
        const DecoderFrameReader::Frame answer = burst.waitFrame(30000);
        QCOMPARE(answer.head.MSG_STAMP, quint64(i));
        QCOMPARE(int(answer.head.MSG_RET_CODE), 1);
    }
    // The burst must not cost the client its connection.
    QVERIFY(heartbeat(burst));
    QCOMPARE(decoder.emulator.clientCount(), 2);
}

#include "EmulatorLimitsTest.h"

#include "DeviceEmulator.h"
#include "FrameClient.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

const QString kUser = QStringLiteral("wexor");
const QString kPassword = QStringLiteral("wexor-emu");

QByteArray requestFrame(qint64 id, const QString& op, const QCborMap& args = QCborMap())
{
    QCborMap message;
    message.insert(QStringLiteral("v"), 1);
    message.insert(QStringLiteral("t"), QStringLiteral("req"));
    message.insert(QStringLiteral("id"), id);
    message.insert(QStringLiteral("op"), op);
    message.insert(QStringLiteral("args"), args);
    return FrameClient::frame(message.toCborValue().toCbor());
}

bool isOk(const QCborMap& reply)
{
    return reply.value(QStringLiteral("ok")).toBool();
}

bool logged(const QSignalSpy& logs, const QString& text)
{
    for (const QList<QVariant>& line : logs) {
        if (line.at(0).toString().contains(text))
            return true;
    }
    return false;
}

// Requests sent in one burst, with ids 1..count.
QByteArray burst(const QString& op, int count)
{
    QByteArray bytes;
    for (int id = 1; id <= count; ++id)
        bytes += requestFrame(id, op);
    return bytes;
}

} // namespace

void EmulatorLimitsTest::silentConnectionsAreClosed()
{
    DeviceEmulator emulator;
    DeviceEmulator::Limits limits;
    limits.loginDeadlineMs = 1500;
    emulator.setLimits(limits);
    QVERIFY(emulator.start(QHostAddress::LocalHost));
    QSignalSpy logs(&emulator, &DeviceEmulator::logMessage);

    // Opened first, so its deadline is the earliest: a login ends it.
    FrameClient good;
    QVERIFY(good.connectTo(emulator.port()));
    QVERIFY(good.login(kUser, kPassword));

    const QByteArray hello = requestFrame(1, QStringLiteral("hello"));
    const QList<QByteArray> silences = {QByteArray(), QByteArray(2, '\0'), hello.left(hello.size() / 2), hello};
    std::vector<std::unique_ptr<FrameClient>> silent;
    for (const QByteArray& bytes : silences) {
        silent.push_back(std::make_unique<FrameClient>());
        QVERIFY(silent.back()->connectTo(emulator.port()));
        if (!bytes.isEmpty())
            silent.back()->sendRaw(bytes);
    }
    for (const auto& client : silent)
        QVERIFY(client->waitClosed(20000));
    QVERIFY(logged(logs, QStringLiteral("not logged in within 1500 ms")));
    QVERIFY(isOk(good.call(QStringLiteral("heartbeat"))));
    QCOMPARE(emulator.clientCount(), 1);
}

void EmulatorLimitsTest::bigFrameBeforeLogin()
{
    DeviceEmulator emulator;
    QVERIFY(emulator.start(QHostAddress::LocalHost));
    const int bound = emulator.limits().maxFrameBeforeLogin;
    QCborMap big;
    big.insert(QStringLiteral("filler"), QByteArray(bound, 'x'));

    // Only the length is needed to refuse it: the body is never waited for.
    FrameClient stranger;
    QVERIFY(stranger.connectTo(emulator.port()));
    stranger.sendRaw(requestFrame(1, QStringLiteral("heartbeat"), big).left(4));
    QVERIFY(stranger.waitClosed());

    FrameClient client;
    QVERIFY(client.connectTo(emulator.port()));
    QVERIFY(client.login(kUser, kPassword));
    QVERIFY(isOk(client.call(QStringLiteral("heartbeat"), big)));
}

void EmulatorLimitsTest::connectionsBeyondTheBound()
{
    DeviceEmulator emulator;
    DeviceEmulator::Limits limits;
    limits.maxConnections = 3;
    emulator.setLimits(limits);
    QVERIFY(emulator.start(QHostAddress::LocalHost));

    std::vector<std::unique_ptr<FrameClient>> silent;
    for (int i = 0; i < limits.maxConnections; ++i) {
        silent.push_back(std::make_unique<FrameClient>());
        QVERIFY(silent.back()->connectTo(emulator.port()));
        QTRY_COMPARE(emulator.clientCount(), i + 1);
    }

    // A full device still lets real clients in, each in place of the oldest silent one.
    std::vector<std::unique_ptr<FrameClient>> real;
    for (int i = 0; i < limits.maxConnections; ++i) {
        real.push_back(std::make_unique<FrameClient>());
        QVERIFY(real.back()->connectTo(emulator.port()));
        QVERIFY(real.back()->login(kUser, kPassword));
        QVERIFY(silent.at(size_t(i))->waitClosed());
        QCOMPARE(emulator.clientCount(), limits.maxConnections);
    }

    // Full of logged-in clients: a newcomer is closed, nobody else is.
    FrameClient extra;
    QVERIFY(extra.connectTo(emulator.port()));
    QVERIFY(extra.waitClosed());
    for (const auto& client : real)
        QVERIFY(isOk(client->call(QStringLiteral("heartbeat"))));
    QCOMPARE(emulator.clientCount(), limits.maxConnections);
}

void EmulatorLimitsTest::clientThatNeverReadsIsNotRead()
{
    DeviceEmulator emulator;
    DeviceEmulator::Limits limits;
    limits.outputPauseBytes = 64 * 1024;
    emulator.setLimits(limits);
    QVERIFY(emulator.start(QHostAddress::LocalHost));
    QSignalSpy paused(&emulator, &DeviceEmulator::readingPaused);
    QSignalSpy handled(&emulator, &DeviceEmulator::requestHandled);

    FrameClient deaf, other;
    QVERIFY(deaf.connectTo(emulator.port()));
    QVERIFY(other.connectTo(emulator.port()));
    QVERIFY(deaf.login(kUser, kPassword));
    QVERIFY(other.login(kUser, kPassword));
    const qint64 reply = FrameClient::frame(QCborValue(deaf.call(QStringLiteral("getInitData"))).toCbor()).size();
    // What one turn may add on top of the bound before the device stops reading.
    const qint64 bound = limits.outputPauseBytes + limits.requestsPerTurn * reply;

    // Answers worth far more than the system's socket buffers hold.
    const int requests = int(qMax<qint64>(256, 16 * 1024 * 1024 / reply));
    deaf.setReading(false);
    handled.clear();
    deaf.sendRaw(burst(QStringLiteral("getInitData"), requests));
    QVERIFY(paused.wait(30000));

    // Whatever the deaf client's socket still takes, the device's own output stays
    // bounded, it stops answering the deaf client and serves the other one.
    for (int i = 0; i < 50; ++i) {
        QVERIFY(isOk(other.call(QStringLiteral("heartbeat"))));
        QVERIFY2(emulator.unsentBytes() <= bound, qPrintable(QString::number(emulator.unsentBytes())));
    }
    int answeredDeaf = 0;
    for (const QList<QVariant>& request : handled)
        answeredDeaf += request.at(0).toString() == QLatin1String("getInitData");
    QVERIFY2(answeredDeaf < requests, qPrintable(QString::number(answeredDeaf)));

    // Reading again it gets every answer, in order.
    deaf.setReading(true);
    QTRY_COMPARE_WITH_TIMEOUT(deaf.replyCount(), requests, 120000);
    for (qint64 id : {qint64(1), qint64(requests / 2), qint64(requests)})
        QVERIFY(isOk(deaf.waitReply(id, 0)));
    QVERIFY(isOk(other.call(QStringLiteral("heartbeat"))));
}

void EmulatorLimitsTest::notificationsForAClientThatNeverReads()
{
    DeviceEmulator emulator;
    DeviceEmulator::Limits limits;
    limits.outputPauseBytes = 64 * 1024;
    limits.outputCloseBytes = 512 * 1024;
    emulator.setLimits(limits);
    QVERIFY(emulator.start(QHostAddress::LocalHost));
    QSignalSpy dropped(&emulator, &DeviceEmulator::clientDisconnected);
    FrameClient deaf, reader;
    QVERIFY(deaf.connectTo(emulator.port()));
    QVERIFY(reader.connectTo(emulator.port()));
    QVERIFY(deaf.login(kUser, kPassword));
    QVERIFY(reader.login(kUser, kPassword));
    // Windows make each notification carry a long window list.
    NET_SDK::_WINDOW_INFO window;
    window.groupIndex = 0;
    window.source = 0;
    window.width = 320;
    window.height = 180;
    for (int id = 0; id < 8; ++id) {
        window.id = id;
        window.x = id * 100;
        QVERIFY(emulator.openWindow(window).ok);
    }
    // Not reading, the deaf client does not even see its link go: the device tells.
    deaf.setReading(false);

    // Changes on the device until it drops the deaf client; the reader keeps up.
    int changes = 0;
    while (dropped.isEmpty() && changes < 100000) {
        window.x = (changes % 2) * 100;
        QVERIFY(emulator.moveWindow(window).ok);
        ++changes;
        QCoreApplication::processEvents();
        QVERIFY(emulator.unsentBytes() <= limits.outputCloseBytes);
    }
    QCOMPARE(dropped.count(), 1);
    QCOMPARE(emulator.clientCount(), 1);
    QVERIFY(isOk(reader.call(QStringLiteral("heartbeat"))));
    QTRY_COMPARE(reader.notifications().size(), 8 + changes);
}

void EmulatorLimitsTest::floodDoesNotHoldBackAnotherClient()
{
    DeviceEmulator emulator;
    QVERIFY(emulator.start(QHostAddress::LocalHost));
    QSignalSpy handled(&emulator, &DeviceEmulator::requestHandled);
    FrameClient flood, other;
    QVERIFY(flood.connectTo(emulator.port()));
    QVERIFY(other.connectTo(emulator.port()));
    QVERIFY(flood.login(kUser, kPassword));
    QVERIFY(other.login(kUser, kPassword));
    handled.clear();

    const int requests = 4000;
    flood.sendRaw(burst(QStringLiteral("getNetCfg"), requests));
    QVERIFY(isOk(other.call(QStringLiteral("heartbeat"))));
    int before = -1;
    for (int i = 0; i < handled.count() && before < 0; ++i) {
        if (handled.at(i).at(0).toString() == QLatin1String("heartbeat"))
            before = i;
    }
    // The heartbeat came in right behind the burst; it waited for a few turns, not for the burst.
    QVERIFY2(before >= 0 && before < requests / 8, qPrintable(QString::number(before)));
    QTRY_COMPARE_WITH_TIMEOUT(flood.replyCount(), requests, 60000);
}

void EmulatorLimitsTest::wrongPasswordsAreSlowedThenClosed()
{
    DeviceEmulator emulator;
    DeviceEmulator::Limits limits;
    limits.loginFailuresBeforeDelay = 2;
    limits.loginFailureDelayMs = 3000;
    limits.maxLoginFailures = 3;
    emulator.setLimits(limits);
    QVERIFY(emulator.start(QHostAddress::LocalHost));
    QSignalSpy logs(&emulator, &DeviceEmulator::logMessage);
    QSignalSpy handled(&emulator, &DeviceEmulator::requestHandled);
    FrameClient guesser, other;
    QVERIFY(guesser.connectTo(emulator.port()));
    QVERIFY(other.connectTo(emulator.port()));
    QVERIFY(other.login(kUser, kPassword));

    QVERIFY(!guesser.login(kUser, QStringLiteral("guess-1")));
    QVERIFY(!guesser.login(kUser, QStringLiteral("guess-2")));
    // The third try is held back: the other client gets three answers first.
    const QCborMap hello = guesser.call(QStringLiteral("hello"));
    QVERIFY(isOk(hello));
    handled.clear();
    QCborMap args;
    args.insert(QStringLiteral("name"), kUser);
    args.insert(QStringLiteral("proof"), QByteArray(32, 'g'));
    const qint64 third = guesser.request(QStringLiteral("login"), args);
    for (int i = 0; i < 3; ++i)
        QVERIFY(isOk(other.call(QStringLiteral("heartbeat"))));
    const QCborMap refused = guesser.waitReply(third, 20000);
    QCOMPARE(refused.value(QStringLiteral("err")).toString(), QStringLiteral("login refused"));
    QCOMPARE(handled.count(), 4);
    QCOMPARE(handled.last().at(0).toString(), QStringLiteral("login"));
    QVERIFY(logged(logs, QStringLiteral("answers slowed")));

    // That was the last one: the link goes, the other client stays.
    QVERIFY(guesser.waitClosed());
    QVERIFY(logged(logs, QStringLiteral("3 refused passwords")));
    QVERIFY(isOk(other.call(QStringLiteral("heartbeat"))));
}

// Reconnecting gains a guesser nothing: the count is the account's from the
// address, over every connection it opens.
void EmulatorLimitsTest::guessesOverNewConnectionsAreRefused()
{
    DeviceEmulator emulator;
    DeviceEmulator::Limits limits;
    limits.loginFailuresBeforeDelay = 2;
    limits.loginFailureDelayMs = 1500;
    limits.maxLoginFailures = 3;
    emulator.setLimits(limits);
    QVERIFY(emulator.start(QHostAddress::LocalHost));
    QSignalSpy logs(&emulator, &DeviceEmulator::logMessage);
    QSignalSpy handled(&emulator, &DeviceEmulator::requestHandled);
    FrameClient other;
    QVERIFY(other.connectTo(emulator.port()));
    QVERIFY(other.login(kUser, kPassword));

    // Two fast guesses, each on a fresh connection that the guesser ends.
    for (int i = 0; i < limits.loginFailuresBeforeDelay; ++i) {
        FrameClient guesser;
        QVERIFY(guesser.connectTo(emulator.port()));
        QVERIFY(!guesser.login(kUser, QStringLiteral("guess-%1").arg(i)));
    }
    QVERIFY(!logged(logs, QStringLiteral("answers slowed")));

    // The next guess on another fresh connection is held back (the other
    // client gets three answers first), refused, and ends that link.
    {
        FrameClient guesser;
        QVERIFY(guesser.connectTo(emulator.port()));
        QVERIFY(isOk(guesser.call(QStringLiteral("hello"))));
        handled.clear();
        QCborMap args;
        args.insert(QStringLiteral("name"), kUser);
        args.insert(QStringLiteral("proof"), QByteArray(32, 'g'));
        const qint64 guess = guesser.request(QStringLiteral("login"), args);
        for (int i = 0; i < 3; ++i)
            QVERIFY(isOk(other.call(QStringLiteral("heartbeat"))));
        QCOMPARE(guesser.waitReply(guess, 20000).value(QStringLiteral("err")).toString(), QStringLiteral("login refused"));
        QCOMPARE(handled.count(), 4);
        QVERIFY(logged(logs, QStringLiteral("answers slowed")));
        QVERIFY(guesser.waitClosed());
        QVERIFY(logged(logs, QStringLiteral("3 refused passwords")));
    }
    // From now on a single wrong guess ends a fresh link.
    {
        FrameClient guesser;
        QVERIFY(guesser.connectTo(emulator.port()));
        QVERIFY(!guesser.login(kUser, QStringLiteral("guess-again")));
        QVERIFY(guesser.waitClosed());
    }
    // The right password still works once the wait has passed, and starts the count again.
    FrameClient owner;
    QVERIFY(owner.connectTo(emulator.port()));
    QVERIFY(owner.login(kUser, kPassword));
    FrameClient later;
    QVERIFY(later.connectTo(emulator.port()));
    logs.clear();
    QVERIFY(!later.login(kUser, QStringLiteral("typo")));
    QVERIFY(!logged(logs, QStringLiteral("answers slowed")));
    QVERIFY(later.login(kUser, kPassword));
    QVERIFY(isOk(other.call(QStringLiteral("heartbeat"))));
}

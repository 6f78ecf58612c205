// Connecting, logging in, the heartbeat and closing, against the decoder
// emulator. The heartbeat runs on the library's own 5000 ms and 2000 ms, so
// some of these tests take a while; none waits on a fixed sleep.

#include "DecoderLink.h"
#include "DecoderMessageTypes.h"
#include "LogCapture.h"
#include "LoopbackHost.h"
#include "Mirandel/DecoderCommunication.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace types = DecoderMessageTypes;

namespace {

// Looks for the fragment within single messages, so a text spread over two log lines is not found.
// lines() returns a copy taken under the capture's lock, so messages logged during the loop do not
// disturb it.
bool logged(const LogCapture& capture, const QString& fragment)
{
    for (const QString& line : capture.lines()) {
        if (line.contains(fragment))
            return true;
    }
    return false;
}

// A listener that takes no more connections: its backlog is full and the
// system drops further connection requests, so a connect to it hangs as one
// to a host that does not answer. Loopback only, nothing leaves the machine.
class HangingListener
{
public:
    // The port stays 0 unless a connect was seen to hang, so a caller has to check port() before
    // using the listener. This covers a failed bind or listen as well as a system that accepts
    // every filler.
    explicit HangingListener(const QString& host)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        ::inet_pton(AF_INET, qPrintable(host), &address.sin_addr);
        // The address still has port 0 here, which lets the system pick a free one.
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_listener, 0) != 0)
            return;
        // Reads the chosen port back into the same address, which the fillers below then connect
        // to.
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Fill the backlog: connections until one no longer completes.
        for (int i = 0; i < 8; ++i) {
            // Non-blocking, so that connect returns at once with EINPROGRESS and completes() can
            // put a limit on the wait.
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            ::fcntl(fd, F_SETFL, O_NONBLOCK);
            // Stored before the connect, so the destructor closes this descriptor too when the
            // constructor returns early.
            m_fillers.append(fd);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno == EINPROGRESS
                && !completes(fd))
                return;
        }
        // Eight tries and none was left hanging: the backlog cannot be filled here, and port 0
        // tells the test to skip.
        m_port = 0;
    }
    // The fillers have to stay open as long as the listener is in use; closing them earlier could
    // free room in the backlog and let the tested connect through.
    ~HangingListener()
    {
        for (int fd : qAsConst(m_fillers))
            ::close(fd);
        if (m_listener >= 0)
            ::close(m_listener);
    }
    quint16 port() const { return m_port; }

private:
    static bool completes(int fd)
    {
        // A pending connect makes its socket writable when it ends. The wait is 300000
        // microseconds, 0.3 s; select returning 0 after that means the connect still hangs.
        fd_set writable;
        FD_ZERO(&writable);
        FD_SET(fd, &writable);
        timeval wait{0, 300000};
        return ::select(fd + 1, nullptr, &writable, nullptr, &wait) > 0;
    }

    int m_listener = -1;
    quint16 m_port = 0;
    QList<int> m_fillers;
};

} // namespace

// The tests share one library instance, so each builds its own DecoderLink first, which starts it
// closed and with the default account.
class MirandelConnectionTest : public QObject
{
    Q_OBJECT

private slots:
    void login_data();
    void login();
    void loginAccountComesFromTheSetter();
    void connectedWhileTheLoginWaits();
    void hangingConnectTimesOutAndARetryReachesTheNewHost();
    void disconnectSignalsOncePerOpenLink();
    void peerClosingTheLinkDisconnects();
    void silentDecoderIsClosedAtTheThirdAttemptOfTheNextTick();
    void decoderAnsweringHeartbeatsWithAnErrorIsNeverClosed();
    void requestPushesTheNextHeartbeat();
    void timersRunDuringAStalledRequest();
    void quittingTheApplicationClosesTheLink();
};

void MirandelConnectionTest::login_data()
{
    // The log column is a fragment expected in one captured line. For the last two rows it carries
    // the numeric result: 40 as given to the fail command, and 18 for a request that got no
    // answer.
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("log");
    QTest::newRow("1") << QStringList() << "wexor" << "wexor" << true << "登录验证成功！";
    QTest::newRow("31 unknown user") << QStringList() << "nobody" << "wexor" << false << "用户不存在！";
    QTest::newRow("32 wrong password") << QStringList() << "wexor" << "guess" << false << "用户名密码错误！";
    QTest::newRow("other code") << QStringList{"fail 1 0 40"} << "wexor" << "wexor" << false << "登录设备失败，错误码40";
    QTest::newRow("silence") << QStringList{"stall on"} << "wexor" << "wexor" << false << "登录设备失败，错误码18";
}

void MirandelConnectionTest::login()
{
    QFETCH(QStringList, commands);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    QFETCH(QString, log);
    DecoderLink link;
    // The commands go in with startPeer, before the login. Through open() they would arrive after
    // it, and the fail and stall rows would not touch the login.
    QVERIFY(link.startPeer(commands));
    DecoderCommunication* decoder = link.decoder();
    // Has to follow the construction of link, which resets the account to the default.
    decoder->setLoginAccount(user, password);
    QSignalSpy connected(decoder, &DecoderCommunication::connected);
    QSignalSpy disconnected(decoder, &DecoderCommunication::disconnected);
    LogCapture capture;
    QCOMPARE(link.login(), accepted);
    QCOMPARE(decoder->isConnected(), accepted);
    QCOMPARE(connected.size(), accepted ? 1 : 0);
    QCOMPARE(disconnected.size(), 0);
    QVERIFY2(logged(capture, log), qPrintable(capture.lines().join('\n')));
    // The account never reaches the log, the password least of all.
    QVERIFY(!capture.lines().join('\n').contains(QStringLiteral("guess")));
    // One login frame in every row, the silent one included: a refused or unanswered login is not
    // repeated by the library.
    QCOMPARE(link.peer().journal(types::Login, 0).size(), 1);
    // A refused login leaves no connection behind.
    if (!accepted)
        QTRY_COMPARE(link.peer().clientCount(), 0);
}

void MirandelConnectionTest::loginAccountComesFromTheSetter()
{
    DecoderLink link;
    QVERIFY(link.startPeer());
    // From here the emulator expects another account than the default one restored by link, so the
    // first login below must fail and the second, after the setter, must pass.
    link.peer().call([](DecoderEmulator& emulator) { emulator.model().setAccount(QStringLiteral("ops"), QStringLiteral("s3cret")); });
    DecoderCommunication* decoder = link.decoder();
    QCOMPARE(decoder->loginUserName(), QStringLiteral("wexor"));
    QVERIFY(!link.login());
    decoder->setLoginAccount(QStringLiteral("ops"), QStringLiteral("s3cret"));
    QCOMPARE(decoder->loginUserName(), QStringLiteral("ops"));
    QVERIFY(link.login());
}

void MirandelConnectionTest::connectedWhileTheLoginWaits()
{
    DecoderLink link;
    // The answer is held back for 500 ms, which leaves the 10 ms probe many chances to run inside
    // the login's wait.
    QVERIFY(link.startPeer({"delay 500"}));
    DecoderCommunication* decoder = link.decoder();
    bool sawConnected = false;
    // Looks once the decoder has the login request, that is while its answer waits.
    int checks = 0;
    // The counter is raised only once the journal holds the login, so isConnected() is sampled a
    // single time, at the first tick after the request arrived. Later ticks, which might fall
    // after the answer, cannot turn the result true.
    QTimer probe;
    connect(&probe, &QTimer::timeout, [&] {
        if (link.peer().journal(types::Login, 0).size() == 1 && checks++ == 0)
            sawConnected = decoder->isConnected();
    });
    probe.start(10);
    QVERIFY(link.login());
    QVERIFY(sawConnected);
}

void MirandelConnectionTest::hangingConnectTimesOutAndARetryReachesTheNewHost()
{
    const QString hangingHost = LoopbackHost::next();
    HangingListener hanging(hangingHost);
    if (hanging.port() == 0)
        QSKIP("this system takes connections beyond a full backlog");
    DecoderLink link;
    QVERIFY(link.startPeer());
    DecoderCommunication* decoder = link.decoder();
    LogCapture capture;
    // Events run meanwhile: the program does not freeze for the time-out.
    int ticks = 0;
    // Fires only if the connect's wait runs the event loop. Some 60 ticks fit into 6000 ms; the
    // check below asks for one, so a slow machine does not fail it.
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(100);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!decoder->connectTcpServer(hangingHost, hanging.port()));
    const qint64 waited = clock.elapsed();
    ticker.stop();
    // The time-out is the connect's own 6000 ms, never cut short.
    QVERIFY2(waited >= 5990, qPrintable(QStringLiteral("gave up after %1 ms").arg(waited)));
    QVERIFY(ticks > 0);
    QVERIFY(!decoder->isConnected());
    QVERIFY(logged(capture, QStringLiteral("connectToHost timeout %1 %2").arg(hangingHost).arg(hanging.port())));
    // The retry reaches the decoder, not the old host late.
    QVERIFY(link.login());
    // A single login in the journal shows that the failed attempt left nothing that logs in a
    // second time, and the reboot shows that the new link carries requests.
    QCOMPARE(link.peer().journal(types::Login, 0).size(), 1);
    QVERIFY(decoder->reboot());
}

void MirandelConnectionTest::disconnectSignalsOncePerOpenLink()
{
    DecoderLink link;
    QVERIFY(link.open());
    DecoderCommunication* decoder = link.decoder();
    QSignalSpy disconnected(decoder, &DecoderCommunication::disconnected);
    decoder->disconnect();
    QCOMPARE(disconnected.size(), 1);
    QVERIFY(!decoder->isConnected());
    // The link is already down, so this call must not signal again. Running the events afterwards
    // gives a queued signal the chance to show up before the count is compared.
    decoder->disconnect();
    QCoreApplication::processEvents();
    QCOMPARE(disconnected.size(), 1);
    // closeConnection closes without a signal.
    QVERIFY(link.login());
    decoder->closeConnection();
    QCoreApplication::processEvents();
    QCOMPARE(disconnected.size(), 1);
    QVERIFY(!decoder->isConnected());
}

void MirandelConnectionTest::peerClosingTheLinkDisconnects()
{
    DecoderLink link;
    QVERIFY(link.open());
    DecoderCommunication* decoder = link.decoder();
    QSignalSpy disconnected(decoder, &DecoderCommunication::disconnected);
    QVERIFY(link.peer().command({"drop"}));
    // Waits in the event loop, where the socket's close is noticed. The reboot at the end then has
    // to fail, as no link is left.
    QVERIFY(disconnected.wait(10000));
    QVERIFY(!decoder->isConnected());
    QCOMPARE(disconnected.size(), 1);
    QVERIFY(!decoder->reboot());
}

void MirandelConnectionTest::silentDecoderIsClosedAtTheThirdAttemptOfTheNextTick()
{
    DecoderLink link;
    QVERIFY(link.open());
    DecoderCommunication* decoder = link.decoder();
    QSignalSpy disconnected(decoder, &DecoderCommunication::disconnected);
    // Lets one heartbeat be answered first, so that the silence starts on a link whose heartbeat
    // is known to work.
    QTRY_VERIFY_WITH_TIMEOUT(link.peer().heartbeats() >= 1, 20000);
    QVERIFY(link.peer().command({"heartbeat ignore"}));
    // The baseline for counting the unanswered attempts. With the 5000 ms interval and the 2000 ms
    // time-out the close is due after about 5000 + 3 × 2000 = 11000 ms, well inside the 40000 ms
    // allowed below.
    const int answered = link.peer().heartbeats();
    LogCapture capture;
    QVERIFY(disconnected.wait(40000));
    QCOMPARE(disconnected.size(), 1);
    QVERIFY(!decoder->isConnected());
    QCOMPARE(link.peer().heartbeats() - answered, 3);
    QVERIFY(logged(capture, QStringLiteral("心跳超时")));
    QVERIFY(logged(capture, QStringLiteral("HEART BEAT TIMEOUT")));
}

void MirandelConnectionTest::decoderAnsweringHeartbeatsWithAnErrorIsNeverClosed()
{
    DecoderLink link;
    // Heartbeats are answered with code 7 instead of success. An answer of any code shows that the
    // decoder is alive, so these failures must not add up to a close.
    QVERIFY(link.open({"heartbeat 7"}));
    DecoderCommunication* decoder = link.decoder();
    QSignalSpy disconnected(decoder, &DecoderCommunication::disconnected);
    // Two ticks of three attempts each.
    QTRY_VERIFY_WITH_TIMEOUT(link.peer().heartbeats() >= 6, 40000);
    QVERIFY(decoder->isConnected());
    QCOMPARE(disconnected.size(), 0);
    QVERIFY(decoder->reboot());
}

void MirandelConnectionTest::requestPushesTheNextHeartbeat()
{
    DecoderLink link;
    // The delay is set after the login, so it holds back the reboot's answer and not the login's.
    QVERIFY(link.open({"delay 3000"}));
    DecoderCommunication* decoder = link.decoder();
    QVERIFY(decoder->reboot());
    QVERIFY(link.peer().command({"delay 0"}));
    QTRY_VERIFY_WITH_TIMEOUT(link.peer().heartbeats() >= 1, 20000);
    const QList<DecoderJournal::Entry> beats = link.peer().journal(types::Heartbeat, 0);
    QCOMPARE(link.peer().heartbeats(), beats.size());
    // Stamps are the library's clock when each frame is written. The request
    // ended at least 3000 ms after its own stamp (the answer's delay); the
    // first heartbeat comes a full interval after that end, none before.
    const qint64 request = qint64(link.peer().journal(types::Command, types::CommandReboot).first().head.MSG_STAMP);
    // Had the request not restarted the interval, a heartbeat would follow the login by about 5000
    // ms and the gap would stay near that. The limit is 3000 + 5000 - 5 = 7995 ms, the 5 ms being
    // slack for timer rounding.
    const qint64 gap = qint64(beats.first().head.MSG_STAMP) - request;
    QVERIFY2(gap >= 3000 + 5000 - 5, qPrintable(QStringLiteral("heartbeat %1 ms after the request was written").arg(gap)));
}

void MirandelConnectionTest::timersRunDuringAStalledRequest()
{
    DecoderLink link;
    // With the answers stalled, reboot() runs into its time-out. More than 10 ticks of 20 ms mean
    // that events ran for over 200 ms of that wait; the time-out alone must not close the link.
    QVERIFY(link.open({"stall on"}));
    DecoderCommunication* decoder = link.decoder();
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(20);
    QVERIFY(!decoder->reboot());
    QVERIFY(ticks > 10);
    QVERIFY(decoder->isConnected());
}

void MirandelConnectionTest::quittingTheApplicationClosesTheLink()
{
    DecoderLink link;
    QVERIFY(link.open());
    DecoderCommunication* decoder = link.decoder();
    QSignalSpy disconnected(decoder, &DecoderCommunication::disconnected);
    // Queued for the first round of events in exec(), because a quit called before the loop runs
    // would have no effect. The link is then closed without a disconnected signal, as
    // closeConnection does.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    QVERIFY(!decoder->isConnected());
    QCOMPARE(disconnected.size(), 0);
}

// Creates a QCoreApplication, which is enough for sockets and timers, so the test needs no
// display.
QTEST_GUILESS_MAIN(MirandelConnectionTest)
#include "tst_MirandelConnection.moc"

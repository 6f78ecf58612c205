// The telnet client against a scripted loopback server: what a server sends
// (whole, and split at every position across two reads), the user data the
// client hands on, the answers it writes back, and the bounds on memory.

#include "TelnetPeer.h"

#include "Peripherals/QTelnet.h"

#include <QSignalSpy>
#include <QStringList>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// Runs the telnet client against a loopback peer and compares the data, signals and answers it
// produces with expected bytes. Table rows go through play(), which connects a fresh Session,
// writes the script plus a sentinel request, and returns the answers once the sentinel's own
// answer has arrived. Tests that need other timing call the shared peer directly, starting with
// accept(), which drops the previous connection and clears the recorded bytes. Client and peer
// live in one thread, so nothing moves between them unless a wait runs the event loop.
constexpr char IAC = char(255);
constexpr char DONT = char(254);
constexpr char DO = char(253);
constexpr char WONT = char(252);
constexpr char WILL = char(251);
constexpr char SB = char(250);
constexpr char SE = char(240);
constexpr char EOR = char(239);

// The length comes from the list, so zero bytes survive: bytes({IAC, SB, 24, 0}) is four bytes
// long, where a plain C string would end at the zero.
QByteArray bytes(std::initializer_list<char> list)
{
    return QByteArray(list.begin(), int(list.size()));
}

// The cast is needed because a braced list refuses to narrow an int to char. command(DO, 24) gives
// the three bytes ff fd 18.
QByteArray command(char verb, int option)
{
    return bytes({IAC, verb, char(option)});
}

QByteArray terminalTypeIs()
{
    return bytes({IAC, SB, 24, 0}) + "DrevoltTerminal" + bytes({IAC, SE});
}

// The size is given as it must look on the wire, so the caller doubles a 255 itself: 255 by 255 is
// {0, IAC, IAC, 0, IAC, IAC}.
QByteArray windowSize(std::initializer_list<char> sizeBytes)
{
    return bytes({IAC, SB, 31}) + bytes(sizeBytes) + bytes({IAC, SE});
}

// Sent after every script: its answer (WONT 99) arrives after every answer
// to the script, and by then the client has handed on the script's data.
const QByteArray Sentinel = command(DO, 99);
// No script in these tests negotiates option 99, so received bytes that end this way mean the
// sentinel has been reached.
const QByteArray SentinelAnswer = command(WONT, 99);

// The client with its internals in view.
class ProbedTelnet : public QTelnet
{
public:
    using QTelnet::subnegotiationBuffer;
};

// One client connection with everything it tells its owner recorded.
struct Session
{
    ProbedTelnet telnet;
    QByteArray data;
    QStringList events;
    int longestEmission = 0;

    // The lambdas keep a pointer to this Session, so it has to stay where it was built. Both kinds
    // of event go into one list, which lets a test compare their order as well as their number.
    Session()
    {
        QObject::connect(&telnet, &QTelnet::newData, [this](const char *buff, int len) {
            // Copies by explicit length, so zero bytes in the data are kept and nothing depends on
            // the buffer after the signal returns.
            data.append(buff, len);
            longestEmission = std::max(longestEmission, len);
        });
        QObject::connect(&telnet, &QTelnet::endOfRecord, [this] { events << QStringLiteral("end of record"); });
        QObject::connect(&telnet, &QTelnet::echoLocal,
                         [this](bool echo) { events << (echo ? QStringLiteral("echo on") : QStringLiteral("echo off")); });
    }
};

} // namespace

class TestQTelnet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void translation_data();
    void translation();
    void echoSignalAroundAnswer_data();
    void echoSignalAroundAnswer();
    void heldLineEndAtFullRead();
    void longSubnegotiation_data();
    void longSubnegotiation();
    void windowSizeChangeReported();
    void sendData_data();
    void sendData();
    void sendDataWithoutConnection();
    void serverClosing();

private:
    // Sends script to a fresh client (in two writes when split > 0, the
    // second after the client has read the first), then the sentinel;
    // false with a message when the client's answers do not end in time.
    bool play(Session &session, const QByteArray &script, int split, QByteArray *answers);

    // One listening server serves every test; accept() replaces the connection, so tests must not
    // expect bytes from an earlier one.
    TelnetPeer m_peer;
};

void TestQTelnet::initTestCase()
{
    QVERIFY(m_peer.listen());
}

// Fills answers only on success, with the sentinel's answer cut off, so a row lists just what its
// own script provokes.
bool TestQTelnet::play(Session &session, const QByteArray &script, int split, QByteArray *answers)
{
    if (!m_peer.accept(session.telnet))
        return false;
    // Split 0 must skip this block: an empty first write would raise no readyRead and the wait
    // would time out. With a 6 byte script and split 2, the client reads 2 bytes here, and the
    // other 4 follow together with the sentinel.
    if (split > 0) {
        QSignalSpy read(&session.telnet, &QIODevice::readyRead);
        m_peer.send(script.left(split));
        // The client's readyRead needs the event loop, which first runs inside wait(), so the
        // signal cannot slip by between the send and the wait.
        if (!read.wait(30000))
            return false;
    }
    // The sentinel follows the script's last byte directly, so a script ending in CR has an IAC
    // after it. That is what brings a held CR out in the "CR last" row.
    m_peer.send(script.mid(split) + Sentinel);
    if (!QTest::qWaitFor([this] { return m_peer.received().endsWith(SentinelAnswer); }, 30000))
        return false;
    *answers = m_peer.received().chopped(SentinelAnswer.size());
    return true;
}

void TestQTelnet::translation_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("answers");
    QTest::addColumn<QStringList>("events");
    // The size set on the client before it connects; it shows up in the answers of the rows that
    // ask for option 31.
    QTest::addColumn<QSize>("window");

    const QSize terminal(80, 24);
    const QStringList none;
    const QByteArray nothing;

    QTest::newRow("CR LF") << QByteArray("abc\r\ndef") << QByteArray("abc\ndef") << nothing << none << terminal;
    QTest::newRow("LF CR") << QByteArray("a\n\rb") << QByteArray("a\nb") << nothing << none << terminal;
    QTest::newRow("CR CR") << QByteArray("a\r\rb") << QByteArray("a\nb") << nothing << none << terminal;
    QTest::newRow("LF LF") << QByteArray("a\n\nb") << QByteArray("a\nb") << nothing << none << terminal;
    // The literal is split after \xff because a hex escape takes as many digits as it finds and
    // would swallow the b.
    QTest::newRow("IAC IAC") << (QByteArray("a") + bytes({IAC, IAC}) + "b") << QByteArray("a\xff" "b") << nothing << none << terminal;
    QTest::newRow("CR data") << QByteArray("a\rb") << QByteArray("a\rb") << nothing << none << terminal;
    QTest::newRow("LF data") << QByteArray("a\nb") << QByteArray("a\nb") << nothing << none << terminal;
    // The length 4 is passed because the literal holds a zero byte. After CR the zero is dropped,
    // while the next row expects it to stay after LF.
    QTest::newRow("CR NUL") << QByteArray("a\r\0b", 4) << QByteArray("a\rb") << nothing << none << terminal;
    QTest::newRow("LF NUL") << QByteArray("a\n\0b", 4) << QByteArray("a\n\0b", 4) << nothing << none << terminal;
    QTest::newRow("CR IAC IAC") << (QByteArray("a\r") + bytes({IAC, IAC})) << QByteArray("a\r\xff") << nothing << none << terminal;
    // A command between CR and the next byte is not data, so the CR comes out unchanged and the
    // answer is still written.
    QTest::newRow("CR command") << (QByteArray("a\r") + command(DO, 24) + "b") << QByteArray("a\rb") << command(WILL, 24) << none
                                << terminal;
    QTest::newRow("CR last") << QByteArray("a\r") << QByteArray("a\r") << nothing << none << terminal;

    // Repeating a request that is already agreed gets no second answer, which keeps two ends from
    // acknowledging each other forever.
    QTest::newRow("DO answered once") << (command(DO, 24) + command(DO, 24)) << nothing << command(WILL, 24) << none << terminal;
    QTest::newRow("DO DO DONT") << (command(DO, 24) + command(DO, 24) + command(DONT, 24)) << nothing
                                << (command(WILL, 24) + command(WONT, 24)) << none << terminal;
    QTest::newRow("WILL ECHO") << command(WILL, 1) << nothing << command(DO, 1) << QStringList{"echo off"} << terminal;
    // The repeat is not answered again, yet the echo signal is expected both times.
    QTest::newRow("WILL ECHO twice") << (command(WILL, 1) + command(WILL, 1)) << nothing << command(DO, 1)
                                     << QStringList{"echo off", "echo off"} << terminal;
    QTest::newRow("DO ECHO") << command(DO, 1) << nothing << command(WILL, 1) << QStringList{"echo on"} << terminal;
    QTest::newRow("WONT ECHO") << command(WONT, 1) << nothing << command(DONT, 1) << QStringList{"echo on"} << terminal;
    QTest::newRow("DONT ECHO") << command(DONT, 1) << nothing << command(WONT, 1) << QStringList{"echo off"} << terminal;
    QTest::newRow("WILL refused") << command(WILL, 3) << nothing << command(DONT, 3) << none << terminal;
    QTest::newRow("DO refused") << command(DO, 3) << nothing << command(WONT, 3) << none << terminal;
    // Acceptance depends on direction: option 24 is agreed to after DO but refused after WILL, and
    // option 25 the other way round.
    QTest::newRow("WILL TERMINAL-TYPE refused") << command(WILL, 24) << nothing << command(DONT, 24) << none << terminal;
    QTest::newRow("DO END-OF-RECORD refused") << command(DO, 25) << nothing << command(WONT, 25) << none << terminal;
    QTest::newRow("accepted options")
        << (command(WILL, 0) + command(WILL, 2) + command(WILL, 25) + command(DO, 0) + command(DO, 2)) << nothing
        << (command(DO, 0) + command(DO, 2) + command(DO, 25) + command(WILL, 0) + command(WILL, 2)) << none << terminal;
    QTest::newRow("binary still translated") << (command(WILL, 0) + "a\r\nb") << QByteArray("a\nb") << command(DO, 0) << none
                                             << terminal;

    QTest::newRow("terminal type asked") << bytes({IAC, SB, 24, 1, IAC, SE}) << nothing << terminalTypeIs() << none << terminal;
    QTest::newRow("terminal type told") << bytes({IAC, SB, 24, 0, IAC, SE}) << nothing << nothing << none << terminal;
    // The doubled IAC is one payload byte and does not end the subnegotiation; the extra byte
    // after the request does not stop the answer.
    QTest::newRow("subnegotiation with IAC IAC") << bytes({IAC, SB, 24, 1, IAC, IAC, IAC, SE}) << nothing << terminalTypeIs()
                                                 << none << terminal;
    // IAC SB closes the running subnegotiation and opens the next, so both requests are answered.
    QTest::newRow("subnegotiation ended by SB") << bytes({IAC, SB, 24, 1, IAC, SB, 24, 1, IAC, SE}) << nothing
                                                << (terminalTypeIs() + terminalTypeIs()) << none << terminal;
    // An IAC followed by an ordinary byte drops the subnegotiation together with that byte: x is
    // lost, and y is data again.
    QTest::newRow("subnegotiation abandoned") << (bytes({IAC, SB, 24, 1, IAC}) + "xy") << QByteArray("y") << nothing << none
                                              << terminal;
    QTest::newRow("IAC as subnegotiation option") << (bytes({IAC, SB, IAC, IAC}) + "z") << QByteArray("z") << nothing << none
                                                  << terminal;
    QTest::newRow("other subnegotiation dropped") << (bytes({IAC, SB, 31, 1, 2, IAC, SE}) + "k") << QByteArray("k") << nothing
                                                  << none << terminal;

    QTest::newRow("window size") << command(DO, 31) << nothing << (command(WILL, 31) + windowSize({0, 80, 0, 24})) << none
                                 << terminal;
    // Unlike option 24, a repeated DO 31 gets another WILL, but the size is not sent a second
    // time.
    QTest::newRow("window size asked twice") << (command(DO, 31) + command(DO, 31)) << nothing
                                             << (command(WILL, 31) + windowSize({0, 80, 0, 24}) + command(WILL, 31)) << none
                                             << terminal;
    QTest::newRow("window side 255") << command(DO, 31) << nothing
                                     << (command(WILL, 31) + windowSize({0, IAC, IAC, 0, IAC, IAC})) << none << QSize(255, 255);
    // Each side is two bytes, high byte first: 256 is 1, 0 and 300 is 1, 44, since 256 + 44 = 300.
    QTest::newRow("window side above 255") << command(DO, 31) << nothing << (command(WILL, 31) + windowSize({1, 0, 1, 44})) << none
                                           << QSize(256, 300);

    QTest::newRow("end of record") << (QByteArray("a") + bytes({IAC, EOR}) + "b") << QByteArray("ab") << nothing
                                   << QStringList{"end of record"} << terminal;
    QByteArray commands("a");
    // The range stops at 249 because 250 opens a subnegotiation and would swallow what follows.
    for (int c = 241; c <= 249; ++c)
        commands += bytes({IAC, char(c)});
    QTest::newRow("commands without effect") << (commands + "b") << QByteArray("ab") << nothing << none << terminal;
}

void TestQTelnet::translation()
{
    QFETCH(QByteArray, script);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, answers);
    QFETCH(QStringList, events);
    QFETCH(QSize, window);

    // Each split uses a new connection and Session, so no state carries over. A 6 byte script runs
    // with splits 0 to 5: once whole, then cut at each inner position.
    for (int split = 0; split < script.size(); ++split) {
        const QByteArray where = "split at " + QByteArray::number(split);
        Session session;
        session.telnet.setWindowSize(window);
        QByteArray written;
        QVERIFY2(play(session, script, split, &written), where.constData());
        QVERIFY2(session.data == data, where + ": data " + session.data.toHex(' '));
        QVERIFY2(written == answers, where + ": answers " + written.toHex(' '));
        QVERIFY2(session.events == events, where + ": events " + session.events.join(", ").toUtf8());
    }
}

// WILL and WONT are expected to signal before the answer is written, DO and DONT after it.
void TestQTelnet::echoSignalAroundAnswer_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("beforeAnswer");
    QTest::newRow("WILL ECHO") << command(WILL, 1) << true;
    QTest::newRow("DO ECHO") << command(DO, 1) << false;
    QTest::newRow("WONT ECHO") << command(WONT, 1) << true;
    QTest::newRow("DONT ECHO") << command(DONT, 1) << false;
}

void TestQTelnet::echoSignalAroundAnswer()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, beforeAnswer);
    // The answer waits in the socket's write buffer until the event loop
    // runs, so the buffer tells whether it was written before the signal.
    Session session;
    // Starts at -1 so that a signal that never comes matches neither expected value.
    qint64 pending = -1;
    connect(&session.telnet, &QTelnet::echoLocal, this, [&] { pending = session.telnet.bytesToWrite(); });
    QByteArray answers;
    QVERIFY(play(session, script, 0, &answers));
    // An answer is three bytes long: 0 pending means the signal came first, 3 that the answer was
    // already buffered.
    QCOMPARE(pending, beforeAnswer ? 0 : 3);
}

void TestQTelnet::heldLineEndAtFullRead()
{
    // A CR held at the end of a full read comes out with the byte after it;
    // no emission grows past the buffer.
    Session session;
    // Exactly BufferSize bytes with the CR last, so the read can fill the buffer before the byte
    // that decides the CR's meaning is known.
    const QByteArray first = QByteArray(QTelnet::BufferSize - 1, 'x') + '\r';
    const QByteArray second(QTelnet::BufferSize, 'y');
    QVERIFY(m_peer.accept(session.telnet));
    QSignalSpy read(&session.telnet, &QIODevice::readyRead);
    m_peer.send(first);
    QVERIFY(read.wait(30000));
    // One byte less than was sent: the CR is still held back.
    QTRY_COMPARE_WITH_TIMEOUT(session.data.size(), first.size() - 1, 30000);
    m_peer.send(second);
    // The held CR plus a full read makes BufferSize + 1 bytes, which has to come out in more than
    // one emission.
    QTRY_COMPARE_WITH_TIMEOUT(session.data.size(), first.size() + second.size(), 30000);
    QCOMPARE(session.data, first + second);
    QVERIFY(session.longestEmission <= QTelnet::BufferSize);
}

void TestQTelnet::longSubnegotiation_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("answered");
    // The length counts the payload after the option byte, including the SEND byte, so this row
    // fills the limit exactly.
    QTest::newRow("at the limit") << QTelnet::MaxSubnegotiation << true;
    QTest::newRow("one byte over") << QTelnet::MaxSubnegotiation + 1 << false;
    QTest::newRow("100 KiB") << 100 * 1024 << false;
}

void TestQTelnet::longSubnegotiation()
{
    QFETCH(int, length);
    QFETCH(bool, answered);
    Session session;
    int largestSize = 0;
    int largestCapacity = 0;
    // Sampled at every readyRead, since a look at the end alone would miss a peak. Capacity is
    // checked beside size because memory can be reserved beyond the bytes in use.
    connect(&session.telnet, &QIODevice::readyRead, this, [&] {
        largestSize = std::max(largestSize, session.telnet.subnegotiationBuffer.size());
        largestCapacity = std::max(largestCapacity, session.telnet.subnegotiationBuffer.capacity());
    });
    QVERIFY(m_peer.accept(session.telnet));
    // SEND followed by filler: the terminal type is asked only when the
    // whole subnegotiation was kept.
    m_peer.send(bytes({IAC, SB, 24, 1}));
    const QByteArray filler(1024, 'q');
    // Starts at 1 for the SEND byte already written. For 100 KiB the loop sends 99 full pieces and
    // a last one of 1023 bytes.
    int sent = 1;
    while (sent < length) {
        const int part = std::min(length - sent, filler.size());
        m_peer.send(filler.left(part));
        sent += part;
    }
    // The DO 24 after the end shows that the client is back to reading commands, even when the
    // long subnegotiation was dropped.
    m_peer.send(bytes({IAC, SE}) + command(DO, 24) + Sentinel);
    QTRY_VERIFY_WITH_TIMEOUT(m_peer.received().endsWith(SentinelAnswer), 30000);

    const QByteArray expected = (answered ? terminalTypeIs() : QByteArray()) + command(WILL, 24) + SentinelAnswer;
    QCOMPARE(m_peer.received().toHex(' '), expected.toHex(' '));
    QVERIFY(session.data.isEmpty());
    QVERIFY2(largestSize <= QTelnet::MaxSubnegotiation, QByteArray::number(largestSize));
    QVERIFY2(largestCapacity <= QTelnet::MaxSubnegotiation, QByteArray::number(largestCapacity));
}

void TestQTelnet::windowSizeChangeReported()
{
    Session session;
    QVERIFY(m_peer.accept(session.telnet));
    // Not reported before the server asked.
    session.telnet.setWindowSize(QSize(90, 20));
    m_peer.send(command(DO, 31));
    const QByteArray agreed = command(WILL, 31) + windowSize({0, 90, 0, 20});
    QTRY_COMPARE_WITH_TIMEOUT(m_peer.received().toHex(' '), agreed.toHex(' '), 30000);

    session.telnet.setWindowSize(QSize(100, 30));
    // The same size again must not be reported; expected holds a single 100 by 30 entry.
    session.telnet.setWindowSize(QSize(100, 30));
    // Sides are clamped to what two bytes can hold: 70000 becomes 65535, sent as ff ff with each
    // byte doubled, and -5 becomes 0.
    session.telnet.setWindowSize(QSize(70000, -5));
    // Its answer marks the end of all reports, so an extra one would show up in the comparison.
    m_peer.send(Sentinel);
    QTRY_VERIFY_WITH_TIMEOUT(m_peer.received().endsWith(SentinelAnswer), 30000);
    const QByteArray expected = agreed + windowSize({0, 100, 0, 30}) + windowSize({IAC, IAC, IAC, IAC, 0, 0}) + SentinelAnswer;
    QCOMPARE(m_peer.received().toHex(' '), expected.toHex(' '));
}

// Either line end goes out as CR LF, and a CR LF pair counts as one. LF CR is not such a pair, so
// it gives two line ends.
void TestQTelnet::sendData_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("wire");
    QTest::newRow("IAC doubled") << QByteArray("a\xff" "b") << QByteArray("a\xff\xff" "b");
    QTest::newRow("LF") << QByteArray("ls\n") << QByteArray("ls\r\n");
    QTest::newRow("CR") << QByteArray("ls\r") << QByteArray("ls\r\n");
    QTest::newRow("CR LF once") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n");
    QTest::newRow("two line ends") << QByteArray("\n\n") << QByteArray("\r\n\r\n");
    QTest::newRow("LF CR is two") << QByteArray("\n\r") << QByteArray("\r\n\r\n");
}

void TestQTelnet::sendData()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, wire);
    Session session;
    QVERIFY(m_peer.accept(session.telnet));
    QVERIFY(session.telnet.sendData(input));
    QTRY_COMPARE_WITH_TIMEOUT(m_peer.received().toHex(' '), wire.toHex(' '), 30000);
}

void TestQTelnet::sendDataWithoutConnection()
{
    QTelnet telnet;
    QVERIFY(!telnet.sendData("ls\n"));
}

// Data sent just before the close must still be handed on, so it is compared only once the client
// is unconnected.
void TestQTelnet::serverClosing()
{
    Session session;
    QVERIFY(m_peer.accept(session.telnet));
    m_peer.send("bye");
    m_peer.close();
    QTRY_COMPARE_WITH_TIMEOUT(session.telnet.state(), QAbstractSocket::UnconnectedState, 30000);
    QCOMPARE(session.data, QByteArray("bye"));
}

// Sockets and timers need an event loop but no display, so the main function creates no GUI
// application. The moc include below is needed because the Q_OBJECT class is declared in a source
// file.
QTEST_GUILESS_MAIN(TestQTelnet)
#include "tst_QTelnet.moc"

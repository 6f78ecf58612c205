/*
 * Runs a DeviceEmulator and its clients in one process over loopback sockets and checks what comes
 * back. Each test that needs a device starts its own emulator, on a port it reads back afterwards,
 * and drives it through FrameClient frames, raw HTTP, UDP datagrams, ControlChannel text lines or
 * direct calls. Replies are matched by id, while notifications queue up in order of arrival.
 * Emulator and clients share this thread, so a wait for an answer has to keep the event loop
 * turning. Functions ending in _data fill the rows that the test of the same name fetches.
 */
#include "EmulatorServerTest.h"

#include "ControlChannel.h"
#include "DeviceEmulator.h"
#include "FrameClient.h"
#include "NetSdkCodec.h"

#include <QCborArray>
#include <QElapsedTimer>
#include <QImage>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtEndian>
#include <QtTest>

namespace {

// Serves both openWindow and moveWindow, since either takes a whole window under the key "window".
// The size is fixed at 640 by 360, so a test varies only the group, id, source and position.
QCborMap windowArgs(int group, int id, int source, int x = 0, int y = 0)
{
    NET_SDK::_WINDOW_INFO w;
    w.groupIndex = group;
    w.id = id;
    w.source = source;
    w.x = x;
    w.y = y;
    w.width = 640;
    w.height = 360;
    QCborMap args;
    args.insert(QStringLiteral("window"), NetSdkCodec::toCbor(w));
    return args;
}

// The length of the first complete HTTP response at the head of bytes, 0 while incomplete.
int completeResponse(const QByteArray& bytes)
{
    // The blank line ends the head. Until it has arrived nothing can be said about the length, so
    // the answer is 0.
    const int headEnd = bytes.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return 0;
    const QByteArray head = bytes.left(headEnd);
    // The leading line break makes the name match only at the start of a header line. A response
    // without this header counts as incomplete for good, and httpGet() then ends on the close or
    // the timeout.
    const int at = head.indexOf("\r\nContent-Length: ");
    if (at < 0)
        return 0;
    // The search starts past the line break that opened this header, or it would find that one
    // again. When the header is the last in the head there is no further break, and the value runs
    // to the end of the head.
    const int lineEnd = head.indexOf("\r\n", at + 2);
    // The searched text is 18 bytes long. With "HTTP/1.1 200 OK" and then only "Content-Length:
    // 42", at is 15 and the head is 35 bytes, so 2 bytes are read from offset 33, giving 42. The
    // whole response is then 35 + 4 + 42 = 81 bytes.
    const int length = head.mid(at + 18, (lineEnd < 0 ? head.size() : lineEnd) - at - 18).trimmed().toInt();
    return bytes.size() >= headEnd + 4 + length ? headEnd + 4 + length : 0;
}

// The emulator runs on this thread: wait by running the event loop, never by blocking.
// A connection kept alive ends the wait once the response is complete.
QByteArray httpGet(quint16 port, const QByteArray& request, int timeoutMs = 5000)
{
    // The result is whatever arrived before the end of the wait. It is empty when the emulator
    // closes without answering, which the tests of refused requests rely on.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    QByteArray response;
    bool sent = false;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        // The request goes out once, on the first pass that finds the socket connected. The end
        // conditions below count only after that.
        if (!sent && socket.state() == QAbstractSocket::ConnectedState) {
            socket.write(request);
            sent = true;
        }
        response.append(socket.readAll());
        if (sent && (socket.state() == QAbstractSocket::UnconnectedState || completeResponse(response) > 0))
            break;
        QTest::qWait(5);
    }
    // Picks up bytes that came in after the last read in the loop.
    response.append(socket.readAll());
    return response;
}

bool isOk(const QCborMap& reply)
{
    // A missing "ok" reads as false, and so does the empty map that a timed-out wait returns.
    return reply.value(QStringLiteral("ok")).toBool();
}

} // namespace

void EmulatorServerTest::refusesNonLoopback()
{
    DeviceEmulator emulator;
    // The address that stands for all interfaces is not loopback, so start() must fail, leave a
    // reason and listen on nothing.
    QVERIFY(!emulator.start(QHostAddress(QStringLiteral("0.0.0.0"))));
    QVERIFY(!emulator.errorString().isEmpty());
    QVERIFY(!emulator.isListening());
    // A refused start leaves the object usable: the same emulator can start afterwards.
    QVERIFY(emulator.start(QHostAddress::LocalHost));
    QVERIFY(emulator.port() != 0);
    // The port really bound is written into the device's network settings. The search answer hands
    // those settings to clients, so both must agree.
    QCOMPARE(emulator.model().netCfg().port, int(emulator.port()));
}

// Each row is a complete byte sequence that must cost the sender its connection. The rows cover
// the length prefix, the CBOR inside the frame and the fields every message must have.
void EmulatorServerTest::badBytesCloseTheConnection_data()
{
    QTest::addColumn<QByteArray>("bytes");
    auto map = [](const QCborMap& m) { return FrameClient::frame(m.toCborValue().toCbor()); };
    // The base for the rows about message fields. Each copy adds or changes only what its row is
    // about, so that nothing else can be the cause of the refusal.
    QCborMap noVersion;
    noVersion.insert(QStringLiteral("t"), QStringLiteral("req"));
    noVersion.insert(QStringLiteral("id"), 1);
    QCborMap wrongVersion = noVersion;
    wrongVersion.insert(QStringLiteral("v"), 2);
    QCborMap wrongType = noVersion;
    wrongType.insert(QStringLiteral("v"), 1);
    wrongType.insert(QStringLiteral("t"), QStringLiteral("rep"));
    QCborMap textId = noVersion;
    textId.insert(QStringLiteral("v"), 1);
    textId.insert(QStringLiteral("id"), QStringLiteral("one"));
    // A valid map followed by the byte 01, itself a valid CBOR integer. A decoder that stopped
    // after the first item would not notice it, so the frame must be used up exactly.
    QByteArray trailing = QCborValue(QCborMap{{QStringLiteral("v"), 1}}).toCbor() + QByteArray("\x01", 1);
    // Only the four length bytes are sent in the length rows, so the refusal has to come from the
    // number alone, before any payload arrives.
    QTest::newRow("oversized length") << QByteArray("\x7f\xff\xff\xff", 4);
    // 0x00800001 is 8388609, one more than 8 MiB, which makes this the smallest length above the
    // limit.
    QTest::newRow("length above 8 MiB") << QByteArray("\x00\x80\x00\x01", 4);
    QTest::newRow("zero length") << QByteArray(4, '\0');
    QTest::newRow("bad CBOR") << FrameClient::frame(QByteArray("\xff\xff\xff", 3));
    // The frame is complete with 3 bytes, but the map inside announces two pairs and ends after
    // its first key. Waiting for more bytes would be wrong here.
    QTest::newRow("truncated CBOR") << FrameClient::frame(QByteArray("\xa2\x61v", 3));
    QTest::newRow("array not map") << FrameClient::frame(QCborValue(QCborArray{1, 2}).toCbor());
    QTest::newRow("trailing bytes") << FrameClient::frame(trailing);
    QTest::newRow("no version") << map(noVersion);
    QTest::newRow("wrong version") << map(wrongVersion);
    QTest::newRow("reply sent to the device") << map(wrongType);
    QTest::newRow("text id") << map(textId);
    // Taken as a length, the first four letters "hell" are 0x68656c6c, about 1.75 billion, far
    // above the limit.
    QTest::newRow("plain text") << QByteArray("hello device\r\n");
}

void EmulatorServerTest::badBytesCloseTheConnection()
{
    QFETCH(QByteArray, bytes);
    DeviceEmulator emulator;
    QVERIFY(emulator.start(QHostAddress::LocalHost));
    // The spy is in place before the client connects, so that no log line about this connection is
    // missed.
    QSignalSpy logs(&emulator, &DeviceEmulator::logMessage);
    FrameClient bad;
    QVERIFY(bad.connectTo(emulator.port()));
    bad.sendRaw(bytes);
    QVERIFY(bad.waitClosed());
    // Other lines may be logged around the one that matters, so all of them are searched for the
    // reason given at the close.
    bool logged = false;
    for (const QList<QVariant>& line : logs)
        logged = logged || line.at(0).toString().contains(QStringLiteral("closed:"));
    QVERIFY(logged);
    // The device serves the next client as before.
    FrameClient good;
    QVERIFY(good.connectTo(emulator.port()));
    QVERIFY(good.login(QStringLiteral("wexor"), QStringLiteral("wexor-emu")));
}

void EmulatorServerTest::badRequestIsAnsweredNotClosed()
{
    DeviceEmulator emulator;
    QVERIFY(emulator.start(QHostAddress::LocalHost));
    FrameClient client;
    QVERIFY(client.connectTo(emulator.port()));
    QVERIFY(client.login(QStringLiteral("wexor"), QStringLiteral("wexor-emu")));
    QCborMap message;
    message.insert(QStringLiteral("v"), 1);
    message.insert(QStringLiteral("t"), QStringLiteral("req"));
    message.insert(QStringLiteral("id"), 77);
    // The envelope is valid: version, type and an integer id. Only the operation, a number, and
    // the arguments, a text, have the wrong type, so the device can still answer under the id.
    message.insert(QStringLiteral("op"), 12);
    message.insert(QStringLiteral("args"), QStringLiteral("nothing"));
    client.sendMap(message);
    // The id 77 was set by hand, because sendMap() bypasses the counter that request() uses.
    const QCborMap reply = client.waitReply(77);
    QCOMPARE(reply.value(QStringLiteral("ok")).toBool(), false);
    QCOMPARE(reply.value(QStringLiteral("err")).toString(), QStringLiteral("bad arguments"));
    // The connection has survived the bad request.
    QVERIFY(isOk(client.call(QStringLiteral("heartbeat"))));
}

void EmulatorServerTest::requestBeforeLogin()
{
    DeviceEmulator emulator;
    QVERIFY(emulator.start(QHostAddress::LocalHost));
    FrameClient client;
    QVERIFY(client.connectTo(emulator.port()));
    // A request sent too early gets an error reply, and the same socket is used for everything
    // that follows.
    const QCborMap reply = client.call(QStringLiteral("getInitData"));
    QCOMPARE(reply.value(QStringLiteral("err")).toString(), QStringLiteral("not logged in"));
    // A failed login does not end the connection either. login() asks for a nonce with "hello" on
    // every call, so the second attempt starts afresh.
    QVERIFY(!client.login(QStringLiteral("wexor"), QStringLiteral("not-the-password")));
    QVERIFY(client.login(QStringLiteral("wexor"), QStringLiteral("wexor-emu")));
    const QCborMap data = client.call(QStringLiteral("getInitData"));
    QVERIFY(isOk(data));
    // A new emulator starts with two screen groups. The controlChannel test counts on the same
    // number when it deletes one.
    QCOMPARE(data.value(QStringLiteral("res")).toMap().value(QStringLiteral("groups")).toArray().size(), 2);
}

void EmulatorServerTest::changesReachOtherClientsOnly()
{
    DeviceEmulator emulator;
    QVERIFY(emulator.start(QHostAddress::LocalHost));
    // One client makes the change, one is logged in and must hear of it, and one never logs in and
    // must hear nothing.
    FrameClient a, b, anonymous;
    QVERIFY(a.connectTo(emulator.port()));
    QVERIFY(b.connectTo(emulator.port()));
    QVERIFY(anonymous.connectTo(emulator.port()));
    QVERIFY(a.login(QStringLiteral("wexor"), QStringLiteral("wexor-emu")));
    QVERIFY(b.login(QStringLiteral("operator"), QStringLiteral("operator-emu")));
    // A heartbeat is answered even without a login. The last check on this client depends on that,
    // since it uses a heartbeat as its round trip.
    QVERIFY(isOk(anonymous.call(QStringLiteral("heartbeat"))));

    const QCborMap reply = a.call(QStringLiteral("openWindow"), windowArgs(0, 0, 1));
    QVERIFY(isOk(reply));
    // The notification carries the window itself, so the other client can update its picture
    // without asking again.
    const QCborMap note = b.waitNotification();
    QCOMPARE(note.value(QStringLiteral("ev")).toString(), QStringLiteral("syncOpenWindow"));
    QCOMPARE(note.value(QStringLiteral("args")).toMap().value(QStringLiteral("window")).toMap()
                 .value(QStringLiteral("source")).toInteger(), 1);
    // A refused change tells nobody.
    QVERIFY(!isOk(b.call(QStringLiteral("openWindow"), windowArgs(0, 0, 1))));
    // The client that was refused now moves the window the first one opened, from x 0 to x 640, so
    // the notification has to travel the other way.
    QVERIFY(isOk(b.call(QStringLiteral("moveWindow"), windowArgs(0, 0, 1, 640, 0))));
    QCOMPARE(a.waitNotification().value(QStringLiteral("ev")).toString(), QStringLiteral("syncMoveWindow"));
    // Round trips after the changes: had an echo or a stray notification been sent, it would be here by now.
    QVERIFY(isOk(a.call(QStringLiteral("heartbeat"))));
    QVERIFY(isOk(b.call(QStringLiteral("heartbeat"))));
    QVERIFY(isOk(anonymous.call(QStringLiteral("heartbeat"))));
    // waitNotification() has already taken the expected entries out of the queues, so anything
    // left would be an echo to the sender or a message too many.
    QVERIFY(a.notifications().isEmpty());
    QVERIFY(b.notifications().isEmpty());
    QVERIFY(anonymous.notifications().isEmpty());
}

void EmulatorServerTest::deviceSideActionsReachEveryone()
{
    DeviceEmulator emulator;
    QVERIFY(emulator.start(QHostAddress::LocalHost));
    FrameClient a, b;
    QVERIFY(a.connectTo(emulator.port()));
    QVERIFY(b.connectTo(emulator.port()));
    QVERIFY(a.login(QStringLiteral("wexor"), QStringLiteral("wexor-emu")));
    QVERIFY(b.login(QStringLiteral("web"), QStringLiteral("web-emu")));
    // These calls are made on the emulator itself. No client is the origin of the change, so none
    // is left out when it is announced.
    QVERIFY(emulator.renameInput(2, QStringLiteral("Camera")).ok);
    QVERIFY(emulator.enterStandby().ok);
    QVERIFY(emulator.switchScreen(1).ok);
    // Both clients must see the three events in the order of the calls, because waitNotification()
    // takes from the front of the queue.
    for (FrameClient* client : {&a, &b}) {
        const QCborMap rename = client->waitNotification();
        QCOMPARE(rename.value(QStringLiteral("ev")).toString(), QStringLiteral("syncInputRename"));
        QCOMPARE(rename.value(QStringLiteral("args")).toMap().value(QStringLiteral("name")).toString(),
                 QStringLiteral("Camera"));
        QCOMPARE(client->waitNotification().value(QStringLiteral("ev")).toString(), QStringLiteral("syncStandby"));
        QCOMPARE(client->waitNotification().value(QStringLiteral("ev")).toString(), QStringLiteral("syncSwitchScreen"));
    }
    // An unknown screen is refused with a result, not with a crash or a silent ok.
    QVERIFY(!emulator.switchScreen(7).ok);
}

void EmulatorServerTest::failNextCall()
{
    DeviceEmulator emulator;
    QVERIFY(emulator.start(QHostAddress::LocalHost));
    FrameClient client;
    QVERIFY(client.connectTo(emulator.port()));
    QVERIFY(client.login(QStringLiteral("wexor"), QStringLiteral("wexor-emu")));
    // Arms a single failure for this operation. It is used up by the next such call, whichever
    // client makes it.
    emulator.failNextCall(QStringLiteral("openWindow"));
    const QCborMap failed = client.call(QStringLiteral("openWindow"), windowArgs(0, 0, 0));
    QVERIFY(!isOk(failed));
    // The failed call must not have changed the device, or the identical request below would be
    // refused because the window is already open.
    QVERIFY(emulator.model().windows().empty());
    QVERIFY(isOk(client.call(QStringLiteral("openWindow"), windowArgs(0, 0, 0))));
}

void EmulatorServerTest::stalledAnswersNothing()
{
    DeviceEmulator emulator;
    QVERIFY(emulator.start(QHostAddress::LocalHost));
    FrameClient client;
    QVERIFY(client.connectTo(emulator.port()));
    QVERIFY(client.login(QStringLiteral("wexor"), QStringLiteral("wexor-emu")));
    emulator.setStalled(true);
    // Counts the requests the emulator processes, to tell a request that was never handled from
    // one whose reply was merely held back.
    QSignalSpy handled(&emulator, &DeviceEmulator::requestHandled);
    // Sent with request() and not call(), so the test can look at the emulator before it waits for
    // the reply.
    const qint64 lost = client.request(QStringLiteral("heartbeat"));
    QTRY_VERIFY(emulator.clientCount() == 1);
    // The wait has to run its full time to prove silence, hence the short 300 ms.
    QVERIFY(client.waitReply(lost, 300).isEmpty());
    QCOMPARE(handled.count(), 0);
    emulator.setStalled(false);
    // Replies are matched by id, so a late answer to the lost request could not pass for this one.
    QVERIFY(isOk(client.call(QStringLiteral("heartbeat"))));
}

void EmulatorServerTest::replyDelay()
{
    DeviceEmulator emulator;
    QVERIFY(emulator.start(QHostAddress::LocalHost));
    FrameClient client;
    QVERIFY(client.connectTo(emulator.port()));
    QVERIFY(client.login(QStringLiteral("wexor"), QStringLiteral("wexor-emu")));
    // Set after the login, so that only the two requests below are delayed.
    emulator.setReplyDelay(150);
    QElapsedTimer clock;
    clock.start();
    // Both requests are sent before either reply is awaited, so the second arrives while the first
    // is still being held back.
    const qint64 first = client.request(QStringLiteral("openWindow"), windowArgs(0, 0, 0));
    const qint64 second = client.request(QStringLiteral("heartbeat"));
    QVERIFY(isOk(client.waitReply(first)));
    // The limit is 10 ms below the delay asked for, to leave room for the granularity of timers.
    QVERIFY(clock.elapsed() >= 140);
    QVERIFY(isOk(client.waitReply(second)));
}

void EmulatorServerTest::dropConnections()
{
    DeviceEmulator emulator;
    QVERIFY(emulator.start(QHostAddress::LocalHost));
    FrameClient a, b;
    QVERIFY(a.connectTo(emulator.port()));
    QVERIFY(b.connectTo(emulator.port()));
    QVERIFY(a.login(QStringLiteral("wexor"), QStringLiteral("wexor-emu")));
    // The sockets are connected before the emulator has seen them, so the count is polled. Client
    // b has not logged in and is counted all the same.
    QTRY_COMPARE(emulator.clientCount(), 2);
    emulator.dropConnections();
    // Both connections must end, logged in or not.
    QVERIFY(a.waitClosed());
    QVERIFY(b.waitClosed());
    QTRY_COMPARE(emulator.clientCount(), 0);
}

// The column "header" is what the client adds to its request and "connection" is what the response
// must then say. HTTP/1.1 stays open unless close is asked for, and HTTP/1.0 closes unless
// keep-alive is asked for. The expected picture size depends on the kind of device.
void EmulatorServerTest::previewOverHttp_data()
{
    QTest::addColumn<bool>("matrix");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("connection");
    QTest::newRow("wall, HTTP/1.1") << false << QSize(1920, 135) << QByteArray("HTTP/1.1") << QByteArray()
                                    << QByteArray("keep-alive");
    QTest::newRow("wall, HTTP/1.1, close asked") << false << QSize(1920, 135) << QByteArray("HTTP/1.1")
                                                 << QByteArray("Connection: close\r\n") << QByteArray("close");
    QTest::newRow("matrix, HTTP/1.0") << true << QSize(1920, 1080) << QByteArray("HTTP/1.0") << QByteArray()
                                      << QByteArray("close");
    QTest::newRow("matrix, HTTP/1.0, keep-alive asked") << true << QSize(1920, 1080) << QByteArray("HTTP/1.0")
                                                        << QByteArray("Connection: Keep-Alive\r\n")
                                                        << QByteArray("keep-alive");
}

void EmulatorServerTest::previewOverHttp()
{
    QFETCH(bool, matrix);
    QFETCH(QSize, size);
    QFETCH(QByteArray, version);
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, connection);
    DeviceEmulator emulator;
    if (matrix)
        QVERIFY(emulator.setKind(DeviceModel::Kind::Matrix).ok);
    QVERIFY(emulator.start(QHostAddress::LocalHost));
    // The header of the row is either empty or a full line with its own line break, so the final
    // break always forms the blank line that ends the head.
    const QByteArray response =
        httpGet(emulator.port(), "GET /PreviewPic.jpg " + version + "\r\nHost: 127.0.0.1\r\n" + header + "\r\n");
    const int headEnd = response.indexOf("\r\n\r\n");
    QVERIFY(headEnd > 0);
    const QByteArray head = response.left(headEnd);
    const QByteArray body = response.mid(headEnd + 4);
    // The response is HTTP/1.1 even when the request was HTTP/1.0.
    QVERIFY(head.startsWith("HTTP/1.1 200 OK"));
    QVERIFY(head.contains("\r\nContent-Type: image/jpeg"));
    QVERIFY(head.contains("\r\nConnection: " + connection));
    // The announced length is compared with the bytes really received, since a client on a kept
    // connection has nothing else to find the end of the picture by.
    QVERIFY(head.contains("\r\nContent-Length: " + QByteArray::number(body.size())));
    // Decoding the body proves that it is a JPEG and gives its real dimensions.
    QCOMPARE(QImage::fromData(body, "JPEG").size(), size);
    QCOMPARE(emulator.previewRequests(), qint64(1));
}

namespace {
// Lives outside the test because a Qt message handler is a plain function pointer: the lambda
// installed below cannot capture a local list.
QStringList g_emulatorLines;
}

// A client previewing asks for a picture about 18 times a second: all come
// over one connection, and none is announced on the terminal, where the
// lines of control clients stay readable.
void EmulatorServerTest::previewKeptAliveAndNotAnnounced()
{
    g_emulatorLines.clear();
    // Collects the lines that would otherwise go to the terminal. The former handler is kept so
    // that it can be put back at the end.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { g_emulatorLines << text; });
    DeviceEmulator emulator;
    QVERIFY(emulator.start(QHostAddress::LocalHost));
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, emulator.port());
    // Blocking is possible here, though the emulator runs on this thread: the system completes the
    // connection to a listening port before the program accepts it.
    QVERIFY(socket.waitForConnected(5000));
    // The client's own port identifies this connection in the collected lines.
    const QString peer = QStringLiteral(":%1").arg(socket.localPort());
    int answered = 0;
    QByteArray received;
    for (int request = 0; request < 5; ++request) {
        socket.write("GET /PreviewPic.jpg HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        // The comma expression reads new bytes on every poll and then tests for a complete
        // response, while the macro keeps the event loop running for the emulator.
        QTRY_VERIFY_WITH_TIMEOUT((received.append(socket.readAll()), completeResponse(received) > 0), 10000);
        const int length = completeResponse(received);
        QVERIFY(received.startsWith("HTTP/1.1 200 OK"));
        // Takes off exactly one response, so the next round starts at the head of its own.
        received.remove(0, length);
        ++answered;
    }
    // Two requests in one write: both answered in turn.
    socket.write("GET /PreviewPic.jpg HTTP/1.1\r\n\r\nGET /PreviewPic.jpg HTTP/1.1\r\n\r\n");
    // The second response is looked for behind the first. If the first is still incomplete, the
    // test stops there and polls again.
    QTRY_VERIFY_WITH_TIMEOUT((received.append(socket.readAll()), completeResponse(received) > 0
                              && completeResponse(received.mid(completeResponse(received))) > 0),
                             10000);
    QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);
    QCOMPARE(emulator.clientCount(), 1);
    // Five single requests and the pair make seven, all counted on the one connection.
    QCOMPARE(emulator.previewRequests(), qint64(answered + 2));
    // Taken before the control client connects, so its lines cannot be among these.
    const QStringList aboutIt = g_emulatorLines.filter(peer);
    // A control client is still announced.
    FrameClient control;
    QVERIFY(control.connectTo(emulator.port()));
    control.request(QStringLiteral("getDeviceInfo"));
    QTRY_VERIFY(!g_emulatorLines.filter(QStringLiteral("connected")).isEmpty());
    // The handler goes back before the last check, because a failing check returns from the
    // function at once.
    qInstallMessageHandler(previous);
    QVERIFY2(aboutIt.isEmpty(), qPrintable(aboutIt.join(QLatin1Char('\n'))));
}

void EmulatorServerTest::httpOtherPathAndOversizedHead()
{
    DeviceEmulator emulator;
    DeviceEmulator::Limits limits;
    // Shortens the time allowed for a request head to half a second, so the unfinished request at
    // the end does not hold up the test.
    limits.httpRequestMs = 500;
    emulator.setLimits(limits);
    QVERIFY(emulator.start(QHostAddress::LocalHost));
    QVERIFY(httpGet(emulator.port(), "GET /index.html HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 404"));
    // The query after the path is ignored, so a client may add a changing number to get round a
    // cache.
    QVERIFY(httpGet(emulator.port(), "GET /PreviewPic.jpg?t=5 HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 200"));
    // The head is complete and well formed. Only its size, over 9000 bytes, is the reason to drop
    // it without a response.
    const QByteArray huge = "GET /PreviewPic.jpg HTTP/1.1\r\nX-Fill: " + QByteArray(9000, 'a') + "\r\n\r\n";
    QVERIFY(httpGet(emulator.port(), huge).isEmpty());
    // An unfinished head is dropped after the time limit.
    QVERIFY(httpGet(emulator.port(), "GET /PreviewPic.jpg HTTP/1.1\r\n", 20000).isEmpty());
    // None of the four connections is still counted, neither the answered ones nor the dropped
    // ones.
    QCOMPARE(emulator.clientCount(), 0);
}

void EmulatorServerTest::broadcastSearch()
{
    DeviceEmulator emulator;
    QVERIFY(emulator.start(QHostAddress::LocalHost));
    QCOMPARE(emulator.searchPort(), quint16(0)); // no search unless asked
    // Takes effect at the next start, so the emulator is started a second time on the same object.
    emulator.setFreeSearchPort();
    QSignalSpy logs(&emulator, &DeviceEmulator::logMessage);
    QVERIFY(emulator.start(QHostAddress::LocalHost));
    const quint16 searchPort = emulator.searchPort();
    QVERIFY(searchPort != 0);
    // The port is chosen at run time, so the log line is the way for an operator to learn it, and
    // it must name the right number.
    bool told = false;
    for (const QList<QVariant>& line : logs)
        told = told || line.at(0).toString().contains(QStringLiteral("answering the search on 127.0.0.1:%1").arg(searchPort));
    QVERIFY(told);

    QUdpSocket client;
    QVERIFY(client.bind(QHostAddress(QHostAddress::LocalHost), 0));
    auto send = [&](const QCborMap& m) {
        client.writeDatagram(m.toCborValue().toCbor(), QHostAddress::LocalHost, searchPort);
    };
    // Waits up to 3 seconds for one datagram. A timeout gives an empty map, and the comparisons
    // that follow then fail on the missing fields.
    auto receive = [&]() {
        QElapsedTimer clock;
        clock.start();
        while (!client.hasPendingDatagrams() && clock.elapsed() < 3000)
            QTest::qWait(5);
        return client.hasPendingDatagrams() ? QCborValue::fromCbor(client.receiveDatagram().data()).toMap()
                                            : QCborMap();
    };
    // Bytes that are not a message are passed over: the first datagram to come back must already
    // be the answer to the real search.
    client.writeDatagram(QByteArray("junk"), QHostAddress::LocalHost, searchPort);
    send(QCborMap{{QStringLiteral("v"), 1}, {QStringLiteral("t"), QStringLiteral("search")}});
    const QCborMap found = receive();
    QCOMPARE(found.value(QStringLiteral("t")).toString(), QStringLiteral("found"));
    NET_SDK::_NET_CFG cfg;
    QVERIFY(NetSdkCodec::fromCbor(found.value(QStringLiteral("cfg")), cfg));
    QCOMPARE(cfg.mac, emulator.model().netCfg().mac);
    // The answer gives the TCP port for control connections, not the UDP port the search was sent
    // to.
    QCOMPARE(cfg.port, int(emulator.port()));

    // Settings for another MAC get no answer; the answer that comes is the one for this device.
    NET_SDK::_NET_CFG other = cfg;
    other.mac = QStringLiteral("02-00-00-00-00-01");
    other.ip = QStringLiteral("127.0.0.9");
    send(QCborMap{{QStringLiteral("v"), 1}, {QStringLiteral("t"), QStringLiteral("setNetCfg")},
                  {QStringLiteral("id"), 1}, {QStringLiteral("cfg"), NetSdkCodec::toCbor(other)}});
    NET_SDK::_NET_CFG mine = cfg;
    // The address is sent in lower case, so the device has to compare it without regard to case.
    mine.mac = cfg.mac.toLower();
    mine.ip = QStringLiteral("127.0.0.5");
    send(QCborMap{{QStringLiteral("v"), 1}, {QStringLiteral("t"), QStringLiteral("setNetCfg")},
                  {QStringLiteral("id"), 2}, {QStringLiteral("cfg"), NetSdkCodec::toCbor(mine)}});
    const QCborMap ack = receive();
    QCOMPARE(ack.value(QStringLiteral("t")).toString(), QStringLiteral("setNetCfgAck"));
    // Id 2 belongs to the second message. An answer to the first would have carried id 1 and been
    // read here instead.
    QCOMPARE(ack.value(QStringLiteral("id")).toInteger(), 2);
    QVERIFY(ack.value(QStringLiteral("ok")).toBool());
    // The acknowledged setting is really in the model, and it is the address of this message and
    // not of the one for another device.
    QCOMPARE(emulator.model().netCfg().ip, QStringLiteral("127.0.0.5"));
}

void EmulatorServerTest::controlChannel()
{
    DeviceEmulator emulator;
    QVERIFY(emulator.start(QHostAddress::LocalHost));
    // The channel works on the emulator object directly and needs no client. Its commands build on
    // each other from here on, so their order matters.
    ControlChannel control(&emulator);
    // The numbers are group, window, input, x, y, width and height, which the next line confirms
    // for the first three.
    QCOMPARE(control.execute(QStringLiteral("open 0 2 1 0 0 1920 1080")), QStringLiteral("ok"));
    QCOMPARE(emulator.model().window(0, 2).source, 1);
    QCOMPARE(control.execute(QStringLiteral("open 0 2 1 0 0 1920 1080")), QStringLiteral("error: window already open"));
    // Too few arguments or one that is not a number give the usage text.
    QVERIFY(control.execute(QStringLiteral("open 0 x")).startsWith(QStringLiteral("error: usage")));
    // Moving takes the same numbers without the input: group, window, x, y, width and height.
    QCOMPARE(control.execute(QStringLiteral("move 0 2 64 0 640 360")), QStringLiteral("ok"));
    QCOMPARE(emulator.model().window(0, 2).x, 64);
    QVERIFY(control.execute(QStringLiteral("status")).contains(QStringLiteral("window 2: input 1 at 64,0")));
    QCOMPARE(control.execute(QStringLiteral("close 0 2")), QStringLiteral("ok"));
    // The name is the rest of the line, so it may contain spaces.
    QCOMPARE(control.execute(QStringLiteral("rename-input 3 Front Door")), QStringLiteral("ok"));
    QCOMPARE(emulator.model().inputPort(3).name, QStringLiteral("Front Door"));
    QCOMPARE(control.execute(QStringLiteral("signal 3 on")), QStringLiteral("ok"));
    QVERIFY(emulator.model().inputPort(3).signalPresent);
    QCOMPARE(control.execute(QStringLiteral("standby")), QStringLiteral("ok"));
    QVERIFY(emulator.model().isStandby());
    QCOMPARE(control.execute(QStringLiteral("wake")), QStringLiteral("ok"));
    QCOMPARE(control.execute(QStringLiteral("stall on")), QStringLiteral("ok"));
    QVERIFY(emulator.isStalled());
    QCOMPARE(control.execute(QStringLiteral("stall off")), QStringLiteral("ok"));
    QCOMPARE(control.execute(QStringLiteral("delay 20")), QStringLiteral("ok"));
    QCOMPARE(emulator.replyDelay(), 20);
    // Only arms the failure. No openWindow follows in this test to use it up.
    QCOMPARE(control.execute(QStringLiteral("fail openWindow")), QStringLiteral("ok"));
    QCOMPARE(control.execute(QStringLiteral("delete-group 1")), QStringLiteral("ok"));
    // One of the two initial groups remains.
    QCOMPARE(emulator.model().screenGroups().size(), size_t(1));
    QCOMPARE(control.execute(QStringLiteral("kind matrix")), QStringLiteral("ok"));
    QVERIFY(emulator.model().isMatrix());
    QCOMPARE(control.execute(QStringLiteral("drop")), QStringLiteral("ok"));
    QVERIFY(control.execute(QStringLiteral("frobnicate")).startsWith(QStringLiteral("error: unknown command")));
    QSignalSpy quit(&control, &ControlChannel::quitRequested);
    QCOMPARE(control.execute(QStringLiteral("quit")), QStringLiteral("ok"));
    QCOMPARE(quit.count(), 1);
}

void EmulatorServerTest::answersSayWhatACommandNeeds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("setUp");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("answer");
    const QString matrixOnly = QStringLiteral("error: only on a matrix switcher (this device is a video-wall processor)");
    const QString wallOnly = QStringLiteral("error: only on a video-wall processor (this device is a matrix switcher)");
    // Two scenes saved on group 0, which the plan rows need so that only the interval can be at
    // fault.
    const QStringList twoScenes{QStringLiteral("scene save 0 0 Morning"), QStringLiteral("scene save 0 1 Evening")};
    QTest::newRow("route on a wall") << "wall" << QStringList() << "route 3 1" << matrixOnly;
    QTest::newRow("route on a matrix") << "matrix" << QStringList() << "route 3 1" << "ok";
    QTest::newRow("window on a matrix") << "matrix" << QStringList() << "open 0 1 2 0 0 1920 1080" << wallOnly;
    QTest::newRow("background on a matrix") << "matrix" << QStringList() << "bkg open" << wallOnly;
    // The interval comes first and the scenes after it. 3 and 121 lie outside 5..120, while 120
    // itself is still accepted.
    QTest::newRow("plan too fast") << "wall" << twoScenes << "plan 3 0 1"
                                   << "error: bad polling interval 3 s: 5..120 seconds";
    QTest::newRow("plan too slow") << "wall" << twoScenes << "plan 121 0 1"
                                   << "error: bad polling interval 121 s: 5..120 seconds";
    QTest::newRow("plan at both ends") << "wall" << twoScenes << "plan 120 0 1" << "ok";
    // Only scene 0 is saved, so a plan over 0 and 1 names the missing one.
    QTest::newRow("plan of a scene not saved") << "wall" << QStringList{QStringLiteral("scene save 0 0 Morning")}
                                               << "plan 5 0 1"
                                               << "error: no such scene 1 on the current group 0 (save it first)";
}

// A refusal names what the command needs, in the terms the operator chose
// the device by.
void EmulatorServerTest::answersSayWhatACommandNeeds()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, setUp);
    QFETCH(QString, command);
    QFETCH(QString, answer);
    DeviceEmulator emulator;
    QVERIFY(emulator.start(QHostAddress::LocalHost));
    ControlChannel control(&emulator);
    // The kind is set first, because the preparing lines and the command must meet the device they
    // are meant for.
    QCOMPARE(control.execute(QStringLiteral("kind ") + kind), QStringLiteral("ok"));
    // Every preparing line must succeed, or the answer compared below could have another cause
    // than the one tested.
    for (const QString& line : setUp)
        QCOMPARE(control.execute(line), QStringLiteral("ok"));
    QCOMPARE(control.execute(command), answer);
    // The list of commands says it too.
    const QString help = ControlChannel::help();
    QVERIFY(help.contains(QStringLiteral("matrix switcher: route INPUT to OUTPUT")));
    QVERIFY(help.contains(QStringLiteral("(saved scenes) and its interval (5..120 s)")));
}

// Builds the rows from the README itself, so a command added to its table is tested without a
// change here. The first cell of a table row holds the commands, the second what they need.
void EmulatorServerTest::readmeLineCommands_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("setUp");
    QTest::addColumn<QString>("command");
    // The path comes from a macro that the build has to define.
    QFile readme(QStringLiteral(KR_README_FILE));
    QVERIFY(readme.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(readme.readAll());
    const int section = text.indexOf(QStringLiteral("### The emulator's line commands"));
    QVERIFY(section >= 0);
    const QRegularExpression span(QStringLiteral("`([^`]+)`"));
    // Returns the texts between backticks in a cell, in order and without the backticks.
    const auto spans = [&span](const QString& cell) {
        QStringList found;
        for (auto it = span.globalMatch(cell); it.hasNext();)
            found << it.next().captured(1);
        return found;
    };
    int rows = 0;
    for (const QString& line : text.mid(section).split(QLatin1Char('\n'))) {
        // Lines before the table are skipped. Once a row has been taken, the first line that is
        // not part of a table ends the search, so later tables are not read.
        if (!line.startsWith(QLatin1Char('|'))) {
            if (rows > 0)
                break;
            continue;
        }
        // "| `wake` | nothing |" gives the two cells " `wake`" and "nothing |". The closing bar
        // stays in the second cell, where it does no harm.
        QStringList cells = line.mid(1).split(QStringLiteral(" | "));
        // The heading and the line of dashes have no backtick at the start of their first cell and
        // drop out here.
        if (cells.size() != 2 || !cells.first().trimmed().startsWith(QLatin1Char('`')))
            continue;
        ++rows;
        const QString& needs = cells.at(1);
        // A command runs on both kinds unless the second cell names one of them. Should it name
        // both, the matrix switcher wins.
        QStringList kinds{QStringLiteral("wall"), QStringLiteral("matrix")};
        if (needs.contains(QLatin1String("matrix switcher")))
            kinds = QStringList{QStringLiteral("matrix")};
        else if (needs.contains(QLatin1String("video-wall processor")))
            kinds = QStringList{QStringLiteral("wall")};
        // Commands quoted in the second cell have to be run first. Paths of scripts are quoted
        // there too, but are not commands.
        QStringList setUp;
        for (const QString& step : spans(needs)) {
            if (!step.startsWith(QLatin1String("scripts/")))
                setUp << step;
        }
        // A cell with two commands that suit both kinds gives four rows, each with its own
        // emulator and the same preparation.
        for (const QString& command : spans(cells.first())) {
            for (const QString& kind : kinds)
                QTest::newRow(qPrintable(kind + QLatin1Char(' ') + command)) << kind << setUp << command;
        }
    }
    // If the table changes its form and the parsing finds next to nothing, the test fails here and
    // does not pass with hardly any rows.
    QVERIFY2(rows >= 5, "the README's table of line commands");
}

// What the README tells an operator to type works where it says it does.
void EmulatorServerTest::readmeLineCommands()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, setUp);
    QFETCH(QString, command);
    DeviceEmulator emulator;
    QVERIFY(emulator.start(QHostAddress::LocalHost));
    ControlChannel control(&emulator);
    QCOMPARE(control.execute(QStringLiteral("kind ") + kind), QStringLiteral("ok"));
    for (const QString& line : setUp)
        QCOMPARE(control.execute(line), QStringLiteral("ok"));
    // The answer is not compared word for word, since some commands return a report and not "ok".
    // It must only be present and not be an error.
    const QString answer = control.execute(command);
    QVERIFY2(!answer.isEmpty() && !answer.startsWith(QLatin1String("error")), qPrintable(answer));
}

// The link against a fake peer that sends what no device should: the library
// must close the link, report it once and never crash or hang.
#include "DeviceConfigManage.h"
#include "DeviceLink.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>
#include <QtTest>

namespace {

// Builds only the 4-byte big-endian length, so 5 gives 00 00 00 05. It is not checked against any
// payload, which lets a row announce a size it does not send.
QByteArray lengthPrefix(quint32 length)
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(length, reinterpret_cast<uchar *>(out.data()));
    return out;
}

// Builds an event frame of version 1 and type "ntf". It has no id, since it answers no request,
// and args go in unchecked so that a test can pass values of the wrong type.
QCborMap notification(const QString &event, const QCborMap &args)
{
    QCborMap frame;
    frame.insert(QLatin1String("v"), 1);
    frame.insert(QLatin1String("t"), QLatin1String("ntf"));
    frame.insert(QLatin1String("ev"), event);
    frame.insert(QLatin1String("args"), args);
    return frame;
}

// Accepts one client; answers each request with `reply` (raw bytes), or not
// at all when reply is empty.
class FakePeer : public QObject
{
public:
    // The server, its socket and the device under test share one thread. Nothing here runs until
    // the event loop turns, so a test must wait or make a blocking device call before it looks at
    // socket() or received().
    FakePeer()
    {
        // Port 0 lets the system pick a free port, so tests never fight over a fixed one; port()
        // tells which it was.
        QVERIFY(m_server.listen(QHostAddress::LocalHost, 0));
        connect(&m_server, &QTcpServer::newConnection, this, [this]() {
            m_socket = m_server.nextPendingConnection();
            connect(m_socket, &QTcpSocket::readyRead, this, [this]() {
                m_received += m_socket->readAll();
                // The reply goes out once per readyRead, not per decoded request: a request that
                // arrives in two pieces is answered twice.
                if (!reply.isEmpty())
                    m_socket->write(reply);
            });
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    QTcpSocket *socket() const { return m_socket; }
    QByteArray received() const { return m_received; }

    QByteArray reply;

private:
    QTcpServer m_server;
    // The server owns the accepted socket. The QPointer turns null if that socket is deleted, so
    // socket() gives null before the accept and after deletion, never a dangling pointer.
    QPointer<QTcpSocket> m_socket;
    QByteArray m_received;
};

} // namespace

// Tests that need a peer create it before the device, so the device is destroyed first, while its
// peer still exists. No object is shared between tests.
class tst_KestraneLink : public QObject
{
    Q_OBJECT

private slots:
    void badFrameClosesLink_data();
    void badFrameClosesLink();
    void stalledPeerGivesFalseInTime();
    void peerCloseEmitsDisconnectedOnce();
    void closeConnectionBeforeLoginEmitsNothing();
    void missedHeartbeatsEmitDisconnectedOnce();
    void badNotificationIsIgnored();
    void lateReplyIsIgnored();
    void notConnectedGivesFalse();
    void refusedAddress();

private:
    bool connectTo(DeviceConfigManage &device, FakePeer &peer);
};

// Connects the device and then waits up to 2 seconds for the peer to accept. The client side can
// be connected before the peer's newConnection handler has run, and a test that used peer.socket()
// at once would then get null.
bool tst_KestraneLink::connectTo(DeviceConfigManage &device, FakePeer &peer)
{
    // A test that wants another timeout must set it after connectTo, because this line overwrites
    // an earlier value.
    device.setRequestTimeout(400);
    if (!device.connectTcpServer(QStringLiteral("127.0.0.1"), peer.port()))
        return false;
    QElapsedTimer clock;
    clock.start();
    while (!peer.socket() && clock.elapsed() < 2000)
        QTest::qWait(5);
    return peer.socket() != nullptr;
}

// Each row is the raw answer the peer gives to the Login request. Some break the length prefix,
// some the CBOR payload, and the last three are well-formed CBOR that breaks the message rules.
void tst_KestraneLink::badFrameClosesLink_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QCborMap wrongVersion;
    wrongVersion.insert(QLatin1String("v"), 2);
    wrongVersion.insert(QLatin1String("t"), QLatin1String("rep"));
    QCborMap unknownType;
    unknownType.insert(QLatin1String("v"), 1);
    unknownType.insert(QLatin1String("t"), QLatin1String("zzz"));
    QCborMap replyWithoutId;
    replyWithoutId.insert(QLatin1String("v"), 1);
    replyWithoutId.insert(QLatin1String("t"), QLatin1String("rep"));
    replyWithoutId.insert(QLatin1String("ok"), true);
    const QByteArray array = QCborValue(QCborArray{1, 2, 3}).toCbor();
    // 100000 bytes of 0x81, each opening an array of one item, and then the integer 1. A decoder
    // that recursed without a limit would run out of stack here.
    QByteArray deep;
    for (int i = 0; i < 100000; ++i)
        deep.append(char(0x81)); // arrays nested far beyond any record
    deep.append(char(0x01));

    // The length 5 is honest; the payload is what fails, as it starts with 0xff, the CBOR break
    // code, with nothing open to end.
    QTest::newRow("garbage") << QByteArray("\x00\x00\x00\x05\xff\xfe\xfd\xfc\xfb", 9);
    QTest::newRow("zero length") << lengthPrefix(0);
    // Read as a signed 32-bit number this length is -16, which would slip under a signed
    // comparison with the limit.
    QTest::newRow("oversized length") << lengthPrefix(0xfffffff0u) + QByteArray(64, 'x');
    // No payload follows, so the link has to refuse on the prefix alone. If it waited for the
    // rest, Login would end by timeout with the link still open.
    QTest::newRow("just over the limit") << lengthPrefix(DeviceLink::MaxFrameSize + 1);
    // The first four letters are read as a length: "HTTP" is 0x48545450, or 1213486160 bytes.
    QTest::newRow("text instead of frames") << QByteArray("HTTP/1.0 200 OK\r\n\r\n");
    QTest::newRow("not a map") << lengthPrefix(quint32(array.size())) + array;
    QTest::newRow("deep nesting") << lengthPrefix(quint32(deep.size())) + deep;
    // The frame length 12 is honest, but inside the map the header 7a 7fff0000 announces a text of
    // 2147418112 bytes when only 4 are left.
    QTest::newRow("string longer than the frame") << lengthPrefix(12) + QByteArray::fromHex("a161617a7fff000061626364");
    QTest::newRow("wrong version") << DeviceLink::encodeFrame(wrongVersion);
    QTest::newRow("unknown type") << DeviceLink::encodeFrame(unknownType);
    QTest::newRow("reply without id") << DeviceLink::encodeFrame(replyWithoutId);
}

void tst_KestraneLink::badFrameClosesLink()
{
    QFETCH(QByteArray, bytes);
    FakePeer peer;
    peer.reply = bytes;
    DeviceConfigManage device;
    QVERIFY(connectTo(device, peer));
    QSignalSpy lost(&device, &DeviceConfigManage::disconnected);

    QVERIFY(!device.Login(QStringLiteral("admin"), QStringLiteral("secret")));
    QVERIFY(!device.isConnected());
    QVERIFY(lost.isEmpty()); // queued, never from inside the read handler
    QTRY_COMPARE(lost.count(), 1);
    QVERIFY(device.m_linkLost);
    NET_SDK::_NET_CFG cfg;
    QVERIFY(!device.getNetCfg(cfg)); // no link: false at once
    // Runs the events once more, so that a second signal queued by the failed getNetCfg would be
    // counted below.
    QCoreApplication::processEvents();
    QCOMPARE(lost.count(), 1);
}

void tst_KestraneLink::stalledPeerGivesFalseInTime()
{
    FakePeer peer; // reads requests, answers none
    DeviceConfigManage device;
    QVERIFY(connectTo(device, peer));
    // Replaces the 400 ms from connectTo; the 3000 ms bound below is ten times this, to leave room
    // for a slow machine.
    device.setRequestTimeout(300);
    QSignalSpy lost(&device, &DeviceConfigManage::disconnected);

    QElapsedTimer clock;
    clock.start();
    QVERIFY(!device.Login(QStringLiteral("admin"), QStringLiteral("secret")));
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(device.lastError(), QStringLiteral("timeout"));
    QVERIFY(device.isConnected()); // a slow answer is no lost link
    QVERIFY(lost.isEmpty());
    // More than a bare 4-byte prefix arrived, so the timeout came from the missing answer and not
    // from a request that was never sent.
    QVERIFY(peer.received().size() > 4);
}

void tst_KestraneLink::peerCloseEmitsDisconnectedOnce()
{
    FakePeer peer;
    DeviceConfigManage device;
    QVERIFY(connectTo(device, peer));
    QSignalSpy lost(&device, &DeviceConfigManage::disconnected);
    QVERIFY(!device.m_linkLost);

    peer.socket()->abort();
    QTRY_COMPARE(lost.count(), 1);
    QVERIFY(device.m_linkLost);
    QVERIFY(!device.isConnected());
    // Closing by hand after a loss sends no second signal, but it does clear m_linkLost, as the
    // last check shows.
    device.closeConnection(); // after the loss: nothing more
    QCoreApplication::processEvents();
    QCOMPARE(lost.count(), 1);
    QVERIFY(!device.m_linkLost);
}

void tst_KestraneLink::closeConnectionBeforeLoginEmitsNothing()
{
    FakePeer peer;
    DeviceConfigManage device;
    QVERIFY(connectTo(device, peer));
    QSignalSpy lost(&device, &DeviceConfigManage::disconnected);
    device.closeConnection();
    QVERIFY(!device.isConnected());
    QTRY_VERIFY(peer.socket() == nullptr || peer.socket()->state() != QAbstractSocket::ConnectedState
                || peer.socket()->bytesAvailable() == 0);
    QTest::qWait(100); // give a wrongly queued signal the chance to arrive
    QVERIFY(lost.isEmpty());
    QVERIFY(!device.m_linkLost);
}

void tst_KestraneLink::missedHeartbeatsEmitDisconnectedOnce()
{
    FakePeer peer;
    DeviceConfigManage device;
    QVERIFY(connectTo(device, peer));
    QSignalSpy lost(&device, &DeviceConfigManage::disconnected);
    // The peer stays silent, so with a 30 ms interval and a limit of 2 the loss is due long before
    // the 3000 ms wait ends.
    device.setHeartInterval(30);
    device.setHeartMissLimit(2);
    device.setAutoHeart(true);
    device.startHeart();
    QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 3000);
    QVERIFY(device.m_linkLost);
    QVERIFY(!device.isConnected());
    // 150 ms is five more intervals: a heartbeat timer still running after the loss would show up
    // as a second signal.
    QTest::qWait(150);
    QCOMPARE(lost.count(), 1);
    // CBOR stores text as plain UTF-8, so the word can be searched for in the raw stream without
    // decoding it.
    QVERIFY(peer.received().contains("heartbeat"));
}

void tst_KestraneLink::badNotificationIsIgnored()
{
    FakePeer peer;
    DeviceConfigManage device;
    QVERIFY(connectTo(device, peer));
    QSignalSpy opened(&device, &DeviceConfigManage::syncOpenWindow);
    QSignalSpy renamed(&device, &DeviceConfigManage::syncInputRename);
    QSignalSpy lost(&device, &DeviceConfigManage::disconnected);

    QCborMap badWindow;
    badWindow.insert(QLatin1String("window"), QStringLiteral("not a record"));
    QCborMap badRename;
    badRename.insert(QLatin1String("port"), QStringLiteral("x"));
    peer.socket()->write(DeviceLink::encodeFrame(notification(QStringLiteral("syncOpenWindow"), badWindow)));
    peer.socket()->write(DeviceLink::encodeFrame(notification(QStringLiteral("syncInputRename"), badRename)));
    peer.socket()->write(DeviceLink::encodeFrame(notification(QStringLiteral("noSuchEvent"), QCborMap())));
    // The good frame goes last on purpose. TCP keeps the order, so once its signal arrives the
    // three bad frames have been handled too, and the empty spies below prove that they were
    // ignored.
    QCborMap good;
    good.insert(QLatin1String("port"), 3);
    good.insert(QLatin1String("name"), QStringLiteral("Cam"));
    peer.socket()->write(DeviceLink::encodeFrame(notification(QStringLiteral("syncInputRename"), good)));

    QTRY_COMPARE(renamed.count(), 1);
    QCOMPARE(renamed.at(0).at(0).toInt(), 3);
    QVERIFY(opened.isEmpty());
    QVERIFY(lost.isEmpty());
    QVERIFY(device.isConnected());
}

void tst_KestraneLink::lateReplyIsIgnored()
{
    FakePeer peer;
    QCborMap reply;
    reply.insert(QLatin1String("v"), 1);
    reply.insert(QLatin1String("t"), QLatin1String("rep"));
    // The reply is well formed but its id belongs to no waiting request, so setDeviceStatus runs
    // into its timeout while the link stays open.
    reply.insert(QLatin1String("id"), 123456);
    reply.insert(QLatin1String("ok"), true);
    peer.reply = DeviceLink::encodeFrame(reply);
    DeviceConfigManage device;
    QVERIFY(connectTo(device, peer));
    device.setRequestTimeout(200);
    QVERIFY(!device.setDeviceStatus(1)); // the reply carries another id
    QVERIFY(device.isConnected());
}

void tst_KestraneLink::notConnectedGivesFalse()
{
    // Never connected: each call must return at once with false, null or an empty record. An empty
    // port record is known by portIndex -1.
    DeviceConfigManage device;
    NET_SDK::_NET_CFG cfg;
    QVERIFY(!device.Login(QStringLiteral("a"), QStringLiteral("b")));
    QVERIFY(!device.getNetCfg(cfg));
    QVERIFY(device.getDevInfo(true) == nullptr);
    QVERIFY(device.getDevInfo(false) == nullptr);
    QVERIFY(!device.getInitData());
    QVERIFY(!device.openWindow(NET_SDK::_WINDOW_INFO()));
    QCOMPARE(device.getInputCardPortInfo(0).portIndex, -1);
    QVERIFY(device.getWindowInfoList().empty());
    QCOMPARE(device.getScreenSize(), QSize(0, 0));
}

void tst_KestraneLink::refusedAddress()
{
    DeviceConfigManage device;
    device.setRequestTimeout(500);
    QVERIFY(!device.connectTcpServer(QStringLiteral("not an address"), 5000));
    QVERIFY(!device.connectTcpServer(QStringLiteral("127.0.0.1"), 0));
    QVERIFY(!device.openSerialPort(QString()));

    QTcpServer closed; // bound, then closed: nobody listens on the port
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    // The port must be read before close(), since a closed server reports port 0, and that case is
    // already tested above.
    const quint16 port = closed.serverPort();
    closed.close();
    QVERIFY(!device.connectTcpServer(QStringLiteral("127.0.0.1"), port));
    QVERIFY(!device.isConnected());
}

QTEST_MAIN(tst_KestraneLink)
#include "tst_KestraneLink.moc"

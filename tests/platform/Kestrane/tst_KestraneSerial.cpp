// The serial link: the library opens the slave side of a pseudo terminal
// through QSerialPort; the master side is bridged to the emulated device's
// TCP port, so the same protocol runs over a real serial port driver.
#include "KestraneFixture.h"

#include <QSocketNotifier>
#include <QTcpSocket>
#include <QtTest>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Carries bytes both ways between a pseudo terminal's master side and a TCP socket to the device.
// What the slave writes wakes m_notifier and goes straight to m_socket; what the socket delivers
// queues in m_toMaster and leaves through flush(). Everything after open() happens in callbacks,
// so data moves only while an event loop runs. The tests start the fixture first, then open the
// bridge, then pass slaveName() to the device object.
class PtyBridge
{
public:
    ~PtyBridge()
    {
        // The notifiers go before the descriptor they watch is closed. After an open() that failed
        // early they are still null, which delete accepts.
        delete m_notifier;
        delete m_writable;
        if (m_master >= 0)
            ::close(m_master);
    }

    // Opens the pseudo terminal and connects its master side to the device.
    bool open(quint16 devicePort)
    {
        // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal.
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return false;
        // ptsname() returns a static buffer that a later call may overwrite, hence the copy into
        // m_slaveName.
        const char *name = ::ptsname(m_master);
        if (!name)
            return false;
        m_slaveName = QString::fromLocal8Bit(name);
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);

        m_socket.connectToHost(QHostAddress(QHostAddress::LocalHost), devicePort);
        if (!m_socket.waitForConnected(3000))
            return false;
        // The terminal's buffer is small: what does not fit waits for the
        // slave to read (never block the event loop the library runs in).
        m_writable = new QSocketNotifier(m_master, QSocketNotifier::Write);
        // A terminal with room is always writable, so an enabled write notifier would fire without
        // pause; flush() turns it on only while bytes wait.
        m_writable->setEnabled(false);
        QObject::connect(m_writable, &QSocketNotifier::activated, [this]() { flush(); });
        QObject::connect(&m_socket, &QTcpSocket::readyRead, [this]() {
            // Appending before writing keeps the order: new bytes never overtake a remainder of
            // earlier ones.
            m_toMaster += m_socket.readAll();
            flush();
        });
        m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read);
        QObject::connect(m_notifier, &QSocketNotifier::activated, [this]() {
            char buffer[4096];
            // Takes up to 4096 bytes per activation; whatever remains activates the notifier
            // again.
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n > 0)
                m_socket.write(buffer, qint64(n));
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                m_notifier->setEnabled(false); // slave closed
        });
        return true;
    }

    QString slaveName() const { return m_slaveName; }

private:
    void flush()
    {
        // The master is non-blocking and may take only part. With 5000 bytes queued and room for
        // 4000, the first write leaves 1000, the next one fails, and the loop ends with those 1000
        // still queued.
        while (!m_toMaster.isEmpty()) {
            const ssize_t n = ::write(m_master, m_toMaster.constData(), size_t(m_toMaster.size()));
            if (n <= 0)
                break;
            m_toMaster.remove(0, int(n));
        }
        m_writable->setEnabled(!m_toMaster.isEmpty());
    }

    // Bytes from the device that the terminal has not taken yet, oldest first.
    QByteArray m_toMaster;
    QSocketNotifier *m_writable = nullptr;
    int m_master = -1;
    QString m_slaveName;
    QTcpSocket m_socket;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace

class tst_KestraneSerial : public QObject
{
    Q_OBJECT

private slots:
    void loginAndOperateOverSerial();
    void stalledDeviceOverSerialEmitsDisconnectedOnce();
    void missingPortFails();
};

void tst_KestraneSerial::loginAndOperateOverSerial()
{
    KestraneFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    PtyBridge bridge;
    QVERIFY(bridge.open(fixture.port()));

    // Declared after the bridge and the fixture, so it is destroyed before both.
    DeviceConfigManage device;
    device.setRequestTimeout(KestraneFixture::RequestTimeout);
    QVERIFY2(device.openSerialPort(bridge.slaveName()), qPrintable(device.lastError()));
    QVERIFY(device.Login(KestraneFixture::adminName(), KestraneFixture::adminPassword()));
    // A refused login must not spoil the link: the next correct one has to succeed.
    QVERIFY(!device.Login(KestraneFixture::adminName(), QStringLiteral("wrong")));
    QVERIFY(device.Login(KestraneFixture::adminName(), KestraneFixture::adminPassword()));
    QVERIFY(device.getDevInfo(true));
    QVERIFY(device.getInitData());

    NET_SDK::_WINDOW_INFO w;
    w.groupIndex = device.currentGroupIndex();
    w.id = 0;
    w.source = device.getInputCardPortList().begin()->portIndex;
    w.width = 640;
    w.height = 360;
    QVERIFY(device.openWindow(w));
    // Looks at both ends: the emulated device holds the window, and the client lists exactly one.
    QCOMPARE(fixture.model().window(w.groupIndex, 0).source, w.source);
    QCOMPARE(int(device.getWindowInfoList().size()), 1);

    // Closing a logged-in link is reported once, as a close the client asked for.
    QSignalSpy lost(&device, &DeviceConfigManage::disconnected);
    device.closeConnection();
    QTRY_COMPARE(lost.count(), 1);
    QVERIFY(!device.m_linkLost);
}

void tst_KestraneSerial::stalledDeviceOverSerialEmitsDisconnectedOnce()
{
    KestraneFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    PtyBridge bridge;
    QVERIFY(bridge.open(fixture.port()));
    DeviceConfigManage device;
    device.setRequestTimeout(KestraneFixture::RequestTimeout);
    QVERIFY2(device.openSerialPort(bridge.slaveName()), qPrintable(device.lastError()));
    QVERIFY(device.Login(KestraneFixture::adminName(), KestraneFixture::adminPassword()));

    QSignalSpy lost(&device, &DeviceConfigManage::disconnected);
    device.setHeartInterval(40);
    device.setHeartMissLimit(3);
    device.setAutoHeart(true);
    device.startHeart();
    // Stalling starts only after login and heartbeat are running, so an established link is what
    // gets lost.
    fixture.emulator().setStalled(true);
    QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 3000);
    QVERIFY(device.m_linkLost);
    // Keeps the event loop running a little longer, so that a second signal would be counted.
    QTest::qWait(150);
    QCOMPARE(lost.count(), 1);
}

void tst_KestraneSerial::missingPortFails()
{
    DeviceConfigManage device;
    // No fixture or bridge is needed: opening the port itself must fail and leave an error text.
    QVERIFY(!device.openSerialPort(QStringLiteral("/dev/kestrane-no-such-port")));
    QVERIFY(!device.isConnected());
    QVERIFY(!device.lastError().isEmpty());
}

QTEST_MAIN(tst_KestraneSerial)
#include "tst_KestraneSerial.moc"

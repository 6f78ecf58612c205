/*
 * Drives the network settings page against an emulated device and checks what the user reads, what
 * reaches the device and what QSettings keeps. The tests start with open(), which builds a new
 * DevicePageFixture and shows the page; field(), retype() and apply() then work on that page by
 * key and mouse events. Signal spies set after open() tell a refusal by the page, which sends
 * nothing, from one by the device, which costs a request. Where a change leads to a new login, the
 * login answer has to be armed before apply().
 */
#include "DevicePageFixture.h"

#include "ControlChannel.h"

#include <QSettings>

using ClientTestDialogs::BoxRecord;
using ClientTestDialogs::answerBox;
using ClientTestDialogs::child;

// Qt Test runs the private slots as tests in the order declared, except cleanup() and the _data
// function, which supplies rows to its namesake. The helpers stay outside the slots section so
// that they are not run as tests.
class tst_NetWorkWidget : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function and each data row, even when a failed check returned early, so
    // the next open() starts with no fixture alive.
    void cleanup() { m_fixture.reset(); }

    void showLoadsTheDevice();
    void checkAndRefusals_data();
    void checkAndRefusals();
    void unchangedApplySendsNothing();
    void applyMovesTheDeviceAndLogsInThere();
    void dnsOnlyChangeLogsInAgain();
    void loadFailureShowsItsBoxEveryTime();

private:
    // Ends the whole run by qFatal if the page can't be reached, since QVERIFY can only leave a
    // function returning void. make_unique builds the new fixture before the old one would be
    // destroyed, so m_fixture should be empty here.
    DevicePageFixture &open()
    {
        m_fixture = std::make_unique<DevicePageFixture>();
        if (!m_fixture->open() || !m_fixture->showNetworkPage())
            qFatal("%s", qPrintable(m_fixture->error()));
        return *m_fixture;
    }

    // Dereferences m_fixture, so open() must have run in the same test.
    QLineEdit *field(const char *name) const { return child<QLineEdit>(m_fixture->netPage(), name); }

    // Backspace on the selection empties the field first, so an empty text leaves it empty, as the
    // "empty mask" row needs. Typed keys pass through the line edit's input handling, which
    // setText() would skip.
    static void retype(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    // The click is delivered synchronously: whatever the page's handler does directly is done when
    // this returns.
    void apply() { QTest::mouseClick(child<QPushButton>(m_fixture->netPage(), "pushButtonOk"), Qt::LeftButton); }

    // Reads through a new QSettings each time, so the result is the value stored now; a missing
    // key gives an empty string.
    static QString rememberedIp()
    {
        return QSettings().value(QStringLiteral("Communicate/IP")).toString();
    }

    std::unique_ptr<DevicePageFixture> m_fixture;
};

void tst_NetWorkWidget::showLoadsTheDevice()
{
    DevicePageFixture &f = open();
    const NET_SDK::_NET_CFG cfg = f.model().netCfg();
    QCOMPARE(field("lineEditIP")->text(), cfg.ip);
    QCOMPARE(field("lineEditSubmask")->text(), cfg.subnetMask);
    QCOMPARE(field("lineEditGateway")->text(), cfg.gateway);
    QCOMPARE(field("lineEditDNS")->text(), cfg.dns);
    QCOMPARE(field("lineEditMAC")->text(), cfg.mac);
    QVERIFY(!field("lineEditMAC")->isEnabled());
}

void tst_NetWorkWidget::checkAndRefusals_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<QString>("device"); // "", "fail" or "stall"
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus"); // empty: the check passed and the device was asked
    const QString refused = QStringLiteral("修改网络失败！");
    QTest::newRow("short address") << "127.0.0" << "255.0.0.0" << "127.0.0.1" << "" << "IP地址不正确！" << "lineEditIP";
    // Both address and mask are wrong; the expected message shows that the address is checked
    // first.
    QTest::newRow("address before mask") << "x" << "" << "127.0.0.1" << "" << "IP地址不正确！" << "lineEditIP";
    QTest::newRow("empty mask") << "127.0.0.1" << "" << "127.0.0.1" << "" << "子网掩码不正确！" << "lineEditSubmask";
    QTest::newRow("bad gateway") << "127.0.0.1" << "255.0.0.0" << "abc" << "" << "默认网关不正确！" << "lineEditGateway";
    QTest::newRow("other segment") << "192.168.1.20" << "255.255.255.0" << "192.168.2.1" << ""
                                   << "IP地址和默认网关网段不同！" << "lineEditGateway";
    // Passed by the client; the emulator plays loopback addresses only.
    QTest::newRow("same segment, not loopback") << "192.168.1.20" << "255.255.255.0" << "192.168.1.254" << ""
                                                << refused << "";
    QTest::newRow("wide segment, not loopback") << "10.0.0.5" << "255.0.0.0" << "10.200.1.1" << "" << refused << "";
    // Part by part the client takes it; the device refuses a broken mask.
    QTest::newRow("mask not contiguous") << "127.0.0.5" << "255.0.255.0" << "127.0.0.1" << "" << refused << "";
    // The values themselves are acceptable here and in the next row, so the refusal can only come
    // from the armed failure or the stall.
    QTest::newRow("device refuses") << "127.0.0.2" << "255.0.0.0" << "127.0.0.1" << "fail" << refused << "";
    QTest::newRow("device stalls") << "127.0.0.2" << "255.0.0.0" << "127.0.0.1" << "stall" << refused << "";
}

void tst_NetWorkWidget::checkAndRefusals()
{
    QFETCH(QString, ip);
    QFETCH(QString, mask);
    QFETCH(QString, gateway);
    QFETCH(QString, device);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    DevicePageFixture &f = open();
    retype(field("lineEditGateway"), gateway);
    retype(field("lineEditSubmask"), mask);
    retype(field("lineEditIP"), ip);
    // Armed after open(), whose own requests must succeed, and before the click that sends
    // setNetCfg.
    if (device == QLatin1String("fail"))
        f.device().emulator().failNextCall(QStringLiteral("setNetCfg"));
    if (device == QLatin1String("stall"))
        f.device().emulator().setStalled(true);
    QSignalSpy handled(&f.device().emulator(), &DeviceEmulator::requestHandled);
    QSignalSpy lost(DeviceConfigManage::getInstance(), &DeviceConfigManage::disconnected);
    apply();
    QCOMPARE(f.toastText(), message);
    // A named field means the page refused by itself: the focus goes to that field and no request
    // reaches the device. Otherwise exactly one setNetCfg is expected; the stalled row is left out
    // of that count.
    if (!focus.isEmpty()) {
        QTRY_COMPARE(f.window()->focusWidget(), field(qPrintable(focus)));
        QVERIFY(handled.isEmpty());
    } else if (device != QLatin1String("stall")) {
        QCOMPARE(handled.count(), 1);
        QCOMPARE(handled.first().at(0).toString(), QStringLiteral("setNetCfg"));
    }
    f.device().emulator().setStalled(false);
    // Whatever the reason for the refusal, the remembered address, the device's address and the
    // connection stay as they were.
    QCOMPARE(rememberedIp(), QStringLiteral("127.0.0.1"));
    QCOMPARE(f.model().netCfg().ip, QStringLiteral("127.0.0.1"));
    QVERIFY(DeviceConfigManage::getInstance()->isConnected());
    QVERIFY(f.window()->isEnabled());
    // Delivers events still queued, so that a late disconnected signal is counted before the spy
    // is read.
    QCoreApplication::processEvents();
    QVERIFY(lost.isEmpty());
}

void tst_NetWorkWidget::unchangedApplySendsNothing()
{
    DevicePageFixture &f = open();
    QSignalSpy handled(&f.device().emulator(), &DeviceEmulator::requestHandled);
    // The success message appears though nothing was sent, so the spy, not the message, shows that
    // the device was left alone.
    apply();
    QCOMPARE(f.toastText(), QStringLiteral("修改网络成功！"));
    QVERIFY(handled.isEmpty());
    QVERIFY(DeviceConfigManage::getInstance()->isConnected());
}

void tst_NetWorkWidget::applyMovesTheDeviceAndLogsInThere()
{
    DevicePageFixture &f = open();
    const quint16 port = f.device().port();
    // The blanks at both ends must be gone from the stored and the device's address checked below.
    retype(field("lineEditIP"), QStringLiteral(" 127.0.0.2 "));
    int logins = 0;
    bool closedBeforeLogin = false;
    QSignalSpy lost(DeviceConfigManage::getInstance(), &DeviceConfigManage::disconnected);
    // Armed before apply(), because the login follows by itself; logins counts the answers given.
    f.answerLogin(&logins);
    apply();
    // The handler has paused and closed the link by now; the login follows.
    closedBeforeLogin = !DeviceConfigManage::getInstance()->isConnected() && logins == 0;
    QVERIFY(closedBeforeLogin);
    QCOMPARE(rememberedIp(), QStringLiteral("127.0.0.2"));
    QCOMPARE(f.toastText(), QStringLiteral("修改网络成功！"));
    QTRY_VERIFY_WITH_TIMEOUT(logins == 1, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!f.window()->isReloginOpen(), 15000);
    QCOMPARE(lost.count(), 1);
    QVERIFY(!DeviceConfigManage::getInstance()->m_linkLost);
    // Only the moved device listens at 127.0.0.2: the login reached it there.
    QVERIFY(DeviceConfigManage::getInstance()->isConnected());
    QCOMPARE(f.device().emulator().address(), QHostAddress(QStringLiteral("127.0.0.2")));
    QCOMPARE(f.device().emulator().port(), port);
    QCOMPARE(f.model().netCfg().ip, QStringLiteral("127.0.0.2"));
    // The wait above ended at the first login; this repeats the count to catch a second one.
    QCOMPARE(logins, 1);
    // Asks the emulator by text command too: the reply must name the new address with the old
    // port.
    ControlChannel control(&f.device().emulator());
    QVERIFY(control.execute(QStringLiteral("net")).contains(QStringLiteral("listening on 127.0.0.2:%1").arg(port)));
}

// A change that leaves the address alone still brings a new login, while the device and the
// remembered address stay at 127.0.0.1.
void tst_NetWorkWidget::dnsOnlyChangeLogsInAgain()
{
    DevicePageFixture &f = open();
    retype(field("lineEditDNS"), QStringLiteral("127.0.0.53"));
    int logins = 0;
    f.answerLogin(&logins);
    apply();
    QCOMPARE(f.model().netCfg().dns, QStringLiteral("127.0.0.53"));
    QTRY_VERIFY_WITH_TIMEOUT(logins == 1, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!f.window()->isReloginOpen(), 15000);
    QVERIFY(DeviceConfigManage::getInstance()->isConnected());
    QCOMPARE(f.device().emulator().address(), QHostAddress(QHostAddress::LocalHost));
    QCOMPARE(rememberedIp(), QStringLiteral("127.0.0.1"));
}

void tst_NetWorkWidget::loadFailureShowsItsBoxEveryTime()
{
    DevicePageFixture &f = open();
    // Differs from the device's address, so finding it after a failed load proves that the fields
    // were not overwritten.
    retype(field("lineEditIP"), QStringLiteral("127.0.0.9"));
    for (int i = 0; i < 2; ++i) {
        // The failure covers one call, so each round arms it anew, along with a fresh record for
        // the box.
        f.device().emulator().failNextCall(QStringLiteral("getNetCfg"));
        BoxRecord box;
        answerBox(&box);
        // Round 0 loads by leaving the page and coming back, round 1 by the reset button.
        if (i == 0) {
            f.showSettings();
            f.window()->mainTabWidget()->setCurrentIndex(0);
            QVERIFY(f.showNetworkPage());
        } else {
            QTest::mouseClick(child<QPushButton>(f.netPage(), "pushButtonReset"), Qt::LeftButton);
        }
        QTRY_VERIFY(box.seen);
        QCOMPARE(box.text, QStringLiteral("获取网络配置失败！"));
        // The fields keep what they showed.
        QCOMPARE(field("lineEditIP")->text(), QStringLiteral("127.0.0.9"));
    }
}

KR_CLIENT_TEST_MAIN(tst_NetWorkWidget)
#include "tst_NetWorkWidget.moc"

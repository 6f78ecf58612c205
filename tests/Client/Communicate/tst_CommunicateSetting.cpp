/*
 * Drives the communication settings dialog against a device emulator on the local host: searching,
 * filling the fields from a found device, storing the address and changing the device's network
 * data. init() gives each test empty settings and a new emulator and points the search at it, so
 * table rows come from the emulator or from findDevice() calls in the test. Results are read back
 * from the widgets, from QSettings and from the emulator's model. Message boxes are modal, so a
 * test arms the answer before the step that opens the box.
 */
#include "ClientTestDialogs.h"
#include "ClientTestEnv.h"
#include "KestraneFixture.h"

#include "Common/NetAddressRule.h"
#include "Communicate/CommunicateSettingDialog.h"
#include "Communicate/CommunicateSettingWidget.h"
#include "Login/LoginDialog.h"
#include "Login/LoginWidget.h"

#include "DeviceConfigManage.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace ClientTestDialogs;

namespace {

// Builds a search result without a real device. The serial number ends with the last two
// characters of the MAC, so a MAC ending in 0A gives SN-0A and entries with different endings can
// be told apart.
QSharedPointer<NET_SDK::NET_CFG> device(const QString &mac, const QString &name, const QString &ip = QStringLiteral("127.0.0.2"))
{
    auto cfg = QSharedPointer<NET_SDK::NET_CFG>::create();
    cfg->ip = ip;
    cfg->mac = mac;
    cfg->subnetMask = QStringLiteral("255.255.255.0");
    cfg->gateway = QStringLiteral("127.0.0.1");
    cfg->port = 5800;
    cfg->deviceType = 1;
    cfg->serialNumber = QStringLiteral("SN-") + mac.right(2);
    cfg->deviceName = name;
    return cfg;
}

} // namespace

class tst_CommunicateSetting : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensWithStoredAddressAndHiddenAdvance();
    void unconfiguredProposesTheFactoryAddress();
    void searchFindsTheEmulator();
    void duplicateMacsAreListedOnce();
    void selectingARowFillsTheFields();
    void applyStoresTrimmedAddress();
    void applyRefusesBadAddress_data();
    void applyRefusesBadAddress();
    void cancelChangesNothing();
    void modifyChecks_data();
    void modifyChecks();
    void modifySendsToTheFoundDevice();
    void loginFormOpensTheDialog();

private:
    // Held by pointer so that init() can build a new fixture for each test and cleanup() can
    // destroy it before the next one starts.
    std::unique_ptr<KestraneFixture> m_fixture;
};

void tst_CommunicateSetting::init()
{
    ClientTestEnv::clearSettings();
    m_fixture = std::make_unique<KestraneFixture>();
    // The free search port has to be chosen before start(). The number is read back only
    // afterwards, when the search target is set to it.
    m_fixture->emulator().setFreeSearchPort();
    QVERIFY2(m_fixture->start(), qPrintable(m_fixture->error()));
    DeviceConfigManage::getInstance()->setSearchTarget(QHostAddress(QHostAddress::LocalHost),
                                                      m_fixture->emulator().searchPort());
}

void tst_CommunicateSetting::cleanup()
{
    m_fixture.reset();
}

void tst_CommunicateSetting::opensWithStoredAddressAndHiddenAdvance()
{
    ClientTestEnv::configureTcp(QStringLiteral("127.0.0.9"), 6001);
    CommunicateSettingDialog dialog;
    dialog.show();
    QCOMPARE(dialog.windowTitle(), shown("CommunicateSettingDialog", "Communicate Setting"));
    QCOMPARE(dialog.size(), QSize(680, 480));
    QVERIFY(dialog.isWidgetResizable());
    QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(child<QLineEdit>(&dialog, "lineEditIP")->text(), QStringLiteral("127.0.0.9"));
    QCOMPARE(child<QSpinBox>(&dialog, "spinBoxPort")->value(), 6001);
    // isVisible() is false for the children of a dialog that is not shown, so these two checks
    // mean something only after show().
    QVERIFY(!child<QGroupBox>(&dialog, "groupBoxAdvance")->isVisible());
    QVERIFY(!child<QPushButton>(&dialog, "pushButtonAdv")->isVisible());
    QVERIFY(!child<QLineEdit>(&dialog, "lineEditMAC")->isEnabled());
    QCOMPARE(child<QTableWidget>(&dialog, "tableWidgetSearch")->columnCount(), 6);
}

// init() has cleared the settings, so with nothing stored the form has to fall back to its own
// default address and port.
void tst_CommunicateSetting::unconfiguredProposesTheFactoryAddress()
{
    CommunicateSettingDialog dialog;
    QCOMPARE(child<QLineEdit>(&dialog, "lineEditIP")->text(), QStringLiteral("192.168.1.250"));
    QCOMPARE(child<QSpinBox>(&dialog, "spinBoxPort")->value(), 80);
}

void tst_CommunicateSetting::searchFindsTheEmulator()
{
    CommunicateSettingDialog dialog;
    dialog.show();
    auto *table = child<QTableWidget>(&dialog, "tableWidgetSearch");
    // No button has been clicked yet: opening the dialog starts a search by itself. The answer
    // comes over the network, hence the wait of up to 10 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(table->rowCount(), 1, 10000);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("1"));
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(table->item(0, 2)->text(), QString::number(m_fixture->port()));
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("0"));
    QCOMPARE(table->item(0, 4)->text(), m_fixture->model().netCfg().serialNumber);
    QCOMPARE(table->item(0, 5)->text(), m_fixture->model().netCfg().deviceName);
    QCOMPARE(table->item(0, 1)->textAlignment(), int(Qt::AlignCenter));

    // Searching again empties the table first and finds the device once.
    QTest::mouseClick(child<QPushButton>(&dialog, "pushButtonSearch"), Qt::LeftButton);
    // Checked before events run again, so the table must be emptied within the click itself, and
    // answers can arrive only later.
    QCOMPARE(table->rowCount(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(table->rowCount(), 1, 10000);
    // Leaves time for a second answer from the same device, which would show up as an extra row.
    QTest::qWait(100);
    QCOMPARE(table->rowCount(), 1);
}

// The MAC alone decides whether a device is new. Of the five calls, the first 0A and the 0B add a
// row, while the repeated 0A, the emulator's own MAC and the null pointer add none: 1 + 2 = 3
// rows. Two devices may share a name, as both "Same" rows show.
void tst_CommunicateSetting::duplicateMacsAreListedOnce()
{
    CommunicateSettingDialog dialog;
    CommunicateSettingWidget *form = dialog.form();
    auto *table = child<QTableWidget>(&dialog, "tableWidgetSearch");
    // The emulator has to be listed first, because the checks below count on it being row 0. The
    // dialog is not shown here, so the search does not depend on the show.
    QTRY_COMPARE_WITH_TIMEOUT(table->rowCount(), 1, 10000); // the emulator
    form->findDevice(device(QStringLiteral("02-00-00-00-00-0A"), QStringLiteral("Same")));
    form->findDevice(device(QStringLiteral("02-00-00-00-00-0A"), QStringLiteral("Same")));
    form->findDevice(device(QStringLiteral("02-00-00-00-00-0B"), QStringLiteral("Same")));
    form->findDevice(device(m_fixture->model().netCfg().mac, QStringLiteral("Again")));
    form->findDevice(QSharedPointer<NET_SDK::NET_CFG>());
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->item(2, 0)->text(), QStringLiteral("3"));
    QCOMPARE(table->item(1, 5)->text(), QStringLiteral("Same"));
    QCOMPARE(table->item(2, 5)->text(), QStringLiteral("Same"));
    QCOMPARE(form->foundDevices().size(), 3);
}

void tst_CommunicateSetting::selectingARowFillsTheFields()
{
    CommunicateSettingDialog dialog;
    dialog.show();
    auto *table = child<QTableWidget>(&dialog, "tableWidgetSearch");
    QTRY_COMPARE_WITH_TIMEOUT(table->rowCount(), 1, 10000);
    dialog.form()->findDevice(device(QStringLiteral("02-00-00-00-00-0C"), QStringLiteral("Other"), QStringLiteral("127.0.0.7")));
    // visualItemRect() is in viewport coordinates, so the click is sent to the viewport and not to
    // the table. The row clicked is the second one, which differs from the emulator's address.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualItemRect(table->item(1, 1)).center());
    QCOMPARE(child<QLineEdit>(&dialog, "lineEditIP")->text(), QStringLiteral("127.0.0.7"));
    // The row fills the address in both places, the one to connect to and the one in the hidden
    // advanced group.
    QCOMPARE(child<QLineEdit>(&dialog, "lineEditIP_1")->text(), QStringLiteral("127.0.0.7"));
    QCOMPARE(child<QSpinBox>(&dialog, "spinBoxPort")->value(), 5800);
    QCOMPARE(child<QLineEdit>(&dialog, "lineEditMask")->text(), QStringLiteral("255.255.255.0"));
    QCOMPARE(child<QLineEdit>(&dialog, "lineEditGateWay")->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(child<QLineEdit>(&dialog, "lineEditMAC")->text(), QStringLiteral("02-00-00-00-00-0C"));
}

void tst_CommunicateSetting::applyStoresTrimmedAddress()
{
    CommunicateSettingDialog dialog;
    dialog.show();
    auto *ip = child<QLineEdit>(&dialog, "lineEditIP");
    ip->clear();
    // The text is typed key by key, because setText() is not held back by a validator while key
    // events are. The blanks must therefore be accepted while typing and removed when the address
    // is stored.
    QTest::keyClicks(ip, QStringLiteral(" 127.0.0.1 "));
    child<QSpinBox>(&dialog, "spinBoxPort")->setValue(5800);
    QTest::mouseClick(child<QPushButton>(&dialog, "pushButtonApply"), Qt::LeftButton);
    // The dialog was opened with show(), so there is no exec() value and the outcome is read from
    // result().
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QSettings settings;
    QCOMPARE(settings.value(QStringLiteral("Communicate/CommunicateType")).toInt(), 0);
    // The same stored value has to read as false too, for code that takes the type as a bool.
    QCOMPARE(settings.value(QStringLiteral("Communicate/CommunicateType")).toBool(), false);
    QCOMPARE(settings.value(QStringLiteral("Communicate/IP")).toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(settings.value(QStringLiteral("Communicate/Port")).toInt(), 5800);
}

void tst_CommunicateSetting::applyRefusesBadAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("   ");
    // The classic inet_aton notation accepts three parts, so this row makes sure that the form
    // insists on four.
    QTest::newRow("three octets") << QStringLiteral("127.0.1");
    QTest::newRow("octet above 255") << QStringLiteral("127.0.0.256");
}

void tst_CommunicateSetting::applyRefusesBadAddress()
{
    QFETCH(QString, address);
    CommunicateSettingDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    child<QLineEdit>(&dialog, "lineEditIP")->setText(address);
    BoxRecord box;
    // The click below does not return while the box is open, so its answer has to be waiting
    // beforehand.
    answerBox(&box);
    QTest::mouseClick(child<QPushButton>(&dialog, "pushButtonApply"), Qt::LeftButton);
    QVERIFY(box.seen);
    QCOMPARE(box.text, QString::fromUtf8("IP地址不正确！"));
    QVERIFY(dialog.isVisible());
    QTRY_COMPARE(dialog.focusWidget(), static_cast<QWidget *>(child<QLineEdit>(&dialog, "lineEditIP")));
    // A refused address must leave nothing behind, not even the type that marks the settings as
    // configured.
    QVERIFY(!QSettings().contains(QStringLiteral("Communicate/CommunicateType")));
}

void tst_CommunicateSetting::cancelChangesNothing()
{
    CommunicateSettingDialog dialog;
    dialog.show();
    child<QLineEdit>(&dialog, "lineEditIP")->setText(QStringLiteral("127.0.0.5"));
    QTest::mouseClick(child<QPushButton>(&dialog, "pushButtonCancel"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
    QVERIFY(QSettings().childKeys().isEmpty());
    // childKeys() lists only keys at the top level, so a value inside the Communicate group would
    // slip past the line above and is asked for by its full name.
    QVERIFY(!QSettings().contains(QStringLiteral("Communicate/IP")));
}

void tst_CommunicateSetting::modifyChecks_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("bad ip") << "10.1.5" << "255.255.0.0" << "10.1.200.1" << QString::fromUtf8("IP地址不正确！") << "lineEditIP_1";
    QTest::newRow("bad mask") << "10.1.5.5" << "" << "10.1.200.1" << QString::fromUtf8("子网掩码不正确！") << "lineEditMask";
    QTest::newRow("bad gateway") << "10.1.5.5" << "255.255.0.0" << "10.1.200" << QString::fromUtf8("默认网关不正确！") << "lineEditGateWay";
    QTest::newRow("other segment") << "192.168.1.10" << "255.255.255.0" << "192.167.2.1"
                                   << QString::fromUtf8("IP地址和默认网关网段不同！") << "lineEditGateWay";
    // One segment but no such device answers: the broadcast fails.
    QTest::newRow("one segment, no device") << "10.1.5.5" << "255.255.0.0" << "10.1.200.1"
                                            << QString::fromUtf8("修改网络失败！") << "";
}

void tst_CommunicateSetting::modifyChecks()
{
    QFETCH(QString, ip);
    QFETCH(QString, mask);
    QFETCH(QString, gateway);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    CommunicateSettingDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTest::mouseClick(child<QPushButton>(&dialog, "pushButtonAdv"), Qt::LeftButton); // hidden: nothing
    child<QLineEdit>(&dialog, "lineEditIP_1")->setText(ip);
    child<QLineEdit>(&dialog, "lineEditMask")->setText(mask);
    child<QLineEdit>(&dialog, "lineEditGateWay")->setText(gateway);
    BoxRecord box;
    answerBox(&box);
    // The button sits in the hidden group and cannot be clicked, so its slot is called by name.
    // The string has to match the slot, since a wrong name shows up only at run time, here as a
    // box that never appears.
    QMetaObject::invokeMethod(dialog.form(), "on_pushButtonModify_clicked");
    // The long limit leaves room for the last row, which passes the address checks and goes as far
    // as the network.
    QTRY_VERIFY_WITH_TIMEOUT(box.seen, 15000);
    QCOMPARE(box.text, message);
    if (!focus.isEmpty())
        QTRY_COMPARE(dialog.focusWidget(), static_cast<QWidget *>(child<QLineEdit>(&dialog, focus.toLatin1().constData())));
    QVERIFY(NetAddressRule::sameSegment(QStringLiteral("10.1.5.5"), QStringLiteral("255.255.0.0"),
                                        QStringLiteral("10.1.200.1")));
}

void tst_CommunicateSetting::modifySendsToTheFoundDevice()
{
    CommunicateSettingDialog dialog;
    dialog.show();
    auto *table = child<QTableWidget>(&dialog, "tableWidgetSearch");
    QTRY_COMPARE_WITH_TIMEOUT(table->rowCount(), 1, 10000);
    // Making the row current is enough to fill the fields, with no click needed. They then hold
    // the emulator's own values, and the gateway is the one thing changed.
    table->setCurrentCell(0, 1);
    QCOMPARE(child<QLineEdit>(&dialog, "lineEditMAC")->text(), m_fixture->model().netCfg().mac);
    child<QLineEdit>(&dialog, "lineEditGateWay")->setText(QStringLiteral("127.0.0.254"));
    BoxRecord box;
    answerBox(&box);
    QMetaObject::invokeMethod(dialog.form(), "on_pushButtonModify_clicked");
    QTRY_VERIFY_WITH_TIMEOUT(box.seen, 15000);
    QCOMPARE(box.text, QString::fromUtf8("修改网络成功！"));
    QCOMPARE(box.title, shown("MessageBoxDialog", "Success"));
    // The emulator's model is read because a success box alone would not prove that the device
    // took the new gateway.
    QCOMPARE(m_fixture->model().netCfg().gateway, QStringLiteral("127.0.0.254"));
    QCOMPARE(table->rowCount(), 1);
}

void tst_CommunicateSetting::loginFormOpensTheDialog()
{
    LoginDialog login;
    login.show();
    bool opened = false;
    // Runs while the click on the login form is still waiting for the dialog to close. It fills in
    // the emulator's port and applies, which ends the dialog and lets the click return.
    answerNextModal([&](QWidget *modal) {
        opened = qobject_cast<CommunicateSettingDialog *>(modal) != nullptr;
        // The dialog belongs to the form inside the login dialog, not to the login dialog itself.
        QCOMPARE(modal->parentWidget(), static_cast<QWidget *>(login.form()));
        child<QLineEdit>(modal, "lineEditIP")->setText(QStringLiteral("127.0.0.1"));
        child<QSpinBox>(modal, "spinBoxPort")->setValue(m_fixture->port());
        QTest::mouseClick(child<QPushButton>(modal, "pushButtonApply"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(&login, "pushButtonSet"), Qt::LeftButton);
    QVERIFY(opened);
    QCOMPARE(QSettings().value(QStringLiteral("Communicate/Port")).toInt(), int(m_fixture->port()));
    QVERIFY(QSettings().contains(QStringLiteral("Communicate/CommunicateType")));
}

KR_CLIENT_TEST_MAIN(tst_CommunicateSetting)
#include "tst_CommunicateSetting.moc"

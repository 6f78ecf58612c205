// The account operations of the device library against the emulator, and
// what the emulator tells of accounts on its control channel and in its log.

#include "KestraneFixture.h"

#include "ControlChannel.h"
#include "DeviceConfigManage.h"
#include "UserManager.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

// Each test builds its own fixture, so accounts added or a card configured in one test do not
// reach the next.
class tst_AccountDevice : public QObject
{
    Q_OBJECT

private slots:
    void accountsWithoutPasswords();
    void verifyProvesThePassword();
    void noPasswordInControlOutputOrLog();
    void ctrlCardNeedsTheCard();
};

void tst_AccountDevice::accountsWithoutPasswords()
{
    KestraneFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    DeviceConfigManage *device = fixture.newClient();
    QVERIFY2(device, qPrintable(fixture.error()));
    UserManager users(device);
    const std::set<NET_SDK::_USER_INFO> all = users.getAllUser();
    QCOMPARE(all.size(), size_t(4));
    for (const NET_SDK::_USER_INFO &user : all)
        QVERIFY(user.password.isEmpty());
    // Lookup works by name or by id, and an unknown id gives a record whose id is -1. With four
    // accounts present, the next free index is 4.
    QCOMPARE(users.getUserInfo(QStringLiteral("operator")).id, 2);
    QCOMPARE(users.getUserInfo(7).id, -1);
    QCOMPARE(users.getFreeIndex(), 4);

    DeviceConfigManage *op = fixture.newClient(KestraneFixture::operatorName(), KestraneFixture::operatorPassword());
    QVERIFY2(op, qPrintable(fixture.error()));
    UserManager own(op);
    // An operator gets a list holding only its own record, and the device refuses it both changes
    // below: removing account 1 and giving account 2, its own, role 0.
    const std::set<NET_SDK::_USER_INFO> mine = own.getAllUser();
    QCOMPARE(mine.size(), size_t(1));
    QCOMPARE(mine.begin()->name, KestraneFixture::operatorName());
    QVERIFY(!own.remove(1));
    QVERIFY(!own.ModifyUserRole(2, 0));

    // A failed fetch has to empty the cache as well. Otherwise cachedUsers would go on showing the
    // four accounts read earlier as if they were current.
    fixture.emulator().failNextCall(QStringLiteral("getAllUser"));
    QVERIFY(users.getAllUser().empty());
    QVERIFY(users.cachedUsers().empty());
}

void tst_AccountDevice::verifyProvesThePassword()
{
    KestraneFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    DeviceConfigManage *device = fixture.newClient();
    QVERIFY2(device, qPrintable(fixture.error()));
    UserManager users(device);
    NET_SDK::_USER_INFO probe;
    // Only the name and password are filled in for the check; id and role keep their defaults.
    probe.name = KestraneFixture::operatorName();
    probe.password = KestraneFixture::operatorPassword();
    QVERIFY(users.verify(&probe));
    probe.password = QStringLiteral("wrong");
    QVERIFY(!users.verify(&probe));
    // The session is untouched by either.
    QVERIFY(device->isConnected());
    QVERIFY(!users.getAllUser().empty());
}

void tst_AccountDevice::noPasswordInControlOutputOrLog()
{
    KestraneFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    QStringList log;
    // The log is captured from before the first client is made, so lines written during its login
    // are searched too.
    connect(&fixture.emulator(), &DeviceEmulator::logMessage, this, [&log](const QString &line) { log << line; });
    DeviceConfigManage *device = fixture.newClient();
    QVERIFY2(device, qPrintable(fixture.error()));
    UserManager users(device);
    NET_SDK::_USER_INFO user;
    user.name = QStringLiteral("secretive");
    user.password = QStringLiteral("Hidden42");
    user.role = 1;
    // The four existing accounts leave 4 as the free index, which is why the password changes
    // below address account 4.
    QVERIFY(users.addUser(user));
    // The wrong old password contains the real one, so a log line quoting this refused attempt
    // would also be caught by the search for Hidden42.
    QVERIFY(!users.ModifyPwd(4, QStringLiteral("notHidden42"), QStringLiteral("Other42")));
    QVERIFY(users.ModifyPwd(4, QStringLiteral("Hidden42"), QStringLiteral("Other42")));
    user.password = QStringLiteral("Guess42");
    QVERIFY(!users.verify(&user));

    ControlChannel control(&fixture.emulator());
    const QString listing = control.execute(QStringLiteral("users"));
    QVERIFY2(listing.contains(QStringLiteral("user 4 secretive role 1 rights 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15")),
             qPrintable(listing));
    const QString everything = listing + control.execute(QStringLiteral("status")) + log.join(QLatin1Char('\n'));
    // The list covers the first password, its replacement, the failed guess and the
    // administrator's password. They are searched for in the account listing, the status text and
    // the log together.
    for (const QString &secret : {QStringLiteral("Hidden42"), QStringLiteral("Other42"), QStringLiteral("Guess42"),
                                  KestraneFixture::adminPassword()})
        QVERIFY2(!everything.contains(secret), qPrintable(secret));
}

void tst_AccountDevice::ctrlCardNeedsTheCard()
{
    KestraneFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    DeviceConfigManage *device = fixture.newClient();
    QVERIFY2(device, qPrintable(fixture.error()));
    QVERIFY(!device->isAdvanceCtrlCard());
    QString error;
    QVERIFY(!device->request(QStringLiteral("rebootCtrlCard"), QCborMap(), nullptr, &error));
    QCOMPARE(error, QStringLiteral("no advanced control card"));

    QString configError;
    // This alters the device's model directly. The client is then made to fetch its initial data
    // again before its own view of the card is checked.
    QVERIFY2(fixture.model().loadConfig(QJsonObject{{"device", QJsonObject{{"advanceCtrlCard", true}}}}, &configError),
             qPrintable(configError));
    QVERIFY(device->getInitData());
    QVERIFY(device->isAdvanceCtrlCard());
    DeviceConfigManage *op = fixture.newClient(KestraneFixture::operatorName(), KestraneFixture::operatorPassword());
    QVERIFY2(op, qPrintable(fixture.error()));
    // The card is present by now, so this refusal comes from the operator's account. The restart
    // count of 1 below shows that neither refused request restarted anything.
    QVERIFY(!op->request(QStringLiteral("rebootCtrlCard"), QCborMap(), nullptr, &error));
    QVERIFY(device->request(QStringLiteral("rebootCtrlCard")));
    QCOMPARE(fixture.model().ctrlCardReboots(), 1);
    QVERIFY(ControlChannel(&fixture.emulator()).execute(QStringLiteral("status"))
                .contains(QStringLiteral("advanced control card present, restarted 1 time(s)")));
}

// No window or image is used, so the test runs on a core application and needs no display.
QTEST_GUILESS_MAIN(tst_AccountDevice)
#include "tst_AccountDevice.moc"

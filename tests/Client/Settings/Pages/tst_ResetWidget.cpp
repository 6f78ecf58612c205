/*
 * Drives the page that restores factory settings or reboots the device, and checks both what
 * reaches the emulated device and what stays on the client. The tests open their own fixture, show
 * the page, arm the answers to the coming modal boxes and then trigger the action, since the boxes
 * have to be answered before the triggering call returns. Outcomes are read from the request
 * counts, the device model, the recorded exit codes and the local files and settings. The local
 * files use relative paths, so initTestCase moves the process into a work directory before the
 * tests run.
 */
#include "SettingsPageFixture.h"

#include "Login/LoginDialog.h"
#include "Settings/ResetWidget.h"

#include "ui_ResetWidget.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>

using namespace ClientTestDialogs;

namespace {

// Creates the files, folders and settings that a factory reset is expected to wipe. A failing
// QVERIFY leaves just this helper, and the calling test goes on.
void makeLocalState()
{
    QVERIFY(QDir().mkpath(QStringLiteral("./data/sub")));
    QVERIFY(QDir().mkpath(QStringLiteral("./scene/images")));
    QFile file(QStringLiteral("./scene/images/0_0.jpg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("jpeg");
    file.close();
    QSettings settings;
    settings.setValue(QStringLiteral("Communicate/IP"), QStringLiteral("127.0.0.1"));
    settings.setValue(QStringLiteral("User/remember"), true);
    settings.setValue(QStringLiteral("skin"), QStringLiteral("dark"));
    settings.sync();
}

// Answers the question with Ok (or Cancel), then the next box with Ok.
void confirmThenAnswer(bool confirm, BoxRecord *next)
{
    answerNextModal([confirm, next](QWidget *question) {
        // The second answer has to be armed before the click, because Ok can bring up the next box
        // before click returns. After Cancel no second box is expected, so nothing is armed and
        // next stays untouched.
        if (next && confirm)
            answerBox(next, question);
        click(question, confirm ? "pushButtonOk" : "pushButtonCancel");
    });
}

} // namespace

// Qt Test runs initTestCase once before the other slots, and runs a test once for each row of the
// _data slot that shares its name.
class tst_ResetWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void enabledForRoleZeroOnly_data();
    void enabledForRoleZeroOnly();
    void declinedCallsNothing();
    void refusedResetKeepsLocalState();
    void factoryResetWipesAndRestarts();
    void reboot_data();
    void reboot();
    void rebootRefusedForOperator();
};

void tst_ResetWidget::initTestCase()
{
    // The reset deletes ./data and ./scene, so the current directory must be the test's own before
    // a test creates or removes them.
    QVERIFY(QDir::setCurrent(ClientTestEnv::path(QStringLiteral("work"))));
}

void tst_ResetWidget::enabledForRoleZeroOnly_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("administrator") << "admin" << true;
    QTest::newRow("operator") << "resetop" << false;
}

void tst_ResetWidget::enabledForRoleZeroOnly()
{
    QFETCH(QString, user);
    QFETCH(bool, enabled);
    SettingsPageFixture fixture;
    // The account gets id 4 and role 1 before the fixture opens, so that the operator row can log
    // in with it.
    fixture.prepare = [](DeviceModel &m) { QVERIFY(m.addUser(SettingsPageFixture::account(4, "resetop", 1))); };
    QVERIFY2(fixture.open(user, user == "admin" ? "admin-emu" : user + "-pw", DeviceModel::Kind::Wall, false),
             qPrintable(fixture.error()));
    ResetWidget page;
    showAndRead(&page);
    QCOMPARE(page.isEnabled(), enabled);
    // The reboot button stays hidden for both accounts, which is why the reboot tests call its
    // slot directly instead of clicking it.
    QVERIFY(!page.form()->pushButtonReboot->isVisible());
}

void tst_ResetWidget::declinedCallsNothing()
{
    SettingsPageFixture fixture;
    QVERIFY2(fixture.open(KestraneFixture::adminName(), KestraneFixture::adminPassword(), DeviceModel::Kind::Wall,
                          false),
             qPrintable(fixture.error()));
    ResetWidget page;
    showAndRead(&page);
    // One armed answer serves one question, so it is armed again for the second action below.
    confirmThenAnswer(false, nullptr);
    QTest::mouseClick(page.form()->pushButtonRestoreFactory, Qt::LeftButton);
    confirmThenAnswer(false, nullptr);
    page.on_pushButtonReboot_clicked();
    QCOMPARE(fixture.requests("restoreFactory"), 0);
    QCOMPARE(fixture.requests("reboot"), 0);
    QVERIFY(DeviceConfigManage::getInstance()->isConnected());
}

void tst_ResetWidget::refusedResetKeepsLocalState()
{
    SettingsPageFixture fixture;
    QVERIFY2(fixture.open(), qPrintable(fixture.error()));
    auto *page = fixture.showPage<ResetWidget>();
    QVERIFY(page);
    makeLocalState();
    // Armed after the page is open, so that the refusal meets the reset sent by the click.
    fixture.emulator().failNextCall("restoreFactory");
    BoxRecord failure;
    confirmThenAnswer(true, &failure);
    QTest::mouseClick(page->form()->pushButtonRestoreFactory, Qt::LeftButton);
    QVERIFY(failure.seen);
    QCOMPARE(failure.text, QStringLiteral("恢复出厂配置失败！"));
    QVERIFY(QFile::exists(QStringLiteral("./scene/images/0_0.jpg")));
    QVERIFY(QDir(QStringLiteral("./data/sub")).exists());
    QSettings settings;
    QCOMPARE(settings.value(QStringLiteral("User/remember")).toBool(), true);
    QCOMPARE(settings.value(QStringLiteral("skin")).toString(), QStringLiteral("dark"));
    // A restart would be recorded as an exit code, so an empty list shows that none was asked for.
    QVERIFY(fixture.exitCodes().isEmpty());
    QVERIFY(DeviceConfigManage::getInstance()->isConnected());
    QVERIFY(fixture.window()->isEnabled());
}

void tst_ResetWidget::factoryResetWipesAndRestarts()
{
    SettingsPageFixture fixture;
    QVERIFY2(fixture.open(), qPrintable(fixture.error()));
    // A second client of the same device shows that the reset ends other connections too, not just
    // the one that asked for it.
    DeviceConfigManage *other = fixture.device().newClient("admin", "admin-emu");
    QVERIFY2(other, qPrintable(fixture.device().error()));
    // The spy has to exist before the click, since it records just the signals sent during its own
    // lifetime.
    QSignalSpy otherLost(other, &DeviceConfigManage::disconnected);
    auto *page = fixture.showPage<ResetWidget>();
    QVERIFY(page);
    makeLocalState();
    // This account marks the device's state: the model reports id 4 for it now and must report -1,
    // no such user, after the reset.
    QVERIFY(fixture.model().addUser(SettingsPageFixture::account(4, "gone", 1)));

    BoxRecord warning;
    // Starts as false, so a warning that never appears fails the check below.
    bool maskedWhileWarning = false;
    // The answers are nested: the outer one gets the question and arms the inner one for the
    // warning before it clicks Ok. confirmThenAnswer does not fit here, because the window's state
    // has to be read while the warning is still open.
    answerNextModal([&](QWidget *question) {
        answerNextModal(
            [&](QWidget *box) {
                maskedWhileWarning = !fixture.window()->isEnabled() && box->isEnabled();
                warning.seen = true;
                warning.text = messageText(box);
                click(box, "pushButtonOk");
            },
            question);
        click(question, "pushButtonOk");
    });
    QTest::mouseClick(page->form()->pushButtonRestoreFactory, Qt::LeftButton);
    QVERIFY(warning.seen);
    QCOMPARE(warning.text, QStringLiteral("恢复出厂配置成功，软件即将重启，请将设备断电重启！"));
    QVERIFY(maskedWhileWarning);
    // The restart shows up as a single recorded exit code, and the test process itself keeps
    // running.
    QCOMPARE(fixture.exitCodes(), QList<int>{AppExit::RestartExitCode});
    QCOMPARE(fixture.model().user("gone").id, -1);
    QVERIFY(!QDir(QStringLiteral("./data")).exists());
    QVERIFY(!QDir(QStringLiteral("./scene")).exists());
    QSettings settings;
    // makeLocalState wrote three keys. Both grouped ones must be gone, and skin must remain as a
    // key.
    QCOMPARE(settings.allKeys(), QStringList{"skin"});
    QCOMPARE(settings.value(QStringLiteral("skin")).toString(), QString());
    QVERIFY(!DeviceConfigManage::getInstance()->isConnected());
    // The page's own connection is already down here, but the other client learns of the loss
    // through the event loop and needs the wait.
    QTRY_COMPARE(otherLost.count(), 1);
    // The restart comes instead of a new login.
    QCoreApplication::processEvents();
    // Pending events were handled first, so a queued login window would have had its chance to
    // appear.
    QVERIFY(!fixture.window()->isReloginOpen());
    QCOMPARE(visibleCount<LoginDialog>(), 0);
}

void tst_ResetWidget::reboot_data()
{
    QTest::addColumn<bool>("card");
    QTest::newRow("without the advanced card") << false;
    QTest::newRow("with the advanced card") << true;
}

void tst_ResetWidget::reboot()
{
    QFETCH(bool, card);
    SettingsPageFixture fixture;
    // Sets the card flag in the device's configuration before the client connects, so the client
    // reads it while opening.
    fixture.prepare = [card](DeviceModel &m) {
        QJsonObject device;
        device.insert(QStringLiteral("advanceCtrlCard"), card);
        QString error;
        QVERIFY2(m.loadConfig(QJsonObject{{QStringLiteral("device"), device}}, &error), qPrintable(error));
        m.setPreviewFlag(false);
    };
    QVERIFY2(fixture.open(KestraneFixture::adminName(), KestraneFixture::adminPassword(), DeviceModel::Kind::Wall,
                          false),
             qPrintable(fixture.error()));
    // A short reboot keeps the emulator's return well within the five seconds that QTRY_VERIFY
    // waits by default.
    fixture.emulator().setRebootMs(100);
    QCOMPARE(DeviceConfigManage::getInstance()->isAdvanceCtrlCard(), card);
    ResetWidget page;
    showAndRead(&page);
    confirmThenAnswer(true, nullptr);
    page.on_pushButtonReboot_clicked();
    QCOMPARE(fixture.emulator().rebootCount(), 1);
    // The device reboots once in both rows, while the card gets its own request just when it is
    // present: 1 and 1 with the card, 1 and 0 without.
    QCOMPARE(fixture.requests("rebootCtrlCard"), card ? 1 : 0);
    QCOMPARE(fixture.model().ctrlCardReboots(), card ? 1 : 0);
    // The drop is awaited first, because the emulator could still be listening from before the
    // reboot and the next wait would then pass too early.
    QTRY_VERIFY(!DeviceConfigManage::getInstance()->isConnected());
    // Back after the reboot time with the state kept.
    QTRY_VERIFY(fixture.emulator().isListening());
    // A new client proves that the device accepts logins again, without relying on the singleton
    // whose connection was lost.
    DeviceConfigManage client;
    QVERIFY2(fixture.device().connectDevice(&client), qPrintable(fixture.device().error()));
    client.closeConnection();
}

void tst_ResetWidget::rebootRefusedForOperator()
{
    SettingsPageFixture fixture;
    fixture.prepare = [](DeviceModel &m) { QVERIFY(m.addUser(SettingsPageFixture::account(4, "resetop", 1))); };
    QVERIFY2(fixture.open("resetop", "resetop-pw", DeviceModel::Kind::Wall, false), qPrintable(fixture.error()));
    ResetWidget page;
    showAndRead(&page);
    BoxRecord failure;
    confirmThenAnswer(true, &failure);
    // The page is disabled for role 1, and the direct call gets past that, so the test covers what
    // happens when an operator's reboot is attempted anyway.
    page.on_pushButtonReboot_clicked();
    QVERIFY(failure.seen);
    QCOMPARE(failure.text, QStringLiteral("重启设备失败！"));
    QCOMPARE(fixture.emulator().rebootCount(), 0);
    QVERIFY(DeviceConfigManage::getInstance()->isConnected());
}

KR_CLIENT_TEST_MAIN(tst_ResetWidget)
#include "tst_ResetWidget.moc"

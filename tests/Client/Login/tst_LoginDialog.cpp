/*
 * Drives the login dialog as a user would, against an emulated device that is started afresh for
 * every test. Each test puts settings or a planned failure in place, fills the form, clicks Ok
 * through one helper that returns the text of the message box, and then compares three things: the
 * dialog, the client's connection state and the number of clients the emulator sees.
 * DeviceConfigManage is a single shared instance, so its connection is closed after each test. The
 * last tests leave the network aside and check stored passwords and the cleaning of temporary
 * folders.
 */
#include "ClientTestDialogs.h"
#include "ClientTestEnv.h"
#include "KestraneFixture.h"

#include "Login/LoginDialog.h"
#include "Login/LoginWidget.h"
#include "Login/PasswordVault.h"

#include "DeviceConfigManage.h"
#include "VodaCommunication.h"

#include <QCheckBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QtTest>

#include <memory>

using namespace ClientTestDialogs;

class tst_LoginDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensAsSpecified();
    void validators_data();
    void validators();
    void settingsTextsShownAsStored();
    void emptyName();
    void noConnectionConfigured();
    void refusedConnection();
    void wrongPassword();
    void dataFailures_data();
    void dataFailures();
    void retryAfterInitFailureReconnectsCleanly();
    void successRemembersName();
    void rememberWithoutSecretStoreKeepsNoPassword();
    void storedValueThatIsNotTheVaultMarkerIsNoPassword();
    void cleanTemporaryFolders();
    void cleanRefusesRelativeOrEmptyFolder_data();
    void cleanRefusesRelativeOrEmptyFolder();
    void openingCreatesDataFolderAndCleans();

private:
    // Clicks Ok and returns the text of the box that follows (empty: none).
    QString clickOkExpectingBox(LoginDialog &dialog);

    // Held by pointer so that init() can build a new emulator and cleanup() can drop it between
    // tests and between data rows.
    std::unique_ptr<KestraneFixture> m_fixture;
};

void tst_LoginDialog::init()
{
    // Comes first, so that no name, password or connection stored by an earlier test reaches this
    // one.
    ClientTestEnv::clearSettings();
    m_fixture = std::make_unique<KestraneFixture>();
    QVERIFY2(m_fixture->start(), qPrintable(m_fixture->error()));
    DeviceConfigManage::getInstance()->setRequestTimeout(KestraneFixture::RequestTimeout);
    // The port is known only once the fixture has started, so the connection is configured last.
    ClientTestEnv::configureTcp(QStringLiteral("127.0.0.1"), m_fixture->port());
}

void tst_LoginDialog::cleanup()
{
    // The client lets go of its link while the emulator still exists; only then is the fixture
    // destroyed.
    DeviceConfigManage::getInstance()->closeConnection();
    m_fixture.reset();
}

QString tst_LoginDialog::clickOkExpectingBox(LoginDialog &dialog)
{
    BoxRecord box;
    // Armed before the click, because a modal box runs its own event loop inside the click and
    // mouseClick() returns only after the box has been answered.
    answerBox(&box);
    QTest::mouseClick(child<QPushButton>(&dialog, "pushButtonOk"), Qt::LeftButton);
    if (!box.seen) {
        // No box: stop the pending answer from catching a later one.
        QTest::qWait(20);
    }
    return box.text;
}

void tst_LoginDialog::opensAsSpecified()
{
    LoginDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(dialog.windowTitle(), shown("LoginDialog", "KR-ZOV"));
    QCOMPARE(dialog.size(), QSize(480, 360));
    QVERIFY(!dialog.isWidgetResizable());
    QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QLineEdit *name = child<QLineEdit>(&dialog, "lineEditUsername");
    QLineEdit *password = child<QLineEdit>(&dialog, "lineEditPassword");
    // The name is already filled in, so the focus belongs in the password field. It arrives
    // through events, hence the retry.
    QTRY_COMPARE(dialog.focusWidget(), static_cast<QWidget *>(password));
    // init() cleared the settings, so this name is what the form offers when none is stored.
    QCOMPARE(name->text(), QStringLiteral("wexor"));
    QCOMPARE(name->placeholderText(), shown("LoginWidget", "User name"));
    QCOMPARE(name->maxLength(), 16);
    QCOMPARE(password->placeholderText(), shown("LoginWidget", "Password"));
    QCOMPARE(password->maxLength(), 16);
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QCOMPARE(child<QCheckBox>(&dialog, "checkBoxRemember")->text(), shown("LoginWidget", "记住密码"));
    QCOMPARE(child<QPushButton>(&dialog, "pushButtonOk")->text(), shown("LoginWidget", "Ok"));
    QCOMPARE(child<QPushButton>(&dialog, "pushButtonSet")->text(), shown("LoginWidget", "Set"));
}

void tst_LoginDialog::validators_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // The blank, the exclamation mark and the underscore are dropped one by one while the other
    // keys go in: "ab c!d_1" ends as "abcd1".
    QTest::newRow("name refuses blank and punctuation") << "lineEditUsername" << "ab c!d_1" << "abcd1";
    QTest::newRow("name takes letters and digits") << "lineEditUsername" << "Ab9Z" << "Ab9Z";
    // The password refuses only the blank here; the exclamation mark stays.
    QTest::newRow("password refuses blank") << "lineEditPassword" << "p a!ss" << "pa!ss";
}

void tst_LoginDialog::validators()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    // This local hides the shown() helper of ClientTestDialogs for the rest of the function.
    QFETCH(QString, shown);
    LoginDialog dialog;
    dialog.show();
    // The field name comes from the data row, so the edit is looked up at run time and checked for
    // null before use.
    auto *edit = dialog.findChild<QLineEdit *>(field);
    QVERIFY(edit);
    edit->clear();
    edit->setFocus();
    // Real key presses are needed: QLineEdit applies its validator to typed input but not to
    // setText().
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), shown);
}

void tst_LoginDialog::settingsTextsShownAsStored()
{
    QSettings settings;
    // The blank could not be typed into this field, yet a stored name must appear unchanged and
    // not be filtered or emptied.
    settings.setValue(QStringLiteral("User/name"), QStringLiteral("op erator"));
    settings.sync();
    LoginDialog dialog;
    // The dialog is never shown here, so the fields must already be filled by its construction.
    QCOMPARE(child<QLineEdit>(&dialog, "lineEditUsername")->text(), QStringLiteral("op erator"));
    QVERIFY(!child<QCheckBox>(&dialog, "checkBoxRemember")->isChecked());
    QVERIFY(child<QLineEdit>(&dialog, "lineEditPassword")->text().isEmpty());
}

void tst_LoginDialog::emptyName()
{
    LoginDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // setText() gets past the validator, which puts blanks into the field. A name of blanks alone
    // has to count as empty.
    child<QLineEdit>(&dialog, "lineEditUsername")->setText(QStringLiteral("   "));
    QCOMPARE(clickOkExpectingBox(dialog), shown("LoginWidget", "User name cannot be empty!"));
    QTRY_COMPARE(dialog.focusWidget(), static_cast<QWidget *>(child<QLineEdit>(&dialog, "lineEditUsername")));
    QVERIFY(dialog.isVisible());
    // No client has reached the emulator, so the name is checked before a connection is opened.
    QCOMPARE(m_fixture->emulator().clientCount(), 0);
}

void tst_LoginDialog::noConnectionConfigured()
{
    // Takes away the TCP settings that init() has just written.
    ClientTestEnv::clearSettings();
    LoginDialog dialog;
    dialog.show();
    child<QLineEdit>(&dialog, "lineEditPassword")->setText(KestraneFixture::adminPassword());
    QCOMPARE(clickOkExpectingBox(dialog), QString::fromUtf8("请先设置通讯方式！"));
    QVERIFY(dialog.isVisible());
    // Rejected is also the result of a dialog that has not finished, so together with isVisible()
    // this shows that the login went no further.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(m_fixture->emulator().clientCount(), 0);
}

void tst_LoginDialog::refusedConnection()
{
    QTcpServer closed;
    // Port 0 lets the system choose a free port. Closing the server again leaves a port number on
    // which nothing listens, so the connection is refused quickly instead of running into a
    // timeout.
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    ClientTestEnv::configureTcp(QStringLiteral("127.0.0.1"), port);
    LoginDialog dialog;
    dialog.show();
    child<QLineEdit>(&dialog, "lineEditPassword")->setText(KestraneFixture::adminPassword());
    QCOMPARE(clickOkExpectingBox(dialog), QString::fromUtf8("连接失败！"));
    QVERIFY(dialog.isVisible());
    QVERIFY(!DeviceConfigManage::getInstance()->isConnected());
    // The form is usable again after the mask.
    QVERIFY(dialog.form()->isEnabled());
}

void tst_LoginDialog::wrongPassword()
{
    LoginDialog dialog;
    dialog.show();
    child<QLineEdit>(&dialog, "lineEditPassword")->setText(QStringLiteral("not-it"));
    QCOMPARE(clickOkExpectingBox(dialog), QString::fromUtf8("用户登录失败！"));
    QVERIFY(dialog.isVisible());
    QVERIFY(!DeviceConfigManage::getInstance()->isConnected());
    // The emulator learns of the closed link through its own events, so the count may fall a
    // little later than the client's state.
    QTRY_COMPARE(m_fixture->emulator().clientCount(), 0);
}

void tst_LoginDialog::dataFailures_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("message");
    // Tells the two outcomes apart: a failure while reading network settings or device information
    // closes the link, while a failure of the initial data leaves it open.
    QTest::addColumn<bool>("staysConnected");
    QTest::newRow("network settings") << "getNetCfg" << QString::fromUtf8("获取数据失败！") << false;
    QTest::newRow("device information") << "getDevInfo" << QString::fromUtf8("获取数据失败！") << false;
    QTest::newRow("initial data") << "getInitData" << QString::fromUtf8("初始化数据失败！") << true;
}

void tst_LoginDialog::dataFailures()
{
    QFETCH(QString, op);
    QFETCH(QString, message);
    QFETCH(bool, staysConnected);
    // Planned before the login starts, since the call to fail is made during the click on Ok.
    m_fixture->emulator().failNextCall(op);
    LoginDialog dialog;
    dialog.show();
    child<QLineEdit>(&dialog, "lineEditPassword")->setText(KestraneFixture::adminPassword());
    QCOMPARE(clickOkExpectingBox(dialog), message);
    QVERIFY(dialog.isVisible());
    QCOMPARE(DeviceConfigManage::getInstance()->isConnected(), staysConnected);
    QTRY_COMPARE(m_fixture->emulator().clientCount(), staysConnected ? 1 : 0);
    // Nothing is remembered by a failed login.
    QVERIFY(!QSettings().contains(QStringLiteral("User/name")));
}

void tst_LoginDialog::retryAfterInitFailureReconnectsCleanly()
{
    m_fixture->emulator().failNextCall(QStringLiteral("getInitData"));
    LoginDialog dialog;
    dialog.show();
    child<QLineEdit>(&dialog, "lineEditPassword")->setText(KestraneFixture::adminPassword());
    QCOMPARE(clickOkExpectingBox(dialog), QString::fromUtf8("初始化数据失败！"));
    // The failed attempt left its link open; this is the state from which the second attempt
    // starts.
    QCOMPARE(m_fixture->emulator().clientCount(), 1);

    // Created after the first attempt, so it counts only what the second one emits.
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    // The planned failure is used up, so this attempt passes. The password is not entered again:
    // the form must have kept it. An empty text means that no box came.
    QCOMPARE(clickOkExpectingBox(dialog), QString());
    QCOMPARE(accepted.count(), 1);
    QVERIFY(DeviceConfigManage::getInstance()->isConnected());
    // The link of the failed attempt was closed before the new one opened.
    QTRY_COMPARE(m_fixture->emulator().clientCount(), 1);
}

void tst_LoginDialog::successRemembersName()
{
    LoginDialog dialog;
    dialog.show();
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    child<QLineEdit>(&dialog, "lineEditPassword")->setText(KestraneFixture::adminPassword());
    QCOMPARE(clickOkExpectingBox(dialog), QString());
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(DeviceConfigManage::getInstance()->isConnected());
    // No name was typed, so the prefilled one must be the emulator's administrator.
    QCOMPARE(DeviceConfigManage::getInstance()->getLoginUserInfo().name, KestraneFixture::adminName());
    QSettings settings;
    QCOMPARE(settings.value(QStringLiteral("User/remember")).toBool(), false);
    // The name is remembered even with the box unticked; the password entry stays empty.
    QCOMPARE(settings.value(QStringLiteral("User/name")).toString(), KestraneFixture::adminName());
    QCOMPARE(settings.value(QStringLiteral("User/pwd")).toString(), QString());
}

void tst_LoginDialog::rememberWithoutSecretStoreKeepsNoPassword()
{
    LoginDialog dialog;
    dialog.show();
    child<QCheckBox>(&dialog, "checkBoxRemember")->setChecked(true);
    child<QLineEdit>(&dialog, "lineEditPassword")->setText(KestraneFixture::adminPassword());
    QCOMPARE(clickOkExpectingBox(dialog), QString());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QSettings settings;
    QCOMPARE(settings.value(QStringLiteral("User/remember")).toBool(), true);
    const QString stored = settings.value(QStringLiteral("User/pwd")).toString();
    // No secret store answers in the test: nothing is remembered, never the clear text.
    QVERIFY(!stored.contains(KestraneFixture::adminPassword()));
    // Two results are allowed: nothing stored, or the fixed marker that stands for a password kept
    // elsewhere.
    QVERIFY(stored.isEmpty() || stored == PasswordVault::storedMarker());

    // A second dialog reads back what the first one saved: the tick returns, but no password comes
    // with it.
    LoginDialog again;
    QVERIFY(child<QCheckBox>(&again, "checkBoxRemember")->isChecked());
    QVERIFY(child<QLineEdit>(&again, "lineEditPassword")->text().isEmpty());
}

void tst_LoginDialog::storedValueThatIsNotTheVaultMarkerIsNoPassword()
{
    QSettings settings;
    settings.setValue(QStringLiteral("User/remember"), true);
    // Puts a readable password where the marker belongs. Only the marker may lead to a password,
    // so the field must stay empty.
    settings.setValue(QStringLiteral("User/pwd"), KestraneFixture::adminPassword());
    settings.sync();
    LoginDialog dialog;
    QVERIFY(child<QCheckBox>(&dialog, "checkBoxRemember")->isChecked());
    QVERIFY(child<QLineEdit>(&dialog, "lineEditPassword")->text().isEmpty());
    // The marker without a store behind it gives no password either.
    bool ok = true;
    // The flag starts as true, so the check below passes only if load() itself reports the
    // failure.
    QVERIFY(PasswordVault::load(PasswordVault::storedMarker(), &ok).isEmpty());
    QVERIFY(!ok);
}

void tst_LoginDialog::cleanTemporaryFolders()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString download = temp.filePath(QStringLiteral("BKG/download"));
    QVERIFY(QDir().mkpath(download + QStringLiteral("/keep")));
    QFile file(download + QStringLiteral("/a.jpg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    QFile inner(download + QStringLiteral("/keep/b.jpg"));
    QVERIFY(inner.open(QIODevice::WriteOnly));
    inner.close();

    // Expected result: files directly in BKG/download go, its subfolder keeps its contents, and
    // BKG/temp, which was not there before, exists afterwards.
    QVERIFY(LoginWidget::cleanTemporaryFolders(temp.path()));
    QVERIFY(!QFile::exists(download + QStringLiteral("/a.jpg")));
    QVERIFY(QFile::exists(download + QStringLiteral("/keep/b.jpg")));
    QVERIFY(QDir(temp.filePath(QStringLiteral("BKG/temp"))).exists());
}

void tst_LoginDialog::cleanRefusesRelativeOrEmptyFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("empty") << QString();
    QTest::newRow("relative") << QStringLiteral("work");
    QTest::newRow("dot") << QStringLiteral(".");
}

void tst_LoginDialog::cleanRefusesRelativeOrEmptyFolder()
{
    QFETCH(QString, folder);
    QTemporaryDir cwd;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(cwd.path()));
    // A file is laid in each place a careless call could reach: "work" would lead to work/BKG/temp
    // and "." to BKG/temp.
    QDir().mkpath(QStringLiteral("work/BKG/temp"));
    QDir().mkpath(QStringLiteral("BKG/temp"));
    QFile victim(QStringLiteral("work/BKG/temp/victim"));
    QVERIFY(victim.open(QIODevice::WriteOnly));
    victim.close();
    QFile victim2(QStringLiteral("BKG/temp/victim"));
    QVERIFY(victim2.open(QIODevice::WriteOnly));
    victim2.close();

    QVERIFY(!LoginWidget::cleanTemporaryFolders(folder));
    QVERIFY(QFile::exists(QStringLiteral("work/BKG/temp/victim")));
    QVERIFY(QFile::exists(QStringLiteral("BKG/temp/victim")));
    // An empty folder joined with "/BKG" would name a folder at the root of the file system, so
    // none may have appeared there.
    QVERIFY(!QDir(QStringLiteral("/BKG")).exists());
    // Leaves the temporary folder before it is deleted at the end of the function; some systems do
    // not delete a current directory.
    QDir::setCurrent(previous);
}

void tst_LoginDialog::openingCreatesDataFolderAndCleans()
{
    QTemporaryDir cwd;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(cwd.path()));
    const QString temp = VodaCommunication::getTemporaryDir();
    // Removes the folder first, so that finding it later proves that the dialog made it.
    QDir(temp + QStringLiteral("/BKG/temp")).removeRecursively();
    {
        LoginDialog dialog;
        // The data folder must be there as soon as the dialog is constructed, while the cleaning
        // may finish later and is waited for. The inner block destroys the dialog before the
        // current directory changes back.
        QVERIFY(QDir(cwd.filePath(QStringLiteral("data"))).exists());
        QTRY_VERIFY(QDir(temp + QStringLiteral("/BKG/temp")).exists());
    }
    QDir::setCurrent(previous);
}

KR_CLIENT_TEST_MAIN(tst_LoginDialog)
#include "tst_LoginDialog.moc"

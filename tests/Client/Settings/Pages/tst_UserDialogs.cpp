/*
 * Exercises the dialogs that add a user, change a password and change a role, by typing and
 * clicking as a person would. A fresh device and main window are built for each test and each data
 * row, with the request counts set to zero, so tests can compare absolute counts. The dialogs are
 * locals with the fixture's window as parent, so they are destroyed before cleanup releases the
 * fixture. Results are checked in the text of the box raised, in the requests sent and in the
 * accounts held by the device model.
 */
#include "SettingsPageFixture.h"

#include "Settings/AddUserDialog.h"
#include "Settings/AddUserWidget.h"
#include "Settings/ChangePasswordDialog.h"
#include "Settings/ChangePasswordWidget.h"
#include "Settings/ModifyUserRoleDialog.h"
#include "Settings/ModifyUserRoleWidget.h"

#include "ui_AddUserWidget.h"
#include "ui_ChangePasswordWidget.h"
#include "ui_ModifyUserRoleWidget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace ClientTestDialogs;

namespace {

// Types as the keyboard does, one key a character (letters beyond Latin-1 too).
void typeInto(QLineEdit *edit, const QString &text)
{
    // Clearing first makes the text replace what an earlier step left, and an empty text just
    // empties the field. Keys are sent instead of calling setText, because setText does not apply
    // a line edit's validator.
    edit->clear();
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Clicks Ok and returns the text of the box it raises.
QString okAndBox(QDialog *dialog)
{
    BoxRecord box;
    // The box has to be answered while the click below is still being handled, so the answer is
    // armed first.
    answerBox(&box, dialog);
    click(dialog, "pushButtonOk");
    // The placeholder makes a missing box show up as a readable mismatch in the caller's QCOMPARE.
    return box.seen ? box.text : QStringLiteral("(no box)");
}

// Clicks Ok; true when the dialog was accepted without a box.
bool okAccepted(QDialog *dialog)
{
    // No answer is armed here, so this is meant for input that should raise no box.
    click(dialog, "pushButtonOk");
    // An unfinished dialog has the result 0, which equals Rejected, so staying open fails the
    // check as well.
    return dialog->result() == QDialog::Accepted && !dialog->isVisible();
}

} // namespace

class tst_UserDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addChecksInOrder_data();
    void addChecksInOrder();
    void nameAndPasswordRules_data();
    void nameAndPasswordRules();
    void addCreatesAccount();
    void refusedAddThenRetry();
    void passwordChangeDecidedByDevice();
    void roleChangeNeedsTheAccountsPassword();

private:
    // Created in init and released in cleanup, so no account or request count carries over to the
    // next test.
    std::unique_ptr<SettingsPageFixture> m_fixture;
};

void tst_UserDialogs::init()
{
    m_fixture = std::make_unique<SettingsPageFixture>();
    QVERIFY2(m_fixture->open(), qPrintable(m_fixture->error()));
    // Opening the fixture sends requests of its own, and these must not count towards a test's
    // expectations.
    m_fixture->resetRequests();
}

void tst_UserDialogs::cleanup()
{
    m_fixture.reset();
}

void tst_UserDialogs::addChecksInOrder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("box");
    // The number of user list requests expected before the dialog gives up. It tells checks made
    // in the client (0) from the one that has to ask the device (1).
    QTest::addColumn<int>("listReads");

    // Name and password are both empty here, so the box that appears shows which check comes
    // first.
    QTest::newRow("empty name first") << "" << "" << "" << "User name cannot be empty!" << 0;
    QTest::newRow("empty password") << "someone" << "" << "" << "Password cannot be empty!" << 0;
    // The passwords differ in the last letter, and the add must stop before the list is read.
    QTest::newRow("mismatch before the name query") << "someone" << "abc" << "abd" << "密码和确认密码不一致！" << 0;
    QTest::newRow("taken name") << "admin" << "abc" << "abc" << "用户名已存在！" << 1;
}

void tst_UserDialogs::addChecksInOrder()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, confirm);
    QFETCH(QString, box);
    QFETCH(int, listReads);

    AddUserDialog dialog(m_fixture->window());
    dialog.show();
    Ui::AddUserWidget *ui = dialog.form()->form();
    typeInto(ui->lineEditUsername, name);
    typeInto(ui->lineEditPassword, password);
    typeInto(ui->lineEditPasswordConfirm, confirm);
    QCOMPARE(okAndBox(&dialog), shown("AddUserWidget", box.toUtf8().constData()));
    // A refused add leaves the dialog open with the typed name in place, and the last check below
    // confirms that nothing was sent to create an account.
    QVERIFY(dialog.isVisible());
    QCOMPARE(ui->lineEditUsername->text(), name);
    QCOMPARE(m_fixture->requests("getAllUser"), listReads);
    QCOMPARE(m_fixture->requests("addUser"), 0);
}

void tst_UserDialogs::nameAndPasswordRules_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");

    // The same text is typed into both fields. A blank is dropped from both, while the underscore
    // and the CJK letter are dropped from the name but kept in the password.
    QTest::newRow("blank") << "ab cd" << "abcd" << "abcd";
    QTest::newRow("underscore") << "a_b" << "ab" << "a_b";
    QTest::newRow("CJK letter") << QString::fromUtf8("a名b") << "ab" << QString::fromUtf8("a名b");
    // The text runs from a to q, which is 17 letters. Both fields stop at 16, so the q is lost.
    QTest::newRow("17th character") << "abcdefghijklmnopq" << "abcdefghijklmnop" << "abcdefghijklmnop";
}

void tst_UserDialogs::nameAndPasswordRules()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QFETCH(QString, password);

    AddUserDialog dialog(m_fixture->window());
    dialog.show();
    Ui::AddUserWidget *ui = dialog.form()->form();
    typeInto(ui->lineEditUsername, typed);
    typeInto(ui->lineEditPassword, typed);
    QCOMPARE(ui->lineEditUsername->text(), name);
    QCOMPARE(ui->lineEditPassword->text(), password);
    // The echo mode hides the characters on screen only, and text() still returns them, which the
    // comparison above relies on.
    QCOMPARE(ui->lineEditPassword->echoMode(), QLineEdit::Password);
}

void tst_UserDialogs::addCreatesAccount()
{
    AddUserDialog dialog(m_fixture->window());
    dialog.show();
    Ui::AddUserWidget *ui = dialog.form()->form();
    typeInto(ui->lineEditUsername, "newuser");
    typeInto(ui->lineEditPassword, "secret1");
    typeInto(ui->lineEditPasswordConfirm, "secret1");
    // One step down moves the role box from index 0 to 1, and the index is the role the account
    // gets.
    QTest::keyClick(ui->comboBoxRole, Qt::Key_Down);
    QCOMPARE(ui->comboBoxRole->currentIndex(), 1);
    QVERIFY(okAccepted(&dialog));
    const NET_SDK::_USER_INFO created = m_fixture->model().user("newuser");
    QCOMPARE(created.role, 1);
    // The fixture starts with accounts 0 to 3, so the new one gets 4.
    QCOMPARE(created.id, 4);
    for (bool right : created.rights)
        QVERIFY(right);
    NET_SDK::_USER_INFO loggedIn;
    // Logging in at the model proves that the typed password reached the device unchanged.
    QVERIFY(m_fixture->model().login("newuser", "secret1", &loggedIn));
    QVERIFY(ui->lineEditPassword->text().isEmpty());
    QVERIFY(ui->lineEditPasswordConfirm->text().isEmpty());
}

// Every attempt runs the name check and takes a fresh id.
void tst_UserDialogs::refusedAddThenRetry()
{
    AddUserDialog dialog(m_fixture->window());
    dialog.show();
    Ui::AddUserWidget *ui = dialog.form()->form();
    typeInto(ui->lineEditUsername, "retry");
    typeInto(ui->lineEditPassword, "secret1");
    typeInto(ui->lineEditPasswordConfirm, "secret1");
    // Just the next addUser call is refused, so the retry further down goes through.
    m_fixture->emulator().failNextCall("addUser");
    QCOMPARE(okAndBox(&dialog), QStringLiteral("添加用户失败！"));
    QVERIFY(dialog.isVisible());
    QCOMPARE(ui->lineEditUsername->text(), QStringLiteral("retry"));
    // The fields keep their text after the refusal, so the retry needs nothing but another click
    // on Ok.
    QCOMPARE(ui->lineEditPassword->text(), QStringLiteral("secret1"));
    QCOMPARE(m_fixture->model().user("retry").id, -1);

    // Someone else takes the free id meanwhile.
    QVERIFY(m_fixture->model().addUser(SettingsPageFixture::account(4, "other", 1)));
    const int readsBefore = m_fixture->requests("getAllUser");
    QVERIFY(okAccepted(&dialog));
    // One read serves the name check and one finds a free id. The baseline was taken after the
    // failed attempt, so these two belong to the retry.
    QCOMPARE(m_fixture->requests("getAllUser"), readsBefore + 2);
    // Id 4 now belongs to the other account, so an id remembered from the first attempt would fail
    // here.
    QCOMPARE(m_fixture->model().user("retry").id, 5);
}

void tst_UserDialogs::passwordChangeDecidedByDevice()
{
    const int id = m_fixture->model().user("operator").id;
    ChangePasswordDialog dialog(m_fixture->window());
    // The id is set before the dialog is shown, and the name field is filled in from it.
    dialog.setUserId(id);
    dialog.show();
    Ui::ChangePasswordWidget *ui = dialog.form()->form();
    QCOMPARE(ui->lineEditUsername->text(), QStringLiteral("operator"));
    QVERIFY(!ui->lineEditUsername->isEnabled());
    QVERIFY(dialog.form()->userInfo().password.isEmpty());

    typeInto(ui->lineEditPasswordOld, "operator-emu");
    // Both new password fields are still empty and therefore equal, so the request goes out and it
    // is the device that refuses it.
    QCOMPARE(okAndBox(&dialog), QStringLiteral("修改用户密码失败！"));
    QCOMPARE(m_fixture->requests("ModifyPwd"), 1);

    typeInto(ui->lineEditPasswordNew, "fresh1");
    typeInto(ui->lineEditPasswordConfirm, "fresh2");
    QCOMPARE(okAndBox(&dialog), QStringLiteral("新密码和确认密码不一致！"));
    // The mismatch is caught in the client, so the count stays at 1.
    QCOMPARE(m_fixture->requests("ModifyPwd"), 1);

    // The old and new passwords are still in their fields, so correcting the confirmation is
    // enough.
    typeInto(ui->lineEditPasswordConfirm, "fresh1");
    QVERIFY(okAccepted(&dialog));
    QVERIFY(m_fixture->model().login("operator", "fresh1", nullptr));
    QVERIFY(ui->lineEditPasswordOld->text().isEmpty());
    QVERIFY(ui->lineEditPasswordNew->text().isEmpty());
}

void tst_UserDialogs::roleChangeNeedsTheAccountsPassword()
{
    const int id = m_fixture->model().user("operator").id;
    ModifyUserRoleDialog dialog(m_fixture->window());
    dialog.setUserId(id);
    dialog.show();
    Ui::ModifyUserRoleWidget *ui = dialog.form()->form();
    QCOMPARE(ui->lineEditUsername->text(), QStringLiteral("operator"));
    QCOMPARE(ui->comboBoxRole->currentIndex(), 1);

    // Nothing has been typed yet, so this covers the empty password.
    QCOMPARE(okAndBox(&dialog), shown("ModifyUserRoleWidget", "Password cannot be empty!"));
    typeInto(ui->lineEditPassword, "wrong");
    QCOMPARE(okAndBox(&dialog), QStringLiteral("用户密码校验失败！"));
    // Neither failed attempt may send the role request, because the password check comes before
    // it.
    QCOMPARE(m_fixture->requests("ModifyUserRole"), 0);
    QCOMPARE(m_fixture->model().user("operator").role, 1);

    typeInto(ui->lineEditPassword, "operator-emu");
    // Moves the role from 1 to 2, the value expected in the model below.
    QTest::keyClick(ui->comboBoxRole, Qt::Key_Down);
    QVERIFY(okAccepted(&dialog));
    QCOMPARE(m_fixture->model().user("operator").role, 2);
    QVERIFY(ui->lineEditPassword->text().isEmpty());
}

KR_CLIENT_TEST_MAIN(tst_UserDialogs)
#include "tst_UserDialogs.moc"

/*
 * Checks the table of user accounts: which rows a login sees, which buttons it may use, and how
 * adding and deleting behave at their limits. Tests seed the device's accounts through the
 * fixture's prepare hook, which has to be set before open. The helpers rely on a fixed layout:
 * column 0 holds the position and, as hidden data, the account id, then come the name, the role
 * text and a cell widget with the row's buttons. Tests that use the rows wait for the expected
 * content first, since the table may be filled after the page is shown.
 */
#include "SettingsPageFixture.h"

#include "Settings/AddUserDialog.h"
#include "Settings/UserManageWidget.h"

#include "ui_UserManageWidget.h"

#include <QPushButton>
#include <QTableWidget>

using namespace ClientTestDialogs;

namespace {

// A cell without an item gives an empty string, so the list keeps one entry per row and its
// indexes are row numbers, which rowOf needs.
QStringList column(QTableWidget *table, int col)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << (table->item(row, col) ? table->item(row, col)->text() : QString());
    return texts;
}

// The buttons are children of the widget placed in column 3. The result is null when the row has
// no such widget or it holds no button of that name.
QPushButton *rowButton(QTableWidget *table, int row, const char *name)
{
    QWidget *cell = table->cellWidget(row, 3);
    return cell ? cell->findChild<QPushButton *>(QLatin1String(name)) : nullptr;
}

// Gives the first matching row, or -1 when the name is not in the table. Deletion is checked with
// that -1.
int rowOf(QTableWidget *table, const QString &name)
{
    return column(table, 1).indexOf(name);
}

} // namespace

class tst_UserManageWidget : public QObject
{
    Q_OBJECT

private slots:
    void table_data();
    void table();
    void rowsNumberedByPosition();
    void otherRolesShowAsWebOperator();
    void twelveRowsRefuseAdd();
    void deleteUnderTheMask();
    void deviceRefusesDeleteForOperator();
};

void tst_UserManageWidget::table_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("names");
    // Names the rows whose role and delete buttons must be disabled.
    QTest::addColumn<QStringList>("protectedNames");
    QTest::addColumn<bool>("addVisible");

    // The order matters, because the whole column is compared with this list.
    const QStringList all = {"wexor", "admin", "operator", "web", "webop"};
    QTest::newRow("administrator") << "wexor" << "wexor-emu" << all << QStringList{"wexor"} << true;
    // Accounts without the administrator role see just their own row, and that row is locked.
    QTest::newRow("operator") << "operator" << "operator-emu" << QStringList{"operator"} << QStringList{"operator"}
                              << false;
    QTest::newRow("web operator") << "webop" << "webop-pw" << QStringList{"webop"} << QStringList{"webop"} << false;
}

void tst_UserManageWidget::table()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QStringList, names);
    QFETCH(QStringList, protectedNames);
    QFETCH(bool, addVisible);

    SettingsPageFixture fixture;
    fixture.prepare = [](DeviceModel &m) { QVERIFY(m.addUser(SettingsPageFixture::account(4, "webop", 2))); };
    QVERIFY2(fixture.open(user, password), qPrintable(fixture.error()));
    auto *page = fixture.showPage<UserManageWidget>();
    QVERIFY(page);
    QTableWidget *table = page->form()->tableWidget;
    // The loop below would pass without checking anything on an empty table. Waiting for these
    // names ensures that there are rows.
    QTRY_COMPARE(column(table, 1), names);
    QCOMPARE(page->form()->pushButtonAdd->isVisible(), addVisible);
    for (int row = 0; row < table->rowCount(); ++row) {
        // For the administrator login this locks the first of five rows and leaves the other four
        // open, admin's included.
        const bool locked = protectedNames.contains(table->item(row, 1)->text());
        QCOMPARE(rowButton(table, row, "pushButtonModifyRole")->isEnabled(), !locked);
        QCOMPARE(rowButton(table, row, "pushButtonDelete")->isEnabled(), !locked);
        // Changing the password stays possible on locked rows too.
        QVERIFY(rowButton(table, row, "pushButtonModifyPassword")->isEnabled());
    }
}

void tst_UserManageWidget::rowsNumberedByPosition()
{
    SettingsPageFixture fixture;
    // Leaves the ids 0, 1, 4 and 9. With these gaps an id can no longer be mistaken for a row
    // number.
    fixture.prepare = [](DeviceModel &m) {
        const NET_SDK::_USER_INFO wexor = m.user("wexor");
        QVERIFY(m.removeUser(wexor, 2));
        QVERIFY(m.removeUser(wexor, 3));
        QVERIFY(m.addUser(SettingsPageFixture::account(4, "four", 1)));
        QVERIFY(m.addUser(SettingsPageFixture::account(9, "nine", 2)));
    };
    QVERIFY2(fixture.open(), qPrintable(fixture.error()));
    QTableWidget *table = fixture.showPage<UserManageWidget>()->form()->tableWidget;
    QTRY_COMPARE(column(table, 0), (QStringList{"1", "2", "3", "4"}));
    QList<int> ids;
    // The id is kept beside the visible number: the last row shows 4 but carries id 9.
    for (int row = 0; row < table->rowCount(); ++row)
        ids << table->item(row, 0)->data(Qt::UserRole).toInt();
    QCOMPARE(ids, (QList<int>{0, 1, 4, 9}));
    QCOMPARE(column(table, 2), (QStringList{"管理员", "管理员", "操作员", "web操作员"}));
}

void tst_UserManageWidget::otherRolesShowAsWebOperator()
{
    // Roles 5 and -1 lie outside the known 0 to 2 and share the text of role 2. roleText is
    // static, so no page or device is needed.
    QCOMPARE(UserManageWidget::roleText(5), QStringLiteral("web操作员"));
    QCOMPARE(UserManageWidget::roleText(-1), QStringLiteral("web操作员"));
}

void tst_UserManageWidget::twelveRowsRefuseAdd()
{
    SettingsPageFixture fixture;
    fixture.prepare = [](DeviceModel &m) {
        // Four accounts exist already, with ids 0 to 3, so filling the ids from 4 up to the
        // maximum gives the 12 rows awaited below.
        for (int id = 4; id < DeviceModel::MaxUsers; ++id)
            QVERIFY(m.addUser(SettingsPageFixture::account(id, QStringLiteral("user%1").arg(id), 1)));
    };
    QVERIFY2(fixture.open(), qPrintable(fixture.error()));
    auto *page = fixture.showPage<UserManageWidget>();
    QTRY_COMPARE(page->form()->tableWidget->rowCount(), 12);
    BoxRecord box;
    answerBox(&box);
    QTest::mouseClick(page->form()->pushButtonAdd, Qt::LeftButton);
    QVERIFY(box.seen);
    QCOMPARE(box.text, QStringLiteral("资源超限，操作无效！"));
    // The limit is reported instead of opening the dialog, so the user types nothing in vain and
    // no request is sent.
    QCOMPARE(visibleCount<AddUserDialog>(), 0);
    QCOMPARE(fixture.requests("addUser"), 0);
}

// The boxes shown while the mask covers the main window still take a click.
void tst_UserManageWidget::deleteUnderTheMask()
{
    SettingsPageFixture fixture;
    QVERIFY2(fixture.open(), qPrintable(fixture.error()));
    auto *page = fixture.showPage<UserManageWidget>();
    QTableWidget *table = page->form()->tableWidget;
    // The row is looked up for the click below, so it has to exist by then.
    QTRY_VERIFY(rowOf(table, "admin") >= 0);
    bool windowDisabled = false;
    BoxRecord success;
    answerNextModal([&](QWidget *question) {
        // The success box comes while the mask is up.
        answerNextModal(
            [&](QWidget *box) {
                // The window's state has to be read here, while the success box is open, because
                // the mask is gone once the click has been handled.
                windowDisabled = !fixture.window()->isEnabled();
                success.seen = true;
                success.text = messageText(box);
                QVERIFY(box->isEnabled());
                click(box, "pushButtonOk");
            },
            question);
        click(question, "pushButtonOk");
    });
    // The row is found by name, so the test does not depend on where admin stands in the table.
    QTest::mouseClick(rowButton(table, rowOf(table, "admin"), "pushButtonDelete"), Qt::LeftButton);
    QVERIFY(success.seen);
    QCOMPARE(success.text, QStringLiteral("删除用户成功！"));
    QVERIFY(windowDisabled);
    QVERIFY(fixture.window()->isEnabled());
    QCOMPARE(fixture.model().user("admin").id, -1);
    QCOMPARE(rowOf(table, "admin"), -1);
}

// The published slot checks nothing: the device refuses.
void tst_UserManageWidget::deviceRefusesDeleteForOperator()
{
    SettingsPageFixture fixture;
    QVERIFY2(fixture.open("operator", "operator-emu"), qPrintable(fixture.error()));
    auto *page = fixture.showPage<UserManageWidget>();
    BoxRecord failure;
    answerNextModal([&](QWidget *question) {
        answerBox(&failure, question);
        click(question, "pushButtonOk");
    });
    // An operator's table has no row for admin and so no button to click, which is why the slot is
    // called with the id directly.
    page->pushButtonDelete_clicked(fixture.model().user("admin").id);
    QTRY_VERIFY(failure.seen);
    QCOMPARE(failure.text, shown("UserManageWidget", "Delete failed!"));
    // An id of 0 or more means that the account still exists, since a missing one is reported as
    // -1.
    QVERIFY(fixture.model().user("admin").id >= 0);
    // The operator's own row is still the whole table after the refusal.
    QCOMPARE(page->form()->tableWidget->rowCount(), 1);
}

KR_CLIENT_TEST_MAIN(tst_UserManageWidget)
#include "tst_UserManageWidget.moc"

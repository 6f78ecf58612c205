// The input group dialog through its widgets, adding groups to the device
// emulator over loopback.

#include "ClientTestDialogs.h"
#include "ClientTestEnv.h"
#include "KestraneFixture.h"

#include "AddInputGroupDialog/AddInputGroupDialog.h"
#include "AddInputGroupDialog/AddInputGroupWidget.h"

#include "DeviceConfigManage.h"
#include "InputGroupManager.h"
#include "MaintenanceArea.h"

#include <QLineEdit>
#include <QListWidget>

#include <memory>

using namespace ClientTestDialogs;

namespace {

// The input port kept in each item's user data, in row order, so comparing two results also
// compares the order of the rows.
QList<int> ports(QListWidget *list)
{
    QList<int> out;
    for (int row = 0; row < list->count(); ++row)
        out << list->item(row)->data(Qt::UserRole).toInt();
    return out;
}

void clickRow(QListWidget *list, int row)
{
    // Item views take mouse events on their viewport, and visualItemRect() is in viewport
    // coordinates. The row has to be scrolled into view for the click to land on it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

} // namespace

// Each test gets a new emulator and a new dialog from init(), so it begins with an empty member
// list and no groups on the device.
class tst_AddInputGroupDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void moves();
    void duplicatesFallTogether();
    void refusedAddKeepsTheDialogOpen();
    void cancelAddsNothing();

private:
    QListWidget *available() const { return child<QListWidget>(m_dialog.get(), "listWidgetAvailable"); }
    QListWidget *members() const { return child<QListWidget>(m_dialog.get(), "listWidgetMembers"); }

    // Declared before the dialog, so that the dialog is destroyed first, in the same order as in
    // cleanup().
    std::unique_ptr<KestraneFixture> m_device;
    std::unique_ptr<AddInputGroupDialog> m_dialog;
};

void tst_AddInputGroupDialog::init()
{
    m_device = std::make_unique<KestraneFixture>();
    QVERIFY2(m_device->start(), qPrintable(m_device->error()));
    m_device->model().setPreviewFlag(false);
    QVERIFY2(m_device->connectSingleton(), qPrintable(m_device->error()));
    DeviceConfigManage::getInstance()->stopHeart();
    // The manager is a singleton that outlives a single test. Its groups are read again from the
    // new device before the dialog is built.
    QVERIFY(InputGroupManager::getInstance()->refresh());
    m_dialog = std::make_unique<AddInputGroupDialog>();
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
}

void tst_AddInputGroupDialog::cleanup()
{
    // The reverse of init(): the dialog goes while the connection is still open, and the
    // connection is closed before the emulator disappears.
    m_dialog.reset();
    DeviceConfigManage::getInstance()->closeConnection();
    m_device.reset();
}

void tst_AddInputGroupDialog::moves()
{
    const int inputs = int(DeviceConfigManage::getInstance()->getInputCardPortList(false).size());
    // The tests pick rows up to index 2, so they need at least three inputs.
    QVERIFY(inputs >= 3);
    QCOMPARE(available()->count(), inputs);
    QCOMPARE(members()->count(), 0);

    // Without a current item Add moves nothing.
    available()->setCurrentRow(-1);
    click(m_dialog.get(), "pushButtonAdd");
    QCOMPARE(members()->count(), 0);

    // A row from the middle, so that its return to the end of the list can be told from a return
    // to its old place.
    const int port = available()->item(1)->data(Qt::UserRole).toInt();
    clickRow(available(), 1);
    click(m_dialog.get(), "pushButtonAdd");
    QCOMPARE(ports(members()), QList<int>{port});
    QCOMPARE(members()->currentItem()->data(Qt::UserRole).toInt(), port);
    QCOMPARE(available()->count(), inputs - 1);

    // No click on the member is needed, because Add has made the moved item current.
    click(m_dialog.get(), "pushButtonRemove");
    QCOMPARE(members()->count(), 0);
    // The item is appended, not put back: rows a, b, c become a, c, b.
    QCOMPARE(available()->item(available()->count() - 1)->data(Qt::UserRole).toInt(), port);
    QCOMPARE(available()->currentItem()->data(Qt::UserRole).toInt(), port);

    // Taken after the single move, so this is the changed order. Both bulk moves must keep it.
    const QList<int> order = ports(available());
    click(m_dialog.get(), "pushButtonAddAll");
    QCOMPARE(available()->count(), 0);
    QCOMPARE(ports(members()), order);
    QCOMPARE(members()->currentRow(), members()->count() - 1);
    // With nothing left to move, a second Add All must neither repeat nor reorder the members.
    click(m_dialog.get(), "pushButtonAddAll");
    QCOMPARE(ports(members()), order);

    click(m_dialog.get(), "pushButtonRemoveAll");
    QCOMPARE(members()->count(), 0);
    QCOMPARE(ports(available()), order);
    QCOMPARE(available()->currentRow(), available()->count() - 1);
    // Moving items edits just the two lists; the device has received no group.
    QVERIFY(m_device->model().maintenance().inputGroups().empty());
}

void tst_AddInputGroupDialog::duplicatesFallTogether()
{
    // Row 2 is taken before row 0, so the removal does not shift the second row to be clicked.
    clickRow(available(), 2);
    click(m_dialog.get(), "pushButtonAdd");
    clickRow(available(), 0);
    click(m_dialog.get(), "pushButtonAdd");
    const QList<int> chosen = ports(members());
    // A second item for the same input.
    auto *twin = new QListWidgetItem(QStringLiteral("twin"));
    twin->setData(Qt::UserRole, chosen.first());
    members()->addItem(twin);

    auto *name = child<QLineEdit>(m_dialog.get(), "lineEditName");
    name->clear();
    QTest::keyClicks(name, QStringLiteral("  Hall  "));
    // Read before OK, since the group about to be added will take this index.
    const int index = InputGroupManager::getInstance()->getFreeIndex();
    click(m_dialog.get(), "pushButtonOk");
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QVERIFY(!m_dialog->isVisible());

    const auto groups = m_device->model().maintenance().inputGroups();
    QCOMPARE(int(groups.size()), 1);
    QCOMPARE(groups.begin()->index, index);
    QCOMPARE(groups.begin()->name, QStringLiteral("Hall"));
    // Three items are listed but two of them share a port, so the group holds two ports. Building
    // a set from the two chosen ones gives the same content whatever their order.
    QCOMPARE(groups.begin()->inputPorts, (std::set<int>(chosen.begin(), chosen.end())));
}

void tst_AddInputGroupDialog::refusedAddKeepsTheDialogOpen()
{
    clickRow(available(), 0);
    click(m_dialog.get(), "pushButtonAdd");
    m_device->model().maintenance().refuseNextGroup();
    BoxRecord box;
    // Set up before the click, because the message box is modal and the click does not return
    // until it has been answered.
    answerBox(&box, m_dialog.get());
    click(m_dialog.get(), "pushButtonOk");
    QVERIFY(box.seen);
    QCOMPARE(box.text, QStringLiteral("添加输入信号分组失败！"));
    QVERIFY(m_dialog->isVisible());
    QVERIFY(m_device->model().maintenance().inputGroups().empty());
    // The chosen member is kept, so the operator can try again without selecting it anew.
    QCOMPARE(members()->count(), 1);

    // The same dialog tries again and closes once the device takes it.
    click(m_dialog.get(), "pushButtonOk");
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QCOMPARE(int(m_device->model().maintenance().inputGroups().size()), 1);
    // The name field was never touched, so this is the name the dialog proposed itself.
    QCOMPARE(m_device->model().maintenance().inputGroups().begin()->name, QStringLiteral("Input Signal Group 1"));
}

void tst_AddInputGroupDialog::cancelAddsNothing()
{
    clickRow(available(), 0);
    click(m_dialog.get(), "pushButtonAdd");
    // Drops the requests made while connecting and opening the dialog, so the check below covers
    // the cancel alone.
    m_device->emulator().clearJournal();
    click(m_dialog.get(), "pushButtonCancel");
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    QVERIFY(!m_dialog->isVisible());
    // Looks at the requests and not at the stored groups, so that an attempt the device refused
    // would be noticed too.
    QVERIFY(m_device->emulator().journal().filter(QStringLiteral("addInputGroup")).isEmpty());
}

KR_CLIENT_TEST_MAIN(tst_AddInputGroupDialog)
#include "tst_AddInputGroupDialog.moc"

// The EDID slot page against the emulator: the list, and an edit of a slot
// through every row of its failure table, with the dialog and the boxes
// answered as an operator would.

#include "ClientTestDialogs.h"
#include "ClientTestEnv.h"
#include "KestraneFixture.h"

#include "DetailedResolutionDialog/DetailedResolutionDialog.h"
#include "EdidManageWidget/EdidManageWidget.h"

#include "UploadManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <functional>

using namespace ClientTestDialogs;

namespace {

// An unreadable file and an empty one both give an empty array, so callers that care must check
// for that.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray builtinEdid()
{
    return readAll(QStringLiteral(":/edid/edid-hdmi"));
}

// What the operator does in the timing dialog: the new name, or a cancel.
struct DialogAnswer
{
    // With false the dialog is rejected and the name is not used.
    bool accept = true;
    QString name;
};

// Answers the modal windows of one edit: the timing dialog as told (its
// horizontal active size is recorded), every box with OK (its text recorded).
// A dialog seen again after its OK stayed open is cancelled.
class Driver
{
public:
    // Must exist before the edit is started, because the click does not return until the edit is
    // over; the timer keeps firing inside the event loops of the modal windows. The timer is a
    // member, so the ticks end with the driver.
    explicit Driver(DialogAnswer answer)
        : m_answer(std::move(answer))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start();
    }

    // Texts in the order the boxes appeared. Tests compare the whole list, so an extra box fails
    // them as well as a missing one.
    QStringList boxes;
    QString dialogHActive;
    // Counts dialogs, not ticks: one that stays open after its OK is cancelled without being
    // counted again.
    int dialogs = 0;

private:
    void tick()
    {
        // Only the active modal window is handled, so a box on top of the timing dialog is
        // answered before the dialog is looked at again.
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || m_busy)
            return;
        if (auto *dialog = qobject_cast<DetailedResolutionDialog *>(modal)) {
            // m_dialog clears itself when its dialog is destroyed, so a later dialog at the same
            // address is not taken for the old one.
            if (dialog == m_dialog) {
                dialog->reject();
                return;
            }
            m_dialog = dialog;
            ++dialogs;
            dialogHActive = child<QLineEdit>(dialog, "lineEditHActive")->text();
            if (!m_answer.accept) {
                dialog->reject();
                return;
            }
            auto *name = child<QLineEdit>(dialog, "lineEditName");
            // The typed name replaces the present one instead of being added to it.
            name->selectAll();
            QTest::keyClicks(name, m_answer.name);
            // Clicked once this tick is over, so that boxes it opens are
            // answered by later ticks.
            m_busy = true;
            QTimer::singleShot(0, dialog, [this, dialog] {
                // Cleared before the click, not after: the click may open a box and block until it
                // is answered, and with m_busy still set the ticks would pass that box over and
                // the click would never return.
                m_busy = false;
                QTest::mouseClick(child<QPushButton>(dialog, "pushButtonOk"), Qt::LeftButton);
            });
        } else if (auto *box = qobject_cast<QDialog *>(modal)) {
            // The text is read first, while the box is certain to be open.
            boxes << messageText(box);
            box->accept();
        }
    }

    DialogAnswer m_answer;
    QTimer m_timer;
    QPointer<DetailedResolutionDialog> m_dialog;
    bool m_busy = false;
};

} // namespace

class tst_EdidManageWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listShowsSlots();
    void listUnreadable();
    void renameByAnotherClient_data();
    void renameByAnotherClient();
    void edit_data();
    void edit();
    void plantedDamage_data();
    void plantedDamage();
    void plantedLinkNotFollowed();
    void workingFileUnreadableAfterSend();

private:
    void clickEdit(int row);

    std::unique_ptr<KestraneFixture> m_fixture;
    std::unique_ptr<EdidManageWidget> m_page;
};

// The order matters: the emulator runs, the client connects to it, and only then can the page read
// the slot list. The list is filled before the page is shown.
void tst_EdidManageWidget::init()
{
    // What an earlier test left in the working file's place.
    QDir(EdidManageWidget::workingFilePath()).removeRecursively();
    QFile::remove(EdidManageWidget::workingFilePath());
    m_fixture = std::make_unique<KestraneFixture>();
    QVERIFY2(m_fixture->start(), qPrintable(m_fixture->error()));
    QVERIFY2(m_fixture->connectSingleton(), qPrintable(m_fixture->error()));
    m_page = std::make_unique<EdidManageWidget>();
    QVERIFY(m_page->refreshList());
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

void tst_EdidManageWidget::cleanup()
{
    // The page goes first, while the client and the emulator it works with still exist.
    m_page.reset();
    m_fixture.reset();
}

// Rows count from 0, so row 0 is the slot shown as "1" and stored as Edid1.dat. The call returns
// after the edit's last modal window has closed, so a Driver must already be running. A missing
// button fails the test but returns only from this helper.
void tst_EdidManageWidget::clickEdit(int row)
{
    auto *button = m_page->findChild<QPushButton *>(QStringLiteral("pushButtonEdid%1").arg(row));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

void tst_EdidManageWidget::listShowsSlots()
{
    auto *table = m_page->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
    QCOMPARE(table->rowCount(), EdidStore::SlotCount);
    // Numbers and default names count from 1 while rows count from 0, so row 3 reads EDID4.
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("1"));
    QCOMPARE(table->item(3, 1)->text(), QStringLiteral("EDID4"));
    QCOMPARE(table->horizontalHeaderItem(2)->text(), QStringLiteral("操作"));
    QVERIFY(qobject_cast<QPushButton *>(table->cellWidget(7, 2)));
}

void tst_EdidManageWidget::listUnreadable()
{
    m_fixture->emulator().failNextCall(QStringLiteral("getCustomEdidList"));
    BoxRecord box;
    // Set up before the call, because refreshList() blocks on its box until someone answers it.
    answerBox(&box);
    QVERIFY(!m_page->refreshList());
    QCOMPARE(box.text, QStringLiteral("获取数据失败！"));
    // The list stays as it was.
    QCOMPARE(m_page->findChild<QTableWidget *>(QStringLiteral("tableWidget"))->rowCount(), EdidStore::SlotCount);
}

void tst_EdidManageWidget::renameByAnotherClient_data()
{
    QTest::addColumn<bool>("firstFillFails");
    QTest::newRow("list shown") << false;
    // The list could not be read when the page opened; the rename brings it.
    QTest::newRow("list unread") << true;
}

void tst_EdidManageWidget::renameByAnotherClient()
{
    // The unread case needs a second page, as init() has already filled m_page. The new page first
    // reads the list when it is shown, so the failure and the answer to its box are arranged
    // before show().
    QFETCH(bool, firstFillFails);
    EdidManageWidget *page = m_page.get();
    std::unique_ptr<EdidManageWidget> fresh;
    BoxRecord box;
    if (firstFillFails) {
        fresh = std::make_unique<EdidManageWidget>();
        page = fresh.get();
        m_fixture->emulator().failNextCall(QStringLiteral("getCustomEdidList"));
        answerBox(&box);
        page->show();
        QTRY_VERIFY(box.seen);
        QCOMPARE(box.text, QStringLiteral("获取数据失败！"));
    }
    auto *table = page->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
    // The failed first read leaves no rows, which proves that the rows seen later came with the
    // rename.
    QCOMPARE(table->rowCount(), firstFillFails ? 0 : EdidStore::SlotCount);

    DeviceConfigManage *other = m_fixture->newClient();
    QVERIFY2(other, qPrintable(m_fixture->error()));
    QVERIFY(other->setCustomEdidName(2, QStringLiteral("Foyer")));
    // The row count is awaited first: on an empty table item(2, 1) is null, and reading its text
    // would crash.
    QTRY_COMPARE(table->rowCount(), EdidStore::SlotCount);
    QTRY_COMPARE(table->item(2, 1)->text(), QStringLiteral("Foyer"));
    QCOMPARE(table->item(3, 1)->text(), QStringLiteral("EDID4"));
}

void tst_EdidManageWidget::edit_data()
{
    QTest::addColumn<bool>("planted");  // Edid1.dat on the device
    QTest::addColumn<QString>("failOp");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("slotSent");
    QTest::addColumn<bool>("fileStored");
    QTest::addColumn<bool>("renamed");

    // The rows follow the order of the edit: download, dialog, uploadEdidCustom, uploadData,
    // setCustomEdidName. A failure stops the edit there, and what earlier steps did to the device
    // stays.
    QTest::newRow("all steps") << true << QString() << true << 1 << "EDID更新成功！" << true << true << true;
    QTest::newRow("empty download, built-in EDID")
        << false << QString() << true << 1 << "EDID更新成功！" << true << true << true;
    QTest::newRow("cancel") << false << QString() << false << 1 << QString() << false << false << false;
    QTest::newRow("download fails") << true << "downloadData" << true << 0 << "获取数据失败！" << false << false
                                    << false;
    QTest::newRow("uploadEdidCustom fails")
        << true << "uploadEdidCustom" << true << 1 << "EDID更新失败！" << false << false << false;
    // Here the slot already holds the new EDID, but the file and the name are the old ones:
    // slotSent is true, fileStored and renamed are false.
    QTest::newRow("uploadData fails") << true << "uploadData" << true << 1 << "EDID更新失败！" << true << false
                                      << false;
    QTest::newRow("setCustomEdidName fails")
        << true << "setCustomEdidName" << true << 1 << "EDID重命名失败！" << true << true << false;
}

void tst_EdidManageWidget::edit()
{
    QFETCH(bool, planted);
    QFETCH(QString, failOp);
    QFETCH(bool, accept);
    QFETCH(int, dialogs);
    QFETCH(QString, box);
    QFETCH(bool, slotSent);
    QFETCH(bool, fileStored);
    QFETCH(bool, renamed);

    EdidStore &store = m_fixture->model().edidStore();
    const QByteArray original = builtinEdid();
    // Two 128-byte blocks. It also catches a resource that could not be read, which would
    // otherwise come back as an empty array and plant nothing useful.
    QCOMPARE(original.size(), 256);
    if (planted)
        store.plantFile(QStringLiteral("Edid1.dat"), original);
    if (!failOp.isEmpty())
        m_fixture->emulator().failNextCall(failOp);

    // Whatever is read from this path afterwards was therefore written by this edit.
    QFile::remove(EdidManageWidget::workingFilePath());
    Driver driver({accept, QStringLiteral("Lobby")});
    clickEdit(0);

    QCOMPARE(driver.dialogs, dialogs);
    // Both the planted file and the fallback are the built-in EDID, so the dialog shows 1920
    // either way; with no dialog there is nothing recorded.
    if (dialogs)
        QCOMPARE(driver.dialogHActive, QStringLiteral("1920"));
    QCOMPARE(driver.boxes, box.isEmpty() ? QStringList() : QStringList{box});

    QFile working(EdidManageWidget::workingFilePath());
    const QByteArray written = working.open(QIODevice::ReadOnly) ? working.readAll() : QByteArray();
    QCOMPARE(!store.slotEdid(0).isEmpty(), slotSent);
    // The device must hold exactly the bytes of the working file, not merely some valid EDID.
    if (slotSent)
        QCOMPARE(store.slotEdid(0), written);
    // Row 0 is the device file "Edid1.dat"; nothing of another slot moves.
    QCOMPARE(store.file(QStringLiteral("Edid1.dat")) == written && !written.isEmpty(), fileStored);
    // An edit that did not get as far as storing leaves the device file as planted, or absent.
    if (!fileStored)
        QCOMPARE(store.file(QStringLiteral("Edid1.dat")), planted ? original : QByteArray());
    QVERIFY(store.slotEdid(1).isEmpty());
    const QString name = renamed ? QStringLiteral("Lobby") : QStringLiteral("EDID1");
    QCOMPARE(store.slotNames().at(0), name);
    QCOMPARE(m_page->findChild<QTableWidget *>(QStringLiteral("tableWidget"))->item(0, 1)->text(), name);
}

void tst_EdidManageWidget::plantedDamage_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("imports");
    const QByteArray good = builtinEdid();
    QByteArray badSum = good;
    // Flips one bit, so the first block's byte sum is off by one while its length and header stay
    // intact.
    badSum[60] = char(badSum.at(60) ^ 0x01);
    QTest::newRow("garbage") << QByteArray("this is no EDID at all, just text\n") << false;
    // Shorter than a single 128-byte block.
    QTest::newRow("truncated") << good.left(100) << false;
    // The loader mends checksums, so this one is a real EDID again.
    QTest::newRow("bad checksum") << badSum << true;
    QTest::newRow("64 KiB") << QByteArray(64 * 1024, char(0xA5)) << false;
}

void tst_EdidManageWidget::plantedDamage()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, imports);
    EdidStore &store = m_fixture->model().edidStore();
    store.plantFile(QStringLiteral("Edid1.dat"), file);
    // Has to be announced before the edit. It also makes the test fail if the warning does not
    // come.
    if (!imports)
        QTest::ignoreMessage(QtWarningMsg, "导入默认EDID失败！");

    Driver driver({true, QStringLiteral("X")});
    clickEdit(0);
    QCOMPARE(driver.dialogs, 1);
    const QByteArray sent = store.slotEdid(0);
    if (imports) {
        QCOMPARE(driver.boxes, QStringList{QStringLiteral("EDID更新成功！")});
        // The sent bytes cannot be compared with the planted file, since the checksum has been
        // mended; validity is checked instead.
        QVERIFY(EdidStore::checkEdid(sent));
        return;
    }
    // A header-less document is never written: the dialog's OK reports it and
    // the device is not touched.
    QCOMPARE(driver.boxes, QStringList{QStringLiteral("写入文件失败！")});
    QVERIFY(sent.isEmpty());
    QCOMPARE(store.file(QStringLiteral("Edid1.dat")), file);
    QCOMPARE(store.slotNames().at(0), QStringLiteral("EDID1"));
}

void tst_EdidManageWidget::plantedLinkNotFollowed()
{
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("victim"));
    QFile victim(target);
    QVERIFY(victim.open(QIODevice::WriteOnly));
    victim.write("keep");
    // Closing flushes the text, so the later read finds "keep" unless something wrote through the
    // link.
    victim.close();
    const QString path = EdidManageWidget::workingFilePath();
    // Works only because init() cleared the path; QFile::link does not replace an existing file.
    QVERIFY(QFile::link(target, path));

    // A cancel is enough, as the working file is written before the dialog is answered. Nothing is
    // planted, so its content is the built-in EDID.
    Driver driver({false, QString()});
    clickEdit(0);
    QCOMPARE(driver.dialogs, 1);
    QCOMPARE(readAll(target), QByteArray("keep"));
    QVERIFY(!QFileInfo(path).isSymLink());
    QCOMPARE(readAll(path), builtinEdid());
}

// The custom EDID went out, but the file to store cannot be read back: the
// operator is told, nothing is stored and the name stays.
void tst_EdidManageWidget::workingFileUnreadableAfterSend()
{
    const QString path = EdidManageWidget::workingFilePath();
    // Once the device has taken the custom EDID, a folder stands where the
    // working file was (a folder cannot be opened as a file, even by root).
    QObject::connect(&m_fixture->emulator(), &DeviceEmulator::requestHandled, m_page.get(),
                     [path](const QString &op, bool ok) {
                         // The folder is made only if the file was really removed, and only after
                         // a successful upload, so the sending step itself is undisturbed.
                         if (op == QLatin1String("uploadEdidCustom") && ok && QFile::remove(path))
                             QDir().mkdir(path);
                     });
    // Matches just the start of the warning, so whatever follows it does not matter.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^EDID文件打开失败！")));

    Driver driver({true, QStringLiteral("Lobby")});
    clickEdit(0);
    // Proves the swap took place; without it the same failure box could have had another cause.
    QVERIFY(QFileInfo(path).isDir());
    QCOMPARE(driver.boxes, QStringList{QStringLiteral("EDID更新失败！")});
    EdidStore &store = m_fixture->model().edidStore();
    // The upload came before the failure, so the slot keeps the new EDID although no file was
    // stored and the name did not change.
    QVERIFY(EdidStore::checkEdid(store.slotEdid(0)));
    QVERIFY(store.file(QStringLiteral("Edid1.dat")).isEmpty());
    QCOMPARE(store.slotNames().at(0), QStringLiteral("EDID1"));
    QCOMPARE(m_page->findChild<QTableWidget *>(QStringLiteral("tableWidget"))->item(0, 1)->text(),
             QStringLiteral("EDID1"));
    // The path lies outside the fixture, so dropping the fixture would not remove the folder, and
    // no init() follows the last test.
    QDir(path).removeRecursively();
}

KR_CLIENT_TEST_MAIN(tst_EdidManageWidget)
#include "tst_EdidManageWidget.moc"

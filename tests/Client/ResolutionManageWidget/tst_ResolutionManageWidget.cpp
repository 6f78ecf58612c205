/*
 * Drives the resolution list page against an emulated device and checks the table it shows, the
 * boxes it raises, the files it writes and the list the device ends up with. A device test fills
 * the emulator's list through startDevice, shows the page, leaves a ModalDriver to answer the
 * modals and then compares the page, the ResolutionManager singleton and the emulator's model. The
 * file format is pinned apart from that: builtInRows passes through the client's writer and must
 * match the bundled resource byte for byte. The fixture is held by the test object and dropped
 * after each test, so no device state carries over.
 */
#include "ClientTestDialogs.h"
#include "ClientTestEnv.h"
#include "KestraneFixture.h"

#include "BackupFile/BackupFile.h"
#include "DetailedResolutionDialog/DetailedResolutionDialog.h"
#include "ResolutionManageWidget/ResolutionManageWidget.h"

#include "ResolutionListFile.h"
#include "ResolutionManager.h"

#include "ui_ResolutionManageWidget.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace ClientTestDialogs;
using NET_SDK::_RESOLUTION_INFO;

namespace {

// The page's modals answered as ModalAnswerer does; a timing editor is
// accepted through its OK (with editorName) or rejected.
class ModalDriver : public ModalAnswerer
{
public:
    explicit ModalDriver(QString path = QString())
        : ModalAnswerer(std::move(path))
    {
        // The hook gives false for a modal that is not a DetailedResolutionDialog and true once it
        // has closed the editor itself. It reads acceptEditor and editorName when the editor
        // appears, so a test can change them between two clicks on the same driver.
        other = [this](QWidget *modal) {
            auto *editor = qobject_cast<DetailedResolutionDialog *>(modal);
            if (!editor)
                return false;
            // The title is noted before the choice between OK and reject, so a rejected editor is
            // counted too. addLimitIsSixtyFourRows relies on that to see that the editor opened.
            editorTitles << editor->windowTitle();
            if (!acceptEditor) {
                editor->reject();
                return true;
            }
            editor->setName(editorName);
            click(editor, "pushButtonOk");
            return true;
        };
    }

    bool acceptEditor = true;
    QString editorName = QStringLiteral("Edited");
    QStringList editorTitles;
};

// Sets just the index and the name, R5 for index 5 unless a name is given; the other fields keep
// the defaults of _RESOLUTION_INFO. Those defaults are where the 1920px and 60Hz expected in the
// table come from.
_RESOLUTION_INFO record(int index, const QString &name = QString())
{
    _RESOLUTION_INFO r;
    r.index = index;
    r.name = name.isEmpty() ? QStringLiteral("R%1").arg(index) : name;
    return r;
}

// The built-in table as the client's writer makes it.
QByteArray tableFile(const std::set<_RESOLUTION_INFO> &list)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed write gives an empty array rather than the bytes written so far, so a comparison
    // with a real file cannot pass by accident on a partial one.
    if (!ResolutionManageWidget::writeListFile(&buffer, list))
        return QByteArray();
    return bytes;
}

// An unopened resource reads as an empty array; the size check in resourceIsTheTableAsWritten then
// fails first and shows it.
QByteArray resource()
{
    QFile file(QStringLiteral(":/data/resolutions.dat"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A device that takes limit bytes and then refuses, as a full disk does.
class FailingDevice : public QIODevice
{
public:
    explicit FailingDevice(qint64 limit)
        : m_limit(limit)
    {
        // Opened here so that a test can hand the device straight to the writer.
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 len) override
    {
        // A block is taken whole or refused whole, never in part. With a limit of 11 and 8 bytes
        // already taken, a block of 4 would reach 12 and gets -1; m_written then stays at 8.
        if (m_written + len > m_limit)
            return -1;
        m_written += len;
        return len;
    }

private:
    qint64 m_limit;
    qint64 m_written = 0;
};

// A cell without an item reads as empty text, so a wrong row count ends in a failed comparison
// instead of a null access.
QString rowText(QTableWidget *table, int row, int column)
{
    QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

// Gives the button texts of column 5 in the order findChildren returns them. A row without a cell
// widget gives an empty list.
QStringList rowButtons(QTableWidget *table, int row)
{
    QStringList texts;
    if (QWidget *cell = table->cellWidget(row, 5)) {
        for (QPushButton *b : cell->findChildren<QPushButton *>())
            texts << b->text();
    }
    return texts;
}

// The rows below are filled by position, so the order of these fields must not change without
// them. Each total is the active size plus front porch, sync and back porch: row 0 has 1920 + 88 +
// 44 + 148 = 2200 across and 1080 + 4 + 5 + 36 = 1125 down. The clock is in MHz: 2200 x 1125 x 60
// gives 148.5.
struct Row
{
    int index;
    const char *name;
    int timingMode, hFront, vFront, hBack, vBack, hActive, vActive, hTotal, vTotal, hSync, hPol, vSync, vPol;
    double clock;
    int rate, d, m;
};

// The built-in list as the table of known resolutions gives it. Row 4 keeps
// +H/-V and row 10 the vertical 3/5/92 of that table, where VESA DMT differs.
const Row builtInRows[] = {
    {0, "1920x1080@60", -1, 88, 4, 148, 36, 1920, 1080, 2200, 1125, 44, 1, 5, 1, 148.5, 60, 4, 22},
    {1, "1920x1080@50", -1, 528, 4, 148, 36, 1920, 1080, 2640, 1125, 44, 1, 5, 1, 148.5, 50, 4, 22},
    {2, "1280x720@60", -1, 110, 5, 220, 20, 1280, 720, 1650, 750, 40, 1, 5, 1, 74.25, 60, 8, 22},
    {3, "1280x720@50", -1, 440, 5, 220, 20, 1280, 720, 1980, 750, 40, 1, 5, 1, 74.25, 50, 8, 22},
    {4, "1280x768@60", -1, 64, 3, 192, 20, 1280, 768, 1664, 798, 128, 1, 7, 0, 79.67232, 60, 61, 180},
    {5, "1280x960@60", 1, 48, 3, 80, 21, 1280, 960, 1440, 988, 32, 1, 4, 0, 85.37, 60, 105, 332},
    {6, "1280x1024@60", 1, 48, 3, 80, 20, 1280, 1024, 1440, 1054, 32, 1, 7, 0, 91.07, 60, 126, 425},
    {7, "1360x768@60", -1, 64, 3, 256, 18, 1360, 768, 1792, 795, 112, 1, 6, 1, 85.4784, 60, 127, 402},
    {8, "1440x900@60", -1, 80, 3, 232, 25, 1440, 900, 1904, 934, 152, 0, 6, 1, 106.70016, 60, 83, 328},
    {9, "1400x1050@60", -1, 88, 3, 232, 32, 1400, 1050, 1864, 1089, 144, 0, 4, 1, 121.79376, 60, 92, 415},
    {10, "1600x900@60", 0, 24, 3, 96, 92, 1600, 900, 1800, 1000, 80, 1, 5, 1, 108.0, 60, 3, 12},
    {11, "1680x1050@60", -1, 104, 3, 280, 30, 1680, 1050, 2240, 1089, 176, 0, 6, 1, 146.3616, 60, 126, 683},
    {12, "1920x1200@60", 1, 48, 3, 80, 26, 1920, 1200, 2080, 1235, 32, 1, 6, 0, 154.13, 60, 127, 725},
    {13, "3840x2160@30", -1, 176, 8, 296, 72, 3840, 2160, 4400, 2250, 88, 1, 10, 1, 297.0, 30, 3, 33},
    {14, "4096x2160@30", -1, 88, 8, 128, 72, 4096, 2160, 4400, 2250, 88, 1, 10, 1, 297.0, 30, 3, 33},
    {15, "1920x1200@60RB", 10, 48, 3, 80, 26, 1920, 1200, 2080, 1235, 32, 1, 6, 0, 154.13, 60, 127, 725},
};

// Copies field by field, so the order in Row need not follow that of _RESOLUTION_INFO. A field
// left out here would keep its default and show up as a byte difference from the resource.
std::set<_RESOLUTION_INFO> builtInList()
{
    std::set<_RESOLUTION_INFO> list;
    for (const Row &row : builtInRows) {
        _RESOLUTION_INFO r;
        r.index = row.index;
        r.name = QString::fromLatin1(row.name);
        r.timingMode = row.timingMode;
        r.hFrontPorch = row.hFront;
        r.vFrontPorch = row.vFront;
        r.hBackPorch = row.hBack;
        r.vBackPorch = row.vBack;
        r.hActive = row.hActive;
        r.vActive = row.vActive;
        r.hTotal = row.hTotal;
        r.vTotal = row.vTotal;
        r.hSyncWidth = row.hSync;
        r.hSyncPolarity = row.hPol;
        r.vSyncWidth = row.vSync;
        r.vSyncPolarity = row.vPol;
        r.pixelClock = row.clock;
        r.refreshRate = row.rate;
        r.dClock = row.d;
        r.mClock = row.m;
        list.insert(r);
    }
    return list;
}

} // namespace

class tst_ResolutionManageWidget : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<KestraneFixture> m_fixture;
    // Lives as long as the test object, so files stay between tests. Tests use different names,
    // and each importErrors row overwrites bad.dat.
    QTemporaryDir m_dir;

    // The list goes into the emulator before the singleton connects, so that the client finds it
    // there when it first reads the device. False means that one of the steps failed; callers wrap
    // the call in QVERIFY because the page tests make no sense without a device.
    bool startDevice(DeviceModel::Kind kind, const std::set<_RESOLUTION_INFO> &list)
    {
        m_fixture = std::make_unique<KestraneFixture>(kind);
        if (!m_fixture->start())
            return false;
        if (!m_fixture->model().resolutionBook().replaceAll(list))
            return false;
        return m_fixture->connectSingleton() != nullptr;
    }

    // The file is closed on return, so its bytes are on disk before an import opens it. A failing
    // QVERIFY leaves just this helper; the calling test is marked failed but runs on.
    void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private slots:
    void cleanup() { m_fixture.reset(); }

    void resourceIsTheTableAsWritten()
    {
        const QByteArray bytes = resource();
        // 12 bytes of header, then 80 bytes for each of the 16 records and two for each of the 187
        // characters in their names: 12 + 1280 + 374 = 1666.
        QCOMPARE(bytes.size(), 1666);
        QCOMPARE(tableFile(builtInList()), bytes);
        // The library's reader takes what the client's writer makes.
        std::set<_RESOLUTION_INFO> parsed;
        QVERIFY(ResolutionListFile::parse(bytes, &parsed));
        QCOMPARE(tableFile(parsed), bytes);
        // The version is the second group of four bytes in the header, 01 00 00 00, so the first
        // part of the dotted version lands in the highest byte.
        QCOMPARE(BackupFile::packVersion(QStringLiteral("1.0.0.0")), ResolutionListFile::Version);
    }

    void firstFillWhenShownAndRowsByIndex()
    {
        QVERIFY(startDevice(DeviceModel::Kind::Wall, {record(5), record(9), record(30)}));
        ResolutionManageWidget page;
        auto *table = page.findChild<QTableWidget *>(QStringLiteral("tableWidget"));
        QCOMPARE(table->rowCount(), 0);
        page.show();
        // getInitData keeps the built-in 23 beside the device's three.
        QCOMPARE(table->rowCount(), 4);
        QCOMPARE(rowText(table, 1, 0), QStringLiteral("2"));
        // Column 0 shows the running number, here 2, while role 256 of the same item holds the
        // device's index, 9. The two differ as soon as the indexes have gaps.
        QCOMPARE(table->item(1, 0)->data(256).toInt(), 9);
        QCOMPARE(rowText(table, 1, 2), QStringLiteral("1920px"));
        QCOMPARE(rowText(table, 1, 4), QStringLiteral("60Hz"));
        QCOMPARE(rowButtons(table, 1), (QStringList{QCoreApplication::translate("ResolutionManageWidget", "Edit"),
                                                     QCoreApplication::translate("ResolutionManageWidget", "Delete")}));

        // Delete on row 2 removes index 9, not 2.
        ModalDriver driver;
        QPushButton *remove = table->cellWidget(1, 5)->findChildren<QPushButton *>().at(1);
        QTest::mouseClick(remove, Qt::LeftButton);
        // A deletion raises two boxes, and the second reports the success.
        QTRY_COMPARE(driver.boxes.size(), 2);
        QCOMPARE(driver.boxes.at(1), QStringLiteral("删除分辨率成功！"));
        QCOMPARE(m_fixture->model().resolutions().count(record(9)), size_t(0));
        QCOMPARE(m_fixture->model().resolutions().size(), size_t(2));
        // The rows were 5, 9, 23 and 30. With 9 gone the built-in 23 moves up to this row, which
        // its name shows; the device itself is left with 5 and 30.
        QCOMPARE(rowText(table, 1, 1), QStringLiteral("1920x1080@60Hz"));
    }

    void matrixRowsShowButtonsFromRowThirteen()
    {
        std::set<_RESOLUTION_INFO> list;
        for (int i = 0; i < 13; ++i)
            list.insert(record(i));
        QVERIFY(startDevice(DeviceModel::Kind::Matrix, list)); // 13 + the built-in 23
        ResolutionManageWidget page;
        page.show();
        auto *table = page.findChild<QTableWidget *>(QStringLiteral("tableWidget"));
        QCOMPARE(table->rowCount(), 14);
        // Rows 0 to 11 carry no buttons. Row 12 holds index 12 and row 13 the built-in 23, and
        // both offer Edit without Delete, unlike on a wall device.
        for (int row = 0; row < 12; ++row)
            QVERIFY2(!table->cellWidget(row, 5), qPrintable(QString::number(row)));
        QCOMPARE(rowButtons(table, 12), QStringList{QCoreApplication::translate("ResolutionManageWidget", "Edit")});
        QCOMPARE(rowButtons(table, 13), QStringList{QCoreApplication::translate("ResolutionManageWidget", "Edit")});
    }

    void addLimitIsSixtyFourRows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("opens");
        QTest::newRow("63") << 63 << true;
        QTest::newRow("64") << 64 << false;
    }

    void addLimitIsSixtyFourRows()
    {
        QFETCH(int, rows);
        QFETCH(bool, opens);
        std::set<_RESOLUTION_INFO> list;
        // The page adds the built-in entry to what the device holds, so the device gets one record
        // fewer than the rows wanted: 63 records for 64 rows. The built-in index is skipped, as it
        // would otherwise merge with that entry and leave the table one row short.
        for (int i = 0; list.size() + 1 < size_t(rows); ++i) {
            if (i != ResolutionManager::BuiltInIndex)
                list.insert(record(i));
        }
        QVERIFY(startDevice(DeviceModel::Kind::Wall, list));
        ResolutionManageWidget page;
        page.show();
        QCOMPARE(page.findChild<QTableWidget *>(QStringLiteral("tableWidget"))->rowCount(), rows);
        ModalDriver driver;
        // Rejecting the editor keeps the list as it is; the test is about whether the editor opens
        // at all.
        driver.acceptEditor = false;
        click(&page, "pushButtonAdd");
        if (opens) {
            QTRY_COMPARE(driver.editorTitles.size(), 1);
            QCOMPARE(driver.editorTitles.first(), QStringLiteral("添加分辨率"));
            QVERIFY(driver.boxes.isEmpty());
        } else {
            QTRY_COMPARE(driver.boxes, QStringList{QStringLiteral("资源超限，操作无效！")});
            QVERIFY(driver.editorTitles.isEmpty());
        }
    }

    void addEditDeleteReachSecondClient()
    {
        QVERIFY(startDevice(DeviceModel::Kind::Wall, {record(0)}));
        DeviceConfigManage *other = m_fixture->newClient();
        QVERIFY(other);
        ResolutionManageWidget page;
        page.show();
        auto *table = page.findChild<QTableWidget *>(QStringLiteral("tableWidget"));
        QSignalSpy seen(ResolutionManager::getInstance(), &ResolutionManager::itemsChanged);

        ModalDriver driver;
        driver.editorName = QStringLiteral("Added");
        click(&page, "pushButtonAdd");
        QTRY_COMPARE(driver.boxes, QStringList{QStringLiteral("添加分辨率成功！")});
        QTRY_COMPARE(seen.count(), 1);
        // The device held index 0 and the client adds 23, so the new entry takes the free index 1
        // and the table grows from two rows to three.
        QCOMPARE(ResolutionManager::getInstance()->item(1).name, QStringLiteral("Added"));
        QCOMPARE(table->rowCount(), 3);

        driver.editorName = QStringLiteral("Renamed");
        page.pushButtonEdit_clicked(1);
        QTRY_COMPARE(driver.boxes.size(), 2);
        QCOMPARE(driver.boxes.last(), QStringLiteral("修改分辨率成功！"));
        QCOMPARE(driver.editorTitles.last(), QStringLiteral("修改分辨率"));
        QTRY_COMPARE(seen.count(), 2);
        // The lookup uses a record named R1 and still has to find the renamed one, so the set must
        // order its entries without regard to the name.
        QCOMPARE(m_fixture->model().resolutions().find(record(1))->name, QStringLiteral("Renamed"));

        page.pushButtonDelete_clicked(1);
        // Two more boxes on top of the one from adding and the one from editing.
        QTRY_COMPARE(driver.boxes.size(), 4);
        QTRY_COMPARE(seen.count(), 3);
        QCOMPARE(m_fixture->model().resolutions().count(record(1)), size_t(0));
        QCOMPARE(table->rowCount(), 2);
    }

    void exportAndImportRoundTrip()
    {
        QVERIFY(startDevice(DeviceModel::Kind::Wall, {}));
        ResolutionManageWidget page;
        page.show();
        const QString source = m_dir.filePath(QStringLiteral("builtin.dat"));
        writeFile(source, resource());
        {
            ModalDriver driver(source);
            click(&page, "pushButtonImport");
            QTRY_COMPARE(driver.boxes, QStringList{QStringLiteral("导入分辨率配置文件成功！")});
        }
        // The import replaces the list instead of merging into it: 16 rows are those of the file,
        // and the built-in 23 is no longer among them.
        QCOMPARE(page.findChild<QTableWidget *>(QStringLiteral("tableWidget"))->rowCount(), 16);
        QCOMPARE(tableFile(m_fixture->model().resolutions()), resource());
        const QString exported = m_dir.filePath(QStringLiteral("again"));
        {
            ModalDriver driver(exported);
            click(&page, "pushButtonExport");
            QTRY_COMPARE(driver.boxes, QStringList{QStringLiteral("导出配置文件成功！")});
        }
        // The chosen path has no suffix, yet the export must end up in again.dat.
        QFile file(exported + QStringLiteral(".dat"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), resource());
    }

    void emptyListExportsTwelveBytes()
    {
        // Magic, version and a count of zero, four bytes each, with nothing after them.
        QCOMPARE(tableFile({}), QByteArray::fromHex("020225880100000000000000"));
    }

    void importErrors_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("box");
        // Magic and version alone; the rows that use it append a count of their own, so that they
        // fail at the count and not earlier.
        const QByteArray head = QByteArray::fromHex("0202258801000000");
        const QByteArray one = tableFile({record(1)});
        const QString refused = QStringLiteral("导入分辨率配置文件失败！");
        QByteArray oddName = one;
        // Numbers are stored with the highest byte first. After the header and the four-byte index
        // comes the name length, whose lowest byte is at offset 19; for R1 it goes from 4 to 5,
        // which cannot be a whole number of two-byte characters.
        oddName[12 + 4 + 3] = char(oddName[12 + 4 + 3] + 1); // name length made odd
        std::set<_RESOLUTION_INFO> many;
        for (int i = 0; i < 300; ++i)
            many.insert(record(i));
        QByteArray duplicate = tableFile({record(1), record(2)});
        // R1 and R2 are equally long, so the second record starts where the file with one record
        // ends, at 96. Byte 99 is the lowest of its index and turns 2 into 1.
        const int second = 12 + (one.size() - 12);
        duplicate[second + 3] = 1; // second index made 1
        QTest::newRow("empty") << QByteArray() << QStringLiteral("不是有效的配置文件！");
        QTest::newRow("3 bytes") << QByteArray("\x02\x02\x25", 3) << QStringLiteral("不是有效的配置文件！");
        QTest::newRow("wrong magic") << QByteArray::fromHex("0202258901000000") + QByteArray(4, 0)
                                     << QStringLiteral("不是有效的配置文件！");
        QTest::newRow("version 01000001") << QByteArray::fromHex("0202258801000001") + QByteArray(4, 0)
                                          << QStringLiteral("配置文件版本不匹配！");
        // The magic is complete here, so the missing version counts as a mismatch, while the
        // 3-byte file above fails as no configuration file at all.
        QTest::newRow("no version") << QByteArray::fromHex("02022588") << QStringLiteral("配置文件版本不匹配！");
        QTest::newRow("count -1") << head + QByteArray::fromHex("ffffffff") << refused;
        QTest::newRow("count 10^9") << head + QByteArray::fromHex("3b9aca00") << refused;
        QTest::newRow("cut record") << one.left(one.size() - 5) << refused;
        QTest::newRow("odd string length") << oddName << refused;
        QTest::newRow("duplicate indexes") << duplicate << refused;
        // Each record in this file is well formed; their number alone gets it refused.
        QTest::newRow("300 records") << tableFile(many) << refused;
    }

    void importErrors()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, box);
        QVERIFY(startDevice(DeviceModel::Kind::Wall, {record(3)}));
        ResolutionManageWidget page;
        page.show();
        const auto before = ResolutionManager::getInstance()->items();
        const QString path = m_dir.filePath(QStringLiteral("bad.dat"));
        writeFile(path, bytes);
        // Cleared after connecting and showing the page, so that a setResolutionList found below
        // can come from the import alone.
        m_fixture->emulator().clearJournal();
        ModalDriver driver(path);
        click(&page, "pushButtonImport");
        QTRY_COMPARE(driver.boxes, QStringList{box});
        QCOMPARE(ResolutionManager::getInstance()->items().size(), before.size());
        // The model still holds record 3 alone. The page and the manager are compared with their
        // earlier size instead, since they count the built-in entry as well.
        QCOMPARE(m_fixture->model().resolutions().size(), size_t(1));
        QCOMPARE(page.findChild<QTableWidget *>(QStringLiteral("tableWidget"))->rowCount(), int(before.size()));
        // The library parses before it sends: nothing bad reaches the device.
        QVERIFY(m_fixture->emulator().journal().filter(QStringLiteral("setResolutionList")).isEmpty());
    }

    void writeErrorIsReported()
    {
        const std::set<_RESOLUTION_INFO> list = builtInList();
        // Failures at the first byte, one byte short of the header, among the records and one byte
        // short of the end. The last needs the writer to notice that its final write was refused.
        for (qint64 limit : {qint64(0), qint64(11), qint64(700), qint64(1665)}) {
            FailingDevice device(limit);
            QVERIFY2(!ResolutionManageWidget::writeListFile(&device, list), qPrintable(QString::number(limit)));
        }
        FailingDevice roomy(1666);
        QVERIFY(ResolutionManageWidget::writeListFile(&roomy, list));
    }

    void exportIntoUnwritableFolderKeepsNothingHalf()
    {
        QVERIFY(startDevice(DeviceModel::Kind::Wall, {record(1)}));
        ResolutionManageWidget page;
        page.show();
        // The folders missing and folder are never created, so opening the target fails, and that
        // must be the one box shown.
        ModalDriver driver(m_dir.filePath(QStringLiteral("missing/folder/list.dat")));
        click(&page, "pushButtonExport");
        QTRY_COMPARE(driver.boxes.size(), 1);
        QCOMPARE(driver.boxes.first(), QStringLiteral("打开文件失败！"));
    }
};

KR_CLIENT_TEST_MAIN(tst_ResolutionManageWidget)
#include "tst_ResolutionManageWidget.moc"

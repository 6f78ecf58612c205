/*
 * Qt Test suite that drives scheme saving, listing, renaming, opening and deleting against a real
 * SQLite file in a temporary directory, then checks the list widget and the thumbnail geometry.
 * The test functions share one canvas, one store object and one database file. The canvas is
 * emptied before each test function, but the stored schemes stay, so some functions build on what
 * earlier ones left and most delete the schemes they add. Results are checked twice where it
 * matters: through the store's own calls, and by raw SQL on a second connection to the same file.
 * A scheme with id N keeps its items in the table Screen<N+1>, so id 7 is found in Screen8.
 */
#include "CanvasSchemeManager.h"
#include "NDNodeBase.h"
#include "SQLCore.h"
#include "SchemeManagerDelegate.h"
#include "UICanvasItemBase.h"
#include "UICanvasItemManager.h"
#include "UICanvasScene.h"
#include "UICanvasView.h"
#include "UISchemeManagerWidget.h"

#include "LogCapture.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <memory>

namespace {

// A name of its own keeps this connection apart from the default one, which another database holds
// during the run.
const char *const testConnection = "schemeTestConnection";

// Runs SQL on the store's file through a connection of the test's own.
class StoreFile
{
public:
    explicit StoreFile(const QString &path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QString::fromLatin1(testConnection));
        db.setDatabaseName(path);
        m_open = db.open();
    }
    ~StoreFile()
    {
        {
            // The handle lives in an inner block because removeDatabase() warns that the
            // connection is still in use while a QSqlDatabase copy exists. Passing false fetches
            // the connection without opening it.
            QSqlDatabase db = QSqlDatabase::database(QString::fromLatin1(testConnection), false);
            db.close();
        }
        QSqlDatabase::removeDatabase(QString::fromLatin1(testConnection));
    }
    bool isOpen() const { return m_open; }
    // Values are bound by position, starting at 0 for the first question mark. A failed prepare or
    // execute logs the SQL with the driver's message and returns false, so a QVERIFY around the
    // call stops the test with the cause in the log.
    bool exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(QSqlDatabase::database(QString::fromLatin1(testConnection), false));
        if (!query.prepare(sql)) {
            qWarning() << sql << query.lastError().text();
            return false;
        }
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        if (!query.exec()) {
            qWarning() << sql << query.lastError().text();
            return false;
        }
        return true;
    }
    // Returns the columns of the first result row and ignores later rows. A failing statement and
    // an empty result both give an empty list, which is why callers read the value with value(0)
    // or check the size first.
    QVariantList row(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(QSqlDatabase::database(QString::fromLatin1(testConnection), false));
        query.prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        QVariantList result;
        if (query.exec() && query.next()) {
            for (int i = 0; i < query.record().count(); ++i)
                result << query.value(i);
        }
        return result;
    }
    int count(const QString &sql, const QVariantList &values = {})
    {
        const QVariantList r = row(sql, values);
        // -1 keeps a failed query, such as one on a table that does not exist, apart from a real
        // count of 0.
        return r.isEmpty() ? -1 : r.first().toInt();
    }
    bool hasTable(const QString &name)
    {
        return count(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?"), {name}) == 1;
    }

private:
    bool m_open = false;
};

// Builds the JSON text stored in a node row. The size is fixed at 200 x 100 so that a test can
// tell a size read from the row from an item's default size.
QString nodeJson(const QString &name, int type, int x, int y)
{
    QJsonObject attributes{{"xPt", x}, {"yPt", y}, {"width", 200}, {"height", 100}};
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"name", name}, {"type", type}, {"attribute", attributes}})
                                 .toJson(QJsonDocument::Compact));
}

} // namespace

// Holds the canvas for the whole run. Qt Test creates one object and calls init() before each test
// function and each data row, so members survive from one function to the next.
class TestCanvasSchemeManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    // Qt Test runs the slots in the order of declaration. emptyStore needs a store nobody has
    // saved to, and secondSaveKeepsNameAndCreateTime needs the scheme left by
    // firstSaveStoresCanvas, so these three must stay first and in this order.
    void emptyStore();
    void firstSaveStoresCanvas();
    void secondSaveKeepsNameAndCreateTime();
    void saveWithoutSchemeIndex();
    void chineseNamesRoundTrip();
    void hostileNamesStayData_data();
    void hostileNamesStayData();
    void deleteScheme();
    void deleteSchemeWithoutNodeTable();
    void failedSaveKeepsOldScheme();
    void failedNewSaveLeavesNoTrace();
    void openingTwiceKeepsIdsUnique();
    void saveWithClashingIdsKeepsEveryRow();
    void openFileWithDuplicateIds();
    void openDamagedNodeRows();
    void openRowsOfUnknownType_data();
    void openRowsOfUnknownType();
    void damagedThumbnails();
    void damagedDatabaseFile_data();
    void damagedDatabaseFile();
    void defaultConnectionUntouched();

    void listWidgetShowsStore();
    void listWidgetEditRenames();
    void listWidgetEmptyEditKeepsName();
    void thumbnailPlacement_data();
    void thumbnailPlacement();

private:
    UICanvasItemManager *manager() const { return UICanvasItemManager::getCurrentCanvasManager(); }
    QString dbPath() const { return m_dir.filePath(QStringLiteral("CanvasScheme.db")); }
    QSharedPointer<UICanvasItemBase> create(UICanvasItemManager::CanvasItemType type, const QString &name = QString())
    {
        return manager()->createCanvasItem(type, name, true);
    }
    // Collects the item ids in a set, where equal ids fall together. A set as large as the number
    // of items therefore proves the ids unique: three items with ids 4, 4 and 7 would give a size
    // of 2.
    QSet<int> canvasIds() const
    {
        QSet<int> ids;
        for (const QString &name : manager()->getAllNodeNames())
            ids.insert(manager()->getCanvasItem(name)->getCurrentIndex());
        return ids;
    }

    // Members are destroyed in reverse order, so declaring the directory first removes it from
    // disk after the scene and the view are gone.
    QTemporaryDir m_dir;
    QString m_oldCurrent;
    // Declared before the view so that it goes after it, taking the manager along.
    std::unique_ptr<UICanvasScene> m_scene;
    std::unique_ptr<UICanvasView> m_view;
};

void TestCanvasSchemeManager::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_oldCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));

    // Another SQLite user of the program on the default connection.
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    // The local handle may go out of scope, because Qt keeps the connection registered.
    // defaultConnectionUntouched looks it up again near the end of the run.
    other.setDatabaseName(m_dir.filePath(QStringLiteral("other.db")));
    QVERIFY(other.open());
    QSqlQuery(other).exec(QStringLiteral("CREATE TABLE t (v INT)"));

    m_view = std::make_unique<UICanvasView>();
    // The unique_ptr takes over the scene that the view created, so the view must not delete it as
    // well.
    m_scene.reset(m_view->getCurrentScene());
    QVERIFY(manager());
    QVERIFY(CanvasSchemeManager::getInstance());
    QVERIFY(QFile::exists(dbPath()));
}

void TestCanvasSchemeManager::cleanupTestCase()
{
    manager()->cleanAll();
    // Leaving the temporary directory first lets it be removed, since some platforms refuse to
    // delete the current directory of a running process.
    QDir::setCurrent(m_oldCurrent);
}

// Clears the canvas only. Schemes saved by earlier functions stay in the store, so later tests
// compare against a count taken beforehand instead of a fixed number.
void TestCanvasSchemeManager::init()
{
    manager()->cleanAll();
}

// Lookups that find nothing must give default values and not fail. A missing entry reports id 0,
// which is also a valid scheme id, so the id alone does not show whether an entry was found; the
// empty name and the invalid time do.
void TestCanvasSchemeManager::emptyStore()
{
    CanvasSchemeManager *store = CanvasSchemeManager::getInstance();
    QVERIFY(store->getSchemeInfoList().empty());
    QCOMPARE(store->getCurrentSchemeIndex(), -1);
    const SchemeDataInfo::SchemeInfo info = store->getSchemeInfo(3);
    QCOMPARE(info.id, 0);
    QVERIFY(info.schemeName.isEmpty());
    QVERIFY(info.image.isNull());
    QVERIFY(!info.createTime.isValid());
    QVERIFY(store->getSchemeName(0).isEmpty());
    QVERIFY(store->getSchemeName(-1).isEmpty());

    UISchemeManagerWidget widget;
    QCOMPARE(widget.model()->rowCount(), 0);
    QVERIFY(widget.getCurrentSelectedSchemeName().isEmpty());
}

void TestCanvasSchemeManager::firstSaveStoresCanvas()
{
    CanvasSchemeManager *store = CanvasSchemeManager::getInstance();
    create(UICanvasItemManager::ScreenNode);
    create(UICanvasItemManager::WindowNode);
    // This window is created and deleted again before the save, to separate the number of items
    // handed out from the number still on the canvas. The counters and the row count below differ
    // because of it.
    auto doomed = create(UICanvasItemManager::WindowNode);
    manager()->deleteCanvasItem(doomed->getCurrentNode()->getNodeName());

    // The index set here becomes the id of the scheme. For id 0 the default name and the node
    // table are both Screen1.
    store->setCurrentSchemeIndex(0);
    QVERIFY2(store->saveScheme(), qPrintable(store->lastErrors().join('\n')));

    const auto list = store->getSchemeInfoList();
    QCOMPARE(int(list.size()), 1);
    const SchemeDataInfo::SchemeInfo info = *list.begin();
    QCOMPARE(info.id, 0);
    QCOMPARE(info.schemeName, QStringLiteral("Screen1"));
    QVERIFY(info.createTime.isValid());
    QCOMPARE(info.createTime, info.editTime);
    QCOMPARE(info.image.size(), QSize(352, 198));

    StoreFile file(dbPath());
    QVERIFY(file.isOpen());
    const QVariantList master = file.row(QStringLiteral(
        "SELECT schemeName, indexCount, imageWidth, imageHeight, length(image) FROM ScreenManager WHERE id = 0"));
    QCOMPARE(master.size(), 5);
    QCOMPARE(master.at(0).toString(), QStringLiteral("Screen1"));
    // The counters hold how many items of a type were created, not how many are left: the fourth
    // value is 2 although one of the two windows was deleted. Storing the number left would let a
    // new item take a name that was already handed out.
    QCOMPARE(master.at(1).toString(), QStringLiteral("0,1,0,2,0,0,0,0"));
    QCOMPARE(master.at(2).toInt(), 352);
    QCOMPARE(master.at(3).toInt(), 198);
    // Four bytes per pixel without padding: 352 * 198 * 4 = 278784.
    QCOMPARE(master.at(4).toInt(), 278784);
    // Three rows are the scene node, which has id 0 and type 1, plus the screen and the surviving
    // window.
    QCOMPARE(file.count(QStringLiteral("SELECT count(*) FROM Screen1")), 3);
    QCOMPARE(file.count(QStringLiteral("SELECT count(*) FROM Screen1 WHERE id = 0 AND nodeType = 1")), 1);

    // The thumbnail read back from the file is the one kept in memory.
    QStringList problems;
    SQLCore reader;
    std::set<SchemeDataInfo::SchemeInfo> stored;
    QVERIFY(reader.loadSchemeInfoList(stored, problems));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    QCOMPARE(int(stored.size()), 1);
    // Equality of QImage also compares the pixel format, and the loaded picture is RGB32, so the
    // one in memory is converted before the comparison.
    QCOMPARE(stored.begin()->image, info.image.convertToFormat(QImage::Format_RGB32));
}

// Saves again under id 0, which firstSaveStoresCanvas left in the store. An overwrite has to
// replace the items and move the edit time, while the name and the creation time stay.
void TestCanvasSchemeManager::secondSaveKeepsNameAndCreateTime()
{
    CanvasSchemeManager *store = CanvasSchemeManager::getInstance();
    const SchemeDataInfo::SchemeInfo before = store->getSchemeInfo(0);
    QCOMPARE(before.id, 0);
    QTest::qWait(5); // editTime has millisecond resolution
    create(UICanvasItemManager::TextNode);
    store->setCurrentSchemeIndex(0);
    QVERIFY(store->saveScheme());
    const SchemeDataInfo::SchemeInfo after = store->getSchemeInfo(0);
    QCOMPARE(after.schemeName, before.schemeName);
    QCOMPARE(after.createTime, before.createTime);
    QVERIFY(after.editTime > before.editTime);

    StoreFile file(dbPath());
    // The node table holds the new canvas only: scene node and one text item.
    QCOMPARE(file.count(QStringLiteral("SELECT count(*) FROM Screen1")), 2);
    QCOMPARE(file.count(QStringLiteral("SELECT count(*) FROM Screen1 WHERE nodeType = 6")), 1);
}

// With no scheme chosen the index is -1, and the save still goes through under that id. The usual
// rule then gives the name Screen0, from -1 + 1.
void TestCanvasSchemeManager::saveWithoutSchemeIndex()
{
    CanvasSchemeManager *store = CanvasSchemeManager::getInstance();
    create(UICanvasItemManager::ScreenNode);
    store->setCurrentSchemeIndex(-1);
    QVERIFY(store->saveScheme());
    // getSchemeInfo() takes a position in the list, not an id. The list is sorted by id, so -1
    // comes before the leftover scheme 0 and sits at position 0. deleteScheme() below takes the id
    // itself.
    QCOMPARE(store->getSchemeInfo(0).id, -1);
    QCOMPARE(store->getSchemeInfo(0).schemeName, QStringLiteral("Screen0"));
    StoreFile file(dbPath());
    QVERIFY(file.hasTable(QStringLiteral("Screen0")));
    QVERIFY(store->deleteScheme(-1));
    QVERIFY(!file.hasTable(QStringLiteral("Screen0")));
}

// Takes names outside ASCII through a save, a rename and a reload. It also checks that positions
// and ids come back and that the id counter moves on past the loaded ids.
void TestCanvasSchemeManager::chineseNamesRoundTrip()
{
    CanvasSchemeManager *store = CanvasSchemeManager::getInstance();
    auto screen = create(UICanvasItemManager::ScreenNode);
    auto text = create(UICanvasItemManager::TextNode);
    QVERIFY(manager()->changedNodeName(screen->getCurrentNode()->getNodeName(), QStringLiteral("大屏一号")));
    QVERIFY(manager()->changedNodeName(text->getCurrentNode()->getNodeName(), QStringLiteral("字幕_会议")));
    // Screens are placed by the pages, not by their stored attributes; a text item moves.
    text->setPos(300, 40);

    int id = 5;
    store->setCurrentSchemeIndex(id);
    QVERIFY(store->saveScheme());
    QVERIFY(store->changedSchemeName(id, QStringLiteral("会议室方案")));

    manager()->cleanAll();
    QVERIFY(manager()->getAllNodeNames().isEmpty());
    store->setCurrentSchemeIndex(id);
    QVERIFY2(store->openScheme(), qPrintable(store->lastErrors().join('\n')));

    const QStringList names = manager()->getAllNodeNames();
    QCOMPARE(names.size(), 2);
    QVERIFY(names.contains(QStringLiteral("大屏一号")));
    QVERIFY(names.contains(QStringLiteral("字幕_会议")));
    QCOMPARE(manager()->getCanvasItem(QStringLiteral("字幕_会议"))->pos(), QPointF(300, 40));
    // The shared pointer from before cleanAll() still keeps the old item alive, so its id can be
    // compared with that of the reloaded one.
    QCOMPARE(manager()->getCanvasItem(QStringLiteral("大屏一号"))->getCurrentIndex(), screen->getCurrentIndex());

    // The name lives in the file, not only in memory.
    SQLCore reader;
    std::set<SchemeDataInfo::SchemeInfo> stored;
    QStringList problems;
    QVERIFY(reader.loadSchemeInfoList(stored, problems));
    // Entries are ordered by id, so a lookup object with nothing but the id filled in is enough
    // for find().
    SchemeDataInfo::SchemeInfo lookup;
    lookup.id = id;
    QVERIFY(stored.find(lookup) != stored.end());
    QCOMPARE(stored.find(lookup)->schemeName, QStringLiteral("会议室方案"));

    // A later item gets an id above the loaded ones.
    const QSet<int> loaded = canvasIds();
    auto later = create(UICanvasItemManager::RectNode);
    for (int loadedId : loaded)
        QVERIFY(later->getCurrentIndex() > loadedId);

    QVERIFY(store->deleteScheme(id));
}

// Each name contains a quote that would end the string literal early if the SQL were put together
// by concatenation. With bound values it has to come back character for character.
void TestCanvasSchemeManager::hostileNamesStayData_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("quote") << QStringLiteral("a'b");
    QTest::newRow("injection") << QStringLiteral("x'); DROP TABLE ScreenManager; --");
    QTest::newRow("where") << QStringLiteral("' OR '1'='1");
}

// The same text is used for an item and for the scheme, so both the node table and ScreenManager
// are written with it. Finding ScreenManager still there and the text unchanged shows that it was
// stored as a value and not run as SQL.
void TestCanvasSchemeManager::hostileNamesStayData()
{
    QFETCH(QString, name);
    CanvasSchemeManager *store = CanvasSchemeManager::getInstance();
    auto item = create(UICanvasItemManager::TextNode);
    QVERIFY(manager()->changedNodeName(item->getCurrentNode()->getNodeName(), name));
    store->setCurrentSchemeIndex(7);
    QVERIFY(store->saveScheme());
    QVERIFY(store->changedSchemeName(7, name));

    StoreFile file(dbPath());
    QVERIFY(file.hasTable(QStringLiteral("ScreenManager")));
    QCOMPARE(file.row(QStringLiteral("SELECT schemeName FROM ScreenManager WHERE id = 7")).value(0).toString(), name);
    QCOMPARE(file.count(QStringLiteral("SELECT count(*) FROM Screen8 WHERE nodeName = ?"), {name}), 1);

    manager()->cleanAll();
    store->setCurrentSchemeIndex(7);
    QVERIFY(store->openScheme());
    QVERIFY(manager()->getAllNodeNames().contains(name));
    QVERIFY(store->deleteScheme(7));
}

void TestCanvasSchemeManager::deleteScheme()
{
    CanvasSchemeManager *store = CanvasSchemeManager::getInstance();
    create(UICanvasItemManager::ScreenNode);
    store->setCurrentSchemeIndex(9);
    QVERIFY(store->saveScheme());
    const size_t before = store->getSchemeInfoList().size();

    // An id that is not in the store must be refused without touching the list.
    QVERIFY(!store->deleteScheme(12345));
    QCOMPARE(store->getSchemeInfoList().size(), before);

    QVERIFY(store->deleteScheme(9));
    QCOMPARE(store->getSchemeInfoList().size(), before - 1);
    StoreFile file(dbPath());
    QCOMPARE(file.count(QStringLiteral("SELECT count(*) FROM ScreenManager WHERE id = 9")), 0);
    QVERIFY(!file.hasTable(QStringLiteral("Screen10")));

    // Opening a deleted scheme adds nothing and says so.
    manager()->cleanAll();
    store->setCurrentSchemeIndex(9);
    QVERIFY(!store->openScheme());
    QVERIFY(!store->lastErrors().isEmpty());
    QVERIFY(manager()->getAllNodeNames().isEmpty());
}

// A scheme whose node table has vanished must still be deletable, or its entry would stay in the
// list for good. The missing table gives a warning in the log, while the call itself succeeds.
void TestCanvasSchemeManager::deleteSchemeWithoutNodeTable()
{
    CanvasSchemeManager *store = CanvasSchemeManager::getInstance();
    store->setCurrentSchemeIndex(30);
    QVERIFY(store->saveScheme());
    {
        // The block closes the test's connection before the store works on the file, and frees the
        // connection name for the second StoreFile below.
        StoreFile file(dbPath());
        QVERIFY(file.exec(QStringLiteral("DROP TABLE Screen31")));
    }
    // Has to be registered before the call that logs. Qt Test also fails the function if the
    // announced message never arrives, so this doubles as a check that the warning is given.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("SQLCore::deleteSchemeInfo")));
    QVERIFY(store->deleteScheme(30));
    StoreFile file(dbPath());
    QCOMPARE(file.count(QStringLiteral("SELECT count(*) FROM ScreenManager WHERE id = 30")), 0);
}

// An overwrite that breaks off midway must leave the old scheme complete, in the file and in
// memory. This requires the removal of old rows, the new rows and the list entry to share one
// transaction.
void TestCanvasSchemeManager::failedSaveKeepsOldScheme()
{
    CanvasSchemeManager *store = CanvasSchemeManager::getInstance();
    create(UICanvasItemManager::ScreenNode);
    create(UICanvasItemManager::WindowNode);
    store->setCurrentSchemeIndex(3);
    QVERIFY(store->saveScheme());
    SchemeDataInfo::SchemeInfo lookup;
    lookup.id = 3;
    // A copy, not a reference, because the next saves may replace the entry in the set.
    const SchemeDataInfo::SchemeInfo before = *store->getSchemeInfoList().find(lookup);

    {
        // The disk "fails" on the third item row, after the old rows were removed.
        StoreFile file(dbPath());
        // The trigger raises an error for one particular item. The canvas first holds
        // WindowNode_0; the two windows added below become WindowNode_1 and WindowNode_2, and the
        // last one makes the save fail.
        QVERIFY(file.exec(QStringLiteral(
            "CREATE TRIGGER failHalfway BEFORE INSERT ON Screen4 WHEN NEW.nodeName = 'WindowNode_2' "
            "BEGIN SELECT RAISE(ABORT, 'disk full'); END")));
    }
    create(UICanvasItemManager::WindowNode);
    create(UICanvasItemManager::WindowNode);
    QCOMPARE(manager()->getAllNodeNames().size(), 4);
    QTest::qWait(5);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("SQLCore::saveData")));
    store->setCurrentSchemeIndex(3);
    QVERIFY(!store->saveScheme());
    QVERIFY(!store->lastErrors().isEmpty());

    const SchemeDataInfo::SchemeInfo after = *store->getSchemeInfoList().find(lookup);
    // The entry in memory must not run ahead of the file, so its edit time may change only once a
    // save has succeeded.
    QCOMPARE(after.editTime, before.editTime);

    {
        StoreFile file(dbPath());
        // Three rows are the old content: scene node, screen and one window. A save without
        // rollback would leave fewer rows or a mix of old and new ones.
        QCOMPARE(file.count(QStringLiteral("SELECT count(*) FROM Screen4")), 3);
        QCOMPARE(file.row(QStringLiteral("SELECT editTime FROM ScreenManager WHERE id = 3")).value(0).toDateTime(),
                 before.editTime);
        QVERIFY(file.exec(QStringLiteral("DROP TRIGGER failHalfway")));
    }

    // The old scheme opens whole.
    manager()->cleanAll();
    QVERIFY(store->openScheme());
    QCOMPARE(manager()->getAllNodeNames(), QStringList({"ScreenNode_0", "WindowNode_0"}));

    // And the store keeps working once the fault is gone.
    create(UICanvasItemManager::WindowNode);
    QVERIFY(store->saveScheme());
    StoreFile file(dbPath());
    QCOMPARE(file.count(QStringLiteral("SELECT count(*) FROM Screen4")), 4);
    QVERIFY(store->deleteScheme(3));
}

// The counterpart for an id that was never saved: after the failure there may be no list entry, no
// ScreenManager row and no item rows.
void TestCanvasSchemeManager::failedNewSaveLeavesNoTrace()
{
    CanvasSchemeManager *store = CanvasSchemeManager::getInstance();
    {
        StoreFile file(dbPath());
        // The node table is created up front because a trigger needs an existing table to hang on.
        // The save for id 8 then uses this Screen9, and the window, type 5, is the row that fails.
        QVERIFY(file.exec(QStringLiteral(
            "CREATE TABLE Screen9 (id INT PRIMARY KEY NOT NULL, nodeName VARCHAR(255) NOT NULL, "
            "nodeType INT NOT NULL, nodeInfo TEXT NOT NULL)")));
        QVERIFY(file.exec(QStringLiteral(
            "CREATE TRIGGER failNew BEFORE INSERT ON Screen9 WHEN NEW.nodeType = 5 "
            "BEGIN SELECT RAISE(ABORT, 'disk full'); END")));
    }
    create(UICanvasItemManager::ScreenNode);
    create(UICanvasItemManager::WindowNode);
    const size_t before = store->getSchemeInfoList().size();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("SQLCore::saveData")));
    store->setCurrentSchemeIndex(8);
    QVERIFY(!store->saveScheme());
    QCOMPARE(store->getSchemeInfoList().size(), before);
    StoreFile file(dbPath());
    QCOMPARE(file.count(QStringLiteral("SELECT count(*) FROM ScreenManager WHERE id = 8")), 0);
    QCOMPARE(file.count(QStringLiteral("SELECT count(*) FROM Screen9")), 0);
    // The table was there before the failed save, so the rollback keeps it and the test drops it.
    // SQLite removes the trigger together with its table.
    QVERIFY(file.exec(QStringLiteral("DROP TABLE Screen9")));
}

// Opening adds to the canvas instead of replacing it, so opening the same three items twice gives
// six. The second set carries the same stored names and ids and has to be given new ones.
void TestCanvasSchemeManager::openingTwiceKeepsIdsUnique()
{
    CanvasSchemeManager *store = CanvasSchemeManager::getInstance();
    create(UICanvasItemManager::ScreenNode);
    create(UICanvasItemManager::WindowNode);
    create(UICanvasItemManager::WindowNode);
    store->setCurrentSchemeIndex(10);
    QVERIFY(store->saveScheme());

    manager()->cleanAll();
    QVERIFY(store->openScheme());
    QVERIFY(store->openScheme());
    QCOMPARE(manager()->getAllNodeNames().size(), 6);
    QCOMPARE(canvasIds().size(), 6);

    // The doubled canvas saves every item: no row is lost to an id clash.
    store->setCurrentSchemeIndex(11);
    QVERIFY2(store->saveScheme(), qPrintable(store->lastErrors().join('\n')));
    StoreFile file(dbPath());
    // Six items and the scene node make seven rows. Two items with the same id would break the
    // primary key or overwrite each other.
    QCOMPARE(file.count(QStringLiteral("SELECT count(*) FROM Screen12")), 7);
    QVERIFY(store->deleteScheme(10));
    QVERIFY(store->deleteScheme(11));
}

// Forces clashes that normal use does not produce: two items share an id and a third takes 0,
// which belongs to the scene node. The save has to renumber items until the ids are unique.
void TestCanvasSchemeManager::saveWithClashingIdsKeepsEveryRow()
{
    CanvasSchemeManager *store = CanvasSchemeManager::getInstance();
    auto a = create(UICanvasItemManager::WindowNode);
    auto b = create(UICanvasItemManager::WindowNode);
    auto c = create(UICanvasItemManager::TextNode);
    b->setCurrentIndex(a->getCurrentIndex());
    c->setCurrentIndex(0); // the scene node's id
    store->setCurrentSchemeIndex(12);
    QVERIFY(store->saveScheme());
    StoreFile file(dbPath());
    QCOMPARE(file.count(QStringLiteral("SELECT count(*) FROM Screen13")), 4);
    QCOMPARE(file.count(QStringLiteral("SELECT count(*) FROM Screen13 WHERE id = 0")), 1);
    // The new ids are also set on the live items, not just written to the file, so the canvas and
    // the stored scheme agree after the save.
    QCOMPARE(canvasIds().size(), 3);
    QVERIFY(!canvasIds().contains(0));
    // Ids handed out later do not clash with the repaired ones.
    create(UICanvasItemManager::RectNode);
    QCOMPARE(canvasIds().size(), 4);
    QVERIFY(store->deleteScheme(12));
}

// Reads a table without a primary key, in which id 4 and id 0 each occur twice. There is no
// ScreenManager row for scheme 20 either, so opening depends on the node table alone.
void TestCanvasSchemeManager::openFileWithDuplicateIds()
{
    CanvasSchemeManager *store = CanvasSchemeManager::getInstance();
    {
        // A node table written by something else: no key, ids repeat.
        StoreFile file(dbPath());
        QVERIFY(file.exec(QStringLiteral(
            "CREATE TABLE Screen21 (id INT, nodeName VARCHAR(255), nodeType INT, nodeInfo TEXT)")));
        const QString insert = QStringLiteral("INSERT INTO Screen21 VALUES (?, ?, ?, ?)");
        QVERIFY(file.exec(insert, {0, "canvas", 1, "{\"name\":\"canvas\",\"type\":1,\"attribute\":{}}"}));
        QVERIFY(file.exec(insert, {4, "WindowNode_0", 5, nodeJson("WindowNode_0", 5, 10, 20)}));
        QVERIFY(file.exec(insert, {4, "RectNode_0", 2, nodeJson("RectNode_0", 2, 30, 40)}));
        QVERIFY(file.exec(insert, {0, "ScreenNode_0", 3, nodeJson("ScreenNode_0", 3, 50, 60)}));
    }
    store->setCurrentSchemeIndex(20);
    // A false result does not mean that nothing was loaded. The three items are on the canvas, and
    // the two errors stand for the two rows whose id was already taken: RectNode_0 with 4 and
    // ScreenNode_0 with 0.
    QVERIFY(!store->openScheme());
    QCOMPARE(manager()->getAllNodeNames(), QStringList({"RectNode_0", "ScreenNode_0", "WindowNode_0"}));
    QCOMPARE(canvasIds().size(), 3);
    QVERIFY(!canvasIds().contains(0));
    QCOMPARE(store->lastErrors().size(), 2);
    QCOMPARE(manager()->getCanvasItem(QStringLiteral("RectNode_0"))->pos(), QPointF(30, 40));
    QCOMPARE(manager()->getCanvasItem(QStringLiteral("RectNode_0"))->size(), QSize(200, 100));

    // Saving it back keeps every row.
    QVERIFY(store->saveScheme());
    StoreFile file(dbPath());
    QCOMPARE(file.count(QStringLiteral("SELECT count(*) FROM Screen21")), 4);
    // The table was made without a key, so SQLite would accept repeated ids. The row count alone
    // would not show a clash.
    QCOMPARE(file.count(QStringLiteral("SELECT count(DISTINCT id) FROM Screen21")), 4);
    QVERIFY(store->deleteScheme(20));
    QVERIFY(!file.hasTable(QStringLiteral("Screen21")));
}

// Mixes two good rows with five damaged ones. A row with unusable JSON still gives an item with
// default attributes, while an unknown type, an overlong text or an id that is no number costs the
// whole row.
void TestCanvasSchemeManager::openDamagedNodeRows()
{
    CanvasSchemeManager *store = CanvasSchemeManager::getInstance();
    {
        StoreFile file(dbPath());
        QVERIFY(file.exec(QStringLiteral(
            "CREATE TABLE Screen23 (id INT PRIMARY KEY NOT NULL, nodeName VARCHAR(255) NOT NULL, "
            "nodeType INT NOT NULL, nodeInfo TEXT NOT NULL)")));
        const QString insert = QStringLiteral("INSERT INTO Screen23 VALUES (?, ?, ?, ?)");
        QVERIFY(file.exec(insert, {2, "ScreenNode_0", 3, nodeJson("ScreenNode_0", 3, 50, 60)}));
        QVERIFY(file.exec(insert, {3, "WindowNode_0", 5, "{\"name\": \"WindowNode_0\", \"attr"}));
        QVERIFY(file.exec(insert, {4, "Strange_0", 42, nodeJson("Strange_0", 42, 0, 0)}));
        QVERIFY(file.exec(insert, {5, "TextNode_0", 6, QString(SQLCore::maxNodeInfoLength + 10, QLatin1Char('x'))}));
        QVERIFY(file.exec(insert, {6, "TextNode_1", 6, "[1, 2, 3]"}));
        QVERIFY(file.exec(insert, {9, "RectNode_0", 2, nodeJson("RectNode_0", 2, 70, 80)}));
        // SQLite stores the text in this column because INT PRIMARY KEY is an ordinary typed
        // column. With INTEGER PRIMARY KEY the insert would be rejected and the case could not be
        // set up.
        QVERIFY(file.exec(QStringLiteral("INSERT INTO Screen23 VALUES ('abc', 'Bad', 5, '{}')")));
    }
    store->setCurrentSchemeIndex(22);
    QVERIFY(!store->openScheme());
    const QStringList problems = store->lastErrors();
    // One message per damaged row: ids 3, 4, 5 and 6, and the row with the id 'abc'.
    QCOMPARE(problems.size(), 5);

    const QStringList names = manager()->getAllNodeNames();
    QCOMPARE(names, QStringList({"RectNode_0", "ScreenNode_0", "TextNode_1", "WindowNode_0"}));
    QCOMPARE(manager()->getCanvasItem(QStringLiteral("RectNode_0"))->pos(), QPointF(70, 80));
    // Items made from damaged rows keep their stored id, and later ids go above all of them.
    QCOMPARE(manager()->getCanvasItem(QStringLiteral("WindowNode_0"))->getCurrentIndex(), 3);
    auto later = create(UICanvasItemManager::WindowNode);
    // 9 is the highest stored id. Counting the loaded rows instead would hand out an id that is
    // already in use.
    QVERIFY(later->getCurrentIndex() > 9);
    StoreFile file(dbPath());
    QVERIFY(file.exec(QStringLiteral("DROP TABLE Screen23")));
}

// A stored type is checked as a number: values that no item type has, also
// ones far outside the type enumeration, skip their row and are reported.
void TestCanvasSchemeManager::openRowsOfUnknownType_data()
{
    QTest::addColumn<int>("nodeType");
    QTest::newRow("-1") << -1;
    QTest::newRow("0") << 0;
    QTest::newRow("10") << 10;
    QTest::newRow("48") << 48;
    QTest::newRow("103") << 103;
    QTest::newRow("int max") << std::numeric_limits<int>::max();
    QTest::newRow("int min") << std::numeric_limits<int>::min();
}

// The odd row sits between two good ones, so the test also shows that loading goes on after a
// skipped row.
void TestCanvasSchemeManager::openRowsOfUnknownType()
{
    QFETCH(int, nodeType);
    CanvasSchemeManager *store = CanvasSchemeManager::getInstance();
    {
        StoreFile file(dbPath());
        // An earlier data row that failed halfway may have left its table behind, and CREATE TABLE
        // would then fail for this one too.
        QVERIFY(file.exec(QStringLiteral("DROP TABLE IF EXISTS Screen31")));
        QVERIFY(file.exec(QStringLiteral(
            "CREATE TABLE Screen31 (id INT PRIMARY KEY NOT NULL, nodeName VARCHAR(255) NOT NULL, "
            "nodeType INT NOT NULL, nodeInfo TEXT NOT NULL)")));
        const QString insert = QStringLiteral("INSERT INTO Screen31 VALUES (?, ?, ?, ?)");
        QVERIFY(file.exec(insert, {1, "RectNode_0", 2, nodeJson("RectNode_0", 2, 50, 60)}));
        QVERIFY(file.exec(insert, {2, "Strange_0", nodeType, nodeJson("Strange_0", nodeType, 0, 0)}));
        QVERIFY(file.exec(insert, {3, "EllipseNode_0", 7, nodeJson("EllipseNode_0", 7, 70, 80)}));
    }
    store->setCurrentSchemeIndex(30);
    LogCapture log;
    QVERIFY(!store->openScheme());
    const QStringList logged = log.lines().filter(QStringLiteral("Strange_0"));
    // The problem must be logged once and also returned once through lastErrors(), with the name
    // and the type number in the message so that the row can be found.
    QCOMPARE(logged.size(), 1);
    QVERIFY2(logged.first().startsWith(QStringLiteral("kr.tarvel: SQLCore::loadData")), qPrintable(logged.first()));
    const QStringList problems = store->lastErrors();
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems.first().contains(QStringLiteral("Strange_0"))
                 && problems.first().contains(QString::number(nodeType)),
             qPrintable(problems.first()));
    QCOMPARE(manager()->getAllNodeNames(), QStringList({"EllipseNode_0", "RectNode_0"}));
    QCOMPARE(manager()->getCanvasItem(QStringLiteral("RectNode_0"))->pos(), QPointF(50, 60));
    QCOMPARE(manager()->getCanvasItem(QStringLiteral("EllipseNode_0"))->pos(), QPointF(70, 80));
    StoreFile file(dbPath());
    QVERIFY(file.exec(QStringLiteral("DROP TABLE Screen31")));
}

// Writes thumbnails whose byte count or size is wrong and loads the list. A damaged picture is
// dropped and reported, but its scheme stays in the list with a null image.
void TestCanvasSchemeManager::damagedThumbnails()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString keep = QDir::currentPath();
    // SQLCore opens CanvasScheme.db in the current directory, so the directory has to change
    // before the object is made. This keeps the damaged rows out of the file shared by the other
    // tests.
    QVERIFY(QDir::setCurrent(dir.path()));
    {
        SQLCore core;
        QVERIFY(core.createSchemeManagerTable());
        StoreFile file(dir.filePath(QStringLiteral("CanvasScheme.db")));
        const QString insert = QStringLiteral(
            "INSERT INTO ScreenManager (id, schemeName, createTime, editTime, indexCount, imageWidth, imageHeight, image) "
            "VALUES (?, ?, '2024-01-01T10:00:00', '2024-01-01T10:00:00', '0', ?, ?, ?)");
        // A 10 x 10 picture needs 10 * 10 * 4 = 400 bytes, so 399 and 401 test both sides of the
        // exact length.
        QVERIFY(file.exec(insert, {1, "short", 10, 10, QByteArray(399, 'a')}));
        QVERIFY(file.exec(insert, {2, "long", 10, 10, QByteArray(401, 'a')}));
        // The size asks for 100000 * 100000 * 4 = 40000000000 bytes, which does not fit in 32
        // bits. A check done in int would overflow and could accept the 16 bytes.
        QVERIFY(file.exec(insert, {3, "huge size", 100000, 100000, QByteArray(16, 'a')}));
        QVERIFY(file.exec(insert, {4, "sound", 2, 2, QByteArray::fromHex("0000ffff00ff00ffff0000ffffffffff")}));
        QVERIFY(file.exec(insert, {5, "oversized blob", 352, 288, QByteArray(352 * 288 * 4 + 4, 'a')}));
        // Size 0 x 0 with a null blob means that no picture was stored. It gives a null image like
        // the damaged rows, but no message.
        QVERIFY(file.exec(insert, {6, "no picture", 0, 0, QVariant(QVariant::ByteArray)}));
        QVERIFY(file.exec(insert, {7, "negative", -3, 5, QByteArray()}));

        std::set<SchemeDataInfo::SchemeInfo> infos;
        QStringList problems;
        QVERIFY(core.loadSchemeInfoList(infos, problems));
        QCOMPARE(int(infos.size()), 7);
        // Rows 1, 2, 3, 5 and 7 are reported; row 4 is sound and row 6 has no picture.
        QCOMPARE(problems.size(), 5);
        for (const SchemeDataInfo::SchemeInfo &info : infos) {
            if (info.id == 4) {
                QCOMPARE(info.image.size(), QSize(2, 2));
                // The four pixels differ, so a swap of colour channels, rows or columns on loading
                // would show up here.
                QCOMPARE(info.image.pixel(0, 0), qRgb(255, 0, 0));
                QCOMPARE(info.image.pixel(1, 0), qRgb(0, 255, 0));
                QCOMPARE(info.image.pixel(0, 1), qRgb(0, 0, 255));
                QCOMPARE(info.image.pixel(1, 1), qRgb(255, 255, 255));
            } else {
                QVERIFY2(info.image.isNull(), qPrintable(info.schemeName));
            }
        }
    }
    QVERIFY(QDir::setCurrent(keep));
}

// Provides three kinds of broken file: one with no SQLite header, one whose header goes wrong
// after the readable text, and the front half of the store's real file.
void TestCanvasSchemeManager::damagedDatabaseFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("garbage") << QByteArray(4096, '\x5a');
    // An SQLite header ends its 15 readable characters with a zero byte. The QByteArray made from
    // the literal leaves that zero out, so the first 0xff takes its place and the header does not
    // match.
    QTest::newRow("bad header") << QByteArray("SQLite format 3").append(QByteArray(2000, '\xff'));
    QByteArray truncated;
    {
        QFile db(dbPath());
        QVERIFY(db.open(QIODevice::ReadOnly));
        truncated = db.readAll();
    }
    QVERIFY(truncated.size() > 1024);
    truncated.truncate(truncated.size() / 2);
    // Page 1 intact, later pages missing.
    QTest::newRow("truncated") << truncated;
}

// Runs the SQLCore calls on a broken file in a directory of its own. The rule under test is that a
// failing call reports a problem and never passes in silence.
void TestCanvasSchemeManager::damagedDatabaseFile()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        QFile db(dir.filePath(QStringLiteral("CanvasScheme.db")));
        QVERIFY(db.open(QIODevice::WriteOnly));
        db.write(content);
    }
    const QString keep = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    {
        SQLCore core;
        const bool created = core.createSchemeManagerTable();
        std::set<SchemeDataInfo::SchemeInfo> infos;
        QStringList problems;
        const bool listed = core.loadSchemeInfoList(infos, problems);
        QVERIFY(listed || !problems.isEmpty());
        QVERIFY(!created || listed || !problems.isEmpty());

        // Writing into the damaged file fails and says so; it never crashes.
        SchemeDataInfo::SchemeInfo info;
        info.id = 1;
        info.schemeName = QStringLiteral("x");
        info.createTime = info.editTime = QDateTime::currentDateTime();
        // The chain stops at the first step that fails, in the order a save needs: transaction,
        // list row, node table, items, commit. Whatever had been started is then rolled back.
        bool written = core.beginTransaction() && core.insertSchemeInfo(info) && core.createSchemeTables(1)
            && core.saveData(1) && core.commitTransaction();
        if (!written)
            core.rollbackTransaction();
        QStringList nodeProblems;
        const bool opened = core.loadData(1, nodeProblems);
        QVERIFY(opened || !nodeProblems.isEmpty());
        // Half a file may still hold readable pages, so its results are left open apart from the
        // rule above. The other two files are no SQLite databases, and each call on them has to
        // fail.
        if (QByteArray(QTest::currentDataTag()) != "truncated") {
            QVERIFY(!created);
            QVERIFY(!listed);
            QVERIFY(!written);
            QVERIFY(!opened);
        }
    }
    QVERIFY(QDir::setCurrent(keep));
}

// The store must work on a named connection. Adding one without a name would replace the program's
// default connection, which points to other.db, and later queries there would reach the wrong
// file.
void TestCanvasSchemeManager::defaultConnectionUntouched()
{
    CanvasSchemeManager *store = CanvasSchemeManager::getInstance();
    create(UICanvasItemManager::ScreenNode);
    store->setCurrentSchemeIndex(40);
    QVERIFY(store->saveScheme());
    QVERIFY(store->openScheme());
    QVERIFY(store->deleteScheme(40));

    QSqlDatabase other = QSqlDatabase::database();
    QVERIFY(other.isOpen());
    QCOMPARE(other.databaseName(), m_dir.filePath(QStringLiteral("other.db")));
    QSqlQuery query(other);
    QVERIFY(query.exec(QStringLiteral("INSERT INTO t VALUES (1)")));
    QVERIFY(!QSqlDatabase::database().tables().contains(QStringLiteral("ScreenManager")));
}

void TestCanvasSchemeManager::listWidgetShowsStore()
{
    CanvasSchemeManager *store = CanvasSchemeManager::getInstance();
    UISchemeManagerWidget widget;
    // Watches the model for the rest of the function and reports broken model rules, such as rows
    // that change without the matching signals, as test failures.
    QAbstractItemModelTester tester(widget.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const int before = widget.model()->rowCount();
    QCOMPARE(before, int(store->getSchemeInfoList().size()));

    // Ids 50 and 51 are higher than the ids left over from earlier tests. The list is sorted by
    // id, so the new schemes take the last two rows, before and before + 1.
    store->setCurrentSchemeIndex(50);
    QVERIFY(store->saveScheme());
    store->setCurrentSchemeIndex(51);
    QVERIFY(store->saveScheme());
    widget.selectionModel()->select(widget.model()->index(0, 0), QItemSelectionModel::Select);
    // The widget does not follow saves and deletions by itself; syncFromData() takes over the new
    // rows. It also clears the selection, which might otherwise point to a different scheme
    // afterwards.
    widget.syncFromData();
    QCOMPARE(widget.model()->rowCount(), before + 2);
    QVERIFY(widget.selectionModel()->selectedIndexes().isEmpty());

    widget.resize(700, 400);
    widget.show();
    // Tiles are laid out and mouse events reach them reliably only once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    const QModelIndex last = widget.model()->index(before + 1, 0);
    QCOMPARE(last.data().toString(), QStringLiteral("Screen52"));
    QCOMPARE(widget.visualRect(last).size(), QSize(320, 180));
    QTest::mouseClick(widget.viewport(), Qt::LeftButton, {}, widget.visualRect(last).center());
    QCOMPARE(widget.getCurrentSelectedSchemeName(), QStringLiteral("Screen52"));

    QVERIFY(store->deleteScheme(50));
    QVERIFY(store->deleteScheme(51));
    widget.syncFromData();
    QCOMPARE(widget.model()->rowCount(), before);
    QVERIFY(widget.getCurrentSelectedSchemeName().isEmpty());
}

// Renames through the real path: double click, editor, Return, delegate, model, store. The model
// has to show the new name without a call to syncFromData().
void TestCanvasSchemeManager::listWidgetEditRenames()
{
    CanvasSchemeManager *store = CanvasSchemeManager::getInstance();
    store->setCurrentSchemeIndex(60);
    QVERIFY(store->saveScheme());
    UISchemeManagerWidget widget;
    widget.resize(700, 400);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // Id 60 is the highest in the store, so its scheme is in the last row. The row number serves
    // for the model and getSchemeName(), the id for deleteScheme().
    const int row = int(store->getSchemeInfoList().size()) - 1;
    const QModelIndex index = widget.model()->index(row, 0);
    QCOMPARE(index.data().toString(), QStringLiteral("Screen61"));
    QTest::mouseClick(widget.viewport(), Qt::LeftButton, {}, widget.visualRect(index).center());
    QCOMPARE(widget.currentIndex(), index);
    QTest::mouseDClick(widget.viewport(), Qt::LeftButton, {}, widget.visualRect(index).center());
    // The editor is a child of the viewport, not of the widget itself, and it may become visible a
    // little later, hence the wait below.
    auto *editor = widget.viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QTRY_VERIFY(editor->isVisible());
    QCOMPARE(editor->text(), QStringLiteral("Screen61"));
    QCOMPARE(editor->geometry().bottom(), widget.visualRect(index).bottom() + 2);
    editor->setText(QStringLiteral("展厅方案"));
    // The spy has to exist before Return is pressed, or the commit could be missed.
    QSignalSpy commits(widget.itemDelegate(), &QAbstractItemDelegate::commitData);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits on a queued call.
    QTRY_COMPARE(commits.count(), 1);
    QCOMPARE(store->getSchemeName(row), QStringLiteral("展厅方案"));
    QCOMPARE(index.data().toString(), QStringLiteral("展厅方案"));
    QVERIFY(store->deleteScheme(60));
}

// Committing an empty text must leave the scheme with its old name, here the default Screen62 for
// id 61.
void TestCanvasSchemeManager::listWidgetEmptyEditKeepsName()
{
    CanvasSchemeManager *store = CanvasSchemeManager::getInstance();
    store->setCurrentSchemeIndex(61);
    QVERIFY(store->saveScheme());
    UISchemeManagerWidget widget;
    widget.resize(700, 400);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    const int row = int(store->getSchemeInfoList().size()) - 1;
    const QModelIndex index = widget.model()->index(row, 0);
    QTest::mouseClick(widget.viewport(), Qt::LeftButton, {}, widget.visualRect(index).center());
    QTest::mouseDClick(widget.viewport(), Qt::LeftButton, {}, widget.visualRect(index).center());
    auto *editor = widget.viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QSignalSpy commits(widget.itemDelegate(), &QAbstractItemDelegate::commitData);
    editor->clear();
    QTest::keyClick(editor, Qt::Key_Return);
    // Waiting for the commit gives the next check its meaning: before the queued call has run, the
    // name would be unchanged in any case.
    QTRY_COMPARE(commits.count(), 1);
    QCOMPARE(store->getSchemeName(row), QStringLiteral("Screen62"));
    QVERIFY(store->deleteScheme(61));
}

// The expected values use whole-number division, as pixels do. For 352 x 198 the height limits the
// scale: 352 * 156 / 198 is 277, and the left edge is 2 + 39 / 2 = 21.
void TestCanvasSchemeManager::thumbnailPlacement_data()
{
    QTest::addColumn<QSize>("thumbnail");
    QTest::addColumn<QRect>("expected");
    // A 320 x 180 tile with a font height of 16: the picture area is (2, 3, 316, 156).
    QTest::newRow("16:9 limited by height") << QSize(352, 198) << QRect(2 + (316 - 277) / 2, 3, 277, 156);
    QTest::newRow("tall") << QSize(100, 400) << QRect(2 + (316 - 39) / 2, 3, 39, 156);
    // At the full width of 316 the height would be 39.5. It is cut to 39, and the ratio of 8 to 1
    // then gives a width of 312, so the picture ends up slightly narrower than the area.
    QTest::newRow("wide") << QSize(400, 50) << QRect(2 + (316 - 312) / 2, 3 + (156 - 39) / 2, 312, 39);
}

void TestCanvasSchemeManager::thumbnailPlacement()
{
    QFETCH(QSize, thumbnail);
    QFETCH(QRect, expected);
    const QRect area = SchemeManagerDelegate::pictureArea(QRect(0, 0, 320, 180), 16);
    // Checking the area first separates a wrong picture area from a wrong placement inside it.
    QCOMPARE(area, QRect(2, 3, 316, 156));
    QCOMPARE(SchemeManagerDelegate::thumbnailRect(area, thumbnail), expected);
}

// Supplies main() with the application object that the widgets need. The moc file is included
// after it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestCanvasSchemeManager)
#include "tst_CanvasSchemeManager.moc"

/*
 * Stores schemes in SQLite as one master row each, with name, times and thumbnail, plus a node
 * table holding one row per canvas node with its settings as JSON. Saving expects the caller to
 * begin a transaction, write the master row, create the node table, call saveData() and then
 * commit or roll back. Loading treats stored values as possibly damaged: sizes and ranges are
 * checked, and what fails is described in problems while the rest is still loaded. All methods
 * reach the database through the one named connection, so their statements fall inside the open
 * transaction.
 */
#include "SQLCore.h"

#include "NDNodeBase.h"
#include "TarvelLogging.h"
#include "UICanvasItemBase.h"
#include "UICanvasItemManager.h"
#include "UICanvasView.h"

#include <QAtomicInt>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cstring>

#include <algorithm>
#include <limits>

namespace {

const char *const databaseFile = "./CanvasScheme.db";

// Gives each instance a different connection name; addDatabase() with a name already in use would
// replace the other instance's connection.
QAtomicInt connectionCounter;

// The false stops Qt from opening a closed connection as a side effect of the lookup, so isOpen()
// reports the real state.
QSqlDatabase database(const QString &connectionName)
{
    return QSqlDatabase::database(connectionName, false);
}

// Reads through 64 bits so that a number too large for int is refused instead of cut down:
// 4294967297 fails here rather than turning into 1. On failure result keeps its former value.
bool readInt(const QVariant &value, int &result)
{
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return false;
    result = int(number);
    return true;
}

// A node row detached from any query. saveData() gathers all rows before it inserts the first, and
// loadData() finishes reading before it touches the canvas.
struct NodeRow
{
    int id = 0;
    QString nodeName;
    int nodeType = 0;
    QString nodeInfo;
};

} // namespace

// A database that cannot be opened is only logged and the object still exists; isOpen() tells the
// outcome, and later statements fail with their own messages.
SQLCore::SQLCore(QObject *parent)
    : QObject(parent)
    , m_connectionName(QStringLiteral("CanvasScheme_%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
    , m_tableName(QStringLiteral("ScreenManager"))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(QString::fromLatin1(databaseFile));
    if (!db.open())
        qCWarning(lcTarvel) << "SQL Open Error!" << db.lastError().text();
}

SQLCore::~SQLCore()
{
    {
        QSqlDatabase db = database(m_connectionName);
        if (db.isOpen())
            db.close();
    }
    // Qt wants no live QSqlDatabase handle when a connection is removed, so the block above ends
    // the life of db first.
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool SQLCore::isOpen() const
{
    return database(m_connectionName).isOpen();
}

QString SQLCore::connectionName() const
{
    return m_connectionName;
}

QString SQLCore::tableName() const
{
    return m_tableName;
}

// Scheme ids start at 0 and table names at 1: id 0 uses Screen1. The sum is done in 64 bits, so
// the largest int gives Screen2147483648 without overflow. Every statement on a node table takes
// its name from here, so a change would cut off tables already stored.
QString SQLCore::nodeTableName(int id)
{
    return QStringLiteral("Screen%1").arg(qint64(id) + 1);
}

// Runs a query that is already prepared and bound; operation only labels the log line.
bool SQLCore::exec(QSqlQuery &query, const char *operation)
{
    if (query.exec())
        return true;
    qCWarning(lcTarvel) << operation << query.lastError().text();
    return false;
}

bool SQLCore::beginTransaction()
{
    QSqlDatabase db = database(m_connectionName);
    if (db.transaction())
        return true;
    qCWarning(lcTarvel) << "SQLCore::beginTransaction" << db.lastError().text();
    return false;
}

bool SQLCore::commitTransaction()
{
    QSqlDatabase db = database(m_connectionName);
    if (db.commit())
        return true;
    qCWarning(lcTarvel) << "SQLCore::commitTransaction" << db.lastError().text();
    return false;
}

void SQLCore::rollbackTransaction()
{
    QSqlDatabase db = database(m_connectionName);
    if (!db.rollback())
        qCWarning(lcTarvel) << "SQLCore::rollbackTransaction" << db.lastError().text();
}

// An existing table is left as it is, so this can run at every start, but a column changed here
// does not reach databases that already have the table. The inserts supply the id themselves, and
// the primary key refuses a second row with the same one.
bool SQLCore::createSchemeManagerTable()
{
    QSqlQuery query(database(m_connectionName));
    const QString sql = QStringLiteral(
        "CREATE TABLE IF NOT EXISTS '%1' (id INT AUTO_INCREMENT PRIMARY KEY NOT NULL,"
        "schemeName VARCHAR(200) NOT NULL,createTime DATATIME NOT NULL,editTime DATATIME NOT NULL,"
        "indexCount VARCHAR(60) NOT NULL,imageWidth INT, imageHeight INT,image MEDIUMBLOL)")
                            .arg(m_tableName);
    if (!query.prepare(sql)) {
        qCWarning(lcTarvel) << "SQLCore::createSchemeManagerTable" << query.lastError().text();
        return false;
    }
    return exec(query, "SQLCore::createSchemeManagerTable");
}

// Runs on each save, also for a scheme that has its table already; old rows stay until saveData()
// clears them.
bool SQLCore::createSchemeTables(int id)
{
    QSqlQuery query(database(m_connectionName));
    const QString sql = QStringLiteral(
        "CREATE TABLE IF NOT EXISTS '%1' (id INT AUTO_INCREMENT PRIMARY KEY NOT NULL,"
        "nodeName VARCHAR(255) NOT NULL,nodeType INT NOT NULL,nodeInfo TEXT NOT NULL)")
                            .arg(nodeTableName(id));
    if (!query.prepare(sql)) {
        qCWarning(lcTarvel) << "SQLCore::createSchemeTables" << query.lastError().text();
        return false;
    }
    return exec(query, "SQLCore::createSchemeTables");
}

// Packs the picture as 4 bytes per pixel, row after row without gaps: 352 x 198 gives 198 rows of
// 1408 bytes, 278784 in all. loadSchemeInfoList() accepts exactly this length for the stored width
// and height, so the two must change together.
QByteArray SQLCore::thumbnailBytes(const QImage &image)
{
    if (image.isNull())
        return QByteArray();
    const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    const int rowBytes = rgb.width() * 4;
    QByteArray bytes;
    bytes.reserve(rowBytes * rgb.height());
    for (int y = 0; y < rgb.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), rowBytes);
    return bytes;
}

// Binds what the insert and the update share; :id is left to the caller. The query must be
// prepared already, as preparing drops earlier bindings. A missing picture is stored as size 0 x
// 0, which the loader takes as no thumbnail rather than as damage.
void SQLCore::bindSchemeInfo(QSqlQuery &query, const SchemeDataInfo::SchemeInfo &info)
{
    const bool hasImage = !info.image.isNull();
    query.bindValue(QStringLiteral(":schemeName"), info.schemeName);
    query.bindValue(QStringLiteral(":createTime"), info.createTime);
    query.bindValue(QStringLiteral(":editTime"), info.editTime);
    query.bindValue(QStringLiteral(":indexCount"), buildIndexCount());
    query.bindValue(QStringLiteral(":imageWidth"), hasImage ? info.image.width() : 0);
    query.bindValue(QStringLiteral(":imageHeight"), hasImage ? info.image.height() : 0);
    query.bindValue(QStringLiteral(":image"), thumbnailBytes(info.image));
}

bool SQLCore::insertSchemeInfo(const SchemeDataInfo::SchemeInfo &info)
{
    QSqlQuery query(database(m_connectionName));
    const QString sql = QStringLiteral(
        "INSERT INTO '%1' (id, schemeName, createTime, editTime, indexCount, imageWidth, imageHeight, image)"
        "VALUES(:id, :schemeName, :createTime, :editTime, :indexCount, :imageWidth, :imageHeight, :image)")
                            .arg(m_tableName);
    if (!query.prepare(sql)) {
        qCWarning(lcTarvel) << "SQLCore::insertSchemeInfo" << query.lastError().text();
        return false;
    }
    query.bindValue(QStringLiteral(":id"), info.id);
    bindSchemeInfo(query, info);
    return exec(query, "SQLCore::insertSchemeInfo");
}

bool SQLCore::editSchemeInfo(int id, const SchemeDataInfo::SchemeInfo &info)
{
    QSqlQuery query(database(m_connectionName));
    const QString sql = QStringLiteral(
        "UPDATE '%1' SET schemeName=:schemeName, createTime=:createTime, editTime=:editTime, "
        "indexCount=:indexCount, imageWidth=:imageWidth, imageHeight=:imageHeight, image=:image WHERE id=:id;")
                            .arg(m_tableName);
    if (!query.prepare(sql)) {
        qCWarning(lcTarvel) << "SQLCore::editSchemeInfo" << query.lastError().text();
        return false;
    }
    bindSchemeInfo(query, info);
    query.bindValue(QStringLiteral(":id"), id);
    if (!exec(query, "SQLCore::editSchemeInfo"))
        return false;
    // An UPDATE that matches no row is no SQL error, so the count is checked. Failing here makes
    // saveScheme() roll back instead of filling a node table that no master row leads to.
    if (query.numRowsAffected() != 1) {
        qCWarning(lcTarvel) << "SQLCore::editSchemeInfo" << "no scheme row with id" << id;
        return false;
    }
    return true;
}

bool SQLCore::changedSchemeName(int id, const QString &name)
{
    QSqlQuery query(database(m_connectionName));
    const QString sql = QStringLiteral("UPDATE '%1' SET schemeName=:schemeName WHERE id = :id").arg(m_tableName);
    if (!query.prepare(sql)) {
        qCWarning(lcTarvel) << "SQLCore::changedSchemeName" << query.lastError().text();
        return false;
    }
    query.bindValue(QStringLiteral(":schemeName"), name);
    query.bindValue(QStringLiteral(":id"), id);
    if (!exec(query, "SQLCore::changedSchemeName"))
        return false;
    // Zero rows means that no scheme has this id, which the statement itself does not report.
    return query.numRowsAffected() == 1;
}

// Each statement has a query in a block of its own, so the first is finished before the table is
// dropped. The result follows the master row alone; a failed drop is just logged.
bool SQLCore::deleteSchemeInfo(int id)
{
    bool removed = false;
    {
        QSqlQuery query(database(m_connectionName));
        if (query.prepare(QStringLiteral("DELETE FROM '%1' WHERE id = :id").arg(m_tableName))) {
            query.bindValue(QStringLiteral(":id"), id);
            removed = exec(query, "SQLCore::deleteSchemeInfo");
        } else {
            qCWarning(lcTarvel) << "SQLCore::deleteSchemeInfo" << query.lastError().text();
        }
    }
    {
        QSqlQuery query(database(m_connectionName));
        if (query.prepare(QStringLiteral("DROP TABLE '%1';").arg(nodeTableName(id))))
            exec(query, "SQLCore::deleteSchemeInfo");
        else
            qCWarning(lcTarvel) << "SQLCore::deleteSchemeInfo" << query.lastError().text();
    }
    return removed;
}

// Removes the rows but keeps the table. Without the table the statement cannot be prepared, so
// createSchemeTables() has to come first.
bool SQLCore::cleanData(int id)
{
    QSqlQuery query(database(m_connectionName));
    if (!query.prepare(QStringLiteral("DELETE FROM '%1';").arg(nodeTableName(id)))) {
        qCWarning(lcTarvel) << "SQLCore::cleanData" << query.lastError().text();
        return false;
    }
    return exec(query, "SQLCore::cleanData");
}

bool SQLCore::saveData(int id)
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    UICanvasView *view = manager ? manager->getCurrentCanvasView() : nullptr;
    if (!view) {
        qCWarning(lcTarvel) << "SQLCore::saveData" << "no canvas to save";
        return false;
    }
    if (!cleanData(id))
        return false;

    // Item ids are the node table's key: an item without an id of its own
    // (0 belongs to the scene node) or sharing one with another item gets a
    // fresh id, so that no row is lost to a key clash.
    const QStringList names = manager->getAllNodeNames();
    QList<NodeRow> rows;
    NDNodeBase *sceneNode = view->getCurrentSceneNode();
    if (sceneNode) {
        // The scene node always gets id 0, so ORDER BY id in loadData() brings it ahead of items
        // with positive ids.
        NodeRow row;
        row.id = 0;
        row.nodeName = sceneNode->getNodeName();
        row.nodeType = sceneNode->getNodeType();
        row.nodeInfo = QString::fromUtf8(QJsonDocument(manager->getNodeStoreJson(sceneNode)).toJson(QJsonDocument::Compact));
        rows.append(row);
    }
    // The highest id is found before any new one is given out, so a fresh id cannot hit one that
    // an item further down the list still holds.
    int maxId = 0;
    for (const QString &name : names) {
        auto item = manager->getCanvasItem(name);
        if (item)
            maxId = std::max(maxId, item->getCurrentIndex());
    }
    QSet<int> usedIds;
    usedIds.insert(0);
    bool idsChanged = false;
    for (const QString &name : names) {
        NDNodeBase *node = manager->getNode(name);
        if (!node)
            continue;
        auto item = manager->getCanvasItem(name);
        NodeRow row;
        row.id = item ? item->getCurrentIndex() : 0;
        // Items with the ids 3, 3 and 0 end up as 3, 4 and 5: the first keeps its id, the second
        // repeats it and the third has none. The manager is then given 6.
        if (item && (row.id <= 0 || usedIds.contains(row.id))) {
            if (maxId == std::numeric_limits<int>::max()) {
                qCWarning(lcTarvel) << "SQLCore::saveData" << "no free item id for" << name;
                return false;
            }
            row.id = ++maxId;
            // The live item takes the new id as well, so canvas and row agree. A rollback covers
            // the database only and does not bring the old id back.
            item->setCurrentIndex(row.id);
            idsChanged = true;
        }
        usedIds.insert(row.id);
        row.nodeName = node->getNodeName();
        row.nodeType = node->getNodeType();
        row.nodeInfo = QString::fromUtf8(QJsonDocument(manager->getNodeStoreJson(node)).toJson(QJsonDocument::Compact));
        rows.append(row);
    }
    // Skipped at the largest int, where the + 1 would overflow.
    if (idsChanged && maxId < std::numeric_limits<int>::max())
        manager->setCurrentMaxId(maxId + 1);

    QSqlQuery query(database(m_connectionName));
    const QString sql = QStringLiteral(
        "INSERT INTO '%1' (id, nodeName, nodeType, nodeInfo)VALUES(:id, :nodeName, :nodeType, :nodeInfo)")
                            .arg(nodeTableName(id));
    // Prepared once; the loop below only binds new values for each row.
    if (!query.prepare(sql)) {
        qCWarning(lcTarvel) << "SQLCore::saveData" << query.lastError().text();
        return false;
    }
    for (const NodeRow &row : qAsConst(rows)) {
        query.bindValue(QStringLiteral(":id"), row.id);
        query.bindValue(QStringLiteral(":nodeName"), row.nodeName);
        query.bindValue(QStringLiteral(":nodeType"), row.nodeType);
        query.bindValue(QStringLiteral(":nodeInfo"), row.nodeInfo);
        if (!query.exec()) {
            qCWarning(lcTarvel) << "SQLCore::saveData" << row.nodeName << query.lastError().text();
            return false;
        }
    }
    return true;
}

bool SQLCore::loadSchemeInfoList(std::set<SchemeDataInfo::SchemeInfo> &infos, QStringList &problems)
{
    // Cleared before anything can fail, so a false result leaves an empty list and not the former
    // one.
    infos.clear();
    QSqlQuery query(database(m_connectionName));
    // Rows are visited once in order, so the query need not keep earlier ones, pictures included,
    // in memory.
    query.setForwardOnly(true);
    // Oversized values are not fetched at all: only their length is read.
    const QString sql = QStringLiteral(
        "SELECT id, CASE WHEN length(schemeName) <= :maxName THEN schemeName END, length(schemeName), "
        "createTime, editTime, imageWidth, imageHeight, "
        "CASE WHEN length(image) <= :maxImage THEN image END, length(image) FROM '%1'")
                            .arg(m_tableName);
    if (!query.prepare(sql)) {
        problems << tr("The scheme list cannot be read: %1").arg(query.lastError().text());
        return false;
    }
    query.bindValue(QStringLiteral(":maxName"), maxNameLength);
    // The limit is 352 * 288 * 4 = 405504 bytes, the largest picture thumbnailBytes() yields
    // within the size bounds.
    query.bindValue(QStringLiteral(":maxImage"), maxThumbnailWidth * maxThumbnailHeight * 4);
    if (!query.exec()) {
        problems << tr("The scheme list cannot be read: %1").arg(query.lastError().text());
        return false;
    }
    while (query.next()) {
        SchemeDataInfo::SchemeInfo info;
        if (!readInt(query.value(0), info.id)) {
            problems << tr("A scheme row without a valid id was skipped.");
            continue;
        }
        // A null name with a known length means that the CASE held it back: 1024 characters still
        // pass, 1025 do not. A name that is NULL in the database has a null length too and loads
        // as an empty name.
        if (query.value(1).isNull() && !query.value(2).isNull()) {
            problems << tr("Scheme %1: the name is too long and was skipped.").arg(info.id);
            continue;
        }
        info.schemeName = query.value(1).toString();
        info.createTime = query.value(3).toDateTime();
        info.editTime = query.value(4).toDateTime();
        int width = 0;
        int height = 0;
        // If the width cannot be read, the height is not tried; sizesRead then leads to the damage
        // message below.
        const bool sizesRead = readInt(query.value(5), width) && readInt(query.value(6), height);
        // Positive sizes go on to the checks, a readable zero means no thumbnail and passes
        // silently, and negative or unreadable sizes are reported. In each case the scheme itself
        // stays in the list.
        if (sizesRead && width > 0 && height > 0) {
            const qlonglong blobLength = query.value(8).toLongLong();
            // This comes before the image is allocated and keeps the int product width * height *
            // 4 further down within 405504.
            if (width > maxThumbnailWidth || height > maxThumbnailHeight) {
                problems << tr("Scheme %1: the thumbnail size %2 x %3 is out of range; the thumbnail was dropped.")
                                .arg(info.id).arg(width).arg(height);
            } else if (blobLength != qlonglong(width) * height * 4 || query.value(7).isNull()) {
                problems << tr("Scheme %1: the thumbnail holds %2 bytes instead of %3; the thumbnail was dropped.")
                                .arg(info.id).arg(blobLength).arg(qlonglong(width) * height * 4);
            } else {
                const QByteArray bytes = query.value(7).toByteArray();
                QImage image(width, height, QImage::Format_RGB32);
                // SQL length() counts characters when the stored value is text, so the real byte
                // count is compared again; memcpy below reads exactly that many bytes.
                if (!image.isNull() && bytes.size() == width * height * 4) {
                    // Copies into the image's own rows, reversing thumbnailBytes(): with a width
                    // of 352, row 2 starts at byte 2816.
                    for (int y = 0; y < height; ++y)
                        memcpy(image.scanLine(y), bytes.constData() + qsizetype(y) * width * 4, size_t(width) * 4);
                    info.image = image;
                } else {
                    problems << tr("Scheme %1: the thumbnail cannot be read.").arg(info.id);
                }
            }
        } else if (!sizesRead || width < 0 || height < 0) {
            problems << tr("Scheme %1: the thumbnail size is damaged; the thumbnail was dropped.").arg(info.id);
        }
        // The set refuses a second entry with an equal id and keeps the first.
        if (!infos.insert(info).second)
            problems << tr("Scheme %1 is stored twice; only the first row was kept.").arg(info.id);
    }
    for (const QString &problem : qAsConst(problems))
        qCWarning(lcTarvel) << "SQLCore::loadSchemeInfoList" << problem;
    return true;
}

bool SQLCore::loadData(int id, QStringList &problems)
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    UICanvasView *view = manager ? manager->getCurrentCanvasView() : nullptr;
    if (!view) {
        problems << tr("There is no canvas to open the scheme on.");
        return false;
    }

    // All rows are read and the query is closed before the canvas changes, so a scheme that cannot
    // be read adds nothing to it.
    QList<NodeRow> rows;
    {
        QSqlQuery query(database(m_connectionName));
        query.setForwardOnly(true);
        const QString sql = QStringLiteral(
            "SELECT id, CASE WHEN length(nodeName) <= :maxName THEN nodeName END, length(nodeName), nodeType, "
            "CASE WHEN length(nodeInfo) <= :maxInfo THEN nodeInfo END, length(nodeInfo) FROM '%1' ORDER BY id;")
                                .arg(nodeTableName(id));
        if (!query.prepare(sql)) {
            problems << tr("Scheme %1 cannot be read: %2").arg(id).arg(query.lastError().text());
            return false;
        }
        query.bindValue(QStringLiteral(":maxName"), maxNameLength);
        query.bindValue(QStringLiteral(":maxInfo"), maxNodeInfoLength);
        if (!query.exec()) {
            problems << tr("Scheme %1 cannot be read: %2").arg(id).arg(query.lastError().text());
            return false;
        }
        // Counts skipped rows too, because a row with an unreadable id can only be named by its
        // place.
        int rowNumber = 0;
        while (query.next()) {
            ++rowNumber;
            NodeRow row;
            if (!readInt(query.value(0), row.id) || !readInt(query.value(3), row.nodeType)) {
                problems << tr("Node row %1 has no valid id or type and was skipped.").arg(rowNumber);
                continue;
            }
            if (query.value(1).isNull() || query.value(4).isNull()) {
                problems << tr("Node %1 is missing its name or data, or they are too large; it was skipped.").arg(row.id);
                continue;
            }
            row.nodeName = query.value(1).toString();
            row.nodeInfo = query.value(4).toString();
            rows.append(row);
        }
    }

    // Item ids must stay unique on the canvas, also when a scheme is opened
    // twice or its file repeats an id: a taken id is replaced by a fresh one.
    QSet<int> usedIds;
    // Covers the ids on the canvas and, in the loop below, those of all rows, so a fresh id cannot
    // clash with a row still to come. With 1 and 2 on the canvas and 1, 2, 2 in the file, the new
    // items get 3, 4 and 5, and only the last is reported.
    int maxId = 0;
    for (const QString &name : manager->getAllNodeNames()) {
        auto item = manager->getCanvasItem(name);
        if (item) {
            usedIds.insert(item->getCurrentIndex());
            maxId = std::max(maxId, item->getCurrentIndex());
        }
    }
    for (const NodeRow &row : qAsConst(rows))
        maxId = std::max(maxId, row.id);
    // Ids met in the file, kept apart from usedIds: a repeat in here is damage to report, while a
    // clash with the canvas alone is normal.
    QSet<int> fileIds;

    for (const NodeRow &row : qAsConst(rows)) {
        NDNodeBase *node = nullptr;
        // The scene node is not created: the row's data goes into the one the view already has.
        if (row.nodeType == UICanvasItemManager::CanvasNode) {
            node = view->getCurrentSceneNode();
        } else {
            // The stored number is checked before it becomes a CanvasItemType:
            // most numbers name no value of that type at all.
            const auto item = UICanvasItemManager::isItemType(row.nodeType)
                ? manager->createCanvasItem(UICanvasItemManager::CanvasItemType(row.nodeType), row.nodeName, true)
                : UICanvasItemManager::ItemPointer();
            if (!item) {
                problems << tr("Node %1 (%2) has the unknown type %3 and was skipped.")
                                .arg(row.id).arg(row.nodeName).arg(row.nodeType);
                continue;
            }
            int itemId = row.id;
            const bool damagedId = itemId <= 0 || fileIds.contains(itemId);
            fileIds.insert(itemId);
            if (damagedId || usedIds.contains(itemId)) {
                if (maxId == std::numeric_limits<int>::max()) {
                    // The item was already created above, so it has to be taken off the canvas
                    // again before the row is skipped.
                    manager->deleteCanvasItem(item->getCurrentNode());
                    problems << tr("Node %1 (%2) could not get an item id and was skipped.").arg(row.id).arg(row.nodeName);
                    continue;
                }
                itemId = ++maxId;
                // An id taken by an item already on the canvas is no fault of the file.
                if (damagedId) {
                    problems << tr("Node %1 (%2) has no item id of its own; it was given the id %3.")
                                    .arg(row.id).arg(row.nodeName).arg(itemId);
                }
            }
            item->setCurrentIndex(itemId);
            usedIds.insert(itemId);
            node = item->getCurrentNode();
        }
        if (!node)
            continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(row.nodeInfo.toUtf8(), &error);
        // Valid JSON that is no object, such as an array, counts as damaged as well. The item
        // stays on the canvas with its new id; just the stored settings are left out.
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            problems << tr("Node %1 (%2) holds damaged data and was loaded with default values.")
                            .arg(row.id).arg(row.nodeName);
            continue;
        }
        manager->fillNodeJsonInfo(node, document.object());
    }
    if (maxId < std::numeric_limits<int>::max())
        manager->setCurrentMaxId(maxId + 1);

    for (const QString &problem : qAsConst(problems))
        qCWarning(lcTarvel) << "SQLCore::loadData" << problem;
    // Messages already in the list would also give false, so callers pass an empty one, as
    // openScheme() does.
    return problems.isEmpty();
}

// Gives one count per type from RectNode to PathNode in enum order, such as 2,0,1 for the first
// three. A count is known only by its place, so reordering these types changes what stored strings
// mean. Without a manager every count is 0.
QString SQLCore::buildIndexCount() const
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    QStringList counts;
    for (int type = UICanvasItemManager::RectNode; type <= UICanvasItemManager::PathNode; ++type)
        counts << QString::number(manager ? manager->getNodeCounts(UICanvasItemManager::CanvasItemType(type)) : 0);
    return counts.join(QLatin1Char(','));
}

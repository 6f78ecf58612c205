#pragma once

#include "SchemeDataInfo.h"
#include "TarvelGlobal.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <set>

class QSqlQuery;

// Owns the scheme database connection and runs every statement of the scheme
// store. Each instance opens "./CanvasScheme.db" of the working folder under a
// connection name of its own, so other SQLite users of the program are not
// disturbed. Values from the operator or the file only ever reach SQL as bound
// values; the only text put into statements are table names built from ids.
class TARVEL_EXPORT SQLCore : public QObject
{
    Q_OBJECT

public:
    // Largest thumbnail the store writes; anything larger in a file is damage.
    static constexpr int maxThumbnailWidth = 352;
    static constexpr int maxThumbnailHeight = 288;
    // Bounds on what one stored row may hold before it counts as damaged.
    static constexpr int maxNodeInfoLength = 8 * 1024 * 1024;
    static constexpr int maxNameLength = 1024;

    explicit SQLCore(QObject *parent = nullptr);
    ~SQLCore() override;

    bool isOpen() const;
    QString connectionName() const;
    QString tableName() const;

    bool beginTransaction();
    bool commitTransaction();
    void rollbackTransaction();

    bool createSchemeManagerTable();
    bool createSchemeTables(int id);
    bool insertSchemeInfo(const SchemeDataInfo::SchemeInfo &info);
    bool editSchemeInfo(int id, const SchemeDataInfo::SchemeInfo &info);
    bool changedSchemeName(int id, const QString &name);
    // Removes the master row, then the node table; true when the master row went.
    bool deleteSchemeInfo(int id);
    bool cleanData(int id);
    // Writes the nodes of the current canvas into the node table of scheme id.
    // Stops at the first failing row so that the caller can roll back.
    bool saveData(int id);

    // Reads the scheme list; damaged rows and thumbnails are described in problems.
    // False when the list could not be read at all.
    bool loadSchemeInfoList(std::set<SchemeDataInfo::SchemeInfo> &infos, QStringList &problems);
    // Adds the nodes of scheme id to the current canvas; whatever could not be
    // loaded as stored is described in problems. False when problems is not empty.
    bool loadData(int id, QStringList &problems);

    QString buildIndexCount() const;

    static QString nodeTableName(int id);
    static QByteArray thumbnailBytes(const QImage &image);

private:
    bool exec(QSqlQuery &query, const char *operation);
    void bindSchemeInfo(QSqlQuery &query, const SchemeDataInfo::SchemeInfo &info);

    QString m_connectionName;
    QString m_tableName;
};

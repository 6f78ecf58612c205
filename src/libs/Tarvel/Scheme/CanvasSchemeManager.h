#pragma once

#include "SchemeDataInfo.h"
#include "TarvelGlobal.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <set>

class SQLCore;

// The store of saved canvases ("./CanvasScheme.db"): keeps the scheme list in
// memory and saves, opens, deletes and renames schemes on the current canvas.
// Operations return false on failure; lastErrors() then tells what went wrong.
class TARVEL_EXPORT CanvasSchemeManager : public QObject
{
    Q_OBJECT

public:
    static CanvasSchemeManager *getInstance();

    void setCurrentSchemeIndex(int id);
    int getCurrentSchemeIndex() const;

    // Replaces scheme currentSchemeIndex with the current canvas in one
    // transaction; on failure the stored scheme and the list stay as they were.
    bool saveScheme();
    // Adds the nodes of scheme currentSchemeIndex to the current canvas. Loads
    // whatever is sound; false when anything could not be loaded as stored.
    bool openScheme();
    bool deleteScheme(int id);
    bool changedSchemeName(int id, const QString &name);

    std::set<SchemeDataInfo::SchemeInfo> getSchemeInfoList() const;
    SchemeDataInfo::SchemeInfo getSchemeInfo(int position) const;
    QString getSchemeName(int position) const;

    // What the last operation (or the list reload) could not do, in plain words.
    QStringList lastErrors() const;

private:
    CanvasSchemeManager();
    ~CanvasSchemeManager() override;
    Q_DISABLE_COPY(CanvasSchemeManager)

    void syncSchemeInfoFromDB();
    void init();
    QImage converToSamllImage(const QImage &image) const;
    QImage currentThumbnail() const;

    SQLCore *m_sqlCore = nullptr;
    int m_currentSchemeIndex = -1;
    std::set<SchemeDataInfo::SchemeInfo> m_schemeInfos;
    int m_thumbnailWidth = 352;
    int m_thumbnailHeight = 288;
    QStringList m_lastErrors;
};

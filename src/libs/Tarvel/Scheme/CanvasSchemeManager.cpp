/*
 * Keeps the list of saved schemes in a set next to the database and holds the two in step.
 * Construction prepares the master table and loads the list. setCurrentSchemeIndex() picks the
 * scheme that saveScheme() and openScheme() work on, while deleting and renaming take an id. A
 * change goes through m_sqlCore first, and m_schemeInfos is altered only once that has succeeded.
 * Each of these four operations empties m_lastErrors at its start, so the messages belong to the
 * latest one.
 */
#include "CanvasSchemeManager.h"

#include "SQLCore.h"
#include "UICanvasItemManager.h"
#include "UICanvasView.h"

#include <QDebug>

#include <iterator>

CanvasSchemeManager *CanvasSchemeManager::getInstance()
{
    static CanvasSchemeManager instance;
    return &instance;
}

CanvasSchemeManager::CanvasSchemeManager()
    : m_sqlCore(new SQLCore(this))
{
    init();
}

CanvasSchemeManager::~CanvasSchemeManager() = default;

void CanvasSchemeManager::init()
{
    m_currentSchemeIndex = -1;
    m_lastErrors.clear();
    // The table has to exist before the list is read: on a new database the SELECT could not even
    // be prepared.
    if (!m_sqlCore->createSchemeManagerTable())
        m_lastErrors << tr("The scheme database cannot be prepared.");
    syncSchemeInfoFromDB();
}

void CanvasSchemeManager::syncSchemeInfoFromDB()
{
    QStringList problems;
    m_sqlCore->loadSchemeInfoList(m_schemeInfos, problems);
    m_lastErrors << problems;
}

void CanvasSchemeManager::setCurrentSchemeIndex(int id)
{
    m_currentSchemeIndex = id;
}

int CanvasSchemeManager::getCurrentSchemeIndex() const
{
    return m_currentSchemeIndex;
}

QImage CanvasSchemeManager::converToSamllImage(const QImage &image) const
{
    if (image.isNull())
        return QImage();
    // These bounds equal SQLCore's thumbnail limits; raising them here alone would make the list
    // loader drop the picture. A 1920 x 1080 canvas becomes 352 x 198.
    return image.scaled(m_thumbnailWidth, m_thumbnailHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage CanvasSchemeManager::currentThumbnail() const
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    UICanvasView *view = manager ? manager->getCurrentCanvasView() : nullptr;
    if (!view)
        return QImage();
    QImage picture;
    view->saveToImage(picture);
    return converToSamllImage(picture);
}

bool CanvasSchemeManager::saveScheme()
{
    m_lastErrors.clear();
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager || !manager->getCurrentCanvasView()) {
        m_lastErrors << tr("There is no canvas to save.");
        return false;
    }

    SchemeDataInfo::SchemeInfo lookup;
    lookup.id = m_currentSchemeIndex;
    // The set compares ids alone, so an entry with just the id filled in finds the stored one.
    const auto existing = m_schemeInfos.find(lookup);
    const bool isNew = existing == m_schemeInfos.end();

    SchemeDataInfo::SchemeInfo info;
    const QDateTime now = QDateTime::currentDateTime();
    if (isNew) {
        info.id = m_currentSchemeIndex;
        // Index 0 gives Screen1; qint64 keeps the + 1 from overflowing at the largest int.
        info.schemeName = QStringLiteral("Screen%1").arg(qint64(m_currentSchemeIndex) + 1);
        info.createTime = now;
    } else {
        info = *existing;
    }
    info.editTime = now;
    info.image = currentThumbnail();

    // The master row, the node table and its rows change together or not at all.
    bool ok = m_sqlCore->beginTransaction();
    if (ok)
        ok = isNew ? m_sqlCore->insertSchemeInfo(info) : m_sqlCore->editSchemeInfo(m_currentSchemeIndex, info);
    // saveData() empties the node table before filling it, so the table must exist by then.
    if (ok)
        ok = m_sqlCore->createSchemeTables(m_currentSchemeIndex);
    if (ok)
        ok = m_sqlCore->saveData(m_currentSchemeIndex);
    if (ok)
        ok = m_sqlCore->commitTransaction();
    if (!ok) {
        m_sqlCore->rollbackTransaction();
        m_lastErrors << tr("Scheme %1 could not be saved; the stored scheme is unchanged.").arg(info.schemeName);
        return false;
    }

    // insert() would keep an entry with the same id, so the old one has to go first.
    if (!isNew)
        m_schemeInfos.erase(existing);
    m_schemeInfos.insert(info);
    return true;
}

bool CanvasSchemeManager::openScheme()
{
    m_lastErrors.clear();
    QStringList problems;
    const bool ok = m_sqlCore->loadData(m_currentSchemeIndex, problems);
    m_lastErrors << problems;
    return ok;
}

bool CanvasSchemeManager::deleteScheme(int id)
{
    m_lastErrors.clear();
    SchemeDataInfo::SchemeInfo lookup;
    lookup.id = id;
    const auto entry = m_schemeInfos.find(lookup);
    if (entry == m_schemeInfos.end())
        return false;
    if (!m_sqlCore->deleteSchemeInfo(id)) {
        m_lastErrors << tr("Scheme %1 could not be deleted.").arg(entry->schemeName);
        return false;
    }
    m_schemeInfos.erase(entry);
    return true;
}

bool CanvasSchemeManager::changedSchemeName(int id, const QString &name)
{
    m_lastErrors.clear();
    SchemeDataInfo::SchemeInfo lookup;
    lookup.id = id;
    const auto entry = m_schemeInfos.find(lookup);
    if (entry == m_schemeInfos.end())
        return false;
    if (!m_sqlCore->changedSchemeName(id, name)) {
        m_lastErrors << tr("Scheme %1 could not be renamed.").arg(entry->schemeName);
        return false;
    }
    // Set entries cannot be edited in place, so a changed copy replaces the old one. The id stays
    // the same, which makes the spot after the erased entry the right hint.
    SchemeDataInfo::SchemeInfo info = *entry;
    info.schemeName = name;
    const auto hint = m_schemeInfos.erase(entry);
    m_schemeInfos.insert(hint, info);
    return true;
}

std::set<SchemeDataInfo::SchemeInfo> CanvasSchemeManager::getSchemeInfoList() const
{
    return m_schemeInfos;
}

// position is the rank in id order, not an id: with ids 2, 5 and 9, position 1 gives scheme 5.
// Outside the list a default entry with id 0 comes back.
SchemeDataInfo::SchemeInfo CanvasSchemeManager::getSchemeInfo(int position) const
{
    if (position < 0 || position >= int(m_schemeInfos.size()))
        return SchemeDataInfo::SchemeInfo();
    return *std::next(m_schemeInfos.begin(), position);
}

QString CanvasSchemeManager::getSchemeName(int position) const
{
    if (position < 0 || position >= int(m_schemeInfos.size()))
        return QString();
    return std::next(m_schemeInfos.begin(), position)->schemeName;
}

QStringList CanvasSchemeManager::lastErrors() const
{
    return m_lastErrors;
}

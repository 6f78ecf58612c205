// The scheme database ("./CanvasScheme.db"), which the operator may carry
// from machine to machine: the input is the file. It is opened as the scheme
// store opens it, its list read and every scheme in it loaded onto a canvas.
// A load that reports success has reported no problem, and one that fails
// says why.

#include "FuzzApplication.h"
#include "FuzzFullStacks.h"
#include "SQLCore.h"
#include "UICanvasItemManager.h"
#include "UICanvasView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <set>

namespace {

QTemporaryDir *folder = nullptr;
UICanvasView *view = nullptr;

const char *const databaseName = "CanvasScheme.db";

void removeDatabaseFiles()
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(QString::fromLatin1(databaseName) + QLatin1String(suffix));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::make<QApplication>();
    // The store opens its file in the working folder.
    folder = new QTemporaryDir;
    if (!folder->isValid() || !QDir::setCurrent(folder->path()))
        FuzzApplication::finding("no temporary folder for the scheme database");
    view = new UICanvasView;
    if (!UICanvasItemManager::getCurrentCanvasManager())
        FuzzApplication::finding("a canvas view made no current canvas");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    removeDatabaseFiles();
    {
        QFile file(QString::fromLatin1(databaseName));
        if (!file.open(QIODevice::WriteOnly) || file.write(FuzzApplication::bytes(data, size)) != qint64(size))
            FuzzApplication::finding("the scheme database cannot be written");
    }
    {
        SQLCore store;
        store.createSchemeManagerTable();
        std::set<SchemeDataInfo::SchemeInfo> schemes;
        QStringList problems;
        if (!store.loadSchemeInfoList(schemes, problems) && problems.isEmpty())
            FuzzApplication::finding("the scheme list could not be read and nothing says why");
        for (const SchemeDataInfo::SchemeInfo &scheme : schemes) {
            QStringList loadProblems;
            if (store.loadData(scheme.id, loadProblems) != loadProblems.isEmpty())
                FuzzApplication::finding("a scheme load's result disagrees with its problems");
            UICanvasItemManager::getCurrentCanvasManager()->cleanAll();
        }
    }
    removeDatabaseFiles();
    return 0;
}

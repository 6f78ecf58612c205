// Updater: cuts one wall picture into one JPEG tile per screen of a screen
// group, for an outside launcher.
//
//   Updater <token> <picture> <reference width> <reference height> <group> <folder>
//
// Exit code 0: the call was refused (wrong argument count or token), nothing
// was read, logged or written; 1: every tile was made; 2: the tool ran but
// could not do its whole job (each cause logged in one line).

#include "ArgumentNumber.h"
#include "CutTile.h"
#include "LaunchToken.h"
#include "ReadPicture.h"
#include "ReadScreenData.h"
#include "ScaleScreenRect.h"
#include "TileMemoryBudget.h"
#include "UpdaterLog.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QSaveFile>
#include <QStringList>
#include <QVector>
#include <QtConcurrent/QtConcurrentMap>

namespace {

enum ExitCode { ExitRefused = 0, ExitDone = 1, ExitFailed = 2 };

// The program path and six arguments.
constexpr int ArgumentCount = 7;

// Tile copies held at once while cutting on every core; a larger tile is cut
// alone.
constexpr qint64 MaxTileBytesAtOnce = qint64(512) * 1024 * 1024;

ScreenRects screenRects;

struct Tile
{
    int index = 0;
    ScreenRect rect;
    QString path;
    QSize size;
    QString error;
};

// A tile is written under a temporary name and renamed when complete, so a
// failed or interrupted save never leaves a partial tile under its name.
QString saveTile(const QImage &tile, const QString &path)
{
    if (tile.isNull())
        return QStringLiteral("no memory for the tile");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QImageWriter writer(&file, "JPG");
    if (!writer.write(tile)) {
        file.cancelWriting();
        return writer.errorString();
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

int clipImage(const QStringList &args)
{
    if (!readScreenData(args, screenRects))
        return ExitFailed;

    const QString picturePath = args.at(2);
    const int referenceWidth = argumentNumber(args.at(3));
    const int referenceHeight = argumentNumber(args.at(4));
    const int group = argumentNumber(args.at(5));
    const QString folder = args.at(6);
    if (referenceWidth <= 0 || referenceHeight <= 0) {
        qCWarning(lcUpdater).noquote()
            << QStringLiteral("the reference size %1 x %2 is not above 0").arg(args.at(3), args.at(4));
        return ExitFailed;
    }

    qCDebug(lcUpdater).noquote() << QStringLiteral("加载图片路径:%1").arg(picturePath);
    const QImage picture = readPicture(picturePath);
    if (picture.isNull())
        return ExitFailed;

    if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
        qCWarning(lcUpdater).noquote() << "the folder cannot be made:" << folder;
        return ExitFailed;
    }

    const double sx = double(picture.width()) / referenceWidth;
    const double sy = double(picture.height()) / referenceHeight;
    bool failed = false;
    QVector<Tile> tiles;
    for (auto it = screenRects.cbegin(); it != screenRects.cend(); ++it) {
        const ScreenRect &rect = it.value();
        qCDebug(lcUpdater).noquote() << QStringLiteral("屏幕编号:%1").arg(it.key());
        qCDebug(lcUpdater).noquote() << QStringLiteral("屏幕矩形:(%1, %2, %3, %4)").arg(rect.x).arg(rect.y).arg(rect.w).arg(rect.h);
        QString why;
        const std::optional<ScreenRect> scaled = scaleScreenRect(rect, sx, sy, &why);
        if (!scaled) {
            qCWarning(lcUpdater).noquote() << QStringLiteral("screen %1 skipped: %2").arg(it.key()).arg(why);
            failed = true;
            continue;
        }
        tiles.append(Tile{it.key(), *scaled, folder + QStringLiteral("/%1_%2.jpg").arg(group).arg(it.key()), QSize(), QString()});
    }

    // Decoding was the one serial step; the tiles are cut and encoded on all
    // cores, as many at once as their copies fit the budget.
    TileMemoryBudget budget(MaxTileBytesAtOnce);
    QtConcurrent::blockingMap(tiles, [&picture, &budget](Tile &tile) {
        const qint64 bytes = cutTileBytes(picture, tile.rect);
        budget.acquire(bytes);
        {
            const QImage image = cutTile(picture, tile.rect);
            tile.size = image.size();
            tile.error = saveTile(image, tile.path);
        }
        budget.release(bytes);
    });

    for (const Tile &tile : qAsConst(tiles)) {
        qCDebug(lcUpdater).noquote() << tile.index << tile.rect.x << tile.rect.y << tile.rect.w << tile.rect.h << tile.size.width()
                                     << tile.size.height();
        if (!tile.error.isEmpty()) {
            qCWarning(lcUpdater).noquote() << QStringLiteral("the tile %1 cannot be saved: %2").arg(tile.path, tile.error);
            failed = true;
        }
    }
    return failed ? ExitFailed : ExitDone;
}

} // namespace

int main(int argc, char *argv[])
{
    // A refused call reads, logs and writes nothing.
    if (argc != ArgumentCount)
        return ExitRefused;
    if (QByteArray(argv[1]) != launchToken())
        return ExitRefused;

    QList<QByteArray> raw;
    for (int i = 0; i < argc; ++i)
        raw << QByteArray(argv[i]);

    // Image reading and writing need no display: the tool runs headless.
    QCoreApplication app(argc, argv);
    qSetMessagePattern(QStringLiteral("%{file}:%{line}: %{if-warning}warning: %{endif}%{message}"));

    QStringList args;
    for (const QByteArray &argument : qAsConst(raw))
        args << QString::fromLocal8Bit(argument);
    for (int i = 0; i < args.size(); ++i) {
        // The launch token is never logged.
        if (i != 1)
            qCDebug(lcUpdater).noquote() << QStringLiteral("参数%1:%2").arg(i).arg(args.at(i));
    }
    return clipImage(args);
}

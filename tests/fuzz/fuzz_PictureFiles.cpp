// Pictures the client reads from disk: the background picture the operator
// picks (BackgroundFit::readFile) and a scene's snapshot (SceneSnapshot's
// thumbnail). The input is the file. Whatever it holds, the background is
// either refused with a null picture or decoded whole within its bounds;
// a thumbnail is an icon no larger than the list's icons, or the stand-in.

#include "EditWindow/BackgroundFit.h"
#include "FuzzApplication.h"
#include "Scene/SceneSnapshot.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QTemporaryDir>

namespace {

QTemporaryDir *folder = nullptr;

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        FuzzApplication::finding("the picture file cannot be written");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::make<QApplication>();
    folder = new QTemporaryDir;
    if (!folder->isValid())
        FuzzApplication::finding("no temporary folder for the pictures");
    // The snapshots live under the working folder, as in the client.
    QDir::setCurrent(folder->path());
    QDir().mkpath(QStringLiteral("scene/images"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzApplication::bytes(data, size);

    const QString background = folder->filePath(QStringLiteral("background"));
    writeFile(background, bytes);
    QImage picture(4, 4, QImage::Format_RGB32);
    qint64 fileBytes = -1;
    const bool read = BackgroundFit::readFile(background, &picture, &fileBytes);
    if (fileBytes != qint64(size))
        FuzzApplication::finding("the background's file size is not the file's");
    if (read) {
        if (picture.isNull())
            FuzzApplication::finding("a background taken without a picture");
        if (picture.width() > BackgroundFit::MaxSourceSide || picture.height() > BackgroundFit::MaxSourceSide
            || qint64(picture.width()) * picture.height() > BackgroundFit::MaxSourcePixels)
            FuzzApplication::finding("a background above the bounds was decoded");
        const QImage fitted = BackgroundFit::fitted(picture);
        if (!fitted.isNull()
            && (fitted.width() > BackgroundFit::MaxWidth || fitted.height() > BackgroundFit::MaxHeight
                || fitted.width() % BackgroundFit::WidthStep != 0))
            FuzzApplication::finding("a fitted background the device does not take");
    } else if (!picture.isNull()) {
        FuzzApplication::finding("a refused background left a picture");
    }

    writeFile(SceneSnapshot::path(0, 0), bytes);
    const QIcon icon = SceneSnapshot::thumbnail(0, 0);
    for (const QSize &side : icon.availableSizes()) {
        if (side.width() > SceneSnapshot::ThumbnailSize.width() || side.height() > SceneSnapshot::ThumbnailSize.height())
            FuzzApplication::finding("a thumbnail larger than the list's icons");
    }
    SceneSnapshot::remove(0, 0);
    return 0;
}

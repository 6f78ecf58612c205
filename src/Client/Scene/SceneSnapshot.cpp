/*
 * Maps a group and scene to one picture file, which write, thumbnail and remove share through
 * path().
 */
#include "Scene/SceneSnapshot.h"

#include "EditWindow/BackgroundFit.h"
#include "UICanvasView.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPixmap>

QString SceneSnapshot::path(int group, int scene)
{
    // Group 0, scene 4 gives "./scene/images/1_5.jpg".
    return QStringLiteral("./scene/images/%1_%2.jpg").arg(group + 1).arg(scene + 1);
}

QIcon SceneSnapshot::thumbnail(int group, int scene)
{
    QFile file(path(group, scene));
    // Stays empty when the file cannot be opened or is over the limit; the reader then finds no
    // valid size and the placeholder is returned.
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly) && file.size() <= BackgroundFit::MaxFileBytes)
        bytes = file.read(BackgroundFit::MaxFileBytes);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Checked before the reader is asked for anything, so a file that fails is never decoded.
    if (!BackgroundFit::pngChunksFit(bytes))
        return QIcon(QStringLiteral(":/images/scene_lose"));
    // The header first: only a sane size is decoded.
    const QSize size = reader.size();
    if (size.isValid() && size.width() <= MaxSide && size.height() <= MaxSide) {
        // Decoded at the size of the list's icons: a full-size picture per
        // scene would be held for nothing.
        reader.setScaledSize(size.scaled(ThumbnailSize, Qt::KeepAspectRatio));
        const QImage image = reader.read();
        if (!image.isNull())
            return QIcon(QPixmap::fromImage(image));
    }
    return QIcon(QStringLiteral(":/images/scene_lose"));
}

bool SceneSnapshot::write(UICanvasView *view, int group, int scene)
{
    return view && view->saveToImage(path(group, scene));
}

void SceneSnapshot::remove(int group, int scene)
{
    QFile::remove(path(group, scene));
}

// Info.dat as the tile tool reads it (the launcher writes it; anyone can
// spoil it), and the scaling of every rectangle read to a picture. Whatever
// the file holds, reading takes time in proportion to the file, not to the
// array size it claims, and a scaled rectangle the tool would cut has even
// values and sides between 2 and the tile limit.

#include "FuzzApplication.h"
#include "ReadScreenData.h"
#include "ScaleScreenRect.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QTemporaryDir *folder = nullptr;

struct Scale
{
    double sx;
    double sy;
};

// Equal, up, down, uneven, and far beyond any wall.
constexpr Scale Scales[] = {{1.0, 1.0}, {1.5, 1.5}, {4.0, 0.25}, {3.3333, 7.77}, {1e6, 1e-6}};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::make<QCoreApplication>();
    folder = new QTemporaryDir;
    if (!folder->isValid())
        FuzzApplication::finding("no temporary folder for Info.dat");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A folder of its own for every input: settings files are cached by
    // name, and one rewritten within the same second could be read from the
    // cache.
    static int serial = 0;
    const QString work = folder->filePath(QString::number(serial++));
    QDir().mkpath(work);
    const QString path = work + QStringLiteral("/Info.dat");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(FuzzApplication::bytes(data, size)) != qint64(size))
            FuzzApplication::finding("Info.dat cannot be written");
    }
    for (const char *group : {"1", "0", "07"}) {
        ScreenRects screenRects;
        const bool read = readScreenData({"Updater", "", "", "1920", "1080", QString::fromLatin1(group), work}, screenRects);
        if (read == screenRects.isEmpty())
            FuzzApplication::finding("readScreenData's answer and its map disagree");
        // An element takes at least "1\x=" in the file.
        if (size_t(screenRects.size()) > size / 4 + 1)
            FuzzApplication::finding("more rectangles than the file can hold");
        for (auto it = screenRects.cbegin(); it != screenRects.cend(); ++it) {
            if (it.key() < 0)
                FuzzApplication::finding("a negative element index");
            for (const Scale &scale : Scales) {
                const std::optional<ScreenRect> scaled = scaleScreenRect(it.value(), scale.sx, scale.sy);
                if (!scaled)
                    continue;
                if ((scaled->x | scaled->y | scaled->w | scaled->h) & 1)
                    FuzzApplication::finding("a scaled value is odd");
                if (scaled->w < 2 || scaled->h < 2 || scaled->w > MaxTileSide || scaled->h > MaxTileSide)
                    FuzzApplication::finding("a scaled side outside the tile limits");
            }
        }
    }
    QFile::remove(path);
    QDir().rmdir(work);
    return 0;
}

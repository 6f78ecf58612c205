// A theme file of the client (an INI file from the theme folder, which the
// operator may copy in from anywhere). Whatever the file holds, every theme
// colour ends up valid: a colour the file lacks or spoils keeps its built-in
// value.

#include "FuzzApplication.h"
#include "Theme/ThemeColors.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

QTemporaryDir *folder = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::make<QApplication>();
    folder = new QTemporaryDir;
    if (!folder->isValid())
        FuzzApplication::finding("no temporary folder for the theme files");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A name of its own for every input: settings files are cached by name,
    // and one rewritten within the same second could be read from the cache.
    static int serial = 0;
    const QString path = folder->filePath(QStringLiteral("theme%1.ini").arg(serial++));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(FuzzApplication::bytes(data, size)) != qint64(size))
            FuzzApplication::finding("the theme file cannot be written");
    }
    themeName(path);
    loadThemeColors(path);
    for (const QString &key : themeColorKeys()) {
        if (!themeColor(key).isValid())
            FuzzApplication::finding("a theme file left a colour invalid");
    }
    restoreBuiltInThemeColors();
    QFile::remove(path);
    return 0;
}

#include "Theme/ThemeColors.h"

#include "QCanpool.h"
#include "TinyTabWidget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

QColor FancyBarHoverColor = QColor(0xff, 0xff, 0xff, 0x32);
QColor FancyBarPressColor = QColor(0x00, 0x00, 0x00, 0x32);
QColor FancyBarTextColor = QColor(0xff, 0xff, 0xff, 0xff);
QColor FancyBarBackgroundColor = QColor(0x00, 0x64, 0xc8, 0x64);
QColor FancyTabHoverColor = QColor(0xb4, 0xb4, 0xb4, 0xff);
QColor FancyTabPressColor = QColor(0x00, 0x00, 0x00, 0x64);
QColor FancyTabTextColor = QColor(0xff, 0xff, 0xff, 0xff);
QColor FancyTabSelectedTextColor = QColor(0xff, 0xff, 0xff, 0xff);
QColor FancyTabBackgroundColor = QColor(0x00, 0x00, 0x00, 0x14);
QColor TinyTabHoverColor = QColor(0xff, 0xff, 0xff, 0x32);
QColor TinyTabPressColor = QColor(0x00, 0x00, 0x00, 0x64);
QColor TinyTabTextColor = QColor(0xff, 0xff, 0xff, 0xff);
QColor TinyTabSelectedTextColor = QColor(0xff, 0xff, 0xff, 0xff);
QColor TinyTabBackgroundColor = QColor(0x00, 0x64, 0xc8, 0x64);
QColor TinyTabNormalColor = QColor(0x00, 0x64, 0xc8, 0x64);
QColor TinyTabSlideColor = QColor(0xfa, 0x00, 0x00, 0xff);
QColor AppBackgroundColor = QColor(0x07, 0x4d, 0x8b, 0xff);
QColor AppForegroundColor = QColor(0xff, 0xff, 0xff, 0xff);

namespace {

struct ThemeColorEntry
{
    const char *key;
    QColor *color;
    QRgb builtIn; // ARGB
};

const ThemeColorEntry kColors[] = {
    {"FancyBarHoverColor", &FancyBarHoverColor, 0x32ffffff},
    {"FancyBarPressColor", &FancyBarPressColor, 0x32000000},
    {"FancyBarTextColor", &FancyBarTextColor, 0xffffffff},
    {"FancyBarBackgroundColor", &FancyBarBackgroundColor, 0x640064c8},
    {"FancyTabHoverColor", &FancyTabHoverColor, 0xffb4b4b4},
    {"FancyTabPressColor", &FancyTabPressColor, 0x64000000},
    {"FancyTabTextColor", &FancyTabTextColor, 0xffffffff},
    {"FancyTabSelectedTextColor", &FancyTabSelectedTextColor, 0xffffffff},
    {"FancyTabBackgroundColor", &FancyTabBackgroundColor, 0x14000000},
    {"TinyTabHoverColor", &TinyTabHoverColor, 0x32ffffff},
    {"TinyTabPressColor", &TinyTabPressColor, 0x64000000},
    {"TinyTabTextColor", &TinyTabTextColor, 0xffffffff},
    {"TinyTabSelectedTextColor", &TinyTabSelectedTextColor, 0xffffffff},
    {"TinyTabBackgroundColor", &TinyTabBackgroundColor, 0x640064c8},
    {"TinyTabNormalColor", &TinyTabNormalColor, 0x640064c8},
    {"TinyTabSlideColor", &TinyTabSlideColor, 0xfffa0000},
    {"AppBackgroundColor", &AppBackgroundColor, 0xff074d8b},
    {"AppForegroundColor", &AppForegroundColor, 0xffffffff},
};

const QString kDefaultTheme = QStringLiteral(":/theme/defaulttheme");

QSettings settingsStore()
{
    return QSettings(QStringLiteral("KR-NOLLA"), QStringLiteral("KR-ZOV"));
}

const ThemeColorEntry *findEntry(const QString &key)
{
    for (const ThemeColorEntry &entry : kColors) {
        if (key == QLatin1String(entry.key))
            return &entry;
    }
    return nullptr;
}

} // namespace

QStringList themeColorKeys()
{
    QStringList keys;
    for (const ThemeColorEntry &entry : kColors)
        keys.append(QString::fromLatin1(entry.key));
    return keys;
}

QColor builtInThemeColor(const QString &key)
{
    const ThemeColorEntry *entry = findEntry(key);
    return entry ? QColor::fromRgba(entry->builtIn) : QColor();
}

QColor themeColor(const QString &key)
{
    const ThemeColorEntry *entry = findEntry(key);
    return entry ? *entry->color : QColor();
}

void restoreBuiltInThemeColors()
{
    for (const ThemeColorEntry &entry : kColors)
        *entry.color = QColor::fromRgba(entry.builtIn);
}

void loadThemeColors(const QString &path)
{
    if (!QFileInfo::exists(path))
        return;
    QSettings file(path, QSettings::IniFormat);
    file.beginGroup(QStringLiteral("Colors"));
    for (const ThemeColorEntry &entry : kColors) {
        const QColor color = QCanpool::argbToColor(file.value(QLatin1String(entry.key)).toString());
        *entry.color = color.isValid() ? color : QColor::fromRgba(entry.builtIn);
    }
    file.endGroup();
}

QString currentTheme()
{
    return settingsStore().value(QStringLiteral("theme"), kDefaultTheme).toString();
}

void setTheme(const QString &path)
{
    settingsStore().setValue(QStringLiteral("theme"), path);
    loadThemeColors(path);
}

QString themeName(const QString &path)
{
    if (!QFileInfo::exists(path))
        return QString();
    QSettings file(path, QSettings::IniFormat);
    return file.value(QStringLiteral("Name/ThemeName")).toString();
}

QString themeFolder()
{
    const QString programFolder = QDir::fromNativeSeparators(QCoreApplication::applicationDirPath());
    return QDir::cleanPath(QStringLiteral("%1/../share/jov/theme").arg(programFolder));
}

QFileInfoList themeFiles()
{
    const QDir folder(themeFolder());
    return folder.entryInfoList({QStringLiteral("*.cptheme"), QStringLiteral("*.ini")},
                                QDir::Files | QDir::Hidden | QDir::NoSymLinks);
}

void initTheme()
{
    QString theme = currentTheme();
    if (theme.isEmpty()) {
        const QFileInfoList files = themeFiles();
        for (const QFileInfo &info : files) {
            if (info.baseName() == QLatin1String("default"))
                theme = info.absoluteFilePath();
        }
    }
    loadThemeColors(theme);
}

void applyTinyTabColors(QCanpool::TinyTabWidget *tabWidget)
{
    tabWidget->setHoverColor(TinyTabHoverColor);
    tabWidget->setPressColor(TinyTabPressColor);
    tabWidget->setTextColor(TinyTabTextColor);
    tabWidget->setSelectedTextColor(TinyTabSelectedTextColor);
    tabWidget->setBackgroundColor(TinyTabBackgroundColor);
    tabWidget->setNormalColor(TinyTabNormalColor);
    tabWidget->setSlideColor(TinyTabSlideColor);
}

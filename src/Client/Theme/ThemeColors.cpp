#include "Theme/ThemeColors.h"

#include "QCanpool.h"
#include "TinyTabWidget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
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

Q_LOGGING_CATEGORY(lcTheme, "kr.client.theme")

// A theme file is a few hundred bytes; anything far larger is no theme.
constexpr qint64 kMaxThemeFileSize = 64 * 1024;

// The texts of a theme file by "Section/Key". The file is read here rather
// than by QSettings, which decodes a value "@Variant(...)" as a serialised Qt
// object: a damaged one crashes it, and the theme is read at every start.
// What themes never use is left out: backslash escapes, percent-encoded keys,
// the section General.
struct ThemeFileTexts
{
    QHash<QString, QString> texts;
    QString damage; // why the file is no theme; texts is empty then
};

// QSettings trims keys, values and the start of a line of blanks only, and
// section names of ASCII white space, never of every Unicode space.
const QString kBlanks = QStringLiteral(" \t");
const QString kAsciiSpaces = QStringLiteral(" \t\n\v\f\r");

QString trimmedOf(const QString &text, const QString &spaces)
{
    int first = 0;
    int last = text.size();
    while (first < last && spaces.contains(text.at(first)))
        ++first;
    while (last > first && spaces.contains(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

// A value as QSettings reads the theme's plain form: quotes keep what they
// enclose, blanks around the rest go, and an unquoted comma makes a list,
// which is no single text.
QString iniText(const QString &raw)
{
    QString text;
    bool quoted = false;
    bool inQuotes = false;
    int i = 0;
    const auto skipBlanks = [&raw, &i]() {
        while (i < raw.size() && kBlanks.contains(raw.at(i)))
            ++i;
    };
    skipBlanks();
    while (i < raw.size()) {
        const QChar c = raw.at(i++);
        if (c == QLatin1Char('"')) {
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks();
        } else if (c == QLatin1Char(',') && !inQuotes) {
            return QString();
        } else {
            text += c;
        }
    }
    return quoted ? text : trimmedOf(text, kBlanks);
}

ThemeFileTexts readThemeFile(const QString &path)
{
    ThemeFileTexts result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.damage = QStringLiteral("it cannot be read (%1)").arg(file.errorString());
        return result;
    }
    QByteArray bytes = file.read(kMaxThemeFileSize + 1);
    if (bytes.size() > kMaxThemeFileSize) {
        result.damage = QStringLiteral("it is larger than %1 bytes").arg(kMaxThemeFileSize);
        return result;
    }
    // As QSettings reads an INI file: UTF-8 after a byte order mark, Latin-1 otherwise.
    const bool utf8 = bytes.startsWith("\xef\xbb\xbf");
    if (utf8)
        bytes.remove(0, 3);
    // With the size given: a NUL byte does not end the text.
    const QString text = utf8 ? QString::fromUtf8(bytes.constData(), bytes.size())
                              : QString::fromLatin1(bytes.constData(), bytes.size());
    QString section;
    int pos = 0;
    while (pos < text.size()) {
        // A line ends at a line break outside quotes; a ';' outside them
        // starts a comment, and the first '=' ends the key.
        const int start = pos;
        int end = -1;
        int equals = -1;
        bool inQuotes = false;
        for (; pos < text.size(); ++pos) {
            const QChar c = text.at(pos);
            if ((c == QLatin1Char('\n') || c == QLatin1Char('\r')) && !inQuotes)
                break;
            if (end >= 0)
                continue; // a comment runs to the line break, quotes and all
            if (c == QLatin1Char('"'))
                inQuotes = !inQuotes;
            else if (!inQuotes && c == QLatin1Char(';'))
                end = pos;
            else if (!inQuotes && c == QLatin1Char('=') && equals < 0)
                equals = pos;
        }
        if (end < 0)
            end = pos;
        ++pos;
        const QString content = trimmedOf(text.mid(start, end - start), kBlanks);
        if (content.isEmpty())
            continue;
        // Slips QSettings reads past are read past here too: a section name
        // without its ']', a line that is no key=value.
        if (content.startsWith(QLatin1Char('['))) {
            const int close = content.indexOf(QLatin1Char(']'));
            section = trimmedOf(content.mid(1, close < 0 ? -1 : close - 1), kAsciiSpaces);
            continue;
        }
        if (equals < 0)
            continue;
        const QString key = trimmedOf(text.mid(start, equals - start), kBlanks);
        QString value = iniText(text.mid(equals + 1, end - equals - 1));
        // "@@" stands for a text beginning with "@"; any other "@Type(...)"
        // is a serialised value, which no theme holds.
        if (value.startsWith(QLatin1String("@@"))) {
            value.remove(0, 1);
        } else if (value.startsWith(QLatin1Char('@')) && value.endsWith(QLatin1Char(')'))) {
            result.texts.clear();
            result.damage = QStringLiteral("the value of \"%1\" is a serialised object, not a text").arg(key);
            return result;
        }
        if (!key.isEmpty())
            result.texts.insert(section.isEmpty() ? key : section + QLatin1Char('/') + key, value);
    }
    return result;
}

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
    const ThemeFileTexts file = readThemeFile(path);
    if (!file.damage.isEmpty())
        qCWarning(lcTheme).noquote() << "Theme file" << path << "is damaged, built-in colours used:" << file.damage;
    for (const ThemeColorEntry &entry : kColors) {
        const QString text = file.texts.value(QStringLiteral("Colors/") + QLatin1String(entry.key));
        const QColor color = QCanpool::argbToColor(text);
        *entry.color = color.isValid() ? color : QColor::fromRgba(entry.builtIn);
    }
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
    return readThemeFile(path).texts.value(QStringLiteral("Name/ThemeName"));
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

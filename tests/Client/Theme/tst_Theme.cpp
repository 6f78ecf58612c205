/*
 * Checks how theme files and settings turn into the client's global colours, and how the skin
 * dialog shows and changes them. A typical case writes a theme file or a setting, calls
 * loadThemeColors, initTheme or setTheme, and compares the colours through themeColor or the
 * global variables; the dialog cases click or change a combo box and read the settings back.
 * Colours, settings and the theme folder outlive a slot, so initTestCase redirects the settings
 * first, and init and cleanup reset all three around each case.
 */
#include "Theme/SkinDialog.h"
#include "Theme/ThemeColors.h"

#include "SkinItem.h"
#include "TinyTabWidget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Makes a new object on each call. QSettings objects for the same store within one process share
// their data, so a value set through one is seen at once by the next, and by the code under test.
QSettings store()
{
    return QSettings(QStringLiteral("KR-NOLLA"), QStringLiteral("KR-ZOV"));
}

// Writes a minimal theme file with colours as hexadecimal AARRGGBB text. An empty map leaves just
// the name and an empty [Colors] section. A failed QVERIFY here marks the test as failed but
// returns from this helper only, so the calling slot carries on.
void writeTheme(const QString &path, const QString &name, const QMap<QString, QString> &colors)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream out(&file);
    out << "[Name]\nThemeName=" << name << "\n\n[Colors]\n";
    for (auto it = colors.cbegin(); it != colors.cend(); ++it)
        out << it.key() << '=' << it.value() << '\n';
}

// Writes the bytes without text mode, so line ends, NULs and invalid UTF-8 reach the file exactly
// as the rows give them.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// Counts the lines logged about theme files while it lives.
class ThemeLog
{
public:
    // The state is static because Qt takes a plain function as message handler. Only one ThemeLog
    // may live at a time: a second would store handle itself as the previous handler, and other
    // messages would then call it without end.
    ThemeLog()
    {
        s_lines = 0;
        s_last.clear();
        s_previous = qInstallMessageHandler(&ThemeLog::handle);
    }
    ~ThemeLog() { qInstallMessageHandler(s_previous); }
    int lines() const { return s_lines; }
    QString last() const { return s_last; }

private:
    // Lines of the theme category are counted and swallowed; all others go on to the earlier
    // handler, so the test's own output is not lost.
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (context.category && qstrcmp(context.category, "kr.client.theme") == 0) {
            ++s_lines;
            s_last = message;
        } else if (s_previous) {
            s_previous(type, context, message);
        }
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline int s_lines = 0;
    static inline QString s_last;
};

} // namespace

class tst_Theme : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void builtInThemes_data();
    void builtInThemes();
    void builtInValues_data();
    void builtInValues();
    void themeNames();
    void missingFileChangesNothing();
    void missingKeyKeepsBuiltInDefault();
    void malformedValueKeepsBuiltInDefault();
    void plainIniForms_data();
    void plainIniForms();
    void damagedFileKeepsBuiltInColours_data();
    void damagedFileKeepsBuiltInColours();
    void setThemeStoresAndLoads();
    void emptyThemeSettingWithoutExternalDefault();
    void emptyThemeSettingFindsExternalDefault();
    void themeFilesListsOnlyThemeFiles();
    void galleryGrid();
    void gallerySelection_data();
    void gallerySelection();
    void clickingSkins();
    void themeComboListsBuiltInsOnly();
    void choosingDarkStoresAndLoads();
    void styleCombo();

private:
    // A member, so the folder lasts through all slots and is removed with the test object.
    QTemporaryDir m_settingsDir;
};

// Runs once before the first init. The path has to be redirected before any QSettings object is
// made, since existing objects keep their old location; init would otherwise clear the real
// settings of the user.
void tst_Theme::initTestCase()
{
    QVERIFY(m_settingsDir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
    QDir(themeFolder()).removeRecursively();
}

// Runs before every slot and every data row, so each begins with no stored theme, skin or style
// and with the built-in colours.
void tst_Theme::init()
{
    store().clear();
    restoreBuiltInThemeColors();
}

// Runs after a failed slot too, so its theme files cannot turn up in the next one.
void tst_Theme::cleanup()
{
    QDir(themeFolder()).removeRecursively();
}

void tst_Theme::builtInThemes_data()
{
    // Each row holds 18 values, one for each key. They read as AARRGGBB: 640064c8 is alpha 100,
    // red 0, green 100 and blue 200.
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QStringList>("values");
    // Keys in file order; "-" marks a key the file lacks (built-in value kept).
    QTest::newRow("Classic") << ":/theme/defaulttheme"
                             << QStringList{"32ffffff", "32000000", "ffffffff", "640064c8", "ff848484", "64000000", "ffffffff", "ffffffff", "14000000",
                                            "ff848484", "64000000", "ffffffff", "ffffffff", "ff064780", "ff064176", "fffa0000", "ff074d8b", "ffffffff"};
    QTest::newRow("Dark") << ":/theme/darktheme"
                          << QStringList{"32ffffff", "32000000", "ffffffff", "14000000", "32ffffff", "64000000", "ffffffff", "ffffffff", "14000000",
                                         "32ffffff", "64000000", "ffffffff", "ffffffff", "14000000", "640064c8", "fffa0000", "-", "-"};
    QTest::newRow("Light") << ":/theme/lighttheme"
                           << QStringList{"32ffffff", "80000000", "ffffffff", "14000000", "64dddddd", "32ffffff", "ffffffff", "ffffffff", "14000000",
                                          "64dddddd", "32ffffff", "ffffffff", "ffffffff", "14000000", "640064c8", "fffa0000", "-", "-"};
}

void tst_Theme::builtInThemes()
{
    QFETCH(QString, theme);
    QFETCH(QStringList, values);
    loadThemeColors(theme);
    const QStringList keys = themeColorKeys();
    // Guards the loop as well: with more keys than values, at(i) would run past the end of the
    // row.
    QCOMPARE(keys.size(), 18);
    for (int i = 0; i < keys.size(); ++i) {
        // fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb would drop.
        const QColor expected = values.at(i) == QLatin1String("-") ? builtInThemeColor(keys.at(i))
                                                                   : QColor::fromRgba(values.at(i).toUInt(nullptr, 16));
        QVERIFY2(themeColor(keys.at(i)).isValid(), qPrintable(keys.at(i)));
        // Compared with QVERIFY2 so that a failure names the key.
        QVERIFY2(themeColor(keys.at(i)) == expected, qPrintable(keys.at(i)));
    }
}

void tst_Theme::builtInValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("argb");
    QTest::newRow("FancyBarBackgroundColor") << "FancyBarBackgroundColor" << "640064c8";
    // This value occurs in none of the three theme rows above, so the built-in colours are a set
    // of their own and not a copy of the Classic file.
    QTest::newRow("FancyTabHoverColor") << "FancyTabHoverColor" << "ffb4b4b4";
    QTest::newRow("TinyTabHoverColor") << "TinyTabHoverColor" << "32ffffff";
    QTest::newRow("TinyTabBackgroundColor") << "TinyTabBackgroundColor" << "640064c8";
    QTest::newRow("TinyTabSlideColor") << "TinyTabSlideColor" << "fffa0000";
    QTest::newRow("AppBackgroundColor") << "AppBackgroundColor" << "ff074d8b";
    QTest::newRow("AppForegroundColor") << "AppForegroundColor" << "ffffffff";
}

void tst_Theme::builtInValues()
{
    QFETCH(QString, key);
    QFETCH(QString, argb);
    const QColor expected = QColor::fromRgba(argb.toUInt(nullptr, 16));
    QCOMPARE(builtInThemeColor(key), expected);
    // No theme is loaded in this slot, so the current colour is the one init restored.
    QCOMPARE(themeColor(key), expected);
}

void tst_Theme::themeNames()
{
    QCOMPARE(themeName(QStringLiteral(":/theme/defaulttheme")), QStringLiteral("Classic"));
    QCOMPARE(themeName(QStringLiteral(":/theme/darktheme")), QStringLiteral("Dark"));
    QCOMPARE(themeName(QStringLiteral(":/theme/lighttheme")), QStringLiteral("Light"));
    QCOMPARE(themeName(QStringLiteral("/nonexistent/theme.ini")), QString());
    // With the settings cleared by init, the absent theme entry reads as the Classic theme's path.
    QCOMPARE(currentTheme(), QStringLiteral(":/theme/defaulttheme"));
}

// A file that is not there leaves the loaded theme in place. A damaged one behaves differently and
// puts every colour back to its built-in value, see damagedFileKeepsBuiltInColours.
void tst_Theme::missingFileChangesNothing()
{
    loadThemeColors(QStringLiteral(":/theme/darktheme"));
    const QColor before = TinyTabBackgroundColor;
    loadThemeColors(QStringLiteral("/nonexistent/theme.ini"));
    QCOMPARE(TinyTabBackgroundColor, before);
}

void tst_Theme::missingKeyKeepsBuiltInDefault()
{
    QTemporaryDir dir;
    const QString custom = dir.filePath(QStringLiteral("custom.ini"));
    writeTheme(custom, QStringLiteral("Custom"), {{"AppBackgroundColor", "ff112233"}, {"TinyTabSlideColor", "ff00ff00"}});
    loadThemeColors(custom);
    QCOMPARE(AppBackgroundColor, QColor(0x11, 0x22, 0x33));
    QCOMPARE(TinyTabSlideColor, QColor(0, 255, 0));
    // Keys the custom file lacks take their built-in value, never an invalid colour.
    QCOMPARE(FancyBarBackgroundColor, builtInThemeColor(QStringLiteral("FancyBarBackgroundColor")));
    // The dark theme lacks the two application colours.
    loadThemeColors(QStringLiteral(":/theme/darktheme"));
    QVERIFY(AppBackgroundColor.isValid());
    // The custom file set this colour to ff112233 just before. A key the next file lacks goes back
    // to the built-in ff074d8b instead of keeping the previous theme's colour.
    QCOMPARE(AppBackgroundColor, QColor(0x07, 0x4d, 0x8b));
    QCOMPARE(AppForegroundColor, QColor(Qt::white));
}

void tst_Theme::malformedValueKeepsBuiltInDefault()
{
    QTemporaryDir dir;
    const QString custom = dir.filePath(QStringLiteral("bad.ini"));
    // Text that is not hexadecimal and an empty value are both treated like a missing key.
    writeTheme(custom, QStringLiteral("Bad"), {{"FancyBarTextColor", "not a colour"}, {"FancyBarPressColor", ""}});
    loadThemeColors(custom);
    QCOMPARE(FancyBarTextColor, builtInThemeColor(QStringLiteral("FancyBarTextColor")));
    QCOMPARE(FancyBarPressColor, builtInThemeColor(QStringLiteral("FancyBarPressColor")));
}

// Forms an operator's theme file may take, read as they have always been read.
void tst_Theme::plainIniForms_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("background"); // AppBackgroundColor; "-" for the built-in one

    // The byte order mark must not hide the first section, the quotes keep the comma in the name,
    // and of the repeated key the later ff040506 wins over ff010203.
    QTest::newRow("byte order mark, CRLF, repeated section")
        << QByteArray("\xef\xbb\xbf[Name]\r\nThemeName=\"Quoted, with comma\"\r\n[Colors]\r\nAppBackgroundColor=ff010203\r\n"
                      "[Colors]\r\nAppBackgroundColor=ff040506\r\n")
        << "Quoted, with comma" << "ff040506";
    // Blanks around names, keys and unquoted values are dropped, as is the text behind a
    // semicolon, while the blanks inside the quotes stay. The first [Colors] is commented out, so
    // only the second one opens the section.
    QTest::newRow("blanks and comments")
        << QByteArray("  [ Name ] x\n ThemeName = \" padded \" ; note\n;[Colors]\n[Colors]\n AppBackgroundColor = ff010203 ;c\n")
        << " padded " << "ff010203";
    QTest::newRow("unquoted comma makes a list, no name") << QByteArray("[Name]\nThemeName=Blue, dark\n") << "" << "-";
    // The unclosed section still takes the name that follows, and a line without an equals sign is
    // skipped without harming the colour before it.
    QTest::newRow("section without its bracket") << QByteArray("[Name\nThemeName=N\n[Colors]\nAppBackgroundColor=ff010203\nstray line\n")
                                                 << "N" << "ff010203";
    // A doubled at sign at the start of a value stands for a single one, which keeps such names
    // apart from values like @Rect(...).
    QTest::newRow("doubled at sign") << QByteArray("[Name]\nThemeName=@@home\n") << "@home" << "-";
    // The e9 byte is not valid UTF-8 here and has to come out as the Latin-1 letter.
    QTest::newRow("Latin-1") << QByteArray("[Name]\nThemeName=Caf\xe9\n") << QString::fromLatin1("Caf\xe9") << "-";
    QTest::newRow("quotes across lines") << QByteArray("[Name]\nThemeName=\"two\nlines\"\n") << "two\nlines" << "-";
}

void tst_Theme::plainIniForms()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(QString, background);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("form.ini"));
    writeBytes(path, bytes);
    // Set up before both reads, so the name lookup and the colour load must each stay silent.
    ThemeLog log;
    QCOMPARE(themeName(path), name);
    loadThemeColors(path);
    const QColor expected = background == QLatin1String("-") ? builtInThemeColor(QStringLiteral("AppBackgroundColor"))
                                                             : QColor::fromRgba(background.toUInt(nullptr, 16));
    QCOMPARE(AppBackgroundColor, expected);
    QCOMPARE(log.lines(), 0);
}

void tst_Theme::damagedFileKeepsBuiltInColours_data()
{
    // The second column is a word the logged line must contain, which shows that the file was
    // refused for the expected cause.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    // QSettings would decode these values as serialised objects, and crashed on the first.
    QTest::newRow("serialised object, cut short") << QByteArray("[Colors\n=@Variant(\\0\0\0Ge18)", 27) << "serialised";
    // A valid colour stands before the bad value and must be dropped with it: AppBackgroundColor
    // ends as the built-in colour, not ff010203. The doubled backslashes put a backslash and a
    // digit into the file as text, not a NUL byte.
    QTest::newRow("serialised object after good colours")
        << QByteArray("[Name]\nThemeName=X\n[Colors]\nAppBackgroundColor=ff010203\n"
                      "FancyBarTextColor=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x18)\n")
        << "serialised";
    // Quotes around the value do not make it acceptable.
    QTest::newRow("quoted serialised object") << QByteArray("[Colors]\nAppBackgroundColor=\"@Rect(1 2 3 4)\"\n") << "serialised";
    // The content is a valid colour followed by one long comment, so only the size, 100037 bytes,
    // can cause the refusal.
    QTest::newRow("far too large") << QByteArray("[Colors]\nAppBackgroundColor=ff010203\n") + QByteArray(100000, ';')
                                   << "larger";
}

void tst_Theme::damagedFileKeepsBuiltInColours()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("damaged.ini"));
    writeBytes(path, bytes);
    // Loaded before the log starts, so its messages do not count. Any Light colour left over after
    // the damaged file would show up as a mismatch below.
    loadThemeColors(QStringLiteral(":/theme/lighttheme"));
    ThemeLog log;
    loadThemeColors(path);
    for (const QString &key : themeColorKeys())
        QVERIFY2(themeColor(key) == builtInThemeColor(key), qPrintable(key));
    // One line for the whole file, however many keys fall back.
    QCOMPARE(log.lines(), 1);
    QVERIFY2(log.last().contains(reason), qPrintable(log.last()));
    // Read after the count is checked, so whatever this call logs cannot disturb it. The name is
    // refused with the rest of the file, even in the row where ThemeName=X is well formed.
    QCOMPARE(themeName(path), QString());
}

void tst_Theme::setThemeStoresAndLoads()
{
    setTheme(QStringLiteral(":/theme/lighttheme"));
    QCOMPARE(store().value(QStringLiteral("theme")).toString(), QStringLiteral(":/theme/lighttheme"));
    QCOMPARE(currentTheme(), QStringLiteral(":/theme/lighttheme"));
    // Half-transparent black, the 80000000 of the Light row: alpha 0x80 is 128 of 255.
    QCOMPARE(FancyBarPressColor, QColor(0, 0, 0, 0x80));
    // Takes the theme from the stored setting, as a new start would.
    initTheme();
    QCOMPARE(FancyBarPressColor, QColor(0, 0, 0, 0x80));
}

void tst_Theme::emptyThemeSettingWithoutExternalDefault()
{
    // An empty entry is not the same as an absent one: it makes initTheme look for a default file
    // in the theme folder. That folder was removed beforehand, so the built-in colours stay.
    store().setValue(QStringLiteral("theme"), QString());
    initTheme();
    for (const QString &key : themeColorKeys())
        QCOMPARE(themeColor(key), builtInThemeColor(key));
}

void tst_Theme::emptyThemeSettingFindsExternalDefault()
{
    // The folder has to be made here because cleanup removes it after every case.
    QVERIFY(QDir().mkpath(themeFolder()));
    writeTheme(themeFolder() + QStringLiteral("/default.cptheme"), QStringLiteral("External"), {{"TinyTabSlideColor", "ff0000ff"}});
    writeTheme(themeFolder() + QStringLiteral("/other.ini"), QStringLiteral("Other"), {{"TinyTabSlideColor", "ff00ff00"}});
    store().setValue(QStringLiteral("theme"), QString());
    initTheme();
    // Blue comes from default.cptheme; green would mean that other.ini had been picked.
    QCOMPARE(TinyTabSlideColor, QColor(0, 0, 255));
}

void tst_Theme::themeFilesListsOnlyThemeFiles()
{
    // A folder whose name looks like a theme file, which must not be listed. Creating it also
    // creates the theme folder that the files below need.
    QVERIFY(QDir().mkpath(themeFolder() + QStringLiteral("/folder.ini")));
    writeTheme(themeFolder() + QStringLiteral("/a.ini"), QStringLiteral("A"), {});
    writeTheme(themeFolder() + QStringLiteral("/b.cptheme"), QStringLiteral("B"), {});
    writeTheme(themeFolder() + QStringLiteral("/.hidden.ini"), QStringLiteral("H"), {});
    writeTheme(themeFolder() + QStringLiteral("/c.txt"), QStringLiteral("C"), {});
    // The link points at a valid theme and has the right suffix, yet it is left out.
    QFile::link(themeFolder() + QStringLiteral("/a.ini"), themeFolder() + QStringLiteral("/link.ini"));
    QStringList names;
    for (const QFileInfo &info : themeFiles())
        names << info.fileName();
    // Sorted because the order of themeFiles is not part of what is tested. The dot sorts before
    // the letters.
    names.sort();
    QCOMPARE(names, QStringList({".hidden.ini", "a.ini", "b.cptheme"}));
}

void tst_Theme::galleryGrid()
{
    SkinDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Change Skin Center"));
    QCOMPARE(dialog.size(), QSize(800, 600));
    QCOMPARE(dialog.skinItems().size(), 16);
    QCOMPARE(dialog.tabWidget()->count(), 1);
    QCOMPARE(dialog.tabWidget()->tabText(0), QStringLiteral("All page"));
    // The grid is reached through the parent of the first skin item, as the dialog has no accessor
    // for it in use here.
    auto *grid = qobject_cast<QGridLayout *>(dialog.skinItems().first()->parentWidget()->layout());
    QVERIFY(grid);
    QCOMPARE(grid->spacing(), 15);
    int lastRow = 0;
    int inLastRow = 0;
    for (int n = 0; n < dialog.skinItems().size(); ++n) {
        // The -1 start values match no expected cell, so an item without a position in the grid
        // fails the comparison.
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(dialog.skinItems().at(n)), &row, &column, &rowSpan, &columnSpan);
        // Three items to a row, filled from left to right: item 4 sits in row 1, column 1, and
        // item 15, the last, in row 5, column 0.
        QCOMPARE(row, n / 3);
        QCOMPARE(column, n % 3);
        QVERIFY(dialog.skinItems().at(n)->pixmapName().startsWith(QLatin1String(":/skin/skin")));
        QCOMPARE(dialog.skinItems().at(n)->minimumHeight(), 150);
        // Entering a new row restarts the count, so after the loop inLastRow holds the items of
        // the last row only: 16 items make five full rows and one item in the sixth.
        if (row > lastRow) {
            lastRow = row;
            inLastRow = 0;
        }
        ++inLastRow;
    }
    QCOMPARE(lastRow + 1, 6);
    QCOMPARE(inLastRow, 1);
}

void tst_Theme::gallerySelection_data()
{
    QTest::addColumn<QString>("stored");
    // An empty value means the first skin of the gallery, whatever its name. It is the fallback
    // for an empty setting and for a stored skin the gallery does not offer.
    QTest::addColumn<QString>("selected");
    QTest::newRow("empty setting") << QString() << QString();
    QTest::newRow("no longer built in") << ":/skin/skin14" << QString();
    QTest::newRow("stored skin") << ":/skin/skin5" << ":/skin/skin5";
}

void tst_Theme::gallerySelection()
{
    QFETCH(QString, stored);
    QFETCH(QString, selected);
    // Stored before the dialog is built, so the selection comes from the setting and not from a
    // click.
    store().setValue(QStringLiteral("skin"), stored);
    SkinDialog dialog;
    const QString expected = selected.isEmpty() ? dialog.skinItems().first()->pixmapName() : selected;
    QCOMPARE(dialog.selectedItem()->pixmapName(), expected);
    int marked = 0;
    for (QCanpool::SkinItem *item : dialog.skinItems())
        marked += item->isSelected() ? 1 : 0;
    // Exactly one item may carry the mark, so a fallback that also left another one marked would
    // fail.
    QCOMPARE(marked, 1);
    QVERIFY(dialog.selectedItem()->isSelected());
}

void tst_Theme::clickingSkins()
{
    SkinDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy changed(&dialog, &SkinDialog::skinChanged);
    QCanpool::SkinItem *first = dialog.skinItems().at(0);
    QCanpool::SkinItem *third = dialog.skinItems().at(2);
    QTest::mouseClick(first, Qt::LeftButton);
    // The setting is empty, so the first skin is already selected, and clicking it again must not
    // announce a change.
    QCOMPARE(changed.count(), 0);
    QTest::mouseClick(third, Qt::LeftButton);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), third->pixmapName());
    // The click is stored at once, without the dialog being closed or confirmed.
    QCOMPARE(store().value(QStringLiteral("skin")).toString(), third->pixmapName());
    QVERIFY(third->isSelected());
    QVERIFY(!first->isSelected());
    QCOMPARE(dialog.selectedItem(), third);
}

void tst_Theme::themeComboListsBuiltInsOnly()
{
    QVERIFY(QDir().mkpath(themeFolder()));
    // Placed in the theme folder to show that the combo box does not offer external files,
    // although themeFiles lists them.
    writeTheme(themeFolder() + QStringLiteral("/extra.ini"), QStringLiteral("Extra"), {});
    setTheme(QStringLiteral(":/theme/lighttheme"));
    SkinDialog dialog;
    QComboBox *combo = dialog.themeComboBox();
    QStringList texts;
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i) {
        texts << combo->itemText(i);
        // The item data is the bare name, such as lighttheme, whereas the setting holds the full
        // path :/theme/lighttheme; the dialog has to convert between the two.
        entries << combo->itemData(i).toString();
    }
    texts.sort();
    entries.sort();
    QCOMPARE(texts, QStringList({"Classic", "Dark", "Light"}));
    QCOMPARE(entries, QStringList({"darktheme", "defaulttheme", "lighttheme"}));
    QCOMPARE(combo->currentText(), QStringLiteral("Light"));
}

void tst_Theme::choosingDarkStoresAndLoads()
{
    SkinDialog dialog;
    QComboBox *combo = dialog.themeComboBox();
    QCOMPARE(combo->currentText(), QStringLiteral("Classic"));
    QSignalSpy changed(&dialog, &SkinDialog::themeChanged);
    // Moves away from Classic, so the index really changes; setting the current index again would
    // emit no signal.
    combo->setCurrentIndex(combo->findText(QStringLiteral("Dark")));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(store().value(QStringLiteral("theme")).toString(), QStringLiteral(":/theme/darktheme"));
    QCOMPARE(FancyBarBackgroundColor, QColor(0, 0, 0, 0x14));
    // QColor takes alpha last while the theme file writes it first, so this is the file's
    // 640064c8.
    QCOMPARE(TinyTabNormalColor, QColor(0, 0x64, 0xc8, 0x64));
}

void tst_Theme::styleCombo()
{
    // The stored number is the index in the combo box: 2 selects Merged Style. It has to be stored
    // before the dialog is built.
    store().setValue(QStringLiteral("style"), 2);
    QCOMPARE(SkinDialog::readStyle(), 2);
    SkinDialog dialog;
    QComboBox *combo = dialog.styleComboBox();
    QCOMPARE(combo->count(), 4);
    QCOMPARE(combo->itemText(0), QStringLiteral("Window Style"));
    QCOMPARE(combo->itemText(1), QStringLiteral("Classic Style"));
    QCOMPARE(combo->itemText(2), QStringLiteral("Merged Style"));
    QCOMPARE(combo->itemText(3), QStringLiteral("Dialog Style"));
    QCOMPARE(combo->currentIndex(), 2);
    QSignalSpy changed(&dialog, &SkinDialog::styleChanged);
    combo->setCurrentIndex(3);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 3);
    // readStyle is static and reads the store, so this shows that the new choice was saved and not
    // merely signalled.
    QCOMPARE(SkinDialog::readStyle(), 3);
}

// Provides the full QApplication that the dialog's widgets need.
QTEST_MAIN(tst_Theme)
#include "tst_Theme.moc"

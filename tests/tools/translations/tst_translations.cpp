/*
 * Checks translation catalogs from two sides: the .qm files under :/qm and the CMake script that
 * refreshes .ts files from source code. The catalog tests install translators and compare what
 * SampleTexts and QCoreApplication::translate return, so they share the application's translator
 * list. The refresh tests build a small source tree and hand-written catalogs in a temporary
 * directory, run the script through runRefresh, then read the resulting XML back with findEntry.
 * Expected Chinese text goes through utf8.
 */
#include "CustomStyleConfig.h"
#include "SampleTexts.h"

#include <QApplication>
#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {

// Decodes explicitly as UTF-8, so the expected Chinese text doesn't depend on the locale's 8-bit
// encoding.
QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// Result of one lookup. A missing message leaves found false and texts empty, while a message with
// an empty translation has found true and texts holding one empty string; the refresh checks rely
// on that difference.
struct Entry
{
    // One item for a plain message, or one per numerusform for a plural message.
    QStringList texts;
    // The translation element's type attribute, such as "unfinished". It is empty when the
    // attribute is absent, which is how a finished translation is stored.
    QString type;
    bool found = false;
};

// The translation of (context, source) in a .ts file.
Entry findEntry(const QString &fileName, const QString &context, const QString &source)
{
    Entry entry;
    QFile file(fileName);
    QDomDocument document;
    // An unreadable file or malformed XML looks the same to the caller as a message that isn't
    // there: found stays false.
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return entry;
    for (QDomElement c = document.documentElement().firstChildElement("context"); !c.isNull();
         c = c.nextSiblingElement("context")) {
        if (c.firstChildElement("name").text() != context)
            continue;
        for (QDomElement m = c.firstChildElement("message"); !m.isNull(); m = m.nextSiblingElement("message")) {
            if (m.firstChildElement("source").text() != source)
                continue;
            const QDomElement t = m.firstChildElement("translation");
            entry.found = true;
            entry.type = t.attribute("type");
            for (QDomElement f = t.firstChildElement("numerusform"); !f.isNull(); f = f.nextSiblingElement("numerusform"))
                entry.texts << f.text();
            // Without numerusform children the text sits directly in the translation element. This
            // append runs even when that text is empty, so an empty translation still yields one
            // item.
            if (entry.texts.isEmpty())
                entry.texts << t.text();
        }
    }
    return entry;
}

// Replaces any previous content. A failed open or a short write gives false; the directory has to
// exist already, since opening a file doesn't create it.
bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

class tst_translations : public QObject
{
    Q_OBJECT

private slots:
    void compiledCatalogs_data();
    void compiledCatalogs();
    void qtCatalogsSelfContained_data();
    void qtCatalogsSelfContained();
    void installedThroughStyleConfig();
    void refreshFromCode();
    void refreshFailsOnDamagedCatalog();

private:
    // Declared outside the slots section, so Qt Test doesn't run it as a test.
    bool runRefresh(const QString &sources, const QString &tsDir, QString *output);
};

// Qt Test pairs this with compiledCatalogs by the _data suffix. The values in each row follow the
// addColumn order, and the column names and types must match the QFETCH lines.
void tst_translations::compiledCatalogs_data()
{
    QTest::addColumn<QString>("catalog");
    QTest::addColumn<QString>("network");
    QTest::addColumn<QString>("saveFailed");
    QTest::addColumn<QString>("emptyUser");
    QTest::addColumn<QString>("threeWindows");

    QTest::newRow("English") << ":/qm/krtest_en_US" << "Network Settings" << "Failed to save the scene!"
                             << "User name cannot be empty!" << "3 windows";
    QTest::newRow("simplified") << ":/qm/krtest_zh_CN" << utf8("网络设置") << utf8("保存场景失败！")
                                << utf8("用户名不能为空！") << utf8("3 个窗口");
    QTest::newRow("traditional") << ":/qm/krtest_zh_HK" << utf8("網絡設置") << utf8("保存場景失敗！")
                                 << utf8("用户名不能為空！") << utf8("3 個窗口");
}

void tst_translations::compiledCatalogs()
{
    QFETCH(QString, catalog);
    QFETCH(QString, network);
    QFETCH(QString, saveFailed);
    QFETCH(QString, emptyUser);
    QFETCH(QString, threeWindows);

    // A fresh translator for each row, removed again at the end, keeps one language from answering
    // for the next.
    QTranslator translator;
    QVERIFY2(translator.load(catalog), qPrintable(catalog));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QCOMPARE(SampleTexts::networkSettings(), network);
    QCOMPARE(SampleTexts::saveFailed(), saveFailed);
    QCOMPARE(SampleTexts::emptyUserName(), emptyUser);
    // The count both selects the plural form and replaces %n, so 3 gives "3 windows" in English
    // and "3 个窗口" in simplified Chinese.
    QCOMPARE(SampleTexts::windowCount(3), threeWindows);
    QCoreApplication::removeTranslator(&translator);
}

void tst_translations::qtCatalogsSelfContained_data()
{
    QTest::addColumn<QString>("catalog");
    QTest::addColumn<QString>("save");

    QTest::newRow("qt zh_CN") << ":/qm/qt_zh_CN" << utf8("保存");
    QTest::newRow("qt zh_HK") << ":/qm/qt_zh_HK" << utf8("儲存");
    QTest::newRow("qt_widgets zh_CN") << ":/qm/qt_widgets_zh_CN" << utf8("保存");
    QTest::newRow("qt_widgets zh_HK") << ":/qm/qt_widgets_zh_HK" << utf8("儲存");
}

// Installs each Qt catalog by itself, so the text has to come from that very file. If the catalog
// lacked the entry, translate would return the source "Save" and the comparison would fail.
void tst_translations::qtCatalogsSelfContained()
{
    QFETCH(QString, catalog);
    QFETCH(QString, save);

    QTranslator translator;
    QVERIFY2(translator.load(catalog), qPrintable(catalog));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Save"), save);
    QCoreApplication::removeTranslator(&translator);
}

// The start-up path: the catalogs are installed by name through the style library.
void tst_translations::installedThroughStyleConfig()
{
    CustomStyleConfig *config = CustomStyleConfig::getInstance();
    // Each prefix is completed with the language, for example ":/qm/qt_" becomes ":/qm/qt_zh_HK".
    // All four are loaded before anything is compared, so the checks below also show that a later
    // catalog doesn't displace an earlier one.
    for (const char *prefix : {":/qm/qt_", ":/qm/qt_widgets_", ":/qm/qcanpool_", ":/qm/krtest_"})
        config->loadLanguage(QString::fromLatin1(prefix) + QStringLiteral("zh_HK"));
    QCOMPARE(SampleTexts::networkSettings(), utf8("網絡設置"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Save"), utf8("儲存"));

    // Loading English after zh_HK must change the answer for the same source text: the most
    // recently loaded catalog wins.
    config->loadLanguage(QStringLiteral(":/qm/krtest_en_US"));
    QCOMPARE(SampleTexts::networkSettings(), QStringLiteral("Network Settings"));
}

// Runs the update script in CMake's script mode and reports success only for a normal exit with
// code 0; a failed start, a timeout or a crash gives false. The output pointer must be valid, and
// its string is overwritten on every call.
bool tst_translations::runRefresh(const QString &sources, const QString &tsDir, QString *output)
{
    QProcess process;
    // Puts error output into the same stream as standard output, so one string holds warnings and
    // failure details alike.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The -D definitions come before -P because CMake requires that order for a script to see
    // them. The KR_ macros must expand to string literals, as they are joined to their neighbours
    // at compile time.
    process.start(QStringLiteral(KR_CMAKE),
                  {QStringLiteral("-DLUPDATE=" KR_LUPDATE), QStringLiteral("-DLCONVERT=" KR_LCONVERT),
                   QStringLiteral("-DTSDERIVE=" KR_TSDERIVE), QStringLiteral("-DSOURCES=") + sources,
                   QStringLiteral("-DTS_DIR=") + tsDir, QStringLiteral("-DCATALOG=demo"), QStringLiteral("-P"),
                   QStringLiteral(KR_UPDATE_SCRIPT)});
    // Waits at most 120000 ms, that is two minutes.
    const bool finished = process.waitForFinished(120000);
    *output = QString::fromLocal8Bit(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void tst_translations::refreshFromCode()
{
    // The skip comes before any file is created and leaves the test function at once.
    if (QStandardPaths::findExecutable(QStringLiteral("opencc")).isEmpty())
        QSKIP("opencc is not installed");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString sources = dir.filePath(QStringLiteral("code"));
    const QString tsDir = dir.filePath(QStringLiteral("translations"));
    // Both directories must exist before the copies and writeFile calls below, which don't create
    // them.
    QVERIFY(QDir().mkpath(sources));
    QVERIFY(QDir().mkpath(tsDir));
    QVERIFY(QFile::copy(QStringLiteral(KR_SAMPLE_SOURCE), sources + QStringLiteral("/SampleTexts.cpp")));
    QVERIFY(QFile::copy(QStringLiteral(KR_SAMPLE_HEADER), sources + QStringLiteral("/SampleTexts.h")));

    // Existing catalogs: a person's English text, a person's Chinese text for an
    // English source, a stale zh_HK text and a message the code no longer has.
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"%1\">\n"
                            "<context>\n    <name>SampleTexts</name>\n";
    // Closes the context and TS elements opened by head, so every catalog is head, its own
    // messages, then tail. The deleted message is thereby in all three.
    const QByteArray tail = "    <message>\n        <source>已删除的文本</source>\n        <translation>Removed</translation>\n"
                            "    </message>\n</context>\n</TS>\n";
    // The English catalog also has the translation of an older, similar text,
    // which must not be taken as a guess for the new one.
    QVERIFY(writeFile(tsDir + "/demo_en_US.ts",
                      QByteArray(head).replace("%1", "en_US")
                          + "    <message>\n        <source>网络设置</source>\n"
                            "        <translation>Network Settings</translation>\n    </message>\n"
                            "    <message>\n        <source>保存场景失败</source>\n"
                            "        <translation>Scene save failed</translation>\n    </message>\n"
                          + tail));
    // A left-over unfinished text for a Chinese source gives way to the source.
    QVERIFY(writeFile(tsDir + "/demo_zh_CN.ts",
                      QByteArray(head).replace("%1", "zh_CN")
                          + "    <message>\n        <source>User name cannot be empty!</source>\n"
                            "        <translation>用户名不能为空！</translation>\n    </message>\n"
                            "    <message>\n        <source>网络设置</source>\n"
                            "        <translation type=\"unfinished\">旧文本</translation>\n    </message>\n"
                            "    <message>\n        <source>Connection failed!</source>\n"
                            "        <translation type=\"unfinished\">连接失败</translation>\n    </message>\n"
                          + tail));
    // Both texts here are marked finished, yet the refresh must replace them: zh_HK is derived
    // from the simplified text and not edited by hand.
    QVERIFY(writeFile(tsDir + "/demo_zh_HK.ts",
                      QByteArray(head).replace("%1", "zh_HK")
                          + "    <message>\n        <source>网络设置</source>\n"
                            "        <translation>old</translation>\n    </message>\n"
                            "    <message>\n        <source>Connection failed!</source>\n"
                            "        <translation>stale</translation>\n    </message>\n"
                          + tail));

    QString output;
    QVERIFY2(runRefresh(sources, tsDir, &output), qPrintable(output));
    // The English catalog lacks two Chinese-source texts; the refresh says so.
    QVERIFY2(output.contains(utf8("no English translation for SampleTexts \"保存场景失败！\"")), qPrintable(output));

    const QString en = tsDir + "/demo_en_US.ts";
    const QString cn = tsDir + "/demo_zh_CN.ts";
    const QString hk = tsDir + "/demo_zh_HK.ts";
    const QString ctx = QStringLiteral("SampleTexts");

    QCOMPARE(findEntry(en, ctx, utf8("网络设置")).texts, QStringList{"Network Settings"});
    QCOMPARE(findEntry(en, ctx, utf8("网络设置")).type, QString());
    // The source differs from the older one only by the final "！". The entry must still come out
    // unfinished and empty, not filled with "Scene save failed".
    const Entry enSave = findEntry(en, ctx, utf8("保存场景失败！"));
    QCOMPARE(enSave.type, QStringLiteral("unfinished"));
    QCOMPARE(enSave.texts, QStringList{QString()});
    QVERIFY(!findEntry(en, ctx, utf8("保存场景失败")).found);
    for (const QString &file : {en, cn, hk})
        QVERIFY2(!findEntry(file, ctx, utf8("已删除的文本")).found, qPrintable(file));

    // For a Chinese source the simplified catalog repeats the source as a finished text, so "旧文本"
    // is gone and the type is empty.
    const Entry cnNetwork = findEntry(cn, ctx, utf8("网络设置"));
    QCOMPARE(cnNetwork.texts, QStringList{utf8("网络设置")});
    QCOMPARE(cnNetwork.type, QString());
    QCOMPARE(findEntry(cn, ctx, "User name cannot be empty!").texts, QStringList{utf8("用户名不能为空！")});
    // Chinese has a single plural form, hence one item, and %n stays a placeholder in the catalog.
    QCOMPARE(findEntry(cn, ctx, utf8("%n 个窗口")).texts, QStringList{utf8("%n 个窗口")});

    const Entry hkNetwork = findEntry(hk, ctx, utf8("网络设置"));
    QCOMPARE(hkNetwork.texts, QStringList{utf8("網絡設置")});
    QCOMPARE(hkNetwork.type, QString());
    QCOMPARE(findEntry(hk, ctx, utf8("保存场景失败！")).texts, QStringList{utf8("保存場景失敗！")});
    // The source is English, so this text can only come from the finished zh_CN translation, with
    // 为 converted to 為.
    QCOMPARE(findEntry(hk, ctx, "User name cannot be empty!").texts, QStringList{utf8("用户名不能為空！")});
    QCOMPARE(findEntry(hk, ctx, utf8("%n 个窗口")).texts, QStringList{utf8("%n 個窗口")});
    // An unconfirmed simplified guess is not handed on, and no stale text survives.
    const Entry hkFailed = findEntry(hk, ctx, "Connection failed!");
    // zh_CN holds "连接失败" only as unfinished, so zh_HK gets neither its conversion nor the former
    // "stale", just an empty unfinished entry.
    QCOMPARE(hkFailed.type, QStringLiteral("unfinished"));
    QCOMPARE(hkFailed.texts, QStringList{QString()});

    // A second refresh changes nothing.
    QFile cnFile(cn), hkFile(hk);
    QVERIFY(cnFile.open(QIODevice::ReadOnly) && hkFile.open(QIODevice::ReadOnly));
    const QByteArray cnBefore = cnFile.readAll(), hkBefore = hkFile.readAll();
    // Closed so the script can rewrite the files, and so that reopening reads the new content from
    // the start.
    cnFile.close();
    hkFile.close();
    QVERIFY2(runRefresh(sources, tsDir, &output), qPrintable(output));
    QVERIFY(cnFile.open(QIODevice::ReadOnly) && hkFile.open(QIODevice::ReadOnly));
    QCOMPARE(cnFile.readAll(), cnBefore);
    QCOMPARE(hkFile.readAll(), hkBefore);
}

// The catalog's context and TS elements are never closed, so it isn't well-formed XML. The refresh
// must report failure through its exit status instead of carrying on; the output is printed if it
// succeeds.
void tst_translations::refreshFailsOnDamagedCatalog()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString sources = dir.filePath(QStringLiteral("code"));
    const QString tsDir = dir.filePath(QStringLiteral("translations"));
    QVERIFY(QDir().mkpath(sources));
    QVERIFY(QDir().mkpath(tsDir));
    QVERIFY(QFile::copy(QStringLiteral(KR_SAMPLE_SOURCE), sources + QStringLiteral("/SampleTexts.cpp")));
    QVERIFY(writeFile(tsDir + "/demo_zh_CN.ts", "<TS version=\"2.1\" language=\"zh_CN\"><context>"));

    QString output;
    QVERIFY2(!runRefresh(sources, tsDir, &output), qPrintable(output));
}

// Supplies main, which creates the application object that installing translators needs and runs
// the test slots in declaration order. The moc include follows because the Q_OBJECT class is
// defined in this .cpp file.
QTEST_MAIN(tst_translations)
#include "tst_translations.moc"

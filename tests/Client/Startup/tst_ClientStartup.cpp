/*
 * Checks the helpers the client uses at start-up and at its end one by one, calling ClientStartup
 * directly instead of running the client. Slots ending in _data supply the rows for the slot of
 * the same name. Files are made in temporary folders, and the restart case has finish launch a
 * small shell script that leaves a countable trace there. The working folder is state shared by
 * all slots, so the case that changes it puts it back.
 */
#include "ClientTestEnv.h"

#include "Startup/AppExit.h"
#include "Startup/ClientStartup.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_ClientStartup : public QObject
{
    Q_OBJECT

private slots:
    void languageCode_data();
    void languageCode();
    void catalogOrder();
    void styleSheetCutAtNul_data();
    void styleSheetCutAtNul();
    void classicSheetIsBuiltIn();
    void missingSheetDoesNotOpen();
    void dataFolderBecomesWorkingFolder();
    void crashDumpFolder();
    void restartStartsExactlyOneProcess();
    void otherExitCodesAreReturned_data();
    void otherExitCodesAreReturned();
    void resourcesOfTheWindow_data();
    void resourcesOfTheWindow();
};

// A stored -1 follows the system locale; 0, 1 and 2 are fixed choices that ignore it. System zh_TW
// gives English although stored Traditional gives zh_HK, and numbers outside the known range, 5 or
// -2, fall back to English even on a zh_CN system.
void tst_ClientStartup::languageCode_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("system zh_CN") << -1 << "zh_CN" << "zh_CN";
    QTest::newRow("system zh_HK") << -1 << "zh_HK" << "zh_HK";
    QTest::newRow("system zh_TW is English") << -1 << "zh_TW" << "en_US";
    QTest::newRow("system de_DE is English") << -1 << "de_DE" << "en_US";
    QTest::newRow("stored English") << 0 << "zh_CN" << "en_US";
    QTest::newRow("stored Simplified") << 1 << "en_US" << "zh_CN";
    QTest::newRow("stored Traditional") << 2 << "en_US" << "zh_HK";
    QTest::newRow("stored 5 is English") << 5 << "zh_CN" << "en_US";
    QTest::newRow("stored -2 is English") << -2 << "zh_CN" << "en_US";
}

void tst_ClientStartup::languageCode()
{
    QFETCH(int, stored);
    QFETCH(QString, locale);
    QFETCH(QString, suffix);
    // Only the suffix at the end of the chain is compared, so the numeric code passed between the
    // two calls may change without failing this test.
    QCOMPARE(ClientStartup::languageSuffix(ClientStartup::languageCode(stored, locale)), suffix);
}

void tst_ClientStartup::catalogOrder()
{
    // The lists are compared element by element, so a prefix that moves fails just as a missing
    // one does.
    QCOMPARE(ClientStartup::catalogPrefixes(),
             (QStringList{":/qm/qt_", ":/qm/qt_widgets_", ":/qm/qcanpool_", ":/qm/libs_", ":/qm/app_"}));
}

void tst_ClientStartup::styleSheetCutAtNul_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("sheet");
    QTest::newRow("plain") << QByteArray("QWidget { color: red; }") << "QWidget { color: red; }";
    // The explicit length is needed because a plain literal would end at the first NUL. The 25
    // bytes are 9 before the NUL, the NUL itself, 14 after it and the literal's own terminator.
    QTest::newRow("nul in the middle") << QByteArray("QLabel {}\0QPushButton {}", 25) << "QLabel {}";
    // A lone e9 byte is not valid UTF-8, so this row fails if the sheet is decoded as UTF-8.
    QTest::newRow("latin-1") << QByteArray("/* \xe9 */") << QString::fromLatin1("/* \xe9 */");
    // An empty file still counts as opened; only a missing one clears the flag, as
    // missingSheetDoesNotOpen checks.
    QTest::newRow("empty") << QByteArray() << "";
}

void tst_ClientStartup::styleSheetCutAtNul()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, sheet);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("sheet.qss")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the buffered bytes before the sheet is opened again by name.
    file.close();
    bool ok = false;
    QCOMPARE(ClientStartup::readStyleSheet(file.fileName(), &ok), sheet);
    QVERIFY(ok);
}

void tst_ClientStartup::classicSheetIsBuiltIn()
{
    bool ok = false;
    const QString sheet = ClientStartup::readStyleSheet(QStringLiteral(":/qss/classic"), &ok);
    QVERIFY(ok);
    QVERIFY(sheet.contains(QStringLiteral("QPushButton")));
    QVERIFY(!sheet.contains(QChar(0)));
}

void tst_ClientStartup::missingSheetDoesNotOpen()
{
    // Starts as true so that the call itself has to clear it.
    bool ok = true;
    QVERIFY(ClientStartup::readStyleSheet(QStringLiteral(":/qss/none"), &ok).isEmpty());
    QVERIFY(!ok);
}

void tst_ClientStartup::dataFolderBecomesWorkingFolder()
{
    // Kept so that later slots do not run inside the data folder.
    const QString previous = QDir::currentPath();
    const QString folder = ClientStartup::enterDataFolder();
    QVERIFY(!folder.isEmpty());
    QVERIFY(QDir::isAbsolutePath(folder));
    QCOMPARE(QDir::currentPath(), folder);
    QCOMPARE(folder, QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).absolutePath());
    QVERIFY(folder.contains(QStringLiteral("KR-ZOV")));
    QDir::setCurrent(previous);
}

void tst_ClientStartup::crashDumpFolder()
{
    // An existing program folder yields the relative name "crashes"; one that does not exist
    // yields an absolute path below the per-user data folder.
    QTemporaryDir program;
    QCOMPARE(ClientStartup::crashDumpFolder(program.path()), QStringLiteral("crashes"));
    const QString fallback = ClientStartup::crashDumpFolder(program.filePath(QStringLiteral("missing")));
    QVERIFY(QDir::isAbsolutePath(fallback));
    QVERIFY(fallback.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)));
    QVERIFY(fallback.endsWith(QStringLiteral("/crashes")));
}

void tst_ClientStartup::restartStartsExactlyOneProcess()
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("started"));
    const QString script = dir.filePath(QStringLiteral("program.sh"));
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The script appends its argument count, so two starts would leave "0\n0\n" and a start with
    // one argument would leave "1\n".
    file.write(QStringLiteral("#!/bin/sh\necho \"$#\" >> '%1'\n").arg(marker).toUtf8());
    file.close();
    // A newly created file is not executable; without this the restart could not run the script.
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QCOMPARE(ClientStartup::finish(AppExit::RestartExitCode, nullptr, script), 0);
    QTRY_VERIFY(QFile::exists(marker));
    // The marker appears as soon as the shell opens it. The pause lets the line be written and
    // gives a second process time to show itself.
    QTest::qWait(200);
    QFile started(marker);
    QVERIFY(started.open(QIODevice::ReadOnly));
    // One line: one process, started without arguments.
    QCOMPARE(started.readAll(), QByteArray("0\n"));
}

void tst_ClientStartup::otherExitCodesAreReturned_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("0") << 0;
    QTest::newRow("1") << 1;
    // The neighbour of the restart code 773, so a comparison that is off by one shows here.
    QTest::newRow("772") << 772;
}

void tst_ClientStartup::otherExitCodesAreReturned()
{
    QFETCH(int, code);
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("started"));
    QCOMPARE(ClientStartup::finish(code, nullptr, QStringLiteral("/bin/touch")), code);
    QTest::qWait(50);
    QVERIFY(!QFile::exists(marker));
}

void tst_ClientStartup::resourcesOfTheWindow_data()
{
    QTest::addColumn<QString>("path");
    for (const char *path : {":/logo", ":/mode/edit", ":/mode/refer", ":/mode/graph", ":/mode/audio", ":/mode/explorer",
                             ":/mode/UserManage", ":/mode/NetWork", ":/mode/Reset", ":/mode/Other", ":/mode/Version",
                             ":/icons/ver_on", ":/icons/warn"})
        QTest::newRow(path) << QString::fromLatin1(path);
}

void tst_ClientStartup::resourcesOfTheWindow()
{
    QFETCH(QString, path);
    // An image is null both when the resource is absent and when its data cannot be decoded. The
    // paths have no suffix, so the format is found from the content.
    QVERIFY(!QImage(path).isNull());
}

KR_CLIENT_TEST_MAIN(tst_ClientStartup)
#include "tst_ClientStartup.moc"

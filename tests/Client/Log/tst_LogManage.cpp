/*
 * Checks the client's file log from outside: how it prunes its folder, formats a line, and decides
 * when text reaches the disk. The log is installed once, into a temporary folder, and the tests
 * then share that one running log and its current file. Formatting and file names are checked by
 * direct calls; writing is checked by logging through Qt and reading the file back. Since a fatal
 * message ends the process, that case starts this same program again as a child, which an
 * environment variable steers into a short branch of main().
 */
#include "Log/LogManage.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A file that cannot be opened gives a null string, so a caller's contains() simply fails and a
// polling check can try again.
QString readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Sorting by name also sorts by age here, because the names begin with date and time. Folders are
// left out even if their name ends in .log.
QStringList logFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name);
}

} // namespace

class tst_LogManage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startPrunesToElevenOwnFiles();
    void lineFormat_data();
    void lineFormat();
    void placeholdersInTextStayUnchanged();
    void writtenAtTheNextFlush();
    void criticalWrittenAtOnce();
    void fatalWrittenBeforeAbort();
    void installTwiceKeepsOneFile();
    void fileNamePattern_data();
    void fileNamePattern();

private:
    QTemporaryDir m_dir;
    QString m_logFolder;
};

void tst_LogManage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // This must come before install(): the test expects the log in a "log" folder below the
    // current directory.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    m_logFolder = m_dir.filePath(QStringLiteral("log"));
    QVERIFY(QDir().mkpath(m_logFolder));
    // Seeds twelve old files, 20240101_000000.log to 20240101_000011.log. The counter is padded to
    // two digits, so i = 7 gives "07" and name order stays time order.
    for (int i = 0; i < 12; ++i) {
        QFile file(QStringLiteral("%1/20240101_0000%2.log").arg(m_logFolder).arg(i, 2, 10, QLatin1Char('0')));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Not one of the writer's files: never counted, never removed.
    QFile notes(m_logFolder + QStringLiteral("/notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();
    QVERIFY(QDir().mkpath(m_logFolder + QStringLiteral("/archive")));

    LogManage::install();
}

void tst_LogManage::startPrunesToElevenOwnFiles()
{
    const QStringList files = logFiles(m_logFolder);
    // Twelve seeded files less the two oldest leave ten, and the file opened by install() makes
    // eleven.
    QCOMPARE(files.size(), 11);
    QVERIFY(!files.contains(QStringLiteral("20240101_000000.log")));
    QVERIFY(!files.contains(QStringLiteral("20240101_000001.log")));
    QVERIFY(files.contains(QStringLiteral("20240101_000002.log")));
    QVERIFY(QFile::exists(m_logFolder + QStringLiteral("/notes.txt")));
    QVERIFY(QFileInfo(m_logFolder + QStringLiteral("/archive")).isDir());
    const QString current = LogManage::currentFilePath();
    QVERIFY(!current.isEmpty());
    QCOMPARE(QFileInfo(current).absolutePath(), QFileInfo(m_logFolder).absoluteFilePath());
    QVERIFY(LogManage::isLogFileName(QFileInfo(current).fileName()));
}

void tst_LogManage::lineFormat_data()
{
    // The type travels as an int so that a row can also carry 17, which is no QtMsgType value.
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<QString>("expected");
    QTest::newRow("debug") << int(QtDebugMsg) << QByteArray("src\\Client\\Login\\LoginWidget.cpp")
                           << QByteArray("void LoginWidget::on_pushButtonLogin_clicked()") << "[debug] LoginWidget.cpp 42 on_pushButtonLogin_clicked: text";
    QTest::newRow("info") << int(QtInfoMsg) << QByteArray("a.cpp") << QByteArray("int A::b(int)") << "[info ] a.cpp 42 b: text";
    QTest::newRow("warning") << int(QtWarningMsg) << QByteArray("/work/src/x/Page.cpp") << QByteArray("void Page::refresh()") << "[warn ] Page.cpp 42 refresh: text";
    QTest::newRow("critical") << int(QtCriticalMsg) << QByteArray("C:/src\\mixed/Box.cpp") << QByteArray("static int MessageBoxDialog::critical(QWidget*)") << "[err  ] Box.cpp 42 critical: text";
    QTest::newRow("fatal") << int(QtFatalMsg) << QByteArray("b.cpp") << QByteArray("void B::c()") << "[fatal] b.cpp 42 c: text";
    // Without "::" the whole text before the parenthesis stays, return type included: "int main".
    QTest::newRow("free function") << int(QtDebugMsg) << QByteArray("main.cpp") << QByteArray("int main(int, char**)") << "[debug] main.cpp 42 int main: text";
    QTest::newRow("no parenthesis") << int(QtDebugMsg) << QByteArray("m.cpp") << QByteArray("ns::thing") << "[debug] m.cpp 42 thing: text";
    // The cut comes after the first "::" and before the "(", so "void A::B::c(std::string)" gives
    // "B::c" and the "::" among the parameters plays no part.
    QTest::newRow("nested scope") << int(QtDebugMsg) << QByteArray("n.cpp") << QByteArray("void A::B::c(std::string)") << "[debug] n.cpp 42 B::c: text";
    QTest::newRow("unknown type") << 17 << QByteArray("u.cpp") << QByteArray("void U::v()") << "[] u.cpp 42 v: text";
}

void tst_LogManage::lineFormat()
{
    QFETCH(int, type);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, function);
    QFETCH(QString, expected);
    // The context keeps only the raw pointers, so the fetched byte arrays must outlive it.
    const QMessageLogContext context(file.constData(), 42, function.constData(), "default");
    const QString line = LogManage::formatLine(QtMsgType(type), context, QStringLiteral("text"));
    QVERIFY(line.endsWith(QLatin1Char('\n')));
    const QRegularExpression time(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3} "));
    QVERIFY2(time.match(line).hasMatch(), qPrintable(line));
    // The time stamp has 23 characters (10 for the date, a space, 12 for the time with
    // milliseconds) and a space follows, so the level starts at position 24.
    QCOMPARE(line.mid(24), expected + QLatin1Char('\n'));
}

void tst_LogManage::placeholdersInTextStayUnchanged()
{
    const QMessageLogContext context("p.cpp", 1, "void P::q()", "default");
    // A message pasted in before further arg() calls would have its own %1 replaced; the text must
    // come through as data.
    const QString line = LogManage::formatLine(QtWarningMsg, context, QStringLiteral("value %1 and %2 stay"));
    QVERIFY(line.endsWith(QStringLiteral("q: value %1 and %2 stay\n")));
}

void tst_LogManage::writtenAtTheNextFlush()
{
    QMessageLogger("src/Client/Page.cpp", 77, "void Page::debugLine()").debug("debug line %s", "%1");
    const QString current = LogManage::currentFilePath();
    // The retry macro runs the event loop while it waits, which lets the flush happen; a plain
    // read straight after the call could come too early.
    QTRY_VERIFY_WITH_TIMEOUT(readAll(current).contains(QStringLiteral("[debug] Page.cpp 77 debugLine: debug line %1\n")), 2000);
}

void tst_LogManage::criticalWrittenAtOnce()
{
    const QString current = LogManage::currentFilePath();
    QMessageLogger("x.cpp", 5, "void X::crit()").critical("critical now");
    // No event has run since: the timer could not have flushed.
    QVERIFY(readAll(current).contains(QStringLiteral("[err  ] x.cpp 5 crit: critical now\n")));
}

void tst_LogManage::fatalWrittenBeforeAbort()
{
    QTemporaryDir probeDir;
    QVERIFY(probeDir.isValid());
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KR_LOG_FATAL_PROBE"), probeDir.path());
    probe.setProcessEnvironment(env);
    // The child inherits the environment plus the probe variable, so its main() logs the fatal
    // message instead of running the tests.
    probe.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(probe.waitForFinished(30000));
    // An abort shows as a crash on some platforms and as a non-zero exit code on others; either
    // will do.
    QVERIFY(probe.exitStatus() == QProcess::CrashExit || probe.exitCode() != 0);
    const QStringList files = logFiles(probeDir.filePath(QStringLiteral("log")));
    // The probe folder starts empty, without a "log" folder, so the single file found comes from
    // the child alone.
    QCOMPARE(files.size(), 1);
    const QString content = readAll(probeDir.filePath(QStringLiteral("log/") + files.first()));
    QVERIFY2(content.contains(QStringLiteral("[fatal] probe.cpp 9 die: fatal end\n")), qPrintable(content));
}

void tst_LogManage::installTwiceKeepsOneFile()
{
    const QString before = LogManage::currentFilePath();
    const int count = logFiles(m_logFolder).size();
    LogManage::install();
    QCOMPARE(LogManage::currentFilePath(), before);
    QCOMPARE(logFiles(m_logFolder).size(), count);
}

void tst_LogManage::fileNamePattern_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("own");
    QTest::newRow("own") << "20261221_213045.log" << true;
    QTest::newRow("other extension") << "20261221_213045.txt" << false;
    QTest::newRow("user file") << "notes.log" << false;
    // Seven digits after the underscore: the name must match as a whole, not just contain a valid
    // stamp.
    QTest::newRow("longer") << "20261221_2130455.log" << false;
}

void tst_LogManage::fileNamePattern()
{
    QFETCH(QString, name);
    QFETCH(bool, own);
    QCOMPARE(LogManage::isLogFileName(name), own);
}

int main(int argc, char **argv)
{
    // Tested before QApplication is built, so the child gets by with a QCoreApplication and starts
    // no test.
    if (qEnvironmentVariableIsSet("KR_LOG_FATAL_PROBE")) {
        // Child run: log one fatal message; the handler must have written it when
        // the process aborts.
        QCoreApplication app(argc, argv);
        QDir::setCurrent(qEnvironmentVariable("KR_LOG_FATAL_PROBE"));
        LogManage::install();
        QMessageLogger("probe.cpp", 9, "void Probe::die()").fatal("fatal end");
        return 0;
    }
    QApplication app(argc, argv);
    tst_LogManage test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_LogManage.moc"

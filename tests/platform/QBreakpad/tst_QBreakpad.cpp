/*
 * Checks a crash handler from outside: a separate helper program sets a dump folder, prints
 * whether the handler is on, and then dies or exits as told. run() starts the helper and collects
 * its exit status and output, and the tests compare these with the files found in the folder. One
 * test calls the handler inside the test process, where nothing crashes, to see its state after a
 * failed setup.
 */
#include <QBreakpadHandler.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class tst_QBreakpad : public QObject
{
    Q_OBJECT

private slots:
    void crashLeavesOneDump_data();
    void crashLeavesOneDump();
    void relativePathUsesProgramFolder();
    void uncreatableFolder();
    void uncreatableFolderInProcess();
    void normalExitLeavesNoDump();

private:
    // The defaults describe a run that did not finish. NormalExit fails the tests that expect a
    // crash, and the code -1 fails those that expect a clean exit with 0.
    struct Run
    {
        QProcess::ExitStatus status = QProcess::NormalExit;
        int code = -1;
        QString out;
        QString err;
    };
    // Set sanitizerDefaults to leave ASAN_OPTIONS as inherited from the environment.
    Run run(const QString &dumpPath, const QString &kind, bool sanitizerDefaults = false);
};

tst_QBreakpad::Run tst_QBreakpad::run(const QString &dumpPath, const QString &kind, bool sanitizerDefaults)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // In a sanitizer build the handler is installed after the sanitizer's own
    // and takes the signals; the rows without sanitizerDefaults also switch the
    // sanitizer's handling off, as a program run under it for dumps would.
    if (!sanitizerDefaults)
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   QStringLiteral("detect_leaks=0:handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:"
                                  "handle_abort=0:allow_user_segv_handler=1:disable_coredump=1"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KR_CRASHER_PROGRAM), {dumpPath, kind});
    Run result;
    // A helper that hangs is killed after 30 seconds. The second wait collects the process before
    // the QProcess object is destroyed.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.status = process.exitStatus();
    // After a crash this holds the signal number, not an exit code, which is what
    // crashLeavesOneDump() compares.
    result.code = process.exitCode();
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

void tst_QBreakpad::crashLeavesOneDump_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("sanitizerDefaults");
    QTest::newRow("raised SIGSEGV") << "segv" << int(SIGSEGV) << false;
    // This kind makes a real bad memory access instead of raising the signal, but must end in the
    // same SIGSEGV.
    QTest::newRow("invalid access") << "fault" << int(SIGSEGV) << false;
    QTest::newRow("abort") << "abort" << int(SIGABRT) << false;
    QTest::newRow("SIGFPE") << "fpe" << int(SIGFPE) << false;
    QTest::newRow("SIGBUS") << "bus" << int(SIGBUS) << false;
    QTest::newRow("SIGILL") << "ill" << int(SIGILL) << false;
    QTest::newRow("invalid access, default environment") << "fault" << int(SIGSEGV) << true;
    QTest::newRow("abort, default environment") << "abort" << int(SIGABRT) << true;
}

void tst_QBreakpad::crashLeavesOneDump()
{
    QFETCH(QString, kind);
    QFETCH(int, signal);
    QFETCH(bool, sanitizerDefaults);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder does not exist yet: the handler makes it.
    const QString dumps = dir.filePath(QStringLiteral("crashes/nested"));
    const Run result = run(dumps, kind, sanitizerDefaults);
    QVERIFY2(result.out.startsWith(QLatin1String("ENABLED")), qPrintable(result.out + result.err));
    QCOMPARE(result.status, QProcess::CrashExit);
    // The process died of the same signal (default action after the report).
    QCOMPARE(result.code, signal);

    const QStringList files = QDir(dumps).entryList(QDir::Files);
    // Exactly one file: a handler entered twice, or a temporary file left behind, would show up
    // here.
    QCOMPARE(files.size(), 1);
    const QString name = files.first();
    QVERIFY2(QRegularExpression(QStringLiteral(
                 "^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\.dmp$"))
                 .match(name)
                 .hasMatch(),
             qPrintable(name));
    // The helper prints the name of the next dump before it crashes, so the name is settled in
    // advance and the dump must use it.
    QVERIFY(result.out.contains(name));

    QFile file(QDir(dumps).filePath(name));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The bracket after the number keeps a longer number with the same first digits from matching:
    // for SIGABRT the text must start with "signal: 6 (".
    QVERIFY2(text.startsWith(QStringLiteral("signal: %1 (").arg(signal)), qPrintable(text.left(200)));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("\ntime: \\d{10}"))));
    // The line break in front ties the label to the start of a line.
    QVERIFY(text.contains(QStringLiteral("\nprogram: ") + QStringLiteral(KR_CRASHER_PROGRAM)));
    QVERIFY(text.contains(QStringLiteral("\nbacktrace:\n")));
    // backtrace_symbols_fd writes one line per frame.
    QVERIFY(text.section(QStringLiteral("backtrace:\n"), 1).count(QLatin1Char('\n')) >= 2);
}

// A relative path must be taken from the folder of the program, not from the current directory of
// whoever started it.
void tst_QBreakpad::relativePathUsesProgramFolder()
{
    const QString folderName = QStringLiteral("crashes-relative-test");
    QDir programDir(QFileInfo(QStringLiteral(KR_CRASHER_PROGRAM)).absolutePath());
    // Dumps left by an earlier run that stopped halfway would spoil the count of one below.
    QDir(programDir.filePath(folderName)).removeRecursively();

    const Run result = run(folderName, QStringLiteral("segv"));
    QCOMPARE(result.status, QProcess::CrashExit);
    QDir dumps(programDir.filePath(folderName));
    QCOMPARE(dumps.entryList({QStringLiteral("*.dmp")}, QDir::Files).size(), 1);
    // The folder lies next to the helper program and not in a temporary directory, so nothing else
    // removes it.
    QVERIFY(dumps.removeRecursively());
}

void tst_QBreakpad::uncreatableFolder()
{
    QTemporaryDir dir;
    // A plain file in the way blocks the folder whatever the user's rights are, which a read-only
    // directory would not do for root.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder below a plain file cannot be made.
    const QString bad = dir.filePath(QStringLiteral("file/crashes"));

    // A dump folder that cannot be made does not stop the program: it runs on and exits with 0,
    // with the handler off and one message on the error output.
    const Run setupOnly = run(bad, QStringLiteral("none"));
    QCOMPARE(setupOnly.status, QProcess::NormalExit);
    QCOMPARE(setupOnly.code, 0);
    QVERIFY(setupOnly.out.startsWith(QLatin1String("DISABLED")));
    QCOMPARE(setupOnly.err.count(QStringLiteral("QBreakpadHandler:")), 1);

    // A later crash writes nothing anywhere.
    const Run crashed = run(bad, QStringLiteral("segv"));
    // The signal still ends the process although the handler is off.
    QCOMPARE(crashed.status, QProcess::CrashExit);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("file")});
}

void tst_QBreakpad::uncreatableFolderInProcess()
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Has to come before the call that logs the message. It also makes the test fail if the
    // message does not appear.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^QBreakpadHandler: cannot create")));
    QVERIFY(!QBreakpadInstance.setDumpPath(dir.filePath(QStringLiteral("file/crashes"))));
    QVERIFY(!QBreakpadInstance.isEnabled());
    // The rejected path is not kept.
    QVERIFY(QBreakpadInstance.dumpPath().isEmpty());
    // Both ways to reach the handler must give the same object, or a path set through one would be
    // missing in the other.
    QCOMPARE(&QBreakpadHandler::instance(), &QBreakpadInstance);
}

void tst_QBreakpad::normalExitLeavesNoDump()
{
    QTemporaryDir dir;
    const QString dumps = dir.filePath(QStringLiteral("crashes"));
    const Run result = run(dumps, QStringLiteral("none"));
    QCOMPARE(result.status, QProcess::NormalExit);
    QCOMPARE(result.code, 0);
    // The folder is made when the path is set, but a file appears in it just when the program
    // crashes.
    QVERIFY(QDir(dumps).exists());
    QVERIFY(QDir(dumps).entryList(QDir::Files).isEmpty());
}

QTEST_GUILESS_MAIN(tst_QBreakpad)
#include "tst_QBreakpad.moc"

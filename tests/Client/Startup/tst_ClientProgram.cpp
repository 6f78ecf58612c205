// Starts the real program `Client`: the restart on exit code 773, the second
// start that raises the running instance's window, and where its folders go.

#include "ProcessAlive.h"

#include "ClientTestEnv.h"

#include "Startup/AppExit.h"
#include "Startup/ClientStartup.h"

#include "QtSingleApplication.h"

#include <QDateTime>
#include <QDirIterator>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

QtSingleApplication *g_app = nullptr;

QString program()
{
    return QFileInfo(QStringLiteral(KR_CLIENT_PROGRAM)).canonicalFilePath();
}

QString lockFile()
{
    QDirIterator it(QtSingleApplication::runtimeFolder(), {QStringLiteral("qtsingleapp-KRZOV-*.lock")}, QDir::Files);
    return it.hasNext() ? it.next() : QString();
}

qint64 lockHolder()
{
    const QString path = lockFile();
    if (path.isEmpty())
        return -1;
    QLockFile lock(path);
    qint64 pid = -1;
    QString host;
    QString app;
    return lock.getLockInfo(&pid, &host, &app) ? pid : -1;
}

// Every client this test starts, directly or by a restart, inherits this
// mark; a client started by hand from the same build does not.
QByteArray testMark()
{
    static const QByteArray mark =
        "KR_CLIENT_PROGRAM_TEST=" + QByteArray::number(QCoreApplication::applicationPid()) + '-'
        + QByteArray::number(QDateTime::currentMSecsSinceEpoch());
    return mark;
}

bool carriesTestMark(const QString &procFolder)
{
    QFile environ(procFolder + QStringLiteral("/environ"));
    return environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(testMark());
}

// The running clients this test started.
int runningClients()
{
    int count = 0;
    const QString target = program();
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        bool isPid = false;
        const qint64 pid = it.fileName().toLongLong(&isPid);
        if (!isPid)
            continue;
        if (QFileInfo(it.filePath() + QStringLiteral("/exe")).symLinkTarget() == target && processAlive(pid)
            && carriesTestMark(it.filePath()))
            ++count;
    }
    return count;
}

QString configFile()
{
    return ClientTestEnv::path(QStringLiteral("config")) + QStringLiteral("/KR-NOLLA/KR-ZOV.conf");
}

} // namespace

class tst_ClientProgram : public QObject
{
    Q_OBJECT

private slots:
    void restartReleasesTheInstanceAndStartsOneClient();
    void secondStartRaisesTheLoginDialog();
    void logFileHoldsWhatFollowsTheSettings();
};

void tst_ClientProgram::restartReleasesTheInstanceAndStartsOneClient()
{
    // The single instance lives in this test's own runtime folder, so a
    // client running elsewhere on the machine neither blocks nor joins it.
    QVERIFY(QtSingleApplication::runtimeFolder().startsWith(ClientTestEnv::root().path()));
    QVERIFY(!g_app->isRunning()); // this test holds the instance "KR-ZOV"
    QCOMPARE(lockHolder(), qint64(QCoreApplication::applicationPid()));
    QCOMPARE(runningClients(), 0);

    QCOMPARE(ClientStartup::finish(AppExit::RestartExitCode, g_app, program()), 0);

    // The new process takes the instance: it is not taken for a second start.
    QTRY_VERIFY_WITH_TIMEOUT(lockHolder() > 0 && lockHolder() != QCoreApplication::applicationPid(), 20000);
    const qint64 pid = lockHolder();
    QTest::qWait(500);
    QVERIFY(processAlive(pid));
    QCOMPARE(runningClients(), 1);

    ::kill(pid_t(pid), SIGTERM);
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 10000);
}

void tst_ClientProgram::secondStartRaisesTheLoginDialog()
{
    // The clients started here take the instance, not this test.
    g_app->releaseInstance();
    {
        QSettings settings(configFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("skin"), QStringLiteral("skin3"));
    }
    QTemporaryDir startFolder;
    QProcess first;
    first.setWorkingDirectory(startFolder.path());
    first.setProcessChannelMode(QProcess::SeparateChannels);
    QByteArray firstOutput;
    connect(&first, &QProcess::readyReadStandardError, this, [&] { firstOutput += first.readAllStandardError(); });
    first.start(program(), QStringList());
    QVERIFY(first.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(firstOutput.contains("temp dir ="), 20000);

    QProcess second;
    second.setWorkingDirectory(startFolder.path());
    second.start(program(), QStringList());
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(second.readAllStandardError().contains("this is already running"));
    QTRY_VERIFY_WITH_TIMEOUT(firstOutput.contains("message raise_window_noop raises LoginDialog"), 10000);

    // The program's relative folders live in the per-user data folder, not
    // where it was started.
    QVERIFY(!QDir(startFolder.filePath(QStringLiteral("data"))).exists());
    QVERIFY(QDir(ClientTestEnv::path(QStringLiteral("data")) + QStringLiteral("/KR-NOLLA/KR-ZOV/data")).exists());
    // Every start empties the skin.
    QSettings settings(configFile(), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("skin")).toString(), QString());

    first.terminate();
    QVERIFY(first.waitForFinished(10000));
}

void tst_ClientProgram::logFileHoldsWhatFollowsTheSettings()
{
    g_app->releaseInstance();
    {
        QSettings settings(configFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Advance/SaveLog"), true);
    }
    const QString logFolder = ClientTestEnv::path(QStringLiteral("data")) + QStringLiteral("/KR-NOLLA/KR-ZOV/log");
    QDir(logFolder).removeRecursively();
    QProcess client;
    QByteArray output;
    connect(&client, &QProcess::readyReadStandardError, this, [&] { output += client.readAllStandardError(); });
    client.start(program(), QStringList());
    QVERIFY(client.waitForStarted(10000));
    QString logFile;
    QByteArray log;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const QStringList files = QDir(logFolder).entryList({QStringLiteral("*.log")}, QDir::Files);
            if (files.isEmpty())
                return false;
            QFile file(logFolder + QLatin1Char('/') + files.first());
            if (!file.open(QIODevice::ReadOnly))
                return false;
            log = file.readAll();
            return log.contains("temp dir =");
        }(),
        20000);
    // Lines written before the settings were read go to the console only.
    QTRY_VERIFY_WITH_TIMEOUT(output.contains("fontMetrics"), 10000);
    QVERIFY(!log.contains("fontMetrics"));
    // Crash dumps go to the program's folder when it is writable.
    QVERIFY(QDir(QFileInfo(program()).absolutePath() + QStringLiteral("/crashes")).exists());
    client.terminate();
    QVERIFY(client.waitForFinished(10000));
    QSettings settings(configFile(), QSettings::IniFormat);
    settings.remove(QStringLiteral("Advance/SaveLog"));
}

int main(int argc, char *argv[])
{
    ClientTestEnv::isolate();
    QtSingleApplication app(ClientStartup::instanceId(), argc, argv);
    g_app = &app;
    const QByteArray mark = testMark();
    const int equals = mark.indexOf('=');
    qputenv(mark.left(equals).constData(), mark.mid(equals + 1));
    app.setQuitOnLastWindowClosed(false);
    tst_ClientProgram tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_ClientProgram.moc"

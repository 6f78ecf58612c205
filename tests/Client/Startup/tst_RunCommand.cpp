// The run command's session (scripts/run-session.sh, what scripts/run.sh ends
// in) with the real device emulator and a stand-in client that restarts
// itself as the client does: the emulator and the terminal stay until the
// last client of the run has ended.

#include "ProcessAlive.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

bool answers(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    return socket.waitForConnected(2000);
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A stand-in client's notes of one generation: process id and what it found.
QList<QByteArray> generationNote(const QTemporaryDir &folder, int generation)
{
    QFile file(folder.filePath(QStringLiteral("generation-%1").arg(generation)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().trimmed().split(' ');
}

// A session of the run command: the emulator on a free port, without the
// search, the stand-in as its client.
class Session
{
public:
    Session(const QTemporaryDir &folder, int generations, const QStringList &emulatorArguments = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KR_STANDIN_FOLDER"), folder.path());
        env.insert(QStringLiteral("KR_STANDIN_GENERATIONS"), QString::number(generations));
        env.remove(QStringLiteral("KR_EMULATOR_PORT"));
        process.setProcessEnvironment(env);
        QObject::connect(&process, &QProcess::readyReadStandardError,
                         [this] { errors += QString::fromUtf8(process.readAllStandardError()); });
        QObject::connect(&process, &QProcess::readyReadStandardOutput,
                         [this] { output += QString::fromUtf8(process.readAllStandardOutput()); });
        process.start(QStringLiteral("bash"),
                      QStringList{QStringLiteral(KR_RUN_SESSION_SCRIPT), QStringLiteral(KR_DEVICE_EMULATOR),
                                  QStringLiteral(KR_RESTARTING_CLIENT), QStringLiteral("--port"), QStringLiteral("0"),
                                  QStringLiteral("--search-port"), QStringLiteral("0")}
                          + emulatorArguments);
    }
    ~Session()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            process.waitForFinished(10000);
        }
    }

    // The port the emulator reports, 0 until it does.
    quint16 port() const
    {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)")).match(errors);
        return match.hasMatch() ? quint16(match.captured(1).toUInt()) : 0;
    }

    QProcess process;
    QString errors;
    QString output;
};

} // namespace

class tst_RunCommand : public QObject
{
    Q_OBJECT

private slots:
    void emulatorOutlivesEveryRestart();
    void clientStartedByHandDoesNotHoldTheRun();
    void interruptedRunEndsItsClients();
    void emulatorThatCannotStartStartsNoClient();
};

void tst_RunCommand::emulatorOutlivesEveryRestart()
{
    QTemporaryDir folder;
    Session session(folder, 3);
    QTRY_VERIFY_WITH_TIMEOUT(session.port() != 0, 20000);
    const quint16 port = session.port();
    writeFile(folder.filePath(QStringLiteral("port")), QByteArray::number(port));

    // Every generation, the ones after a restart too, finds the emulator.
    QTRY_VERIFY_WITH_TIMEOUT(generationNote(folder, 2).size() == 2, 60000);
    for (int generation = 0; generation < 3; ++generation) {
        const QList<QByteArray> note = generationNote(folder, generation);
        QCOMPARE(note.value(1), QByteArray("answered"));
    }
    // The first two ended by restarting; the run goes on for the third.
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(generationNote(folder, 0).value(0).toLongLong())
                                 && !processAlive(generationNote(folder, 1).value(0).toLongLong()),
                             20000);
    QVERIFY(processAlive(generationNote(folder, 2).value(0).toLongLong()));
    QCOMPARE(session.process.state(), QProcess::Running);
    QVERIFY(answers(port));

    // The terminal still reaches the emulator's line commands.
    session.process.write("users\n");
    QTRY_VERIFY_WITH_TIMEOUT(session.output.contains(QStringLiteral("user 0 wexor")), 20000);

    // The last client ends: the run ends and takes the emulator with it.
    writeFile(folder.filePath(QStringLiteral("end")), "end");
    QVERIFY(session.process.waitForFinished(30000));
    QCOMPARE(session.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(session.process.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!answers(port), 20000);
}

void tst_RunCommand::clientStartedByHandDoesNotHoldTheRun()
{
    // The same program, started outside the run, waits for its own end.
    QTemporaryDir handFolder;
    writeFile(handFolder.filePath(QStringLiteral("port")), "0");
    QProcess byHand;
    const auto endByHand = qScopeGuard([&] {
        writeFile(handFolder.filePath(QStringLiteral("end")), "end");
        byHand.waitForFinished(30000);
    });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KR_STANDIN_FOLDER"), handFolder.path());
    env.insert(QStringLiteral("KR_STANDIN_GENERATIONS"), QStringLiteral("1"));
    byHand.setProcessEnvironment(env);
    byHand.start(QStringLiteral(KR_RESTARTING_CLIENT), QStringList());
    QVERIFY(byHand.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(generationNote(handFolder, 0).size() == 2, 30000);
    QCOMPARE(generationNote(handFolder, 0).value(1), QByteArray("unanswered"));

    QTemporaryDir folder;
    Session session(folder, 1);
    QTRY_VERIFY_WITH_TIMEOUT(session.port() != 0, 20000);
    writeFile(folder.filePath(QStringLiteral("port")), QByteArray::number(session.port()));
    QTRY_VERIFY_WITH_TIMEOUT(generationNote(folder, 0).size() == 2, 30000);
    writeFile(folder.filePath(QStringLiteral("end")), "end");
    QVERIFY(session.process.waitForFinished(30000));
    QCOMPARE(session.process.exitCode(), 0);
    QCOMPARE(byHand.state(), QProcess::Running);
}

void tst_RunCommand::interruptedRunEndsItsClients()
{
    QTemporaryDir folder;
    Session session(folder, 2);
    QTRY_VERIFY_WITH_TIMEOUT(session.port() != 0, 20000);
    const quint16 port = session.port();
    writeFile(folder.filePath(QStringLiteral("port")), QByteArray::number(port));
    QTRY_VERIFY_WITH_TIMEOUT(generationNote(folder, 1).size() == 2, 60000);
    const qint64 restarted = generationNote(folder, 1).value(0).toLongLong();
    QVERIFY(processAlive(restarted));

    session.process.terminate();
    QVERIFY(session.process.waitForFinished(30000));
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(restarted), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!answers(port), 20000);
}

void tst_RunCommand::emulatorThatCannotStartStartsNoClient()
{
    QTemporaryDir folder;
    Session session(folder, 1, {QStringLiteral("--kind"), QStringLiteral("router")});
    QVERIFY(session.process.waitForFinished(30000));
    QCOMPARE(session.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(session.process.exitCode(), 2);
    QVERIFY(session.errors.contains(QStringLiteral("--kind must be wall or matrix")));
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).entryList({QStringLiteral("generation-*")}, QDir::Files).isEmpty());
}

QTEST_GUILESS_MAIN(tst_RunCommand)

#include "tst_RunCommand.moc"

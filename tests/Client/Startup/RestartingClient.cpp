// A stand-in for the program Client in tests of the run command: it starts
// itself again through the client's own restart (ClientStartup::finish with the
// restart code) until it has run KR_STANDIN_GENERATIONS times, and each
// generation notes whether the device emulator still answers.
//
// KR_STANDIN_FOLDER holds the notes: the test writes "port" (the emulator's
// port) and "end" (the last generation may end); generation N writes
// "generation-N" with its process id and "answered" or "unanswered", once
// generation N-1 has ended.

#include "ProcessAlive.h"

#include "Startup/AppExit.h"
#include "Startup/ClientStartup.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QThread>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The test writes the file once it knows what to put there.
QByteArray waitForFile(const QString &path, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray content = file.readAll();
            if (!content.isEmpty())
                return content;
        }
        QThread::msleep(20);
    }
    return QByteArray();
}

// A restarted client meets the device after its predecessor has gone, as
// the real one does when it logs in again.
void waitForPredecessor(const QDir &folder, int generation)
{
    if (generation == 0)
        return;
    const QByteArray note = waitForFile(folder.filePath(QStringLiteral("generation-%1").arg(generation - 1)), 30000);
    const qint64 pid = note.split(' ').value(0).toLongLong();
    QDeadlineTimer deadline(30000);
    while (processAlive(pid) && !deadline.hasExpired())
        QThread::msleep(20);
}

bool emulatorAnswers(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    return port != 0 && socket.waitForConnected(5000);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QDir folder(qEnvironmentVariable("KR_STANDIN_FOLDER"));
    const int generations = qEnvironmentVariableIntValue("KR_STANDIN_GENERATIONS");
    if (!folder.exists() || generations < 1)
        return 2;
    const int generation = folder.entryList({QStringLiteral("generation-*")}, QDir::Files).size();

    waitForPredecessor(folder, generation);
    const quint16 port = quint16(waitForFile(folder.filePath(QStringLiteral("port")), 30000).trimmed().toUInt());
    QFile note(folder.filePath(QStringLiteral("generation-%1").arg(generation)));
    if (!note.open(QIODevice::WriteOnly))
        return 2;
    note.write(QByteArray::number(QCoreApplication::applicationPid()) + ' '
               + (emulatorAnswers(port) ? "answered" : "unanswered") + '\n');
    note.close();

    if (generation + 1 < generations)
        return ClientStartup::finish(AppExit::RestartExitCode, nullptr, QCoreApplication::applicationFilePath());
    waitForFile(folder.filePath(QStringLiteral("end")), 120000);
    return 0;
}

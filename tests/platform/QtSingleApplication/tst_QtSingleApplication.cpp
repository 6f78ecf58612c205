/*
 * Starts copies of an instance program as separate processes and checks how they find, message and
 * replace each other. init() gives each test a fresh runtime folder and identifier, start()
 * launches a process in a role, and waitForLine() holds the test until that process has printed a
 * given line. Waiting for "READY" or "RELEASED" before the next start fixes the order between
 * processes. runSend() runs a sender to its end and returns its output, and cleanup() ends
 * whatever is left.
 */
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

// Runs copies of the instance program against a private runtime folder.
class tst_QtSingleApplication : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstStartIsNotRunning();
    void secondStartDeliversMessage();
    void releasedInstanceIsNotRunning();
    void deadInstanceIsNotRunning();
    void otherIdentifierIsIndependent();
    void unansweredMessageTimesOut();

private:
    QProcess *start(const QStringList &arguments);
    QString runSend(const QString &id, const QString &text, int *exitCode = nullptr);
    bool waitForLine(QProcess *process, const QByteArray &line);

    QTemporaryDir *m_runtime = nullptr;
    QString m_id;
    // Owns each process that start() returns; tests only borrow the pointers and must not delete
    // them.
    QList<QProcess *> m_processes;
};

void tst_QtSingleApplication::init()
{
    m_runtime = new QTemporaryDir;
    QVERIFY(m_runtime->isValid());
    // A random part keeps the identifier apart from that of other tests and of runs at the same
    // time.
    m_id = QStringLiteral("KR-ZOV-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

void tst_QtSingleApplication::cleanup()
{
    // The processes go first, because they may still use files in the runtime folder that is
    // deleted after them.
    for (QProcess *process : qAsConst(m_processes)) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
        delete process;
    }
    m_processes.clear();
    delete m_runtime;
    m_runtime = nullptr;
}

QProcess *tst_QtSingleApplication::start(const QStringList &arguments)
{
    auto *process = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Processes of one test share this folder, so they can meet there but not with instances
    // outside the test.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime->path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process->setProcessEnvironment(env);
    // Keeps error output apart from the lines that tests compare; waitForLine() prints it on
    // failure.
    process->setProcessChannelMode(QProcess::SeparateChannels);
    // The macro comes from the build and must be a string literal. The call does not wait, so a
    // test has to wait for a line or for the end.
    process->start(QStringLiteral(KR_INSTANCE_PROGRAM), arguments);
    m_processes.append(process);
    return process;
}

bool tst_QtSingleApplication::waitForLine(QProcess *process, const QByteArray &line)
{
    QByteArray seen;
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        // Takes all complete lines already buffered before waiting for new data. Lines read here
        // are used up, so a test must ask for them in the order they are printed, such as
        // "MESSAGE" before "ACTIVATED".
        while (process->canReadLine()) {
            const QByteArray got = process->readLine().trimmed();
            seen += got + ' ';
            if (got == line)
                return true;
        }
        // A process that has ended prints nothing more, so there is no point in using up the 20
        // seconds.
        if (process->state() == QProcess::NotRunning && !process->canReadLine())
            break;
        // The remaining time may reach 0 since the loop check, so at least 1 ms is asked for.
        process->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    qWarning("expected \"%s\", got \"%s\" stderr \"%s\"", line.constData(), seen.constData(),
             process->readAllStandardError().constData());
    return false;
}

QString tst_QtSingleApplication::runSend(const QString &id, const QString &text, int *exitCode)
{
    QProcess *process = start({QStringLiteral("send"), id, text});
    // On a timeout exitCode stays untouched, and the process remains in the list for cleanup() to
    // kill.
    if (!process->waitForFinished(20000))
        return QStringLiteral("TIMEOUT");
    if (exitCode)
        *exitCode = process->exitCode();
    // Turns the line breaks into single spaces, so "RUNNING" and "DELIVERED" on two lines compare
    // as "RUNNING DELIVERED".
    return QString::fromLocal8Bit(process->readAllStandardOutput()).simplified();
}

void tst_QtSingleApplication::firstStartIsNotRunning()
{
    int code = -1;
    QCOMPARE(runSend(m_id, QStringLiteral("x"), &code), QStringLiteral("NOT_RUNNING"));
    QCOMPARE(code, 0);
}

void tst_QtSingleApplication::secondStartDeliversMessage()
{
    QProcess *first = start({QStringLiteral("serve"), m_id});
    QVERIFY(waitForLine(first, "READY"));

    int code = -1;
    QCOMPARE(runSend(m_id, QStringLiteral("raise_window_noop"), &code), QStringLiteral("RUNNING DELIVERED"));
    QCOMPARE(code, 0);
    QVERIFY(waitForLine(first, "MESSAGE raise_window_noop"));
    // The message raised (showed) the activation window.
    QVERIFY(waitForLine(first, "ACTIVATED"));

    // A second message on a new connection works too; non-ASCII text survives.
    QCOMPARE(runSend(m_id, QStringLiteral("检测"), &code), QStringLiteral("RUNNING DELIVERED"));
    // Lines are compared as bytes, so the expected text has to be in the local encoding too.
    QVERIFY(waitForLine(first, QStringLiteral("MESSAGE 检测").toLocal8Bit()));

    // A second "serve" start is refused while the first runs.
    QProcess *second = start({QStringLiteral("serve"), m_id});
    QVERIFY(waitForLine(second, "ALREADY_RUNNING"));
    QVERIFY(second->waitForFinished(20000));
    QCOMPARE(second->exitCode(), 3);

    QCOMPARE(runSend(m_id, QStringLiteral("quit")), QStringLiteral("RUNNING DELIVERED"));
    QVERIFY(first->waitForFinished(20000));
    QCOMPARE(first->exitCode(), 0);
    QCOMPARE(runSend(m_id, QStringLiteral("x")), QStringLiteral("NOT_RUNNING"));
}

void tst_QtSingleApplication::releasedInstanceIsNotRunning()
{
    // The old process lives on after giving the identifier up, as during a restart.
    QProcess *old = start({QStringLiteral("release"), m_id});
    QVERIFY(waitForLine(old, "RELEASED"));
    QCOMPARE(runSend(m_id, QStringLiteral("x")), QStringLiteral("NOT_RUNNING"));

    QProcess *fresh = start({QStringLiteral("serve"), m_id});
    QVERIFY(waitForLine(fresh, "READY"));
    QCOMPARE(runSend(m_id, QStringLiteral("quit")), QStringLiteral("RUNNING DELIVERED"));
    QVERIFY(fresh->waitForFinished(20000));
    // The "release" role quits when its input closes, so this ends the old process without killing
    // it.
    old->closeWriteChannel();
    QVERIFY(old->waitForFinished(20000));
}

void tst_QtSingleApplication::deadInstanceIsNotRunning()
{
    QProcess *first = start({QStringLiteral("serve"), m_id});
    QVERIFY(waitForLine(first, "READY"));
    // Killing gives the process no chance to tidy up, unlike the "quit" message.
    first->kill();
    QVERIFY(first->waitForFinished(20000));

    // The lock file and socket of the killed process are left behind.
    QCOMPARE(runSend(m_id, QStringLiteral("x")), QStringLiteral("NOT_RUNNING"));
    QProcess *next = start({QStringLiteral("serve"), m_id});
    QVERIFY(waitForLine(next, "READY"));
    QCOMPARE(runSend(m_id, QStringLiteral("quit")), QStringLiteral("RUNNING DELIVERED"));
    QVERIFY(next->waitForFinished(20000));
}

void tst_QtSingleApplication::otherIdentifierIsIndependent()
{
    QProcess *first = start({QStringLiteral("serve"), m_id});
    QVERIFY(waitForLine(first, "READY"));
    // The other identifier begins with the first one, so a match on the beginning alone would fail
    // here.
    QCOMPARE(runSend(m_id + QStringLiteral("-other"), QStringLiteral("x")), QStringLiteral("NOT_RUNNING"));
    QCOMPARE(runSend(m_id, QStringLiteral("quit")), QStringLiteral("RUNNING DELIVERED"));
    QVERIFY(first->waitForFinished(20000));
}

void tst_QtSingleApplication::unansweredMessageTimesOut()
{
    // This role holds the identifier but runs no event loop, so a sender finds it running and gets
    // no answer.
    QProcess *first = start({QStringLiteral("hang"), m_id});
    QVERIFY(waitForLine(first, "READY"));
    QElapsedTimer timer;
    timer.start();
    int code = -1;
    // The sender gives up after its 1000 ms and says so.
    QCOMPARE(runSend(m_id, QStringLiteral("raise_window_noop"), &code), QStringLiteral("RUNNING FAILED"));
    QCOMPARE(code, 1);
    // The time includes starting the sender process, so it is logged and not compared with a
    // limit.
    qDebug("unanswered send took %lld ms", timer.elapsed());
    first->closeWriteChannel();
    QVERIFY(first->waitForFinished(20000));
}

// No widget lives in this process, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_QtSingleApplication)
#include "tst_QtSingleApplication.moc"

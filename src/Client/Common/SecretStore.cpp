/*
 * Makes the asynchronous keychain jobs look like blocking calls. Read, write and remove each
 * create a job and hand it to runJob, which spins a local event loop until the job reports or the
 * time is up. Other events are still handled during that wait, so calling code can be re-entered.
 */
#include "Common/SecretStore.h"

#include "Log/ClientLogging.h"

#include <qt5keychain/keychain.h>

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace {

// Runs a job with a time limit; true when it finished without error. A job
// still running when the time is up deletes itself when it ends.
bool runJob(QKeychain::Job *job, const QString &key)
{
    job->setInsecureFallback(false);
    job->setKey(key);
    QPointer<QKeychain::Job> guard(job);
    bool finished = false;
    bool ok = false;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job *done) {
        finished = true;
        ok = done->error() == QKeychain::NoError;
        if (!ok)
            qCDebug(lcClient) << "secret store:" << done->errorString();
        loop.quit();
    });
    QTimer::singleShot(SecretStore::TimeoutMs, &loop, &QEventLoop::quit);
    job->setAutoDelete(false);
    job->start();
    // A job that finished inside start has already called quit, so exec would then only wait for
    // the timer.
    if (!finished)
        loop.exec();
    if (guard) {
        // After a timeout the handlers would write to locals that are gone, the text in read
        // included, so they are all cut off first.
        QObject::disconnect(job, &QKeychain::Job::finished, nullptr, nullptr);
        if (finished)
            delete job;
        else
            job->setAutoDelete(true);
    }
    if (!finished)
        qCDebug(lcClient) << "secret store: no answer";
    return finished && ok;
}

} // namespace

QString SecretStore::service()
{
    return QStringLiteral("KR-ZOV");
}

QString SecretStore::read(const QString &key, bool *ok)
{
    auto *job = new QKeychain::ReadPasswordJob(service());
    QString text;
    // Connected before runJob adds its own handler, so the text is filled before the loop quits.
    QObject::connect(job, &QKeychain::Job::finished, job, [&text](QKeychain::Job *done) {
        if (done->error() == QKeychain::NoError)
            text = static_cast<QKeychain::ReadPasswordJob *>(done)->textData();
    });
    const bool done = runJob(job, key);
    if (ok)
        *ok = done;
    return done ? text : QString();
}

bool SecretStore::write(const QString &key, const QString &text)
{
    auto *job = new QKeychain::WritePasswordJob(service());
    job->setTextData(text);
    return runJob(job, key);
}

bool SecretStore::remove(const QString &key)
{
    return runJob(new QKeychain::DeletePasswordJob(service()), key);
}

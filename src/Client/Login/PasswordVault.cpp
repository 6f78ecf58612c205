#include "Login/PasswordVault.h"

#include "Log/ClientLogging.h"

#include <qt5keychain/keychain.h>

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace {

const QString Service = QStringLiteral("KR-ZOV");
const QString Key = QStringLiteral("User/pwd");

// Runs a job with a time limit; true when it finished without error.
bool runJob(QKeychain::Job *job)
{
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
    QTimer::singleShot(PasswordVault::TimeoutMs, &loop, &QEventLoop::quit);
    job->setAutoDelete(false);
    job->start();
    if (!finished)
        loop.exec();
    if (guard) {
        QObject::disconnect(job, &QKeychain::Job::finished, nullptr, nullptr);
        if (finished)
            delete job;
        else
            job->setAutoDelete(true); // deletes itself when it ends
    }
    if (!finished)
        qCDebug(lcClient) << "secret store: no answer";
    return finished && ok;
}

} // namespace

QString PasswordVault::storedMarker()
{
    return QStringLiteral("secret-store:") + Service;
}

bool PasswordVault::store(const QString &password)
{
    auto *job = new QKeychain::WritePasswordJob(Service);
    job->setInsecureFallback(false);
    job->setKey(Key);
    job->setTextData(password);
    return runJob(job);
}

QString PasswordVault::load(const QString &settingValue, bool *ok)
{
    if (ok)
        *ok = false;
    if (settingValue != storedMarker())
        return QString();
    auto *job = new QKeychain::ReadPasswordJob(Service);
    job->setInsecureFallback(false);
    job->setKey(Key);
    QString password;
    QObject::connect(job, &QKeychain::Job::finished, job, [&password](QKeychain::Job *done) {
        if (done->error() == QKeychain::NoError)
            password = static_cast<QKeychain::ReadPasswordJob *>(done)->textData();
    });
    const bool done = runJob(job);
    if (ok)
        *ok = done;
    return done ? password : QString();
}

void PasswordVault::clear()
{
    auto *job = new QKeychain::DeletePasswordJob(Service);
    job->setInsecureFallback(false);
    job->setKey(Key);
    runJob(job);
}

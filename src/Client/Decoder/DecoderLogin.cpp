#include "Decoder/DecoderLogin.h"

#include "Log/ClientLogging.h"

#include "Mirandel/DecoderCommunication.h"

#include <qt5keychain/keychain.h>

#include <QEventLoop>
#include <QPointer>
#include <QSettings>
#include <QTimer>

namespace {

const QString Service = QStringLiteral("KR-ZOV");
const QString PasswordKey = QStringLiteral("Decoder/pwd");
constexpr int SecretStoreTimeoutMs = 3000;

// The secret store is asked once per run: a missing store would otherwise
// cost its time-out at every login.
struct CachedPassword
{
    bool read = false;
    QString value;
};

CachedPassword& cache()
{
    static CachedPassword cached;
    return cached;
}

bool runJob(QKeychain::Job* job)
{
    QPointer<QKeychain::Job> guard(job);
    bool finished = false;
    bool ok = false;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* done) {
        finished = true;
        ok = done->error() == QKeychain::NoError;
        loop.quit();
    });
    QTimer::singleShot(SecretStoreTimeoutMs, &loop, &QEventLoop::quit);
    job->setAutoDelete(false);
    job->start();
    if (!finished)
        loop.exec();
    if (guard) {
        QObject::disconnect(job, &QKeychain::Job::finished, nullptr, nullptr);
        if (finished)
            delete job;
        else
            job->setAutoDelete(true);
    }
    return finished && ok;
}

} // namespace

QString DecoderLogin::defaultAccount()
{
    return QStringLiteral("wexor");
}

QString DecoderLogin::userName()
{
    QSettings settings;
    const QString name = settings.value(QStringLiteral("Decoder/UserName")).toString();
    return name.isEmpty() ? defaultAccount() : name;
}

quint16 DecoderLogin::port()
{
    QSettings settings;
    bool ok = false;
    const int value = settings.value(QStringLiteral("Decoder/Port"), DecoderCommunication::DefaultPort).toInt(&ok);
    return ok && value > 0 && value <= 65535 ? quint16(value) : DecoderCommunication::DefaultPort;
}

QString DecoderLogin::password()
{
    CachedPassword& cached = cache();
    if (!cached.read) {
        cached.read = true;
        auto* job = new QKeychain::ReadPasswordJob(Service);
        job->setInsecureFallback(false);
        job->setKey(PasswordKey);
        QString stored;
        QObject::connect(job, &QKeychain::Job::finished, job, [&stored](QKeychain::Job* done) {
            if (done->error() == QKeychain::NoError)
                stored = static_cast<QKeychain::ReadPasswordJob*>(done)->textData();
        });
        if (!runJob(job))
            qCDebug(lcClient) << "decoder password: not in the secret store, the default is used";
        cached.value = stored;
    }
    return cached.value.isEmpty() ? defaultAccount() : cached.value;
}

bool DecoderLogin::storePassword(const QString& password)
{
    auto* job = new QKeychain::WritePasswordJob(Service);
    job->setInsecureFallback(false);
    job->setKey(PasswordKey);
    job->setTextData(password);
    const bool stored = runJob(job);
    forgetCachedPassword();
    return stored;
}

void DecoderLogin::forgetCachedPassword()
{
    cache() = CachedPassword();
}

bool DecoderLogin::connect(const QString& host)
{
    DecoderCommunication* decoder = DecoderCommunication::getInstance();
    decoder->setLoginAccount(userName(), password());
    return decoder->connectTcpServer(host, port());
}

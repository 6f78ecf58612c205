/*
 * Collects account, password and port and hands them to the shared DecoderCommunication, the
 * account before the connection is opened. Name and port are read from the settings at each login,
 * so a change there counts from the next one. The password is read once and then kept for the rest
 * of the run.
 */
#include "Decoder/DecoderLogin.h"

#include "Common/SecretStore.h"
#include "Log/ClientLogging.h"

#include "Mirandel/DecoderCommunication.h"

#include <QSettings>

namespace {

const QString PasswordKey = QStringLiteral("Decoder/pwd");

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
    // Text that is no number, or a value outside 1 to 65535, gives the default port. Unchecked,
    // 70000 would wrap to 4464 in a quint16.
    return ok && value > 0 && value <= 65535 ? quint16(value) : DecoderCommunication::DefaultPort;
}

QString DecoderLogin::password()
{
    CachedPassword& cached = cache();
    if (!cached.read) {
        // Set before the read, so that a failed one is not repeated either.
        cached.read = true;
        bool ok = false;
        cached.value = SecretStore::read(PasswordKey, &ok);
        if (!ok)
            qCDebug(lcClient) << "decoder password: not in the secret store, the default is used";
    }
    return cached.value.isEmpty() ? defaultAccount() : cached.value;
}

bool DecoderLogin::connect(const QString& host)
{
    DecoderCommunication* decoder = DecoderCommunication::getInstance();
    decoder->setLoginAccount(userName(), password());
    return decoder->connectTcpServer(host, port());
}

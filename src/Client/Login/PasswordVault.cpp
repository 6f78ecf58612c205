/*
 * Keeps one password in SecretStore under a fixed key and hands it back only for a matching
 * marker.
 */
#include "Login/PasswordVault.h"

#include "Common/SecretStore.h"

namespace {

const QString Key = QStringLiteral("User/pwd");

} // namespace

// Includes the service name, so a marker written under another service name does not match.
QString PasswordVault::storedMarker()
{
    return QStringLiteral("secret-store:") + SecretStore::service();
}

bool PasswordVault::store(const QString &password)
{
    return SecretStore::write(Key, password);
}

QString PasswordVault::load(const QString &settingValue, bool *ok)
{
    if (ok)
        *ok = false;
    if (settingValue != storedMarker())
        return QString();
    return SecretStore::read(Key, ok);
}

void PasswordVault::clear()
{
    SecretStore::remove(Key);
}

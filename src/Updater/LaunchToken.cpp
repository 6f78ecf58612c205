#include "LaunchToken.h"

#include <QSettings>
#include <QString>
#include <QVariant>

QByteArray defaultLaunchToken()
{
    return QByteArrayLiteral("KRZOV-TILES1");
}

QByteArray launchToken()
{
    // Read before the application object exists, so the names are given here.
    const QSettings settings(QStringLiteral("KR-NOLLA"), QStringLiteral("KR-ZOV"));
    const QString stored = settings.value(QStringLiteral("Updater/LaunchToken")).toString();
    return stored.isEmpty() ? defaultLaunchToken() : stored.toLocal8Bit();
}

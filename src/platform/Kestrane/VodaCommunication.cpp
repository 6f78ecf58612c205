#include "VodaCommunication.h"

#include <QDir>
#include <QStandardPaths>

VodaCommunication *VodaCommunication::getInstance()
{
    static VodaCommunication instance;
    return &instance;
}

QString VodaCommunication::getTemporaryDir()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::tempPath();
    QString folder = QDir::cleanPath(base + QStringLiteral("/Kestrane"));
    if (!QDir().mkpath(folder)) {
        // Per user even in the shared temporary folder.
        QString user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
        user.remove(QLatin1Char('/')).remove(QLatin1Char('\\')).remove(QStringLiteral(".."));
        folder = QDir::cleanPath(QDir::tempPath() + QStringLiteral("/Kestrane-")
                                 + (user.isEmpty() ? QStringLiteral("user") : user));
        QDir().mkpath(folder);
    }
    return QDir(folder).absolutePath();
}

void VodaCommunication::closeConnection()
{
    m_connected = false;
}

#include "VodaCommunication.h"

#include "DeviceConfigManage.h"
#include "KestraneLogging.h"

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

bool VodaCommunication::reboot()
{
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    if (!device->isConnected())
        return false;
    QString error;
    if (device->request(QStringLiteral("rebootCtrlCard"), QCborMap(), nullptr, &error))
        return true;
    qCWarning(lcKestrane).noquote() << "rebootCtrlCard refused:" << error;
    return false;
}

bool VodaCommunication::upgrade(const QByteArray &body)
{
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    if (!device->isConnected() || body.isEmpty())
        return false;
    constexpr int Chunk = 1024 * 1024;
    for (int offset = 0; offset < body.size(); offset += Chunk) {
        const QByteArray chunk = body.mid(offset, Chunk);
        QCborMap args;
        args.insert(QLatin1String("offset"), offset);
        args.insert(QLatin1String("data"), chunk);
        args.insert(QLatin1String("last"), offset + chunk.size() >= body.size());
        QString error;
        if (!device->request(QStringLiteral("vodaUpgrade"), args, nullptr, &error)) {
            qCWarning(lcKestrane).noquote() << "vodaUpgrade refused at" << offset << ":" << error;
            return false;
        }
    }
    return true;
}

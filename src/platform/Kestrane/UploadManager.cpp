#include "UploadManager.h"

#include "DeviceConfigManage.h"
#include "KestraneLogging.h"

UploadManager *UploadManager::getInstance()
{
    static UploadManager instance;
    return &instance;
}

bool UploadManager::uploadData(const QString &name, const QByteArray &data)
{
    DeviceConfigManage *device = m_device ? m_device : DeviceConfigManage::getInstance();
    int offset = 0;
    do {
        const QByteArray chunk = data.mid(offset, ChunkSize);
        QCborMap args;
        args.insert(QLatin1String("name"), name);
        args.insert(QLatin1String("offset"), offset);
        args.insert(QLatin1String("data"), chunk);
        args.insert(QLatin1String("last"), offset + chunk.size() >= data.size());
        QString error;
        if (!device->request(QStringLiteral("uploadData"), args, nullptr, &error)) {
            qCWarning(lcKestrane).noquote() << "uploadData" << name << "refused at" << offset << ":" << error;
            return false;
        }
        offset += chunk.size();
    } while (offset < data.size());
    return true;
}

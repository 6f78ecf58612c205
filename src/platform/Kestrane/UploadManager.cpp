/*
 * Sends data and EDID files to the device and fetches data back, each operation as a named request
 * with a CBOR map of arguments. uploadData splits its data over as many requests as it needs,
 * while a download or an EDID takes a single one. Both EDID uploads share sendEdidFile and differ
 * in the operation and in the key that carries the number. Failures are logged here and reported
 * through the return value or ok.
 */
#include "UploadManager.h"

#include "DeviceConfigManage.h"
#include "KestraneLogging.h"

#include <QFile>

UploadManager *UploadManager::getInstance()
{
    static UploadManager instance;
    return &instance;
}

DeviceConfigManage *UploadManager::device() const
{
    return m_device ? m_device : DeviceConfigManage::getInstance();
}

bool UploadManager::uploadData(const QString &name, const QByteArray &data)
{
    DeviceConfigManage *device = this->device();
    int offset = 0;
    // The body runs once even for empty data, which sends one empty chunk at offset 0 marked last.
    // For 2621440 bytes the offsets are 0, 1048576 and 2097152; the third chunk holds 524288 bytes
    // and reaches the end, so it alone carries last as true.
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

QByteArray UploadManager::downloadData(const QString &name, bool *ok)
{
    // Cleared up front so that every early return below reports failure.
    if (ok)
        *ok = false;
    QCborMap args;
    args.insert(QLatin1String("name"), name);
    QCborValue res;
    QString error;
    if (!device()->request(QStringLiteral("downloadData"), args, &res, &error)) {
        qCWarning(lcKestrane).noquote() << "downloadData" << name << "failed:" << error;
        return QByteArray();
    }
    const QCborValue data = res.toMap().value(QLatin1String("data"));
    // A reply without the data key gives an undefined value and ends here too; an empty byte array
    // passes and counts as success.
    if (!data.isByteArray()) {
        qCWarning(lcKestrane).noquote() << "downloadData" << name << ": malformed reply";
        return QByteArray();
    }
    if (ok)
        *ok = true;
    return data.toByteArray();
}

bool UploadManager::uploadEdid(int index, const QString &path)
{
    return sendEdidFile(QStringLiteral("uploadEdid"), "port", index, path);
}

bool UploadManager::uploadEdidCustom(int slot, const QString &path)
{
    return sendEdidFile(QStringLiteral("uploadEdidCustom"), "slot", slot, path);
}

bool UploadManager::sendEdidFile(const QString &op, const char *key, int index, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcKestrane).noquote() << op << ": cannot read" << path << ":" << file.errorString();
        return false;
    }
    // One byte more than allowed tells a file that is too long, whatever it
    // claims to be (a pipe or a device file has no size).
    const QByteArray edid = file.read(MaxEdidSize + 1);
    if (edid.size() > MaxEdidSize) {
        qCWarning(lcKestrane).noquote() << op << ":" << path << "holds more than" << MaxEdidSize << "bytes";
        return false;
    }
    QCborMap args;
    args.insert(QLatin1String(key), index);
    args.insert(QLatin1String("edid"), edid);
    QString error;
    if (!device()->request(op, args, nullptr, &error)) {
        qCWarning(lcKestrane).noquote() << op << index << "refused:" << error;
        return false;
    }
    return true;
}

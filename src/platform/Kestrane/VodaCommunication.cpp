#include "VodaCommunication.h"

#include "DeviceConfigManage.h"
#include "KestraneLogging.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

VodaCommunication *VodaCommunication::getInstance()
{
    static VodaCommunication instance;
    return &instance;
}

namespace {
// A folder only its owner can enter: a real directory (no link), the current
// user's, no rights for group or others.
bool isPrivateFolder(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
#else
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
#endif
}

// Creates path as a private folder; true when it is one afterwards (another
// process of the user may have made it meanwhile).
bool makePrivateFolder(const QString &path)
{
#ifdef Q_OS_UNIX
    ::mkdir(QFile::encodeName(path).constData(), 0700);
#else
    QDir().mkdir(path);
#endif
    return isPrivateFolder(path);
}
} // namespace

QString VodaCommunication::getTemporaryDir()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::tempPath();
    const QString folder = QDir(QDir::cleanPath(base + QStringLiteral("/Kestrane"))).absolutePath();
    if (isPrivateFolder(folder))
        return folder;
    // Whatever stands there may hold files or links others planted: it goes,
    // and a fresh private folder takes its place.
    const QFileInfo existing(folder);
    if (existing.isSymLink() || existing.isFile())
        QFile::remove(folder);
    else if (existing.isDir())
        QDir(folder).removeRecursively();
    QDir().mkpath(base);
    if (makePrivateFolder(folder))
        return folder;

    // The usual place cannot be had: a folder of an unpredictable name in the
    // system's temporary folder, kept for the rest of the process.
    static QString fallback;
    if (!fallback.isEmpty() && isPrivateFolder(fallback))
        return fallback;
    QTemporaryDir fresh(QDir::tempPath() + QStringLiteral("/Kestrane-XXXXXX"));
    fresh.setAutoRemove(false);
    if (fresh.isValid() && isPrivateFolder(fresh.path())) {
        fallback = QDir(fresh.path()).absolutePath();
        return fallback;
    }
    qCWarning(lcKestrane).noquote() << "no private temporary folder could be made";
    return fresh.isValid() ? QDir(fresh.path()).absolutePath() : folder;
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

// ---------------------------------------------------------------- background tiles

QImage VodaCommunication::downloadBKG(int groupIndex, int n, int outputPort, int flag)
{
    Q_UNUSED(flag)
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    if (!device->isConnected())
        return QImage();
    QCborMap args;
    args.insert(QLatin1String("group"), groupIndex);
    args.insert(QLatin1String("n"), n);
    args.insert(QLatin1String("port"), outputPort);
    QCborValue res;
    QString error;
    if (!device->request(QStringLiteral("downloadBKG"), args, &res, &error)) {
        qCWarning(lcKestrane).noquote() << "downloadBKG refused:" << error;
        return QImage();
    }
    const QCborValue picture = res.toMap().value(QLatin1String("picture"));
    if (!picture.isByteArray())
        return QImage();
    // Only a JPEG is a tile: anything else the device sent is no picture.
    const QByteArray bytes = picture.toByteArray();
    if (!bytes.startsWith("\xFF\xD8\xFF")) {
        qCWarning(lcKestrane) << "downloadBKG: the tile is not a JPEG";
        return QImage();
    }
    // The size from the header first: the device's answer alone must not
    // make the client allocate gigabytes.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "JPEG");
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > MaxTileSide || size.height() > MaxTileSide) {
        qCWarning(lcKestrane) << "downloadBKG: the tile's size is not a screen's:" << size;
        return QImage();
    }
    QImage tile;
    if (!reader.read(&tile))
        qCWarning(lcKestrane) << "downloadBKG: the tile does not decode";
    return tile;
}

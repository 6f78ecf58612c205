/*
 * Gives each screen item its part of the background picture, from a JPEG cache on disk or else
 * from the device. apply walks the screen items and numbers those with a valid output port; group,
 * number and port together name both the cache file and the request to the device. clear has to
 * run when the device's picture changes, because tile trusts whatever file it can load.
 */
#include "EditWindow/BackgroundTiles.h"

#include "DeviceConfigManage.h"
#include "UICanvasItemManager.h"
#include "UICanvasScreenItem.h"
#include "VodaCommunication.h"

#include <QDir>
#include <QFile>
#include <QPixmap>

QString BackgroundTiles::folder()
{
    return VodaCommunication::getTemporaryDir() + QStringLiteral("/BKG/download");
}

QString BackgroundTiles::path(int group, int n, int port)
{
    return folder() + QStringLiteral("/%1_%2_%3.jpg").arg(group).arg(n).arg(port);
}

QImage BackgroundTiles::tile(int group, int n, int port)
{
    const QString file = path(group, n, port);
    QImage image;
    // A damaged cache file counts as none: the device is asked again.
    if (QFile::exists(file) && image.load(file, "JPEG"))
        return image;
    image = VodaCommunication::getInstance()->downloadBKG(group, n, port, 0);
    // A null answer is not written, so the next call asks the device again.
    if (!image.isNull()) {
        QDir().mkpath(folder());
        image.save(file, "JPEG", 100);
    }
    return image;
}

void BackgroundTiles::apply(UICanvasItemManager *manager)
{
    if (!manager)
        return;
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    int n = 0;
    const QStringList names = manager->getAllNodeNames();
    for (const QString &name : names) {
        if (!name.startsWith(QLatin1String("ScreenNode")))
            continue;
        const QSharedPointer<UICanvasItemBase> item = manager->getCanvasItem(name);
        if (!item || item->type() != UICanvasScreenItem::Type)
            continue;
        auto *screen = static_cast<UICanvasScreenItem *>(item.data());
        const NET_SDK::_SCREEN_MAP_INFO record = screen->getScreenMapInfo();
        if (device->getOutputCardPortInfo(record.outputPort).portIndex < 0)
            continue;
        const QImage image = tile(record.groupIndex, n, record.outputPort);
        // A null tile becomes a null pixmap and takes away the picture shown before.
        screen->setPixmap(QPixmap::fromImage(image));
        // Counts drawn screens only: if the second of three has no port, the others are 0 and 1.
        ++n;
    }
}

void BackgroundTiles::clear()
{
    QDir dir(folder());
    const QStringList files = dir.entryList(QDir::Files);
    for (const QString &file : files)
        dir.remove(file);
}

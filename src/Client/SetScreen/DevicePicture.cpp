/*
 * Builds the resource path of a port picture and keeps one QIcon per path in a process-wide cache.
 */
#include "SetScreen/DevicePicture.h"

#include <QCoreApplication>
#include <QHash>

namespace {
QHash<QString, QIcon> &iconCache()
{
    static QHash<QString, QIcon> icons;
    // Pictures go with the application, not after it.
    static const bool cleared = [] {
        // Registered once, on first use; it empties the cache when the application object is
        // destroyed.
        qAddPostRoutine([] { iconCache().clear(); });
        return true;
    }();
    Q_UNUSED(cleared)
    return icons;
}
} // namespace

QString DevicePicture::path(const QString &key, bool loss)
{
    QString path = QStringLiteral(":/device/resource/device/%1_signal").arg(key);
    if (loss)
        path += QStringLiteral("_loss");
    path += QStringLiteral(".png");
    // "HDMI" with loss becomes ":/device/resource/device/hdmi_signal_loss.png".
    return path.toLower();
}

QIcon DevicePicture::icon(const QString &key, bool loss)
{
    QHash<QString, QIcon> &icons = iconCache();
    const QString file = path(key, loss);
    auto it = icons.find(file);
    if (it == icons.end())
        it = icons.insert(file, QIcon(file));
    return it.value();
}

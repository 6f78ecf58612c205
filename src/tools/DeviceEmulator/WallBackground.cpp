/*
 * Keeps one background picture, both as the uploaded bytes and decoded, and shows it on a group by
 * putting a background window into the shared DeviceState. A picture has to be uploaded before
 * open succeeds, and tile yields image data only while the group's background is open. Opening and
 * closing shift the layers of the group's other windows by the same amount in opposite directions,
 * so a close undoes what the open did.
 */
#include "WallBackground.h"

#include "NetSdkCodec.h"
#include "NetSdkRules.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

using namespace NET_SDK;

namespace {

// The wall the picture is stretched over: from (0, 0) to the far edges of
// the screens, as the clients draw it.
QRect pictureWall(const SCREEN_GROUP_INFO& group)
{
    // Starting from 0 keeps any gap left of or above the screens as part of the wall. Screens of
    // 1920 x 1080 at x 0 and x 1920 give 3840 x 1080, and the second screen alone gives the same.
    int width = 0;
    int height = 0;
    for (const SCREEN_MAP_INFO& m : group.screens) {
        width = std::max(width, m.x + m.width);
        height = std::max(height, m.y + m.height);
    }
    return QRect(0, 0, width, height);
}

} // namespace

WallBackground::WallBackground(DeviceState& state, ChangeNotifier notify)
    : m_state(state)
    , m_notify(std::move(notify))
{
}

DeviceResult WallBackground::upload(const QByteArray& picture)
{
    if (picture.isEmpty())
        return DeviceResult::failure(QStringLiteral("no picture"));
    if (picture.size() > MaxBytes)
        return DeviceResult::failure(QStringLiteral("picture too large"));
    QBuffer buffer;
    buffer.setData(picture);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        return DeviceResult::failure(QStringLiteral("not a picture"));
    // Tested before the decode, so an oversized picture never gets its pixels unpacked. A width of
    // 1920 is 30 steps of 64 and passes; 1366 leaves a rest of 22 and is refused.
    if (size.width() > MaxWidth || size.height() > MaxHeight || size.width() % WidthStep != 0)
        return DeviceResult::failure(QStringLiteral("bad picture size"));
    QImage decoded;
    // The header may promise a picture that the data does not hold, so the decode has to succeed
    // and match the announced size.
    if (!reader.read(&decoded) || decoded.size() != size)
        return DeviceResult::failure(QStringLiteral("not a picture"));
    // Both members are written after the last check: a refused upload keeps the former picture,
    // and bytes and pixels belong to the same one.
    m_bytes = picture;
    m_picture = decoded.convertToFormat(QImage::Format_RGB32);
    return DeviceResult::success();
}

bool WallBackground::isOpen(int group) const
{
    // The id alone is not enough; the record must also carry the background flag.
    const WINDOW_INFO w = m_state.window(group, WindowId);
    return w.id >= 0 && w.background;
}

DeviceResult WallBackground::open()
{
    const int group = m_state.currentGroup;
    const SCREEN_GROUP_INFO g = m_state.screenGroup(group);
    if (m_state.isMatrix())
        return DeviceResult::failure(QStringLiteral("only on a video-wall processor (this device is a matrix switcher)"));
    if (g.index < 0)
        return DeviceResult::failure(QStringLiteral("no such group"));
    if (!hasPicture())
        return DeviceResult::failure(QStringLiteral("no background picture"));
    // Set before the test for an open background, so opening again still counts as the last
    // action, while a refused open does not.
    m_lastGroup = group;
    // A second open must not raise the windows again, as close lowers them just once.
    if (isOpen(group))
        return DeviceResult::success();
    // The background lies below every window: they move up by its unit.
    WINDOW_INFO background;
    background.id = WindowId;
    background.groupIndex = group;
    background.name = QStringLiteral("BKG");
    background.source = -1;
    background.background = true;
    background.layer = 0;
    const QRect wall = pictureWall(g);
    background.x = wall.x();
    background.y = wall.y();
    background.width = wall.width();
    background.height = wall.height();
    // The background has no input, so its units come from looking up source -1. close makes the
    // same lookup and takes off the same amount.
    const int units = layerUnits(m_state.inputPort(background.source).cardType);
    // The windows are raised before the background is inserted; otherwise it would be in this list
    // and leave layer 0 itself. With one unit, layers 0 and 1 become 1 and 2.
    for (WINDOW_INFO w : m_state.groupWindows(group)) {
        w.layer += units;
        m_state.replaceWindow(w);
    }
    m_state.windows.insert(background);
    announce(group);
    return DeviceResult::success();
}

DeviceResult WallBackground::close()
{
    const int group = m_state.currentGroup;
    if (m_state.screenGroup(group).index < 0)
        return DeviceResult::failure(QStringLiteral("no such group"));
    m_lastGroup = group;
    if (!isOpen(group))
        return DeviceResult::success();
    // Copied before the erase, because its source and layer are needed for moving the other
    // windows down.
    const WINDOW_INFO background = m_state.window(group, WindowId);
    const int units = layerUnits(m_state.inputPort(background.source).cardType);
    m_state.windows.erase(background);
    for (WINDOW_INFO w : m_state.groupWindows(group)) {
        // A window at or below the background's layer stays where it is.
        if (w.layer > background.layer) {
            w.layer -= units;
            m_state.replaceWindow(w);
        }
    }
    announce(group);
    return DeviceResult::success();
}

void WallBackground::reset()
{
    m_bytes.clear();
    m_picture = QImage();
    m_lastGroup = -1;
}

void WallBackground::announce(int group) const
{
    if (!m_notify)
        return;
    QCborMap args;
    args.insert(QStringLiteral("group"), group);
    args.insert(QStringLiteral("windows"), NetSdkCodec::toCborArray(m_state.groupWindows(group)));
    m_notify(QStringLiteral("windowListChanged"), args);
}

QByteArray WallBackground::tile(int group, int port) const
{
    // Screens without an output carry port -1, so a negative port is turned away before the search
    // could match one of them.
    if (!hasPicture() || !isOpen(group) || port < 0)
        return QByteArray();
    const SCREEN_GROUP_INFO g = m_state.screenGroup(group);
    const auto screen = std::find_if(g.screens.begin(), g.screens.end(),
                                     [port](const SCREEN_MAP_INFO& m) { return m.outputPort == port; });
    if (screen == g.screens.end())
        return QByteArray();
    const QRect wall = pictureWall(g);
    // An empty wall would make the scale factors below divide by zero.
    if (wall.isEmpty())
        return QByteArray();
    // Only the part on this screen is scaled, straight from the picture.
    const double sx = double(m_picture.width()) / wall.width();
    const double sy = double(m_picture.height()) / wall.height();
    // A 1920 x 1080 picture on a 3840 x 1080 wall gives sx 0.5 and sy 1: the screen at x 1920
    // takes the picture from x 960, 960 wide, and scales it up to its own 1920. Rounding outwards
    // to whole pixels can pass the picture's edge, hence the intersection.
    const QRect source = QRectF(screen->x * sx, screen->y * sy, screen->width * sx, screen->height * sy)
                             .toAlignedRect()
                             .intersected(m_picture.rect());
    if (source.isEmpty() || screen->width <= 0 || screen->height <= 0)
        return QByteArray();
    // Comes after the other checks, so a screen that shows no background still gets an empty
    // answer.
    if (m_tileGarbage)
        return QByteArrayLiteral("\xff\xd8 not a picture, only its first two bytes");
    // The aspect ratio is ignored because the picture is stretched to fill the wall.
    const QImage part = m_picture.copy(source).scaled(screen->width, screen->height, Qt::IgnoreAspectRatio,
                                                      Qt::SmoothTransformation);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    part.save(&buffer, "JPEG", 90);
    return jpeg;
}

QStringList WallBackground::status() const
{
    QStringList groups;
    for (const SCREEN_GROUP_INFO& g : m_state.groups) {
        if (isOpen(g.index))
            groups << QString::number(g.index);
    }
    const QString picture = hasPicture() ? QStringLiteral("%1x%2, %3 bytes")
                                               .arg(m_picture.width())
                                               .arg(m_picture.height())
                                               .arg(m_bytes.size())
                                         : QStringLiteral("none");
    return {QStringLiteral("background picture %1; shown on group(s) %2")
                .arg(picture, groups.isEmpty() ? QStringLiteral("none") : groups.join(QLatin1Char(' ')))};
}

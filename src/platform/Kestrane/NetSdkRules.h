#pragma once

#include "NetSdkRecords.h"

#include <QHash>
#include <QRectF>
#include <QVector>


// Rules of the device that the client, the canvas library and the emulator
// all apply. Written once here so that the three can never disagree.
namespace NET_SDK {

// Page permission flags of an account (indices into _USER_INFO::rights).
// The flags not named here are carried but guard nothing.
enum _USER_RIGHT : int {
    RIGHT_WALL_CONFIG = 1,
    RIGHT_SWITCHING = 2, // wall editing, or matrix routing on a matrix switcher
    RIGHT_DEVICE = 3,
    RIGHT_AUDIO = 4,
    RIGHT_USERS = 6,
    RIGHT_NETWORK = 11,
    RIGHT_RESET = 13,
    RIGHT_OPTIONS = 14,
};

inline bool hasRight(const _USER_INFO &user, _USER_RIGHT right)
{
    return right >= 0 && size_t(right) < user.rights.size() && user.rights[size_t(right)];
}

// Ultra-high-definition output cards: a window over one of their screens is
// opened in mode 2 by the device.
inline bool isUhdCard(int cardType)
{
    return cardType >= CARD_TYPE_4K_HDMI && cardType <= CARD_TYPE_4K_DVI;
}

// On a preview card (CARD_TYPE_PREVIEW) the port with this number on its card
// is the card's settings port.
constexpr int PreviewCardSettingsPort = 2;

// The device places and sizes windows, screens and pictures horizontally in
// whole columns of this many pixels.
constexpr int HorizontalGrid = 64;

// A horizontal position or width moved toward zero onto the grid, as the
// device takes it (100 -> 64, -100 -> -64, 50 -> 0).
constexpr int onHorizontalGrid(int value)
{
    return value - value % HorizontalGrid;
}

// The device's window resource rule: every output port carries the layer
// units (layerUnits of the source's card kind) of each window whose rectangle
// meets the port's screen; a background picture on a screen takes one unit.
// A port over its limit cannot take the window.
struct ResourceWindow {
    QRectF rect;
    int units = 1;
};
struct ResourceScreen {
    int outputPort = -1;
    QRectF rect;
    bool background = false;
};

// Units carried per output port.
inline QHash<int, int> resourceUnitsPerPort(const QVector<ResourceScreen> &screens,
                                            const QVector<ResourceWindow> &windows)
{
    QHash<int, int> units;
    for (const ResourceScreen &screen : screens) {
        int &count = units[screen.outputPort];
        if (screen.background)
            count += 1;
        for (const ResourceWindow &window : windows) {
            if (screen.rect.intersects(window.rect))
                count += window.units;
        }
    }
    return units;
}

// True when no port carries more than limit units.
inline bool resourcesWithin(const QHash<int, int> &unitsPerPort, int limit)
{
    for (auto it = unitsPerPort.cbegin(); it != unitsPerPort.cend(); ++it) {
        if (it.value() > limit)
            return false;
    }
    return true;
}

// Names the device stores (resolutions, custom EDID slots) hold at most this
// many bytes of UTF-8.
constexpr int MaxDeviceNameBytes = 32;

// The longest start of name that fits maxBytes of UTF-8, cut at whole
// characters: a surrogate pair goes or stays as one, a lone surrogate counts
// as the three bytes of the replacement character it is encoded as. One pass
// that stops at the cut, so even a name as long as a damaged file is cheap.
inline QString fitUtf8(const QString &name, int maxBytes)
{
    const int size = name.size();
    int bytes = 0;
    int i = 0;
    while (i < size) {
        const ushort u = name.at(i).unicode();
        int units = 1;
        int width = 3;
        if (QChar::isHighSurrogate(u) && i + 1 < size && name.at(i + 1).isLowSurrogate()) {
            units = 2;
            width = 4;
        } else if (u < 0x80) {
            width = 1;
        } else if (u < 0x800) {
            width = 2;
        }
        if (bytes + width > maxBytes)
            return name.left(i);
        bytes += width;
        i += units;
    }
    return name;
}

// A name as the device stores it: at most MaxDeviceNameBytes of UTF-8.
inline QString fitDeviceName(const QString &name)
{
    return fitUtf8(name, MaxDeviceNameBytes);
}

// Factory connection of a device that was never configured: the address and
// TCP port the connection settings propose.
inline QString defaultDeviceAddress()
{
    return QStringLiteral("192.168.1.250");
}
constexpr int DefaultDevicePort = 80;

// Where the device search looks unless the settings say otherwise.
inline QString defaultSearchAddress()
{
    return QStringLiteral("127.0.0.1");
}
constexpr quint16 DefaultSearchPort = 48123;

} // namespace NET_SDK

#pragma once

#include "KestraneGlobal.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QMap>
#include <QRect>
#include <QString>

#include <array>
#include <set>
#include <tuple>

// Plain value records of the device library. Defaults and field order are
// part of the contract with the client and the canvas library, which compile
// these inline definitions themselves. Unnamed fields of the contract are
// named carried*: they have no meaning here and are only stored and returned.
namespace NET_SDK {

namespace detail {
inline QFont fontWithPointSize(int pointSize)
{
    QFont font;
    font.setPointSize(pointSize);
    return font;
}
} // namespace detail

// Card kinds. Only ranges are interpreted: 17..23 weigh two layer units,
// 24..32 four, everything else one.
enum _CARD_TYPE : int {
    CARD_TYPE_NONE = 0,
    CARD_TYPE_HDMI = 1,
    CARD_TYPE_DVI = 2,
    CARD_TYPE_VGA = 3,
    CARD_TYPE_SDI = 4,
    CARD_TYPE_HDBASET = 5,
    CARD_TYPE_IP = 6,
    CARD_TYPE_PREVIEW = 7,
    CARD_TYPE_CVBS = 8,
    CARD_TYPE_FIBER = 9,
    CARD_TYPE_DP = 10,
    CARD_TYPE_4K_HDMI = 17,
    CARD_TYPE_4K_DP = 18,
    CARD_TYPE_4K_HDBASET = 19,
    CARD_TYPE_4K_FIBER = 20,
    CARD_TYPE_4K_SDI = 21,
    CARD_TYPE_4K_IP = 22,
    CARD_TYPE_4K_DVI = 23,
    CARD_TYPE_8K_HDMI = 24,
    CARD_TYPE_8K_DP = 25,
    CARD_TYPE_8K_FIBER = 26,
    CARD_TYPE_8K_LAST = 32,
};

// Window-layer weight of a card kind.
inline int layerUnits(int cardType)
{
    if (cardType >= 17 && cardType <= 23)
        return 2;
    if (cardType >= 24 && cardType <= 32)
        return 4;
    return 1;
}

enum _FAN_SPEED : int {
    FAN_SPEED_LOW = 0,
    FAN_SPEED_MIDDLE = 1,
    FAN_SPEED_HIGH = 2,
    FAN_SPEED_AUTO = 3,
};

// Kind argument of matrix switching: 3 routes video, 2 routes audio.
enum _MATRIX_SWITCH_TYPE : int {
    MATRIX_SWITCH_NONE = 0,
    MATRIX_SWITCH_VIDEO_AUDIO = 1,
    MATRIX_SWITCH_AUDIO = 2,
    MATRIX_SWITCH_VIDEO = 3,
};

// Default name of a card kind ("HDMI", "4K-HDMI", ...); "Unknown" for kinds
// without a name. Never empty.
KESTRANE_EXPORT QString getDefaultCardName(_CARD_TYPE type);
KESTRANE_EXPORT QString getDefaultCardName(int type);

struct _WINDOW_INFO {
    int id = -1;
    int groupIndex = -1;
    int layer = -1;
    QString name = QString(""); // empty, not null
    int source = -1;
    int clip = -1;
    int x = 0;
    int y = 0;
    int width = 1920;
    int height = 1080;
    bool carriedFlag1 = false;
    bool maximized = false;
    bool locked = false;
    bool background = false;
    bool carriedFlag5 = false;
    int mode = 1;

    bool operator<(const _WINDOW_INFO &other) const
    {
        return std::tie(groupIndex, id) < std::tie(other.groupIndex, other.id);
    }
};
using WINDOW_INFO = _WINDOW_INFO;

struct _SCREEN_MAP_INFO {
    int index = -1;
    int groupIndex = -1;
    int outputPort = -1;
    int x = 0;
    int y = 0;
    int width = 1920;
    int height = 1080;
    double scale = 1.0;

    bool operator<(const _SCREEN_MAP_INFO &other) const { return index < other.index; }
};
using SCREEN_MAP_INFO = _SCREEN_MAP_INFO;

struct _SCREEN_GROUP_INFO {
    int index = -1;
    QString name;
    bool enabled = false;
    int carriedInt4 = 0;
    int rows = 2;
    int columns = 2;
    int logicRows = 2;
    int logicColumns = 2;
    int hGap = 0;
    int vGap = 0;
    int carriedInt11 = 50;
    int splitLayout = 0;
    bool carriedFlag13 = false;
    bool carriedFlag14 = false;
    int currentScene = -1;
    int pollingInterval = 10;
    QList<int> pollingScenes;
    std::set<_SCREEN_MAP_INFO> screens;
    int resolutionIndex = -1;
    std::set<_WINDOW_INFO> carriedWindows20;
    std::set<_WINDOW_INFO> carriedWindows21;
    std::set<_WINDOW_INFO> carriedWindows22;

    bool operator<(const _SCREEN_GROUP_INFO &other) const { return index < other.index; }
};
using SCREEN_GROUP_INFO = _SCREEN_GROUP_INFO;

struct _SCREEN_OSD_INFO {
    int carriedInt1 = -1;
    QString text; // null by default
    bool visible = false;
    QColor textColor = QColor(Qt::white);
    QColor backgroundColor = QColor(Qt::blue);
    QFont font = detail::fontWithPointSize(255);
    int carriedInt7 = 0;
    int carriedInt8 = 0;
    int bitmapWidth = 0;
    int bitmapHeight = 0;
    int x = 0;
    int y = 0;
    int wallWidth = 0;
    int screenHeight = 0;
    int scrollSpeed = 0;
};
using SCREEN_OSD_INFO = _SCREEN_OSD_INFO;

struct _CARD_PORT_INFO {
    int portIndex = -1;
    int cardIndex = -1;        // card number (also read as the card's slot)
    int cardPort = -1;         // the port's number on its card
    bool matrixHidden = false;
    int cardType = 0;          // a _CARD_TYPE
    int carriedInt6 = -1;
    bool signalPresent = false;
    bool portUsable = true;
    int carriedInt9 = 0;
    int carriedInt10 = -1;
    int carriedInt11 = -1;
    QString name;
    int inputWidth = 1920;
    int inputHeight = 1080;
    int audioInSelected = 0;
    int audioMuted = 0;
    int routedInput = 0;
    int audioSource = 0;
    int carriedInt19 = 0;
    int carriedInt20 = 0;
    QString defaultName;
    QString carriedText22;
    QRect carriedRect23;
    int clipLeft = 0;
    int clipTop = 0;
    int clipRight = 0;
    int clipBottom = 0;
    QString carriedText28;
    bool carriedFlag29 = false;
    QFont carriedFont30 = detail::fontWithPointSize(48);
    bool carriedFlag31 = false;
    bool carriedFlag32 = false;
    int carriedInt33 = 0;
    int carriedInt34 = 0;
    int carriedInt35 = 0;
    int carriedInt36 = 0;
    QColor carriedColor37 = QColor(Qt::white);
    QColor carriedColor38 = QColor(Qt::blue);
    bool carriedFlag39 = true;
    int carriedInt40 = 20;
    bool carriedFlag41 = true;
    int carriedInt42 = 20;
    QString carriedText43;
    QString ipAddress;         // IP card inputs: the decoder behind the port

    // Label of the port; fills an empty name from defaultName (plus the port
    // number counted from 1 when the port exists) and keeps it.
    QString displayName()
    {
        if (name.isEmpty()) {
            name = defaultName;
            if (portIndex >= 0)
                name += QString(" %1").arg(portIndex + 1);
        }
        return name;
    }

    bool operator<(const _CARD_PORT_INFO &other) const { return portIndex < other.portIndex; }
};
using CARD_PORT_INFO = _CARD_PORT_INFO;

struct _CARD_SLOT_INFO {
    int slotIndex = -1;
    QString carriedText2;
    int cardType = 0;
    QString carriedText4;
    QString carriedText5;
    QString carriedText6;
};
using CARD_SLOT_INFO = _CARD_SLOT_INFO;

struct _USER_INFO {
    int id = -1;
    QString name;
    QString password;
    int role = -1; // 0 administrator, 1 operator, 2 web operator
    QString description;
    std::array<bool, 16> rights = {{true, true, true, true, true, true, true, true,
                                    true, true, true, true, true, true, true, true}};

    bool operator<(const _USER_INFO &other) const { return id < other.id; }
};
using USER_INFO = _USER_INFO;

struct _NET_CFG {
    QString ip;
    QString mac;
    QString subnetMask;
    QString gateway;
    QString dns;
    QString hostName;
    int port = 5000;
    QString serialNumber;
    QString deviceName;
    int deviceType = 0; // 0 video-wall processor, 1 matrix switcher
};
using NET_CFG = _NET_CFG;

struct _DEV_INFO {
    int machineType = 2;
    int machineSubType = 0;
    QString machineName;
    QString serialNumber;
    int fanSpeed = FAN_SPEED_HIGH;
    int exctrlBaudRate = 115200;
    int hdInputCount = 0;
    int hdOutputCount = 0;
    int uhdInputCount = 0;
    int uhdOutputCount = 0;
    int windowCount = 0;
    int layerCount = 0;
    bool splicingFlag = false;
    int splicingParam1 = 1;
    int splicingParam2 = 1;
    QString lcdText;
    QString lcdText2;
    QString serverVersion;
    QString hardwareVersion;
    QString mcuVersion;
    QString fpgaVersion;
};
using DEV_INFO = _DEV_INFO;

struct _RESOLUTION_INFO {
    int index = -1;
    QString name;
    int timingMode = -1;
    int hFrontPorch = 88;
    int vFrontPorch = 4;
    int hBackPorch = 148;
    int vBackPorch = 36;
    int hActive = 1920;
    int vActive = 1080;
    int hTotal = 2200;
    int vTotal = 1125;
    int hSyncWidth = 44;
    int hSyncPolarity = 1;
    int vSyncWidth = 5;
    int vSyncPolarity = 1;
    double pixelClock = 148.5;
    int refreshRate = 60;
    int dClock = 2;
    int mClock = 11;

    bool operator<(const _RESOLUTION_INFO &other) const { return index < other.index; }
};
using RESOLUTION_INFO = _RESOLUTION_INFO;

struct _SCENE_INFO {
    int index = -1;
    QString name;
    int groupIndex = -1; // first ordering key; negative marks an empty slot
    int carriedInt4 = 0;
    std::array<int, 6> carriedInts = {{0, 0, 0, 0, 0, 0}};
    std::set<_WINDOW_INFO> windows;
    QMap<int, int> routes; // matrix scenes: output -> input

    bool operator<(const _SCENE_INFO &other) const
    {
        return std::tie(groupIndex, index) < std::tie(other.groupIndex, other.index);
    }
};
using SCENE_INFO = _SCENE_INFO;

struct _INPUT_GROUP_INFO {
    int index = -1;
    QString name;
    std::set<int> inputPorts;

    bool operator<(const _INPUT_GROUP_INFO &other) const { return index < other.index; }
};
using INPUT_GROUP_INFO = _INPUT_GROUP_INFO;

} // namespace NET_SDK

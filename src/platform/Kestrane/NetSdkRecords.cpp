/*
 * Maps a card kind to its fixed label through one switch on the integer value, which both
 * overloads share.
 */
#include "NetSdkRecords.h"

namespace NET_SDK {

QString getDefaultCardName(_CARD_TYPE type)
{
    // The cast picks the int overload; passing type unchanged would match this same function again
    // and recurse without end.
    return getDefaultCardName(int(type));
}

QString getDefaultCardName(int type)
{
    switch (type) {
    case CARD_TYPE_HDMI: return QStringLiteral("HDMI");
    case CARD_TYPE_DVI: return QStringLiteral("DVI");
    case CARD_TYPE_VGA: return QStringLiteral("VGA");
    case CARD_TYPE_SDI: return QStringLiteral("SDI");
    case CARD_TYPE_HDBASET: return QStringLiteral("HDBaseT");
    case CARD_TYPE_IP: return QStringLiteral("IP");
    case CARD_TYPE_PREVIEW: return QStringLiteral("Preview");
    case CARD_TYPE_CVBS: return QStringLiteral("CVBS");
    case CARD_TYPE_FIBER: return QStringLiteral("Fiber");
    case CARD_TYPE_DP: return QStringLiteral("DP");
    case CARD_TYPE_4K_HDMI: return QStringLiteral("4K-HDMI");
    case CARD_TYPE_4K_DP: return QStringLiteral("4K-DP");
    case CARD_TYPE_4K_HDBASET: return QStringLiteral("4K-HDBaseT");
    case CARD_TYPE_4K_FIBER: return QStringLiteral("4K-Fiber");
    case CARD_TYPE_4K_SDI: return QStringLiteral("4K-SDI");
    case CARD_TYPE_4K_IP: return QStringLiteral("4K-IP");
    case CARD_TYPE_4K_DVI: return QStringLiteral("4K-DVI");
    case CARD_TYPE_8K_HDMI: return QStringLiteral("8K-HDMI");
    case CARD_TYPE_8K_DP: return QStringLiteral("8K-DP");
    case CARD_TYPE_8K_FIBER: return QStringLiteral("8K-Fiber");
    // Reached by 0, by the gap 11 to 16, by 27 to 32 and by other unlisted numbers, so 30 yields
    // "Unknown" although layerUnits weighs it as four.
    default: return QStringLiteral("Unknown");
    }
}

} // namespace NET_SDK

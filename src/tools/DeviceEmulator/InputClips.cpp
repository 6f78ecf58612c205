/*
 * Checks a crop against its input's size and lists the crops in force, keeping no state of its
 * own.
 */
#include "InputClips.h"

DeviceResult InputClips::check(const NET_SDK::_CARD_PORT_INFO& port, int left, int top, int right, int bottom)
{
    // Signs come first because a negative edge could hide an oversized one: left -100 with right
    // 2000 sums to 1900 and would fit a width of 1920.
    if (left < 0 || top < 0 || right < 0 || bottom < 0)
        return DeviceResult::failure(QStringLiteral("bad clip"));
    // 64-bit sums: values near INT_MAX must not wrap into a small crop.
    if (qint64(left) + right > port.inputWidth || qint64(top) + bottom > port.inputHeight)
        return DeviceResult::failure(QStringLiteral("clip larger than the input"));
    return DeviceResult::success();
}

QStringList InputClips::status(const std::set<NET_SDK::_CARD_PORT_INFO>& inputs)
{
    QStringList lines;
    for (const NET_SDK::_CARD_PORT_INFO& p : inputs) {
        // An input counts as cropped as soon as one edge is non-zero.
        if (p.clipLeft == 0 && p.clipTop == 0 && p.clipRight == 0 && p.clipBottom == 0)
            continue;
        lines << QStringLiteral("clip input %1 (%2 x %3): left %4, top %5, right %6, bottom %7")
                     .arg(p.portIndex)
                     .arg(p.inputWidth)
                     .arg(p.inputHeight)
                     .arg(p.clipLeft)
                     .arg(p.clipTop)
                     .arg(p.clipRight)
                     .arg(p.clipBottom);
    }
    if (lines.isEmpty())
        lines << QStringLiteral("clips: none");
    return lines;
}

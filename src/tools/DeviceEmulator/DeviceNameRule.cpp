#include "DeviceNameRule.h"

QString DeviceNameRule::cut(const QString& name)
{
    const int size = name.size();
    int bytes = 0;
    int i = 0;
    while (i < size) {
        const ushort u = name.at(i).unicode();
        int units = 1;
        // A lone surrogate counts as the three bytes of a replacement character,
        // as the client's input rule counts it, so the two cut a name alike.
        int width = 3;
        if (QChar::isHighSurrogate(u) && i + 1 < size && name.at(i + 1).isLowSurrogate()) {
            units = 2;
            width = 4;
        } else if (u < 0x80) {
            width = 1;
        } else if (u < 0x800) {
            width = 2;
        }
        if (bytes + width > MaxBytes)
            return name.left(i);
        bytes += width;
        i += units;
    }
    return name;
}

/*
 * Translates a 2-byte standard timing to width, height, aspect code and refresh rate and back.
 * Read accepts whatever the two bytes say, while Write encodes only what IsValid allows. Decoding
 * and then encoding therefore filters out unused entries.
 */
#include "EdidModel/StandardResolutionClass.h"

namespace {

struct AspectRatio {
    int numerator;
    int denominator;
};

// By aspect code: 16:10, 4:3, 5:4, 16:9.
constexpr AspectRatio aspectRatios[] = {{10, 16}, {3, 4}, {4, 5}, {9, 16}};

struct KnownMode {
    int width;
    int aspect;
};

// The position in this table is the knownMode value, so reordering it changes their meaning.
constexpr KnownMode knownModes[StandardResolutionClass::UnknownMode] = {
    {640, 1},  {720, 2},  {800, 1},  {1024, 1}, {1152, 1}, {1280, 3}, {1280, 0},
    {1280, 1}, {1280, 2}, {1440, 0}, {1600, 3}, {1600, 1}, {1680, 0}, {1792, 1},
    {1800, 2}, {1856, 1}, {1920, 3}, {1920, 0}, {1920, 1}, {2048, 1}};

// The code 01 01 marks an unused entry; it decodes to this timing.
constexpr int emptyWidth = 256;
constexpr int emptyHeight = 160;
constexpr int emptyRefresh = 61;

} // namespace

int StandardResolutionClass::HeightOf(int width, int aspect)
{
    if (aspect < 0 || aspect > 3)
        return 0;
    // Multiplies first to keep precision: 1920 at code 3 gives 1080. A remainder is cut off.
    return width * aspectRatios[aspect].numerator / aspectRatios[aspect].denominator;
}

int StandardResolutionClass::KnownModeOf(int width, int aspect)
{
    for (int i = 0; i < UnknownMode; ++i) {
        if (knownModes[i].width == width && knownModes[i].aspect == aspect)
            return i;
    }
    return UnknownMode;
}

bool StandardResolutionClass::Read(const uchar *bytes, int length)
{
    if (!bytes || length < 2)
        return false;
    aspect = bytes[1] >> 6;
    // 0xD1 0xC0 decodes to width 209 * 8 + 248 = 1920, aspect 3 and 60 Hz.
    width = bytes[0] * 8 + 248;
    height = HeightOf(width, aspect);
    knownMode = KnownModeOf(width, aspect);
    refresh = (bytes[1] & 0x3F) + 60;
    return true;
}

bool StandardResolutionClass::Write(uchar *out, int length)
{
    if (!out || length < 2 || !IsValid())
        return false;
    out[0] = uchar((width - 248) / 8);
    out[1] = uchar((aspect << 6) | (refresh - 60));
    return true;
}

bool StandardResolutionClass::IsValid() const
{
    // The limits are what the bytes can hold, except that a first byte of 0 (width 248) is
    // refused. The height matters only for recognizing the unused entry.
    return knownMode >= 0 && knownMode <= UnknownMode && width >= 256 && width <= 2288 && width % 8 == 0
        && aspect >= 0 && aspect <= 3 && !(width == emptyWidth && height == emptyHeight && refresh == emptyRefresh)
        && refresh >= 60 && refresh <= 123;
}

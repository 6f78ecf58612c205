// The operator texts of the timing editors: fixed-point numbers in four
// decimal counts, hexadecimal byte texts and whole numbers. Whatever the
// text, a parsed number prints back to the same number, no text lands on a
// sentinel by accident, and no output runs past its buffer.

#include "EdidModel/EdidSentinels.h"
#include "EdidModel/EdidText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A broken promise: says which, and ends the run as a crash does, so that
// libFuzzer keeps the input. (The shared harness header brings Qt Gui,
// which the EDID model, a Qt Core library, does without.)
[[noreturn]] void finding(const char *what)
{
    std::fprintf(stderr, "finding: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

constexpr int MaxHexBytes = 32;

// Every number that is not a sentinel survives printing and parsing.
void checkRoundTrip(qint64 value, int decimals)
{
    if (IsEdidSentinel64(value))
        return;
    char text[64];
    if (!FixedToText(value, int(sizeof text), decimals, text, int(sizeof text)))
        finding("a number does not print");
    if (TextToFixed(text, decimals) != value)
        finding("a printed number parses to another");
}

void checkHex(const char *text, int count, bool reverse)
{
    uchar bytes[MaxHexBytes];
    std::memset(bytes, 0, sizeof bytes);
    const bool ok = HexTextToBytes(text, bytes, count, reverse);
    if (ok != HexTextToBytes(text, nullptr, count, reverse))
        finding("checking a hex text differs from reading it");
    if (!ok)
        return;
    char again[2 * MaxHexBytes + 1];
    BytesToHexText(bytes, count, again, reverse);
    uchar back[MaxHexBytes];
    if (!HexTextToBytes(again, back, count, reverse) || std::memcmp(back, bytes, size_t(count)) != 0)
        finding("a hex text does not survive printing");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The parsers take NUL-terminated texts.
    std::vector<char> text(data, data + size);
    text.push_back('\0');

    for (int decimals = 0; decimals <= 3; ++decimals) {
        const qint64 value = TextToFixed(text.data(), decimals);
        checkRoundTrip(value, decimals);
        // A cut to a line edit's width never runs past the buffer.
        char small[8];
        FixedToText(value, 5, decimals, small, int(sizeof small));
        if (value != EdidInvalid64 && std::strlen(small) > 5)
            finding("a cut text is longer than asked");
    }

    // The input as a value of its own.
    if (size >= sizeof(qint64)) {
        qint64 value = 0;
        std::memcpy(&value, data, sizeof value);
        for (int decimals = 0; decimals <= 3; ++decimals)
            checkRoundTrip(value, decimals);
        int whole = 0;
        std::memcpy(&whole, data, sizeof whole);
        char digits[4];
        IntToText(whole, digits, int(sizeof digits));
    }

    const int count = size ? data[0] % (MaxHexBytes + 1) : 0;
    const bool reverse = size > 1 && (data[1] & 1);
    checkHex(text.data(), count, reverse);
    if (size > 2)
        checkHex(text.data() + 2, count, reverse);
    return 0;
}

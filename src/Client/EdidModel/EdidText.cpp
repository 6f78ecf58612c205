/*
 * Converts integers, fixed-point numbers and byte strings to and from caller-owned 8-bit text, and
 * picks the dash character. The number writers produce digits from the lowest up and reverse them
 * at the end. TextToFixed collects an unsigned magnitude and applies the sign last, so that
 * overflow is caught before a signed value exists. The only shared state is the cached dash, which
 * is not guarded by a lock.
 */
#include "EdidModel/EdidText.h"

#include "EdidModel/EdidSentinels.h"

#include <WinApi/ActiveCodePage.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>

namespace {

// Null means not chosen yet; otherwise it points to a string literal, so nobody frees it.
const char *dashText = nullptr;

// The Thai and the Central European to Vietnamese code pages put an en dash at 0x96.
bool hasEnDashAt96(UINT codePage)
{
    return codePage == 874 || (codePage >= 1250 && codePage <= 1258);
}

// The caller must have checked the character with IsHexDigit: whatever is not 0-9 or A-F is taken
// for a lower-case digit.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return c - 'a' + 10;
}

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

const char *skipBlanks(const char *p)
{
    while (*p == ' ')
        ++p;
    return p;
}

// The magnitude of a negative number may reach 2^63.
constexpr quint64 MagnitudeLimit = quint64(INT64_MAX) + 1;

// value x 10 + digit, or false when that leaves the magnitude limit.
bool appendDigit(quint64 &value, unsigned digit)
{
    // Tests before multiplying, as the product itself could wrap. On false, value keeps its
    // previous content.
    if (value > (MagnitudeLimit - digit) / 10)
        return false;
    value = value * 10 + digit;
    return true;
}

} // namespace

const char *GetDashText()
{
    if (!dashText)
        dashText = hasEnDashAt96(GetACP()) ? "\x96" : "-";
    return dashText;
}

void SetDashCodePageForTest(unsigned int codePage)
{
    SetActiveCodePage(codePage);
    // Without this reset GetDashText would go on returning the dash of the earlier code page.
    dashText = nullptr;
}

// Null bytes give an empty text. With reverse, the bytes 12 34 become "3412": the byte order
// turns, the digits within a pair do not.
bool BytesToHexText(const uchar *bytes, int count, char *out, bool reverse)
{
    static const char digits[] = "0123456789ABCDEF";
    if (!out)
        return true;
    int n = 0;
    if (bytes) {
        for (int i = 0; i < count; ++i) {
            const uchar byte = bytes[reverse ? count - 1 - i : i];
            out[n++] = digits[byte >> 4];
            out[n++] = digits[byte & 0x0F];
        }
    }
    out[n] = '\0';
    return true;
}

// A failure may come after some bytes of out were already written; a first call with a null out
// checks the text without that effect.
bool HexTextToBytes(const char *text, uchar *out, int count, bool reverse)
{
    if (!text)
        return false;
    const char *p = skipBlanks(text);
    for (int i = 0; i < count; ++i) {
        // The first test stops at the NUL, so p[1] is never read past the end.
        if (!IsHexDigit(p[0]) || !IsHexDigit(p[1]))
            return false;
        if (out)
            out[reverse ? count - 1 - i : i] = uchar(hexValue(p[0]) << 4 | hexValue(p[1]));
        p += 2;
    }
    return *skipBlanks(p) == '\0';
}

bool IsHexDigit(char c)
{
    return isDecimalDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Twelve bytes hold every value: ten digits, a sign and the NUL.
bool IntToText(int value, char *out, int size)
{
    if (value == EdidInvalid)
        return false;
    if (!out || size <= 0)
        return true;
    if (value == EdidUnset || size < 2) {
        out[0] = '\0';
        return true;
    }
    const int limit = size - 1;
    qint64 rest = value < 0 ? -qint64(value) : qint64(value);
    int n = 0;
    do {
        out[n++] = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0 && n < limit);
    if (value < 0 && n < limit)
        out[n++] = '-';
    out[n] = '\0';
    std::reverse(out, out + n);
    return true;
}

// With decimals 2, 12345 first yields "54.321" and is reversed to "123.45"; 5 yields "0.05", since
// the loops also emit the leading zeros. Cutting "123.45" to maxLength 4 would end in the point,
// so "123" is left.
bool FixedToText(qint64 value, int maxLength, int decimals, char *out, int size)
{
    if (value == EdidInvalid64)
        return false;
    if (!out || size <= 0)
        return true;
    if (value == EdidUnset64) {
        out[0] = '\0';
        return true;
    }
    const int limit = size - 1;
    quint64 rest = value < 0 ? 0 - quint64(value) : quint64(value);
    int n = 0;
    for (int i = 0; i < decimals && n < limit; ++i) {
        out[n++] = char('0' + rest % 10);
        rest /= 10;
    }
    if (decimals > 0 && n < limit)
        out[n++] = '.';
    if (n < limit) {
        do {
            out[n++] = char('0' + rest % 10);
            rest /= 10;
        } while (rest != 0 && n < limit);
    }
    if (value < 0 && n < limit)
        out[n++] = '-';
    out[n] = '\0';
    std::reverse(out, out + n);

    // When maxLength is at least size, the buffer limit has already kept the text short enough.
    if (maxLength < size) {
        int keep = std::max(maxLength, 0);
        if (keep < n) {
            // A cut right behind the point would leave it dangling.
            if (keep > 0 && out[keep - 1] == '.')
                --keep;
            out[keep] = '\0';
        }
    }
    return true;
}

// "12.5" with decimals 3 collects 125 with one fraction digit, then gains two zeros to become
// 12500. "1.239" with decimals 2 gives 123, without rounding.
qint64 TextToFixed(const char *text, int decimals)
{
    if (!text)
        return EdidUnset64;
    const char *p = skipBlanks(text);
    if (*p == '\0')
        return EdidUnset64;

    bool negative = false;
    if (*p == '-' || *p == '+') {
        negative = *p == '-';
        ++p;
    }

    quint64 magnitude = 0;
    bool fits = true;
    bool anyDigit = false;
    for (; isDecimalDigit(*p); ++p) {
        fits = fits && appendDigit(magnitude, unsigned(*p - '0'));
        anyDigit = true;
    }
    int fractionDigits = 0;
    if (*p == '.') {
        ++p;
        for (; decimals > 0 && fractionDigits < decimals && isDecimalDigit(*p); ++p, ++fractionDigits) {
            fits = fits && appendDigit(magnitude, unsigned(*p - '0'));
            anyDigit = true;
        }
        // Surplus fraction digits are still consumed, so that only real trailing text makes the
        // number invalid.
        while (isDecimalDigit(*p))
            ++p;
    }
    if (!anyDigit || *skipBlanks(p) != '\0')
        return EdidInvalid64;

    // A number that does not fit must not wrap round onto a plausible value
    // or onto a sentinel.
    for (int place = fractionDigits; place < decimals && magnitude != 0 && fits; ++place)
        fits = appendDigit(magnitude, 0);
    // A magnitude of 2^63 passes only with a minus sign, as the positive range ends one lower.
    if (!fits || (!negative && magnitude > quint64(INT64_MAX)))
        return EdidInvalid64;
    const qint64 value = negative ? qint64(0 - magnitude) : qint64(magnitude);
    // The two lowest qint64 values are the sentinels, so typed numbers that land on them count as
    // invalid rather than as unset.
    return IsEdidSentinel64(value) ? EdidInvalid64 : value;
}

/*
 * Pulls bytes from a QIODevice in small chunks and turns them into lines, words and numbers. Fill
 * alone touches the device for data; Peek goes through Fill, and Get, Read, ReadLine and the scans
 * go through Peek, so they share one position, m_position, inside m_chunk. The static parsers work
 * on text in memory, and ParseHex uses the same scanHex template as the file form, so both accept
 * the same syntax.
 */
#include "EdidModel/EdidFileCursor.h"

#include <QIODevice>

#include <limits>

namespace {

constexpr int chunkSize = 4096;

bool isSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

int hexDigit(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Stops at the top value instead of wrapping. For base 16, 0x0FFFFFFF with digit 15 still gives
// 0xFFFFFFFF, while 0x10000000 with any digit exceeds the quotient and gives the top, where later
// digits keep it.
quint32 saturatedAppend(quint32 value, int digit, quint32 base)
{
    constexpr quint32 top = std::numeric_limits<quint32>::max();
    if (value > (top - quint32(digit)) / base)
        return top;
    return value * base + quint32(digit);
}

// The scan of "%x" shared by the file and the in-memory form: next(k)
// peeks k bytes ahead, take(k) consumes k bytes.
template<typename Peek, typename Take>
bool scanHex(Peek peek, Take take, quint32 *value, int width)
{
    // The sign and the prefix use up the width too: "0x1F" with width 3 leaves one digit, so the
    // value is 1 and the F stays unread.
    int budget = width > 0 ? width : std::numeric_limits<int>::max();
    bool negative = false;
    int c = peek(0);
    if ((c == '+' || c == '-') && budget > 0) {
        negative = c == '-';
        take(1);
        --budget;
        c = peek(0);
    }
    if (budget <= 0)
        return false;
    if (c == '0' && budget >= 2 && (peek(1) == 'x' || peek(1) == 'X')) {
        // "0x" needs a digit after it to count as a prefix; otherwise the
        // zero stands alone and the x stays unread.
        if (budget >= 3 && hexDigit(peek(2)) >= 0) {
            take(2);
            budget -= 2;
        } else {
            take(1);
            *value = 0;
            return true;
        }
    }
    if (hexDigit(peek(0)) < 0)
        return false;
    quint32 v = 0;
    while (budget > 0 && hexDigit(peek(0)) >= 0) {
        v = saturatedAppend(v, hexDigit(peek(0)), 16);
        take(1);
        --budget;
    }
    // A negative number wraps as unsigned, so "-1" gives 0xFFFFFFFF. A saturated value is left
    // alone, because negating it would turn a huge number into 1.
    if (negative)
        v = v == std::numeric_limits<quint32>::max() ? v : quint32(0u - v);
    *value = v;
    return true;
}

} // namespace

EdidFileCursor::EdidFileCursor(QIODevice *device)
    : m_device(device)
{
}

bool EdidFileCursor::Rewind()
{
    // Buffered bytes belong to the old device position and must go before reading restarts at 0.
    m_chunk.clear();
    m_position = 0;
    return m_device && m_device->seek(0);
}

// Makes the byte at m_position + ahead available. On false, the unread bytes are still in m_chunk,
// so a failed look ahead loses nothing.
bool EdidFileCursor::Fill(int ahead)
{
    while (m_position + ahead >= m_chunk.size()) {
        if (!m_device)
            return false;
        // Only consumed bytes are dropped; the unread tail moves to the front so that a look ahead
        // can span two chunks.
        m_chunk.remove(0, m_position);
        m_position = 0;
        const QByteArray more = m_device->read(chunkSize);
        if (more.isEmpty())
            return false;
        m_chunk.append(more);
    }
    return true;
}

int EdidFileCursor::Peek(int ahead)
{
    if (!Fill(ahead))
        return -1;
    return uchar(m_chunk.at(m_position + ahead));
}

int EdidFileCursor::Get()
{
    const int c = Peek(0);
    if (c >= 0)
        ++m_position;
    return c;
}

int EdidFileCursor::Read(uchar *out, int length)
{
    int done = 0;
    while (done < length) {
        const int c = Get();
        if (c < 0)
            break;
        out[done++] = uchar(c);
    }
    return done;
}

// Size must be at least 1, since the terminator is written in every case. A longer line is
// delivered in pieces by successive calls.
bool EdidFileCursor::ReadLine(char *out, int size, int *length)
{
    int done = 0;
    while (done < size - 1) {
        const int c = Get();
        if (c < 0)
            break;
        out[done++] = char(c);
        if (c == '\n')
            break;
    }
    out[done] = 0;
    if (length)
        *length = done;
    return done > 0;
}

bool EdidFileCursor::SkipWhiteSpace()
{
    // Advancing m_position directly is valid here because Peek has just confirmed that the byte is
    // buffered.
    while (isSpace(Peek(0)))
        ++m_position;
    return Peek(0) >= 0;
}

bool EdidFileCursor::ScanHex(quint32 *value, int width)
{
    if (!SkipWhiteSpace())
        return false;
    return scanHex([this](int k) { return Peek(k); }, [this](int k) { m_position += k; }, value, width);
}

bool EdidFileCursor::ScanWord(int maxLength)
{
    if (!SkipWhiteSpace())
        return false;
    int taken = 0;
    // A word longer than maxLength is split: the rest stays unread for the next scan.
    while (taken < maxLength && Peek(0) >= 0 && !isSpace(Peek(0))) {
        ++m_position;
        ++taken;
    }
    return taken > 0;
}

bool EdidFileCursor::ParseHex(const char *text, quint32 *value)
{
    const char *p = text;
    while (isSpace(uchar(*p)))
        ++p;
    auto peek = [&p](int k) {
        // Walks up to offset k so that nothing behind the terminating NUL is read.
        for (int i = 0; i < k; ++i)
            if (!p[i])
                return -1;
        return p[k] ? int(uchar(p[k])) : -1;
    };
    return scanHex(peek, [&p](int k) { p += k; }, value, 0);
}

bool EdidFileCursor::ParseDecimal(const char *text, int *value)
{
    const char *p = text;
    while (isSpace(uchar(*p)))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (*p < '0' || *p > '9')
        return false;
    // Saturates at the int range, as a hostile index must not wrap into 0..7.
    qint64 v = 0;
    // The limit is 2^31, one above the int maximum, so that "-2147483648" survives exactly; the
    // final bound brings a positive 2147483648 down to 2147483647.
    constexpr qint64 limit = qint64(std::numeric_limits<int>::max()) + 1;
    while (*p >= '0' && *p <= '9') {
        v = qMin(limit, v * 10 + (*p++ - '0'));
    }
    if (negative)
        v = -v;
    *value = int(qBound(qint64(std::numeric_limits<int>::min()), v, qint64(std::numeric_limits<int>::max())));
    return true;
}

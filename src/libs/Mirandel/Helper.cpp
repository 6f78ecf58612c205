/*
 * Converts between byte arrays, bits, numbers and their text forms, and adds small helpers for
 * waiting, display width, address checks and network lookup. The text parsers rest on a few
 * file-local functions: the escape reader walks one table of control names through startsName and
 * nameCode, and the escape writer indexes that same table by byte value, so its order fixes both
 * directions. The hex readers share hexDigit. Malformed input raises no error: parsers stop early,
 * substitute a value or return zero, so a caller can't always tell bad input from a real zero. No
 * mutable state is shared between calls.
 */
#include "Mirandel/Helper.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QMutex>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QWaitCondition>

#include <iterator>

namespace Mirandel {

namespace {

// The ASCII control names of the bytes 0 to 31, in byte order.
const char* const ControlNames[32] = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
    "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",
};

// The longest slice of a wait that runs events, so that the clock is read
// again at least this often.
constexpr int EventSliceMs = 100;

// Case-sensitive prefix test that lets the escape reader extend a name one letter at a time. An
// empty prefix would match the first entry, so callers pass at least one character.
bool startsName(const QString& prefix)
{
    for (const char* name : ControlNames) {
        if (QLatin1String(name).startsWith(prefix))
            return true;
    }
    return false;
}

// The index in the table is the byte value itself, so "ESC" gives 27. A mere beginning such as
// "DC" gives -1, although startsName accepts it.
int nameCode(const QString& name)
{
    for (int code = 0; code < int(std::size(ControlNames)); ++code) {
        if (name == QLatin1String(ControlNames[code]))
            return code;
    }
    return -1;
}

// Takes the full UTF-16 unit, so characters outside ASCII yield -1 instead of being narrowed into
// a digit by accident.
int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// Characters above 0xff have no single-byte form and become a question mark, so one UTF-16 unit
// still yields one byte.
char latin1Byte(QChar c)
{
    return c.unicode() <= 0xff ? char(c.unicode()) : '?';
}

// East Asian wide and full-width characters: what takes two cells of a
// fixed-width display.
bool isWide(uint code)
{
    // Both bounds are inclusive. The table is scanned from start to end, so its order doesn't
    // affect the result.
    struct Range
    {
        uint first;
        uint last;
    };
    static const Range wide[] = {
        {0x1100, 0x115F},  {0x2E80, 0x303E},  {0x3041, 0x33FF},  {0x3400, 0x4DBF},
        {0x4E00, 0x9FFF},  {0xA000, 0xA4CF},  {0xAC00, 0xD7A3},  {0xF900, 0xFAFF},
        {0xFE30, 0xFE4F},  {0xFF00, 0xFF60},  {0xFFE0, 0xFFE6},  {0x20000, 0x3FFFD},
    };
    for (const Range& range : wide) {
        if (code >= range.first && code <= range.last)
            return true;
    }
    return false;
}

// Runs the application's events until the deadline, in slices, sleeping in
// the event dispatcher between events rather than polling.
void runEventsUntil(const QDeadlineTimer& deadline)
{
    while (!deadline.hasExpired()) {
        const qint64 left = deadline.remainingTime();
        QEventLoop loop;
        // The clamp keeps the cast to int in range however long the wait is: 250 ms runs as slices
        // of about 100, 100 and 50. With the loop as context object, the timer can't fire into a
        // loop that has been destroyed.
        QTimer::singleShot(int(qBound<qint64>(0, left, EventSliceMs)), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

} // namespace

// Reads plain characters as Latin-1 and a backslash as the start of an escape: x with two hex
// digits, a second backslash, or a control name. A lone backslash at the end of the text is
// dropped.
QByteArray Helper::AsciiStrToByteArray(QString text)
{
    QByteArray bytes;
    const int length = text.size();
    int i = 0;
    while (i < length) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\')) {
            bytes.append(latin1Byte(c));
            ++i;
            continue;
        }
        if (i + 1 >= length)
            break;
        const QChar next = text.at(i + 1);
        if (next == QLatin1Char('x')) {
            // "\x41" gives 4 * 16 + 1 = 65. At the end of the text mid() may return fewer digits,
            // so a final "\x4" gives 4. One invalid digit makes the whole byte zero, yet the
            // position still moves past all four characters.
            const QString digits = text.mid(i + 2, 2);
            int value = 0;
            for (QChar digit : digits) {
                const int d = hexDigit(digit);
                if (d < 0) {
                    value = 0;
                    break;
                }
                value = value * 16 + d;
            }
            bytes.append(char(value));
            i += 4;
            continue;
        }
        if (next == QLatin1Char('\\')) {
            bytes.append('\\');
            i += 2;
            continue;
        }
        // The longest name wins: "\SOH" is the single byte 1, not 14 followed by H, while "\SOX"
        // is 14 and then X. If no name starts with the character, it is kept together with its
        // backslash.
        QString matched(next);
        if (!startsName(matched)) {
            bytes.append('\\');
            bytes.append(latin1Byte(next));
            i += 2;
            continue;
        }
        // Letter by letter: a name ends where no longer name goes on.
        int j = i + 2;
        while (j < length && startsName(matched + text.at(j))) {
            matched += text.at(j);
            ++j;
        }
        const int code = nameCode(matched);
        if (code >= 0) {
            bytes.append(char(code));
            i = j;
            continue;
        }
        // Here the letters only began a name. They are dropped and the character that broke them
        // off is kept, so "\DCA" yields just "A"; if the text ends first, nothing is added.
        if (j >= length)
            break;
        bytes.append(latin1Byte(text.at(j)));
        i = j + 1;
    }
    return bytes;
}

// Writes the notation that AsciiStrToByteArray reads. Backslash and space are written as hex so
// that neither appears bare in the output; bytes from 128 up use lower-case digits, for example
// "\xe9".
QString Helper::ByteArrayToAsciiStr(QByteArray bytes)
{
    QString text;
    text.reserve(bytes.size() * 2);
    for (char byte : qAsConst(bytes)) {
        const uchar u = uchar(byte);
        if (u < 32) {
            text += QLatin1Char('\\');
            text += QLatin1String(ControlNames[u]);
        } else if (u == 127) {
            text += QLatin1String("\\x7F");
        } else if (u == '\\') {
            text += QLatin1String("\\x5C");
        } else if (u == ' ' || u >= 128) {
            text += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        } else {
            text += QLatin1Char(char(u));
        }
    }
    return text;
}

// Spaces may stand between pairs but not inside one. Parsing stops at the first bad or incomplete
// pair and keeps what came before, so "41 4" and "41 4 2" both give the single byte 0x41.
QByteArray Helper::HexStrToByteArray(QString text)
{
    QByteArray bytes;
    const int length = text.size();
    int i = 0;
    while (i < length) {
        if (text.at(i) == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        if (i + 1 >= length)
            break;
        const int high = hexDigit(text.at(i));
        const int low = hexDigit(text.at(i + 1));
        if (high < 0 || low < 0)
            break;
        bytes.append(char(high * 16 + low));
        i += 2;
    }
    return bytes;
}

QString Helper::StrHexToStr(QString text)
{
    return QString::fromLatin1(HexStrToByteArray(text));
}

// Failure is char(255), which equals -1 where char is signed; compare against char(255) rather
// than the integer 255.
char Helper::ConvertHexChar(char c)
{
    const int digit = hexDigit(QLatin1Char(c));
    return digit < 0 ? char(255) : char(digit);
}

// Eight is a minimum width, not a limit: 5 becomes "00000101", while 256 keeps its nine digits.
QString Helper::DecimalToStrBin1(int value)
{
    const QString bits = QString::number(value, 2);
    return bits.size() <= 8 ? bits.rightJustified(8, QLatin1Char('0')) : bits;
}

QString Helper::DecimalToStrBin2(int value)
{
    const QString bits = QString::number(value, 2);
    return bits.size() <= 16 ? bits.rightJustified(16, QLatin1Char('0')) : bits;
}

// The width only pads, with lower-case digits: 255 at width 4 gives "00ff", and 4096 at width 2
// stays "1000".
QString Helper::DecimalToStrHex(int value, int width)
{
    return QString::number(value, 16).rightJustified(width, QLatin1Char('0'));
}

// Text that isn't binary, is empty or exceeds the range of int gives 0, the same as a real zero.
// The decimal and hex versions below follow this rule.
int Helper::StrBinToDecimal(QString text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 2);
    return ok ? value : 0;
}

int Helper::StrDecimalToDecimal(QString text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

int Helper::StrHexToDecimal(QString text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 16);
    return ok ? value : 0;
}

// Pads on the left, then keeps the first eight characters: "101" becomes "05", and "111100001" is
// cut to "11110000" and becomes "f0".
QString Helper::StrBinToStrHex(QString text)
{
    const QString bits = text.rightJustified(8, QLatin1Char('0')).left(8);
    return DecimalToStrHex(StrBinToDecimal(bits), 2);
}

// Unlike the opposite conversion, this keeps the lowest eight bits: "1ff" gives "11111111".
QString Helper::StrHexToStrBin(QString text)
{
    return QString::number(StrHexToDecimal(text) & 0xff, 2).rightJustified(8, QLatin1Char('0'));
}

// Bit 0 goes to the highest bit of the first byte, so 1, 0, 1 packs to 0xA0. The size is rounded
// up and unused low bits stay zero.
QByteArray Helper::bitsToBytes(const QBitArray& bits)
{
    QByteArray bytes((bits.size() + 7) / 8, '\0');
    for (int i = 0; i < bits.size(); ++i) {
        if (bits.testBit(i))
            bytes[i / 8] = char(uchar(bytes.at(i / 8)) | (1 << (7 - i % 8)));
    }
    return bytes;
}

// Uses the same bit order as bitsToBytes, but the length is a multiple of eight: ten bits packed
// and unpacked come back as sixteen, the last six clear.
QBitArray Helper::bytesToBits(const QByteArray& bytes)
{
    QBitArray bits(bytes.size() * 8);
    for (int i = 0; i < bits.size(); ++i)
        bits.setBit(i, (uchar(bytes.at(i / 8)) >> (7 - i % 8)) & 1);
    return bits;
}

// Event handlers run during this wait, so the caller's state may change before it returns. The
// clamp matters because QDeadlineTimer takes -1 as forever; zero or less returns without running
// events.
void Helper::Sleep(int ms)
{
    runEventsUntil(QDeadlineTimer(qMax(0, ms), Qt::PreciseTimer));
}

// Blocks the calling thread and runs none of its events, unlike Sleep. The mutex and condition are
// local, so nothing can signal them and only the deadline ends the wait.
void Helper::Sleep2(int ms)
{
    QMutex mutex;
    QWaitCondition never;
    QMutexLocker lock(&mutex);
    QDeadlineTimer deadline(qMax(0, ms), Qt::PreciseTimer);
    // A wait condition may wake without a signal: wait out the rest.
    while (!deadline.hasExpired())
        never.wait(&mutex, deadline);
}

bool Helper::DecoderOnLine(QString ip, int port, int timeoutMs)
{
    // Checked before the cast to quint16, which would otherwise wrap 65536 to 0.
    if (port < 0 || port > 65535)
        return false;
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    socket.connectToHost(ip, quint16(port), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    // Blocks until the TCP connection succeeds, fails or times out; no data is sent. The clamp
    // prevents -1, which would mean no time limit.
    const bool online = socket.waitForConnected(qMax(0, timeoutMs));
    socket.abort();
    return online;
}

// Cuts text to a number of display cells rather than characters. With width 3, a wide character
// followed by another returns just the first, since the second would need cell 4. An unpaired
// surrogate counts as one cell.
QString Helper::getLimitString(QString text, int width)
{
    if (width < 0)
        return QString();
    // Widths of the beginnings that end between two characters, a surrogate
    // pair being one character.
    int used = 0;
    int fits = 0;
    for (int i = 0; i < text.size();) {
        uint code = text.at(i).unicode();
        int units = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            units = 2;
        }
        used += isWide(code) ? 2 : 1;
        if (used > width)
            break;
        i += units;
        fits = i;
    }
    return text.left(fits);
}

// Collects runs of ASCII digits; signs and points merely separate them, so "-1.5" gives 1 and 5. A
// run too large for int is stored as 0, which keeps later numbers at their positions.
QList<int> Helper::getNumber(QString text)
{
    QList<int> numbers;
    int i = 0;
    while (i < text.size()) {
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9')) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'))
            ++i;
        bool ok = false;
        const int value = text.mid(start, i - start).toInt(&ok, 10);
        numbers.append(ok ? value : 0);
    }
    return numbers;
}

// The result ends before the first zero byte, which arises where a character equals the key.
// Applying the same key twice restores Latin-1 text that contains neither NUL nor the key
// character.
QString Helper::getXorEncryptDecrypt(QString text, char key)
{
    QByteArray bytes = text.toLatin1();
    for (char& byte : bytes)
        byte = char(byte ^ key);
    const int zero = bytes.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero));
}

bool Helper::checkAccessRight(QString text)
{
    Q_UNUSED(text)
    return true;
}

// Each part must be 0 to 255, and leading zeros such as "010" are accepted. Anchoring makes the
// whole text count, so surrounding spaces fail.
bool Helper::isIP(const QString& text)
{
    static const QRegularExpression ip(QRegularExpression::anchoredPattern(
        QStringLiteral("((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)")));
    return ip.match(text).hasMatch();
}

// Each separator is matched on its own, so one address may mix them.
bool Helper::isMAC(const QString& text)
{
    static const QRegularExpression mac(
        QRegularExpression::anchoredPattern(QStringLiteral("^([A-Fa-f0-9]{2}[-,:]){5}[A-Fa-f0-9]{2}$")));
    return mac.match(text).hasMatch();
}

bool Helper::isLanIP(const QString& text)
{
    if (!isIP(text))
        return isLanIP(0u);
    unsigned int value = 0;
    for (const QString& part : text.split(QLatin1Char('.')))
        value = value << 8 | part.toUInt();
    return isLanIP(value);
}

bool Helper::isLanIP(unsigned int ip)
{
    const unsigned int a = ip >> 24;
    const unsigned int b = (ip >> 16) & 0xff;
    return a == 10 || (a == 172 && b >= 16 && b <= 31) || (a == 192 && b == 168) || a == 127 || a == 224
           || ip == 0xffffffffu;
}

QString Helper::getHostIpAddress()
{
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && address != QHostAddress(QHostAddress::AnyIPv4)
            && address != QHostAddress(QHostAddress::LocalHost))
            return address.toString();
    }
    return QHostAddress(QHostAddress::LocalHost).toString();
}

// Chosen independently of getHostIpAddress, so the two results may belong to different interfaces.
// The result is empty when no interface qualifies.
QString Helper::getHostMacAddress()
{
    for (const QNetworkInterface& entry : QNetworkInterface::allInterfaces()) {
        const QNetworkInterface::InterfaceFlags flags = entry.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
            && !flags.testFlag(QNetworkInterface::IsLoopBack))
            return entry.hardwareAddress();
    }
    return QString();
}

} // namespace Mirandel

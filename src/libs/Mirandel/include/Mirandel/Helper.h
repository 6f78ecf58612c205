#pragma once

#include "Mirandel/MirandelGlobal.h"

#include <QBitArray>
#include <QByteArray>
#include <QList>
#include <QString>

namespace Mirandel {

// Stateless conversions between texts and bytes, waits, text measuring,
// address tests and host address queries. Not the device library's Helper.
class MIRANDEL_EXPORT Helper
{
public:
    Helper() = delete;

    // Escaped text ("\NUL", "\x5C", printable characters as they are) to bytes and back.
    static QByteArray AsciiStrToByteArray(QString text);
    static QString ByteArrayToAsciiStr(QByteArray bytes);
    // Pairs of hexadecimal digits (blanks between pairs skipped) to bytes.
    static QByteArray HexStrToByteArray(QString text);
    static QString StrHexToStr(QString text);
    // 0 to 15 for 0-9, A-F, a-f; 255 for any other character.
    static char ConvertHexChar(char c);

    static QString DecimalToStrBin1(int value);
    static QString DecimalToStrBin2(int value);
    static QString DecimalToStrHex(int value, int width);
    static int StrBinToDecimal(QString text);
    static int StrDecimalToDecimal(QString text);
    static int StrHexToDecimal(QString text);
    static QString StrBinToStrHex(QString text);
    static QString StrHexToStrBin(QString text);

    // Bit i is bit 7 - i % 8 of byte i / 8: the first bit is the most
    // significant of the first byte.
    static QByteArray bitsToBytes(const QBitArray& bits);
    static QBitArray bytesToBits(const QByteArray& bytes);

    // Waits ms milliseconds running the application's events meanwhile.
    static void Sleep(int ms);
    // Blocks the calling thread for ms milliseconds; no events run.
    static void Sleep2(int ms);
    // Whether a TCP connection to ip and port stands within timeoutMs; it is
    // closed again at once.
    static bool DecoderOnLine(QString ip, int port, int timeoutMs);

    // The longest beginning of text at most width wide, CJK characters counting two.
    static QString getLimitString(QString text, int width);
    // Every run of decimal digits, left to right (0 for a run too long for an int).
    static QList<int> getNumber(QString text);
    // Exclusive or of each Latin-1 byte with key, up to the first zero byte.
    // An obfuscation for stored texts, not a protection.
    static QString getXorEncryptDecrypt(QString text, char key);
    // Kept for callers that ask; every text passes.
    static bool checkAccessRight(QString text);

    static bool isIP(const QString& text);
    static bool isMAC(const QString& text);
    static bool isLanIP(const QString& text);
    static bool isLanIP(unsigned int ip);
    static QString getHostIpAddress();
    static QString getHostMacAddress();
};

} // namespace Mirandel

#pragma once

#include "KestraneGlobal.h"

#include <QBitArray>
#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QString>

// Static helpers of the device library.
class KESTRANE_EXPORT Helper
{
public:
    // True only for four dot-separated decimal numbers 0..255, each of one
    // to three digits, nothing else (no blanks, signs or short forms).
    static bool isIP(const QString &text);
    // Waits ms milliseconds while letting events run (timers, device signals).
    static void Sleep(int ms);
    static void Sleep2(int ms);
    // JPEG of the image in at most maxBytes bytes: lowers the quality, then
    // the size; empty when even the smallest form does not fit.
    static QByteArray compressImage(const QImage &image, int maxBytes);
    // The text elided at the right to fit width pixels in font.
    static QString getElidedText(const QString &text, const QFont &font, int width);
    // "0A ff 3" style text (hex numbers split by blanks) to bytes; a token
    // that is not a hex byte ends the conversion.
    static QByteArray HexStrToByteArray(const QString &text);
    // A one-bit picture packed for the device: bit i of bits goes to byte
    // i / 8, most significant bit first (bit 7 - i % 8); a last partial byte
    // is padded with 0 bits.
    static QByteArray bitsToBytes2(const QBitArray &bits);

    Helper() = delete;
};

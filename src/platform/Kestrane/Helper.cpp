/*
 * Static utilities for address checks, waiting, JPEG packing, text eliding and bit or hex
 * conversion. They share no state; Sleep2 forwards to Sleep, and the rest stand alone. Sleep runs
 * a nested event loop, so other handlers can run before it returns. compressImage and
 * HexStrToByteArray return whatever fits their limits and may come back empty.
 */
#include "Helper.h"

#include "NestedLoopCheck.h"

#include <cstring>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontMetrics>
#include <QImageWriter>
#include <QTimer>
#include <QVector>

bool Helper::isIP(const QString &text)
{
    const QVector<QStringRef> parts = text.splitRef(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QStringRef &part : parts) {
        if (part.isEmpty() || part.size() > 3)
            return false;
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        if (part.toInt() > 255)
            return false;
    }
    return true;
}

void Helper::Sleep(int ms)
{
    // Checked before the early return because a wait of zero or less still delivers pending
    // events.
    NestedLoopCheck::check("Helper::Sleep");
    if (ms <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    // A coarse timer may fire up to 5 % early; a wait the device relies on
    // (a card restarting) must last at least as long as asked.
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void Helper::Sleep2(int ms)
{
    Sleep(ms);
}

QByteArray Helper::compressImage(const QImage &image, int maxBytes)
{
    if (image.isNull() || maxBytes <= 0)
        return QByteArray();
    QImage current = image;
    for (;;) {
        // Tries qualities 90, 70, 50, 30 and 10 on one size before giving up pixels.
        for (int quality = 90; quality >= 10; quality -= 20) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "JPEG");
            writer.setQuality(quality);
            if (!writer.write(current))
                return QByteArray();
            if (bytes.size() <= maxBytes)
                return bytes;
        }
        // Ends the outer loop: without it an unreachable maxBytes would keep shrinking the image.
        if (current.width() <= 16 || current.height() <= 16)
            return QByteArray();
        // Each round starts from the last result: 1920 x 1080 becomes 1440 x 810, then quality
        // restarts at 90.
        current = current.scaled(current.size() * 0.75, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
}

QString Helper::getElidedText(const QString &text, const QFont &font, int width)
{
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, qMax(0, width));
}

QByteArray Helper::HexStrToByteArray(const QString &text)
{
    QByteArray out;
    const QStringList tokens = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &token : tokens) {
        bool ok = false;
        const uint value = token.toUInt(&ok, 16);
        // Stops but keeps the bytes before the bad token: "12 345 6" gives the single byte 0x12.
        if (!ok || token.size() > 2 || value > 0xff)
            break;
        out.append(char(value));
    }
    return out;
}

QByteArray Helper::bitsToBytes2(const QBitArray &bits)
{
    // QBitArray keeps its bits least significant first: every byte is
    // mirrored, eight bytes at a time, which keeps a 15360 x 540 bitmap cheap.
    const int size = (bits.size() + 7) / 8;
    QByteArray out(size, Qt::Uninitialized);
    const char *in = bits.bits();
    char *dst = out.data();
    int i = 0;
    for (; size - i >= 8; i += 8) {
        quint64 word;
        std::memcpy(&word, in + i, 8);
        // Swaps neighbouring bits, then pairs, then nibbles: 0x01 becomes 0x02, 0x08 and finally
        // 0x80. The masks keep bits inside their own byte, so host byte order does not matter.
        word = ((word >> 1) & 0x5555555555555555ULL) | ((word & 0x5555555555555555ULL) << 1);
        word = ((word >> 2) & 0x3333333333333333ULL) | ((word & 0x3333333333333333ULL) << 2);
        word = ((word >> 4) & 0x0F0F0F0F0F0F0F0FULL) | ((word & 0x0F0F0F0F0F0F0F0FULL) << 4);
        std::memcpy(dst + i, &word, 8);
    }
    // The last zero to seven bytes take the same three swaps singly, which avoids reading past the
    // input.
    for (; i < size; ++i) {
        uint byte = uchar(in[i]);
        byte = ((byte >> 1) & 0x55u) | ((byte & 0x55u) << 1);
        byte = ((byte >> 2) & 0x33u) | ((byte & 0x33u) << 2);
        byte = ((byte >> 4) & 0x0Fu) | ((byte & 0x0Fu) << 4);
        dst[i] = char(byte);
    }
    return out;
}

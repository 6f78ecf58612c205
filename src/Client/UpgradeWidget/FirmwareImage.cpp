/*
 * Validates a firmware file by its trailer and cuts the body into fixed-size packets; static
 * helpers compare name tags and word the announcement. Packets have content only after parse
 * returned Ok, since each parse first clears the earlier result.
 */
#include "FirmwareImage.h"

#include <QtEndian>

FirmwareImage::Check FirmwareImage::parse(const QByteArray &file)
{
    m_body.clear();
    m_trailer.clear();
    m_tag.clear();
    if (file.size() > MaxFileSize)
        return Check::TooLarge;
    if (file.size() < TrailerSize)
        return Check::TooShort;
    const QByteArray trailer = file.right(TrailerSize);
    const auto *t = reinterpret_cast<const uchar *>(trailer.constData());
    if (qFromBigEndian<quint32>(t) != Magic)
        return Check::BadMagic;
    const qint64 bodyLength = file.size() - TrailerSize;
    // A file of 2576 bytes must state 2500 here, so a truncated or extended file is refused.
    if (qint64(qFromBigEndian<quint32>(t + 12)) != bodyLength)
        return Check::BadLength;
    if (bodyLength == 0)
        return Check::EmptyBody;
    const QByteArray tagBytes = trailer.mid(40, 28);
    const int end = tagBytes.indexOf('\0');
    m_tag = QString::fromUtf8(end < 0 ? tagBytes : tagBytes.left(end));
    m_trailer = trailer;
    m_body = file.left(int(bodyLength));
    return Check::Ok;
}

QString FirmwareImage::cutTag(const QString &tag)
{
    const int close = tag.lastIndexOf(QLatin1Char(')'));
    return close < 0 ? tag : tag.left(close);
}

QByteArray FirmwareImage::packet(int k) const
{
    // With a 2500-byte body, packet 3 takes the 452 bytes from offset 2048 and gains 572 bytes of
    // 0xFF.
    QByteArray bytes = m_body.mid((k - 1) * PacketSize, PacketSize);
    if (bytes.size() < PacketSize)
        bytes.append(PacketSize - bytes.size(), char(0xFF));
    return bytes;
}

bool FirmwareImage::tagMatches(const QString &expected, const QString &minimum, const QString &cut)
{
    // With expected "QZ(CTRL_MCU_A0" and minimum "QZ(CTRL_MCU", the tag "QZ(CTRL_MCU" passes and
    // "QZ(CTRL" fails.
    return expected.startsWith(cut) && cut.startsWith(minimum);
}

QByteArray FirmwareImage::upgradeCommand(int chipCode, int targetCode, int mode, int slotNumber, int length)
{
    return QStringLiteral("{Upgrade:%1,%2,%3,%4,%5}\r\n")
        .arg(chipCode)
        .arg(targetCode)
        .arg(mode)
        .arg(slotNumber)
        .arg(length)
        .toUtf8();
}

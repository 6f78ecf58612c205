#pragma once

#include <QByteArray>
#include <QString>

// A firmware file: the image body followed by a 76-byte trailer (magic
// "vbqh", the body length big-endian at offset 12, a name tag of up to 28
// bytes at offset 40). The trailer goes to the device unchanged after the
// body; the page reads only these three fields.
class FirmwareImage
{
public:
    static constexpr int TrailerSize = 76;
    static constexpr int PacketSize = 1024;
    static constexpr qint64 MaxFileSize = qint64(256) * 1024 * 1024;
    static constexpr quint32 Magic = 0x76627168; // "vbqh"

    enum class Check { Ok, TooShort, TooLarge, BadMagic, BadLength, EmptyBody };

    // Splits and checks a whole file; the fields are set only on Ok.
    Check parse(const QByteArray &file);

    const QByteArray &body() const { return m_body; }
    const QByteArray &trailer() const { return m_trailer; }
    // The name tag as stored, and without its last ")" and what follows.
    const QString &tag() const { return m_tag; }
    QString cutTag() const { return cutTag(m_tag); }
    static QString cutTag(const QString &tag);

    // Packets to send for the body, and packet k (1-based): 1024 body
    // bytes, the last padded with 0xFF.
    int packetCount() const { return int((m_body.size() + PacketSize - 1) / PacketSize); }
    QByteArray packet(int k) const;

    // Does a cut tag name the part whose expected name is given? The tag
    // must start that name and hold at least its part names (minimum), so
    // a generic tag for one part still passes, an empty one no longer does.
    static bool tagMatches(const QString &expected, const QString &minimum, const QString &cut);

    // The announcement before the body, "{Upgrade:chip,target,mode,slot,length}\r\n".
    static QByteArray upgradeCommand(int chipCode, int targetCode, int mode, int slotNumber, int length);

private:
    QByteArray m_body;
    QByteArray m_trailer;
    QString m_tag;
};

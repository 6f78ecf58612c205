#pragma once

#include "EdidModel/EDIDClass.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstring>
#include <initializer_list>

namespace EdidModelFixture {

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

inline const uchar *data(const QByteArray &b)
{
    return reinterpret_cast<const uchar *>(b.constData());
}

inline uchar *data(QByteArray &b)
{
    return reinterpret_cast<uchar *>(b.data());
}

// 1920 x 1080 at 60 Hz, CTA-861 format 16, 148.5 MHz, in the form the model
// writes: image size active / 4 mm (480 x 270).
inline QByteArray timing1080p()
{
    return bytes({0x02, 0x3A, 0x80, 0x18, 0x71, 0x38, 0x2D, 0x40, 0x58, 0x2C, 0x45, 0x00, 0xE0, 0x0E, 0x11, 0x00,
                  0x00, 0x1E});
}

// The same timing as the built-in EDIDs store it, 1600 x 900 mm.
inline QByteArray builtinTiming1080p()
{
    QByteArray t = timing1080p();
    t.replace(12, 3, bytes({0x40, 0x84, 0x63}));
    return t;
}

// 1280 x 720 at 60 Hz, 74.25 MHz, 320 x 180 mm.
inline QByteArray timing720p()
{
    return bytes({0x01, 0x1D, 0x00, 0x72, 0x51, 0xD0, 0x1E, 0x20, 0x6E, 0x28, 0x55, 0x00, 0x40, 0xB4, 0x10, 0x00,
                  0x00, 0x1E});
}

inline QByteArray dummyDescriptor()
{
    QByteArray d(18, '\0');
    d[3] = char(0x10);
    return d;
}

// A display descriptor: tag, then payload from byte 5 padded with zeros.
inline QByteArray displayDescriptor(int tag, const QByteArray &payload, int byte4 = 0)
{
    QByteArray d(18, '\0');
    d[3] = char(tag);
    d[4] = char(byte4);
    d.replace(5, payload.size(), payload);
    return d.left(18);
}

// A base block: header, the given version, digital input, four dummy
// descriptors, empty standard timings; descriptors replaced from the front.
inline QByteArray baseBlock(int minor = 3, std::initializer_list<QByteArray> descriptors = {})
{
    QByteArray b(128, '\0');
    b.replace(0, 8, bytes({0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}));
    b[8] = 0x04;
    b[9] = 0x45;
    b[10] = 0x34;
    b[11] = 0x12;
    b[18] = 1;
    b[19] = char(minor);
    b[20] = char(0x80);
    std::memset(b.data() + 38, 0x01, 16);
    for (int i = 0; i < 4; ++i)
        b.replace(54 + 18 * i, 18, dummyDescriptor());
    int i = 0;
    for (const QByteArray &d : descriptors)
        b.replace(54 + 18 * i++, 18, d);
    return b;
}

inline QByteArray withChecksum(QByteArray block)
{
    uchar sum = 0;
    for (int i = 0; i < 127; ++i)
        sum = uchar(sum - uchar(block[i]));
    block[127] = char(sum);
    return block;
}

inline QByteArray resource(const char *name)
{
    // Linking the document registers the resources.
    EDIDClass registered;
    QFile file(QString(":/edid/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline QByteArray extensionBlock(int tag, int fill)
{
    QByteArray b(128, char(fill));
    b[0] = char(tag);
    return b;
}

// The documents the file-form tests save and load: the two resource EDIDs,
// one base block ("one") and eight blocks ("eight").
inline QByteArray fileFixture(const QByteArray &name)
{
    if (name == "edid-hdmi" || name == "edid-dvi")
        return resource(name.constData());
    QByteArray out = withChecksum(baseBlock(3, {timing1080p()}));
    if (name == "eight") {
        out[126] = 7;
        out = withChecksum(out);
        for (int i = 1; i < 8; ++i)
            out += withChecksum(extensionBlock(0x70, i));
    }
    return out;
}

// The document's working buffer filled with up to 1,024 bytes, rest zero.
inline void load(EDIDClass &edid, const QByteArray &content)
{
    std::memset(edid.working.get(), 0, EDIDClass::BufferSize);
    std::memcpy(edid.working.get(), content.constData(), size_t(qMin(content.size(), EDIDClass::BufferSize)));
}

inline QByteArray workingOf(const EDIDClass &edid)
{
    return QByteArray(reinterpret_cast<const char *>(edid.working.get()), EDIDClass::BufferSize);
}

// What the file writer does before it saves.
inline void save(EDIDClass &edid)
{
    edid.Build();
    edid.identity.Write(edid.working.get());
    edid.UpdateChecksums();
}

// What the file reader does with the bytes of a file.
inline void open(EDIDClass &edid, const QByteArray &content)
{
    edid.Build();
    load(edid, content);
    PropertiesClass loaded = edid.identity;
    loaded.Read(edid.working.get());
    loaded.ResetDescriptorFlags();
    edid.identity = loaded;
    edid.Parse();
}

inline bool checksumsValid(const QByteArray &edid)
{
    for (int k = 0; k * 128 < edid.size(); ++k) {
        uchar sum = 0;
        for (int i = 0; i < 128; ++i)
            sum = uchar(sum + uchar(edid[k * 128 + i]));
        if (sum != 0)
            return false;
    }
    return true;
}

} // namespace EdidModelFixture

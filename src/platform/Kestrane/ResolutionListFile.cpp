/*
 * Decodes a resolution list from a byte array into a set ordered by index. The magic number,
 * version and count are checked in that order, then readRecord pulls the records one by one, using
 * readName for the text. They share one stream position, so fields must be read in exactly their
 * stored order.
 */
#include "ResolutionListFile.h"

#include <QDataStream>

using namespace NET_SDK;

namespace {

constexpr int StreamVersion = QDataStream::Qt_5_13; // 19
constexpr quint32 NullString = 0xFFFFFFFFu;

bool refuse(QString *error, const char *why)
{
    if (error)
        *error = QString::fromLatin1(why);
    return false;
}

// A Qt string whose byte length is checked against what is left, so that a
// damaged length never allocates more than the file holds.
bool readName(QDataStream &in, const QByteArray &bytes, QString *name)
{
    quint32 length = 0;
    in >> length;
    if (in.status() != QDataStream::Ok)
        return false;
    // The marker must be caught before the length check, which would refuse it as odd.
    if (length == NullString) {
        *name = QString();
        return true;
    }
    // A length that passes is even and no larger than the array, so the int casts below cannot
    // overflow; with 4 bytes left, 6 is refused.
    const qint64 left = qint64(bytes.size()) - in.device()->pos();
    if (length % 2 != 0 || qint64(length) > left)
        return false;
    const QByteArray raw = in.device()->read(length);
    if (raw.size() != int(length))
        return false;
    QString text(int(length / 2), Qt::Uninitialized);
    // Two bytes make one UTF-16 unit, high byte first: 0x00 0x41 becomes 'A'.
    for (int i = 0; i < text.size(); ++i)
        text[i] = QChar(ushort((uchar(raw[2 * i]) << 8) | uchar(raw[2 * i + 1])));
    *name = text;
    return true;
}

bool readRecord(QDataStream &in, const QByteArray &bytes, _RESOLUTION_INFO *r)
{
    in >> r->index;
    if (in.status() != QDataStream::Ok || !readName(in, bytes, &r->name))
        return false;
    in >> r->timingMode >> r->hFrontPorch >> r->vFrontPorch >> r->hBackPorch >> r->vBackPorch >> r->hActive
        >> r->vActive >> r->hTotal >> r->vTotal >> r->hSyncWidth >> r->hSyncPolarity >> r->vSyncWidth
        >> r->vSyncPolarity >> r->pixelClock >> r->refreshRate >> r->dClock >> r->mClock;
    return in.status() == QDataStream::Ok;
}

} // namespace

bool ResolutionListFile::parse(const QByteArray &bytes, std::set<_RESOLUTION_INFO> *list, QString *error)
{
    QDataStream in(bytes);
    in.setVersion(StreamVersion);
    qint32 magic = 0;
    qint32 version = 0;
    qint32 count = 0;
    in >> magic;
    if (in.status() != QDataStream::Ok || magic != Magic)
        return refuse(error, "not a resolution list file");
    in >> version;
    if (in.status() != QDataStream::Ok || version != Version)
        return refuse(error, "resolution list version mismatch");
    in >> count;
    if (in.status() != QDataStream::Ok || count < 0 || count > MaxRecords)
        return refuse(error, "bad resolution count");
    // Records gather here so that a refusal midway leaves the caller's list untouched.
    std::set<_RESOLUTION_INFO> read;
    for (qint32 i = 0; i < count; ++i) {
        _RESOLUTION_INFO record;
        if (!readRecord(in, bytes, &record))
            return refuse(error, "resolution record cut or damaged");
        record.name = fitDeviceName(record.name);
        // Records compare by index alone, so a second record with index 3 is refused even if its
        // timings differ.
        if (!read.insert(record).second)
            return refuse(error, "duplicate resolution index");
    }
    if (!in.atEnd())
        return refuse(error, "bytes after the last resolution");
    *list = read;
    return true;
}

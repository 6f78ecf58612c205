/*
 * Reads the roles out of an item-view drag in two passes over the same bytes. PayloadWalk moves a
 * cursor through them and must end exactly at the last byte; only then does decode() let
 * QDataStream build the values. decodeSource() picks the source roles out of that result and
 * checks their types. The walk has to follow the layout the stream reads, so widening the accepted
 * types means adding their exact size here.
 */
#include "UICanvasDropPayload.h"

#include "SourceItemRole.h"

#include <QByteArray>
#include <QDataStream>
#include <QMetaType>
#include <QMimeData>
#include <QtEndian>

#include <cstring>

namespace {

// Another program's bytes reach Qt's own reader only after this walk over
// them: that reader believes the counts it reads (a list announcing four
// billion entries reserves room for them) and decodes any picture whatever
// its size. The walk knows the types an item model's drag carries, checks
// every count against the bytes left, and refuses anything else.
class PayloadWalk
{
public:
    // Points into the caller's array without copying it, so the array must outlive the walk.
    explicit PayloadWalk(const QByteArray &bytes)
        : m_data(reinterpret_cast<const uchar *>(bytes.constData()))
        , m_size(bytes.size())
    {
    }

    bool entries()
    {
        // An entry is a row and a column of four bytes each, then its role map. No bytes at all
        // pass here and are turned down by decode().
        while (m_at < m_size) {
            if (!skip(8) || !roles())
                return false;
        }
        return true;
    }

private:
    // Lists and maps can nest, and a list holding one list costs only nine bytes per level, so
    // without a limit a small payload could exhaust the call stack. Depths 0 to 8 are accepted.
    static constexpr int MaxDepth = 8;
    // An icon or a picture among the roles is a list's thumbnail at most.
    static constexpr quint32 MaxPictureSide = 4096;

    qint64 left() const { return m_size - m_at; }

    bool skip(qint64 bytes)
    {
        // Comparing with the bytes left, instead of adding to the cursor first, rules out
        // overflow. A refused skip leaves the cursor where it was.
        if (bytes < 0 || bytes > left())
            return false;
        m_at += bytes;
        return true;
    }

    bool readU32(quint32 *value)
    {
        if (left() < 4)
            return false;
        *value = qFromBigEndian<quint32>(m_data + m_at);
        m_at += 4;
        return true;
    }

    // A count of items each at least minimum bytes long.
    bool count(qint64 minimum, quint32 *n)
    {
        // The product is taken in 64 bits, so a huge count cannot wrap. With 20 bytes left and a
        // minimum of 9, a count of 2 needs 18 and passes, while 3 needs 27 and fails.
        return readU32(n) && qint64(*n) * minimum <= left();
    }

    bool text()
    {
        quint32 bytes = 0;
        if (!readU32(&bytes))
            return false;
        // The length is in bytes and all ones marks a null string with nothing after it.
        // Characters are two bytes wide, so an odd length is refused.
        return bytes == 0xffffffffu || (bytes % 2 == 0 && skip(bytes));
    }

    bool byteArray()
    {
        quint32 bytes = 0;
        if (!readU32(&bytes))
            return false;
        return bytes == 0xffffffffu || skip(bytes);
    }

    bool roles()
    {
        quint32 n = 0;
        // The minimum is a four-byte role, a four-byte type and a one-byte null flag.
        if (!count(9, &n))
            return false;
        for (quint32 i = 0; i < n; ++i) {
            if (!skip(4) || !variant(0))
                return false;
        }
        return true;
    }

    // A PNG, chunk by chunk to its end; its size from the header within bounds.
    bool png()
    {
        static const uchar signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        if (left() < 8 || std::memcmp(m_data + m_at, signature, 8) != 0)
            return false;
        m_at += 8;
        bool header = true;
        // Each round consumes at least the twelve bytes of length, type and checksum or returns,
        // so the loop ends even without an IEND chunk.
        for (;;) {
            quint32 length = 0;
            if (!readU32(&length) || left() < 4)
                return false;
            const QByteArray type(reinterpret_cast<const char *>(m_data + m_at), 4);
            m_at += 4;
            if (header) {
                // The size must be known before anything else is accepted, so the first chunk has
                // to be IHDR and hold at least width and height.
                if (type != "IHDR" || length < 8 || left() < 8)
                    return false;
                // These reads do not move the cursor; the skip below still covers the whole chunk.
                const quint32 width = qFromBigEndian<quint32>(m_data + m_at);
                const quint32 height = qFromBigEndian<quint32>(m_data + m_at + 4);
                if (width == 0 || height == 0 || width > MaxPictureSide || height > MaxPictureSide)
                    return false;
                header = false;
            }
            // The extra four bytes are the checksum, which is stepped over but not verified. The
            // sum is in 64 bits, so the largest length does not wrap.
            if (!skip(qint64(length) + 4))
                return false;
            if (type == "IEND")
                return true;
        }
    }

    // QImage and QPixmap: a null marker, then the picture as PNG.
    bool picture()
    {
        quint32 marker = 0;
        // A zero marker is a null picture and ends here; otherwise a PNG must follow.
        return readU32(&marker) && (marker == 0 || png());
    }

    bool icon()
    {
        // The engine's name, then what that engine writes.
        if (left() < 4)
            return false;
        // The length is peeked because text() consumes it along with the letters, and both are
        // needed afterwards to rebuild the name.
        const quint32 keyBytes = qFromBigEndian<quint32>(m_data + m_at);
        const qint64 keyAt = m_at + 4;
        if (!text())
            return false;
        const QString name = keyBytes == 0xffffffffu ? QString() : utf16(keyAt, keyBytes);
        // An icon without an engine has nothing after its name.
        if (name.isEmpty())
            return true;
        // This engine writes just the icon's name.
        if (name == QLatin1String("QIconLoaderEngine"))
            return text();
        if (name != QLatin1String("QPixmapIconEngine"))
            return false;
        // Each: picture, file name, size, mode, state.
        quint32 n = 0;
        // The smallest entry is a null picture (4), an empty file name (4), a size (8), a mode (4)
        // and a state (4), 24 bytes in total.
        if (!count(24, &n))
            return false;
        for (quint32 i = 0; i < n; ++i) {
            if (!picture() || !text() || !skip(8 + 4 + 4))
                return false;
        }
        return true;
    }

    // Style, colour, a texture if any, the transform's nine numbers; gradients are refused.
    bool brush()
    {
        if (left() < 1)
            return false;
        // The style is peeked before the skip, which takes its one byte and the eleven of the
        // colour. A plain brush is thus 12 + 72 = 84 bytes.
        const int style = m_data[m_at];
        if (!skip(1 + 11))
            return false;
        if (style == Qt::LinearGradientPattern || style == Qt::RadialGradientPattern || style == Qt::ConicalGradientPattern)
            return false;
        if (style == Qt::TexturePattern && !picture())
            return false;
        return skip(9 * 8);
    }

    // Does no bounds check of its own; text() must already have accepted this range.
    QString utf16(qint64 at, quint32 bytes) const
    {
        QString result;
        for (quint32 i = 0; i + 1 < bytes; i += 2)
            result.append(QChar(qFromBigEndian<quint16>(m_data + at + i)));
        return result;
    }

    bool variant(int depth)
    {
        if (depth > MaxDepth)
            return false;
        quint32 type = 0;
        // The value's header is its type number and a null flag; the flag does not change how many
        // bytes follow.
        if (!readU32(&type) || !skip(1))
            return false;
        quint32 n = 0;
        switch (type) {
        // An invalid value consists of its header alone.
        case QMetaType::UnknownType:
            return true;
        case QMetaType::Bool:
        case QMetaType::Char:
        case QMetaType::UChar:
        case QMetaType::SChar:
            return skip(1);
        case QMetaType::QChar:
        case QMetaType::Short:
        case QMetaType::UShort:
            return skip(2);
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::QTime:
            return skip(4);
        // Long types are streamed as 64 bits on every platform, and a float takes eight bytes at
        // the stream's default double precision.
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::QDate:
        case QMetaType::QSize:
        case QMetaType::QPoint:
            return skip(8);
        case QMetaType::QColor:
            return skip(11);
        case QMetaType::QRect:
        case QMetaType::QSizeF:
        case QMetaType::QPointF:
        case QMetaType::QLine:
            return skip(16);
        case QMetaType::QRectF:
        case QMetaType::QLineF:
            return skip(32);
        case QMetaType::QString:
            return text();
        case QMetaType::QByteArray:
        // A URL is streamed in its encoded form as a byte array.
        case QMetaType::QUrl:
            return byteArray();
        case QMetaType::QStringList:
            if (!count(4, &n))
                return false;
            for (quint32 i = 0; i < n; ++i) {
                if (!text())
                    return false;
            }
            return true;
        case QMetaType::QVariantList:
            // An element takes at least its five header bytes.
            if (!count(5, &n))
                return false;
            for (quint32 i = 0; i < n; ++i) {
                if (!variant(depth + 1))
                    return false;
            }
            return true;
        case QMetaType::QVariantMap:
        case QMetaType::QVariantHash:
            // An entry takes at least a key length of four bytes and a value header of five.
            if (!count(9, &n))
                return false;
            for (quint32 i = 0; i < n; ++i) {
                if (!text() || !variant(depth + 1))
                    return false;
            }
            return true;
        case QMetaType::QImage:
        case QMetaType::QPixmap:
            return picture();
        case QMetaType::QIcon:
            return icon();
        case QMetaType::QBrush:
            return brush();
        // One unknown type refuses the whole payload, since without its length the walk cannot
        // find the next value. Application-defined types end here too.
        default:
            return false;
        }
    }

    const uchar *m_data;
    qint64 m_size;
    qint64 m_at = 0;
};

} // namespace

QString UICanvasDropPayload::mimeType()
{
    return QStringLiteral("application/x-qabstractitemmodeldatalist");
}

bool UICanvasDropPayload::decode(const QMimeData *mimeData, QMap<int, QVariant> &roles)
{
    // Cleared first, so a failed call never leaves the caller with roles of an earlier drag.
    roles.clear();
    if (!mimeData || !mimeData->hasFormat(mimeType()))
        return false;
    QByteArray data = mimeData->data(mimeType());
    if (!PayloadWalk(data).entries())
        return false;
    QDataStream stream(&data, QIODevice::ReadOnly);
    QMap<int, QVariant> last;
    bool any = false;
    while (!stream.atEnd()) {
        // Row and column are read only to reach the role map behind them.
        int row = 0;
        int column = 0;
        QMap<int, QVariant> entry;
        stream >> row >> column >> entry;
        // A payload of another program: whatever does not decode completely
        // counts as no payload at all.
        if (stream.status() != QDataStream::Ok)
            return false;
        // The last entry wins: a drag of three items yields the roles of the third.
        last = entry;
        any = true;
    }
    if (!any)
        return false;
    roles = last;
    return true;
}

bool UICanvasDropPayload::decodeSource(const QMimeData *mimeData, int &index, QString &kind, QVariant &extra)
{
    QMap<int, QVariant> roles;
    if (!decode(mimeData, roles))
        return false;
    const QVariant indexValue = roles.value(SourceIndexRole);
    const QVariant kindValue = roles.value(SourceKindRole);
    // The exact types are required because QVariant would otherwise convert, for instance turning
    // the text "12" into the index 12. The outputs are untouched when this fails.
    if (indexValue.userType() != QMetaType::Int || kindValue.userType() != QMetaType::QString)
        return false;
    index = indexValue.toInt();
    kind = kindValue.toString();
    // Not type-checked, as its meaning depends on the kind; it is an invalid QVariant when the
    // role is absent.
    extra = roles.value(SourceExtraRole);
    return true;
}

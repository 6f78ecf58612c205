#include "ReadPicture.h"

#include "UpdaterLog.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

namespace {

// The image library decodes damaged data as far as it can and says so only
// by a warning (a truncated JPEG comes out with its missing part grey); while
// one decode runs, the first such warning is kept here instead of logged.
class DecodeWarnings
{
public:
    DecodeWarnings()
    {
        s_first.clear();
        s_previous = qInstallMessageHandler(&DecodeWarnings::handle);
    }
    ~DecodeWarnings() { qInstallMessageHandler(s_previous); }
    DecodeWarnings(const DecodeWarnings &) = delete;
    DecodeWarnings &operator=(const DecodeWarnings &) = delete;

    QString first() const { return s_first; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // libpng's warnings concern ancillary chunks (a colour profile, a
        // text); damage to the picture itself fails the read.
        const bool damage = type != QtDebugMsg && type != QtInfoMsg && !message.startsWith(QLatin1String("libpng warning"));
        if (!damage || type == QtFatalMsg) {
            if (s_previous)
                s_previous(type, context, message);
            return;
        }
        if (s_first.isEmpty())
            s_first = message;
    }

    inline static QString s_first;
    inline static QtMessageHandler s_previous = nullptr;
};

bool withinLimits(const QSize &size)
{
    return size.width() <= MaxPictureSide && size.height() <= MaxPictureSide
        && qint64(size.width()) * size.height() <= MaxPicturePixels;
}

QImage cuttable(QImage picture)
{
    if (picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_Grayscale8)
        return picture;
    if (picture.hasAlphaChannel()) {
        // Premultiplied colours are the colours laid over black.
        QImage premultiplied = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        premultiplied.reinterpretAsFormat(QImage::Format_RGB32);
        return premultiplied;
    }
    return picture.convertToFormat(QImage::Format_RGB32);
}

// A PNG whose chunk announces more bytes than the file has left is damaged;
// the image library would allocate the announced size before it reads (a
// few hundred bytes of file asking for gigabytes). Empty when the chunks
// fit or the file is no PNG.
QString pngChunkDamage(const QByteArray &data)
{
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (!data.startsWith(QByteArray::fromRawData(signature, 8)))
        return QString();
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    qint64 at = 8;
    while (at + 8 <= data.size()) {
        const qint64 length = qFromBigEndian<quint32>(bytes + at);
        const QByteArray type = data.mid(int(at) + 4, 4);
        if (length + 12 > data.size() - at)
            return QStringLiteral("the picture is damaged: a chunk announces %1 bytes, more than the file holds").arg(length);
        at += length + 12;
        if (type == "IEND")
            break;
    }
    return QString();
}

void logSize(const QImage &picture)
{
    qCDebug(lcUpdater).noquote() << QStringLiteral("读出图片大小:(%1, %2)").arg(picture.width()).arg(picture.height());
}

} // namespace

QSize gifCanvas(const QByteArray &data)
{
    if (data.size() < 13 || !(data.startsWith("GIF87a") || data.startsWith("GIF89a")))
        return QSize();
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const qint64 size = data.size();
    const auto word = [bytes](qint64 at) { return int(qFromLittleEndian<quint16>(bytes + at)); };
    const auto colourTable = [](uchar flags) { return (flags & 0x80) ? 3 * (1 << ((flags & 7) + 1)) : 0; };
    const auto skipSubBlocks = [bytes, size](qint64 at) {
        while (at < size) {
            const int length = bytes[at++];
            if (length == 0)
                break;
            at += length;
        }
        return at;
    };
    int width = word(6);
    int height = word(8);
    qint64 at = 13 + colourTable(bytes[10]);
    while (at < size) {
        const uchar introducer = bytes[at++];
        if (introducer == 0x21) {
            at = skipSubBlocks(at + 1);
        } else if (introducer == 0x2c && at + 9 <= size) {
            width = qMax(width, word(at) + word(at + 4));
            height = qMax(height, word(at + 2) + word(at + 6));
            at = skipSubBlocks(at + 9 + colourTable(bytes[at + 8]) + 1);
        } else {
            break;
        }
    }
    return QSize(width, height);
}

QImage readPicture(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        logSize(QImage());
        qCWarning(lcUpdater).noquote() << "the picture cannot be read:" << path << file.errorString();
        return QImage();
    }
    QByteArray data = file.readAll();
    file.close();

    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage picture;
    QString damage = pngChunkDamage(data);
    const QSize canvas = gifCanvas(data);
    const QSize declared = canvas.isValid() ? canvas : reader.size();
    if (!damage.isEmpty()) {
        // Not handed to the image library at all.
    } else if (declared.isValid() && !withinLimits(declared)) {
        damage = QStringLiteral("the picture is larger than %1 x %2 pixels (%3 x %4)")
                     .arg(MaxPictureSide).arg(MaxPicturePixels / MaxPictureSide)
                     .arg(declared.width()).arg(declared.height());
    } else {
        const DecodeWarnings warnings;
        if (!reader.read(&picture))
            damage = QStringLiteral("the picture cannot be decoded: %1").arg(reader.errorString());
        else if (!warnings.first().isEmpty())
            damage = QStringLiteral("the picture is damaged: %1").arg(warnings.first());
        else if (!withinLimits(picture.size()))
            damage = QStringLiteral("the picture is larger than the limit (%1 x %2)").arg(picture.width()).arg(picture.height());
    }
    if (!damage.isEmpty())
        picture = QImage();
    logSize(picture);
    if (!damage.isEmpty()) {
        qCWarning(lcUpdater).noquote() << damage << path;
        return QImage();
    }
    const QImage result = cuttable(picture);
    if (result.isNull())
        qCWarning(lcUpdater).noquote() << "no memory to convert the picture" << path;
    return result;
}

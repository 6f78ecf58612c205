#include "Helper.h"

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
    if (ms <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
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
        if (current.width() <= 16 || current.height() <= 16)
            return QByteArray();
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
        if (!ok || token.size() > 2 || value > 0xff)
            break;
        out.append(char(value));
    }
    return out;
}

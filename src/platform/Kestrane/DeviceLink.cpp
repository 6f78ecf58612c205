#include "DeviceLink.h"

#include "KestraneLogging.h"

#include <QAbstractSocket>
#include <QCborValue>
#include <QIODevice>
#include <QSerialPort>
#include <QtEndian>

namespace {
constexpr int ReadChunk = 64 * 1024;
}

DeviceLink::TakeResult DeviceLink::takeFrame(QByteArray &buffer, QCborMap &frame, QString *error)
{
    if (buffer.size() < 4)
        return TakeResult::NeedMore;
    const quint32 length = qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(buffer.constData()));
    if (length == 0 || length > quint32(MaxFrameSize)) {
        if (error)
            *error = QStringLiteral("frame length %1 out of range (1..%2)").arg(length).arg(MaxFrameSize);
        return TakeResult::Bad;
    }
    if (quint32(buffer.size()) - 4 < length)
        return TakeResult::NeedMore;
    const QByteArray payload = buffer.mid(4, int(length));
    buffer.remove(0, int(length) + 4);

    QCborParserError parseError;
    const QCborValue value = QCborValue::fromCbor(payload, &parseError);
    if (parseError.error != QCborError::NoError) {
        if (error)
            *error = QStringLiteral("undecodable frame: %1").arg(parseError.errorString());
        return TakeResult::Bad;
    }
    if (parseError.offset != payload.size()) {
        if (error)
            *error = QStringLiteral("trailing bytes after the frame's CBOR value");
        return TakeResult::Bad;
    }
    if (!value.isMap()) {
        if (error)
            *error = QStringLiteral("frame is not a CBOR map");
        return TakeResult::Bad;
    }
    frame = value.toMap();
    return TakeResult::Frame;
}

QByteArray DeviceLink::encodeFrame(const QCborMap &frame)
{
    const QByteArray payload = frame.toCborValue().toCbor();
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), reinterpret_cast<uchar *>(out.data()));
    return out + payload;
}

QCborMap DeviceLink::message(const QString &type)
{
    QCborMap map;
    map.insert(QLatin1String("v"), ProtocolVersion);
    map.insert(QLatin1String("t"), type);
    return map;
}

DeviceLink::DeviceLink(QIODevice *device, QObject *parent)
    : QObject(parent)
    , m_device(device)
{
    device->setParent(this);
    connect(device, &QIODevice::readyRead, this, &DeviceLink::onReadyRead);
    connect(device, &QIODevice::readChannelFinished, this,
            [this]() { fail(QStringLiteral("the device closed the link")); });
    if (auto *socket = qobject_cast<QAbstractSocket *>(device)) {
        connect(socket, &QAbstractSocket::disconnected, this,
                [this]() { fail(QStringLiteral("the device closed the link")); });
        connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError) {
            fail(QStringLiteral("link error: %1").arg(socket->errorString()));
        });
    } else if (auto *serial = qobject_cast<QSerialPort *>(device)) {
        connect(serial, &QSerialPort::errorOccurred, this, [this, serial](QSerialPort::SerialPortError e) {
            if (e != QSerialPort::NoError && e != QSerialPort::TimeoutError)
                fail(QStringLiteral("serial port error: %1").arg(serial->errorString()));
        });
    }
}

DeviceLink::~DeviceLink()
{
    m_open = false;
    if (m_device)
        m_device->disconnect(this);
}

bool DeviceLink::isOpen() const
{
    return m_open && m_device && m_device->isOpen();
}

bool DeviceLink::send(const QCborMap &frame)
{
    if (!isOpen())
        return false;
    const QByteArray bytes = encodeFrame(frame);
    if (bytes.size() - 4 > MaxFrameSize) {
        qCWarning(lcKestrane) << "DeviceLink: frame of" << bytes.size() << "bytes not sent, above the limit";
        return false;
    }
    return m_device->write(bytes) == bytes.size();
}

void DeviceLink::close()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_device) {
        m_device->disconnect(this);
        m_device->close();
    }
}

void DeviceLink::fail(const QString &reason)
{
    if (!m_open)
        return;
    m_open = false;
    qCWarning(lcKestrane).noquote() << "DeviceLink:" << reason;
    if (m_device) {
        m_device->disconnect(this);
        m_device->close();
    }
    emit closed(reason);
}

void DeviceLink::onReadyRead()
{
    // A handler may close the link while frames are handed out: the guard
    // and m_open end the loop then.
    QPointer<DeviceLink> guard(this);
    while (guard && m_open && m_device && m_device->bytesAvailable() > 0) {
        const QByteArray chunk = m_device->read(ReadChunk);
        if (chunk.isEmpty())
            break;
        m_buffer.append(chunk);
        for (;;) {
            QCborMap frame;
            QString error;
            const TakeResult result = takeFrame(m_buffer, frame, &error);
            if (result == TakeResult::NeedMore)
                break;
            if (result == TakeResult::Bad) {
                m_buffer.clear();
                fail(error);
                return;
            }
            emit frameReceived(frame);
            if (!guard || !m_open)
                return;
        }
    }
}

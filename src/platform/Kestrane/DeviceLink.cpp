/*
 * Moves the device protocol between a byte stream and CBOR maps. Incoming bytes collect in
 * m_buffer, takeFrame cuts whole frames off its front, and decodeMap lets the header walk pass a
 * payload before QCborValue decodes it; each map then leaves through frameReceived. Outgoing maps
 * take the way back through send and encodeFrame. m_open starts true and is only ever cleared, by
 * close, fail or the destructor, which is why an ended link stays ended and closed() cannot be
 * emitted twice.
 */
#include "DeviceLink.h"

#include "KestraneLogging.h"

#include <QAbstractSocket>
#include <QCborValue>
#include <QIODevice>
#include <QSerialPort>
#include <QVarLengthArray>
#include <QtEndian>

namespace {
// Bounds one read, not a frame: a longer frame gathers in m_buffer over several reads.
constexpr int ReadChunk = 64 * 1024;
// QCborValue refuses more than 1024 levels of containers and tags; the walk
// allows twice as many, so it never refuses what the decoder would take.
constexpr int MaxCborDepth = 2048;

// A container, tag or indefinite-length string the header walk is inside.
struct OpenCborItem
{
    quint64 left = 0;     // items still to come, when the length is definite
    bool indefinite = false;
    bool map = false;
    int chunkMajor = -1;  // an indefinite-length string: the major type of its chunks
    quint64 seen = 0;     // items of an indefinite-length map so far (keys and values)
};
} // namespace

// Each turn of the loop reads one item header, and the stack holds the items still waiting for
// content. For a1 01 02 the map header pushes left = 2, the two integers count it down to 0, the
// map is popped, and the end of input with an empty stack gives Sound. No bytes at all also give
// Sound.
DeviceLink::CborHeaders DeviceLink::checkCborHeaders(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const quint64 size = quint64(bytes.size());
    quint64 pos = 0;
    QVarLengthArray<OpenCborItem, 16> open;
    for (;;) {
        // A definite-length container or a tag ends with its last item.
        while (!open.isEmpty() && !open.last().indefinite && open.last().left == 0)
            open.removeLast();
        // Running out of bytes inside an open item means the input was cut short.
        if (pos == size)
            return open.isEmpty() ? CborHeaders::Sound : CborHeaders::Malformed;
        const uchar initial = data[pos++];
        const int major = initial >> 5;
        const int info = initial & 0x1f;
        OpenCborItem *parent = open.isEmpty() ? nullptr : &open.last();
        // The break byte ends the innermost indefinite item and is not counted as an item itself.
        // In a map, an odd count would leave a key without its value.
        if (initial == 0xff) {
            if (!parent || !parent->indefinite || (parent->map && parent->seen % 2 != 0))
                return CborHeaders::Malformed;
            open.removeLast();
            continue;
        }
        // Chunks of an indefinite-length string must be definite-length strings of the same major
        // type.
        if (parent && parent->chunkMajor >= 0 && (major != parent->chunkMajor || info == 31))
            return CborHeaders::Malformed;
        // Counted before anything is pushed, because append may move the stack's storage and leave
        // parent dangling.
        if (parent && parent->indefinite)
            ++parent->seen;
        else if (parent)
            --parent->left;

        if (info == 31) {
            // An indefinite length: strings, arrays and maps only (0xff is the break above).
            if (major < 2 || major > 5 || open.size() >= MaxCborDepth)
                return CborHeaders::Malformed;
            open.append({0, true, major == 5, major <= 3 ? major : -1, 0});
            continue;
        }
        if (info >= 28)
            return CborHeaders::Malformed;
        quint64 argument = quint64(info);
        // 24 to 27 mean that the argument follows in 1, 2, 4 or 8 big-endian bytes: 19 01 00 has
        // info 25, so width 2 and argument 256.
        if (info >= 24) {
            const quint64 width = quint64(1) << (info - 24);
            if (size - pos < width)
                return CborHeaders::Malformed;
            argument = 0;
            for (quint64 i = 0; i < width; ++i)
                argument = (argument << 8) | data[pos++];
        }
        // Every item takes one byte at least, a key and its value two.
        const quint64 room = size - pos;
        quint64 items = 0;
        switch (major) {
        case 2:
        case 3:
            // Refusing before the jump keeps pos at or below size, so size - pos never wraps.
            if (argument > room)
                return CborHeaders::Lying;
            pos += argument;
            break;
        case 4:
            if (argument > room)
                return CborHeaders::Lying;
            items = argument;
            break;
        case 5:
            // Halving room instead of doubling argument avoids overflow on a huge claim. With 5
            // bytes left, at most 2 pairs pass.
            if (argument > room / 2)
                return CborHeaders::Lying;
            items = 2 * argument;
            break;
        // A tag is walked like a container of exactly one item.
        case 6:
            items = 1;
            break;
        case 7:
            if (info == 24 && argument < 32)
                return CborHeaders::Malformed;
            break;
        default:
            break;
        }
        // An empty array or map is already complete and is not pushed.
        if (items > 0) {
            if (open.size() >= MaxCborDepth)
                return CborHeaders::Malformed;
            open.append({items, false, false, -1, 0});
        }
    }
}

// map is written only on success, and error may be null.
bool DeviceLink::decodeMap(const QByteArray &bytes, QCborMap &map, QString *error)
{
    const auto refuse = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    switch (checkCborHeaders(bytes)) {
    case CborHeaders::Lying:
        return refuse(QStringLiteral("a CBOR string or container claims more bytes than there are"));
    case CborHeaders::Malformed:
        return refuse(QStringLiteral("not well-formed CBOR"));
    case CborHeaders::Sound:
        break;
    }
    QCborParserError parseError;
    const QCborValue value = QCborValue::fromCbor(bytes, &parseError);
    if (parseError.error != QCborError::NoError)
        return refuse(QStringLiteral("undecodable CBOR: %1").arg(parseError.errorString()));
    // The header walk accepts a sequence of items, but fromCbor stops after the first; this
    // comparison refuses the rest.
    if (parseError.offset != bytes.size())
        return refuse(QStringLiteral("trailing bytes after the CBOR value"));
    if (!value.isMap())
        return refuse(QStringLiteral("not a CBOR map"));
    map = value.toMap();
    return true;
}

// NeedMore leaves buffer untouched, so the caller can append and try again. With 00 00 00 03 a1 01
// 02 the length is 3, and all 7 bytes are removed.
DeviceLink::TakeResult DeviceLink::takeFrame(QByteArray &buffer, QCborMap &frame, QString *error)
{
    if (buffer.size() < 4)
        return TakeResult::NeedMore;
    const quint32 length = qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(buffer.constData()));
    // Checked before waiting for the payload, so an impossible length is refused from its four
    // bytes alone.
    if (length == 0 || length > quint32(MaxFrameSize)) {
        if (error)
            *error = QStringLiteral("frame length %1 out of range (1..%2)").arg(length).arg(MaxFrameSize);
        return TakeResult::Bad;
    }
    // At least 4 bytes are present here, so the unsigned subtraction cannot wrap.
    if (quint32(buffer.size()) - 4 < length)
        return TakeResult::NeedMore;
    const QByteArray payload = buffer.mid(4, int(length));
    buffer.remove(0, int(length) + 4);

    QString reason;
    if (!decodeMap(payload, frame, &reason)) {
        if (error)
            *error = QStringLiteral("bad frame: %1").arg(reason);
        return TakeResult::Bad;
    }
    return TakeResult::Frame;
}

// Does not check the size limit; send does that on the result.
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
    // As a child, the device is deleted together with the link.
    device->setParent(this);
    connect(device, &QIODevice::readyRead, this, &DeviceLink::onReadyRead);
    connect(device, &QIODevice::readChannelFinished, this,
            [this]() { fail(QStringLiteral("the device closed the link")); });
    if (auto *socket = qobject_cast<QAbstractSocket *>(device)) {
        // One loss may be reported by several of these signals; the first to reach fail gives the
        // reason and the others are dropped.
        connect(socket, &QAbstractSocket::disconnected, this,
                [this]() { fail(QStringLiteral("the device closed the link")); });
        connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError) {
            fail(QStringLiteral("link error: %1").arg(socket->errorString()));
        });
    } else if (auto *serial = qobject_cast<QSerialPort *>(device)) {
        connect(serial, &QSerialPort::errorOccurred, this, [this, serial](QSerialPort::SerialPortError e) {
            // Neither of these two codes means that the port is lost.
            if (e != QSerialPort::NoError && e != QSerialPort::TimeoutError)
                fail(QStringLiteral("serial port error: %1").arg(serial->errorString()));
        });
    }
}

DeviceLink::~DeviceLink()
{
    // The child device is destroyed later, in the QObject destructor; disconnecting now keeps its
    // closing signals from reaching a half-destroyed link.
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
    // Only the payload counts towards the limit, as in takeFrame.
    if (bytes.size() - 4 > MaxFrameSize) {
        qCWarning(lcKestrane) << "DeviceLink: frame of" << bytes.size() << "bytes not sent, above the limit";
        return false;
    }
    // True means the device accepted every byte for writing, not that the peer received them.
    return m_device->write(bytes) == bytes.size();
}

void DeviceLink::close()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_device) {
        // Disconnected first, since closing the device can itself emit the signals that lead to
        // fail.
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
    // Emitted last, with the state settled, because a handler may delete this object.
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
        // One chunk can complete several frames or none; an unfinished tail stays in m_buffer for
        // the next read.
        for (;;) {
            QCborMap frame;
            QString error;
            const TakeResult result = takeFrame(m_buffer, frame, &error);
            if (result == TakeResult::NeedMore)
                break;
            if (result == TakeResult::Bad) {
                // After a bad frame the stream is not picked up again, so the remaining bytes are
                // worthless.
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

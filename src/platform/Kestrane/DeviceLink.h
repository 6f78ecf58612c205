#pragma once

#include "KestraneGlobal.h"

#include <QByteArray>
#include <QCborMap>
#include <QObject>
#include <QPointer>
#include <QString>

class QIODevice;

// Framing of the device protocol over any open QIODevice (TCP socket or
// serial port): a 4-byte big-endian payload length, then one CBOR map.
// Owns the device. closed() is emitted once, for any end of the link that
// close() did not cause; frames are only handed out while the link is open.
class KESTRANE_EXPORT DeviceLink : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxFrameSize = 8 * 1024 * 1024;
    static constexpr int ProtocolVersion = 1;

    enum class TakeResult { NeedMore, Frame, Bad };

    // Takes one frame off the front of buffer. Bad: the stream cannot go on
    // (length 0 or above MaxFrameSize, payload not exactly one CBOR map);
    // error then says why. Takes only the bytes it checked.
    static TakeResult takeFrame(QByteArray &buffer, QCborMap &frame, QString *error);
    // Every message from a peer (a frame's payload, a search datagram) is read
    // here: exactly one CBOR map filling bytes, or false with error saying why.
    // Its item headers are checked before QCborValue sees the bytes, which
    // reserves whatever length a string or container claims.
    static bool decodeMap(const QByteArray &bytes, QCborMap &map, QString *error);

    enum class CborHeaders { Sound, Lying, Malformed };
    // Walks the CBOR items of bytes (one item or a sequence) by their headers,
    // reading and reserving nothing. Lying: a string, byte string or container
    // claims more bytes or items than follow it. Malformed: not well-formed
    // CBOR, or nested deeper than any decoder here accepts; the walk ends at
    // the first of either.
    static CborHeaders checkCborHeaders(const QByteArray &bytes);
    static QByteArray encodeFrame(const QCborMap &frame);
    // The start of every frame and search datagram: {"v": version, "t": type}.
    static QCborMap message(const QString &type);

    explicit DeviceLink(QIODevice *device, QObject *parent = nullptr);
    ~DeviceLink() override;

    bool isOpen() const;
    bool send(const QCborMap &frame);
    // Ends the link without emitting closed().
    void close();
    QIODevice *device() const { return m_device; }

signals:
    void frameReceived(const QCborMap &frame);
    void closed(const QString &reason);

private:
    void onReadyRead();
    void fail(const QString &reason);

    QPointer<QIODevice> m_device;
    QByteArray m_buffer;
    bool m_open = true;
};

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

#pragma once

#include "KestraneGlobal.h"

#include <QImage>
#include <QObject>
#include <QString>

// The second channel to the device (background pictures, upgrade, reboot)
// and the library's temporary folder.
class KESTRANE_EXPORT VodaCommunication : public QObject
{
    Q_OBJECT

public:
    // A tile is one screen's part of the background: a side beyond this
    // comes from a damaged answer and is not decoded.
    static constexpr int MaxTileSide = 8192;

    static VodaCommunication *getInstance();

    // An absolute private folder of the current user (mode 0700, owned by
    // the user, no link), created when missing; one that is not private is
    // replaced by a fresh private one. Never empty (falls back to a fresh
    // private folder under the system's temporary folder).
    static QString getTemporaryDir();

    bool isConnected() const { return m_connected; }
    void closeConnection();
    // Restarts the advanced control card (op rebootCtrlCard over the device
    // link); false when the device is not connected or refused.
    bool reboot();
    // Sends a VODA firmware body (trailer removed) to the advanced control
    // card in chunks below the frame limit; true when the card took it all.
    bool upgrade(const QByteArray &body);
    // Background picture: the tile of one screen (output port outputPort,
    // the n-th valid screen of group groupIndex) as the device shows it; a
    // null image when the device has none, refused, or sent no JPEG of at
    // most MaxTileSide on a side. The
    // last argument is the caller's and is not sent.
    QImage downloadBKG(int groupIndex, int n, int outputPort, int flag);

private:
    VodaCommunication() = default;
    bool m_connected = false;
};

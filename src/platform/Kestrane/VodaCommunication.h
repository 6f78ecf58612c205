#pragma once

#include "KestraneGlobal.h"

#include <QObject>
#include <QString>

// The second channel to the device (background pictures, upgrade, reboot)
// and the library's temporary folder.
class KESTRANE_EXPORT VodaCommunication : public QObject
{
    Q_OBJECT

public:
    static VodaCommunication *getInstance();

    // An absolute folder of the current user, created when missing; never
    // empty (falls back to a folder under the system's temporary folder).
    static QString getTemporaryDir();

    bool isConnected() const { return m_connected; }
    void closeConnection();
    // Restarts the advanced control card (op rebootCtrlCard over the device
    // link); false when the device is not connected or refused.
    bool reboot();
    // Sends a VODA firmware body (trailer removed) to the advanced control
    // card in chunks below the frame limit; true when the card took it all.
    bool upgrade(const QByteArray &body);

private:
    VodaCommunication() = default;
    bool m_connected = false;
};

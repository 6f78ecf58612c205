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

private:
    VodaCommunication() = default;
    bool m_connected = false;
};

#pragma once

#include "DeviceModel.h"

#include <QByteArray>
#include <QCborMap>
#include <QCborValue>
#include <QString>

// Turns one request (operation name and argument map) into model calls and a
// reply. Checks the session (hello, login) and the account's rights; knows
// nothing of sockets.
class EmulatorRequestHandler
{
public:
    struct Session
    {
        QByteArray nonce;
        bool loggedIn = false;
        NET_SDK::_USER_INFO user;
    };

    struct Reply
    {
        bool ok = false;
        QString error;
        QCborValue result; // undefined: no result
    };

    explicit EmulatorRequestHandler(DeviceModel& model);

    Reply handle(Session& session, const QString& op, const QCborMap& args);

    // Operations a client may send before logging in.
    static bool allowedBeforeLogin(const QString& op);

private:
    Reply dispatch(Session& session, const QString& op, const QCborMap& args);

    DeviceModel& m_model;
};

#pragma once

#include "DeviceModel.h"

#include <QByteArray>
#include <QCborMap>
#include <QCborValue>
#include <QString>

// Turns one request (operation name and argument map) into model calls and a
// reply. Checks the session (hello, login) and the account's rights against
// the operation table; knows nothing of sockets.
class EmulatorRequestHandler
{
public:
    struct Session
    {
        QByteArray nonce;
        bool loggedIn = false;
        NET_SDK::_USER_INFO user;
        // Refused password proofs (login, verify) since the last good login;
        // the connection slows down and then ends a session that keeps guessing.
        int failedProofs = 0;
    };

    struct Reply
    {
        bool ok = false;
        QString error;
        QCborValue result; // undefined: no result
    };

    explicit EmulatorRequestHandler(DeviceModel& model);

    Reply handle(Session& session, const QString& op, const QCborMap& args);

    // Operations that check a password proof (their refusals count as failed proofs).
    static bool checksProof(const QString& op);

private:
    DeviceModel& m_model;
};

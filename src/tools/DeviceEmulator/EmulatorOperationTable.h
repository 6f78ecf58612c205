#pragma once

#include "EmulatorRequestHandler.h"

#include <QString>
#include <QStringList>

// Every operation the device answers, one row each: its handler, the account
// right it needs and who may send it. Adding an operation means adding a row.
class EmulatorOperationTable
{
public:
    using Session = EmulatorRequestHandler::Session;
    using Reply = EmulatorRequestHandler::Reply;
    using Handler = Reply (*)(DeviceModel& model, Session& session, const QCborMap& args);

    static constexpr int NoRight = -1;

    enum Flag {
        NoFlags = 0,
        AdministratorOnly = 1, // the right alone is not enough: role 0 as well
        BeforeLogin = 2,       // may be sent before logging in; no rights checked
        ChecksProof = 4,       // checks a password proof; refusals count as failed proofs
        RestartsDevice = 8,    // once answered, the device drops every client and restarts
        EndsOtherSessions = 16, // once answered, every other client's connection is closed
        MovesDevice = 32,      // once answered, the device follows a changed address or port
    };

    struct Operation
    {
        QString name;
        Handler handler = nullptr;
        int right = NoRight; // NET_SDK::RIGHT_*, or NoRight: a login is enough
        int flags = NoFlags;

        bool administratorOnly() const { return flags & AdministratorOnly; }
        bool beforeLogin() const { return flags & BeforeLogin; }
        bool checksProof() const { return flags & ChecksProof; }
        bool restartsDevice() const { return flags & RestartsDevice; }
        bool endsOtherSessions() const { return flags & EndsOtherSessions; }
        bool movesDevice() const { return flags & MovesDevice; }
    };

    // The row of an operation; null when the device does not know it.
    static const Operation* find(const QString& op);
    // Every operation name, in the table's order.
    static QStringList names();
};

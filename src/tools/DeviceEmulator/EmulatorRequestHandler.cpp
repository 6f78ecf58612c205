/*
 * Passes each request through fixed gates, login first, then a known operation, then the account's
 * right, before the table row's handler gets the model, session and arguments and its reply goes
 * back unchanged.
 */
#include "EmulatorRequestHandler.h"

#include "EmulatorOperationTable.h"

namespace {

EmulatorRequestHandler::Reply refuse(const QString& error)
{
    // The defaults already mean refusal: ok is false and result undefined.
    EmulatorRequestHandler::Reply r;
    r.error = error;
    return r;
}

} // namespace

EmulatorRequestHandler::EmulatorRequestHandler(DeviceModel& model)
    : m_model(model)
{
}

bool EmulatorRequestHandler::checksProof(const QString& op)
{
    const EmulatorOperationTable::Operation* operation = EmulatorOperationTable::find(op);
    // An unknown name has no row and gives false.
    return operation && operation->checksProof();
}

EmulatorRequestHandler::Reply EmulatorRequestHandler::handle(Session& session, const QString& op,
                                                             const QCborMap& args)
{
    const EmulatorOperationTable::Operation* operation = EmulatorOperationTable::find(op);
    // Before the login nothing tells whether an operation exists.
    if (!session.loggedIn && !(operation && operation->beforeLogin()))
        return refuse(QStringLiteral("not logged in"));
    if (!operation)
        return refuse(QStringLiteral("unknown op"));
    // A row marked BeforeLogin skips this even in a logged-in session; a NoRight row still reaches
    // authorize, with -1 as the right.
    if (!operation->beforeLogin()) {
        const DeviceModel::Result allowed =
            m_model.authorize(session.user, operation->right, operation->administratorOnly());
        if (!allowed)
            return refuse(allowed.error);
    }
    return operation->handler(m_model, session, args);
}

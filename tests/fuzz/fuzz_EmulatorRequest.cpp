// The emulator's request handler over decoded requests, as a connection
// hands them on after the frame was read. The first input byte picks the
// device kind and who is logged in; the rest is a CBOR sequence of requests
// {"op": name or number, "args": map}, a number standing for the table's
// operation of that position so that every operation is in reach. A
// "password" in the arguments of a login or verify is turned into the proof
// over the session's nonce, so that the harness can log in as a client does.
// Every refusal says why, every result fits in one frame, and no request
// leaves a state the clients refuse.

#include "DeviceLink.h"
#include "DeviceModel.h"
#include "EmulatorOperationTable.h"
#include "EmulatorRequestHandler.h"
#include "EmulatorStateCheck.h"
#include "FuzzApplication.h"
#include "FuzzCbor.h"

#include <QCborStreamReader>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include <iterator>

namespace {

struct Account
{
    const char *name;
};

// Who is logged in before the first request: nobody, or an account of the
// built-in state.
const Account accounts[] = {{nullptr}, {"wexor"}, {"operator"}, {"web"}};

QString operationName(const QCborValue &op)
{
    if (op.isString())
        return op.toString();
    if (!op.isInteger())
        return QString();
    const QStringList names = EmulatorOperationTable::names();
    if (names.isEmpty())
        return QString();
    return names.at(int(quint64(op.toInteger()) % quint64(names.size())));
}

QCborMap withProof(const EmulatorRequestHandler::Session &session, QCborMap args)
{
    const QCborValue password = args.value(QLatin1String("password"));
    if (!password.isString())
        return args;
    args.remove(QLatin1String("password"));
    args.insert(QLatin1String("proof"), QMessageAuthenticationCode::hash(
                                            session.nonce, password.toString().toUtf8(), QCryptographicHash::Sha256));
    return args;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::make<QCoreApplication>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    DeviceModel model;
    model.loadDefaults(data[0] & 1 ? DeviceModel::Kind::Matrix : DeviceModel::Kind::Wall);
    EmulatorRequestHandler handler(model);
    EmulatorRequestHandler::Session session;
    const Account &account = accounts[(data[0] >> 1) % std::size(accounts)];
    if (account.name) {
        session.user = model.user(QString::fromLatin1(account.name));
        session.loggedIn = session.user.id >= 0;
    }

    const QByteArray requests = FuzzApplication::bytes(data + 1, size - 1);
    if (!FuzzCbor::hasHonestLengths(requests))
        return 0;
    QCborStreamReader reader(requests);
    for (int count = 0; count < 256 && reader.lastError() == QCborError::NoError && reader.isValid(); ++count) {
        const QCborValue request = QCborValue::fromCbor(reader);
        if (reader.lastError() != QCborError::NoError)
            break;
        const QCborMap map = request.toMap();
        const QString op = operationName(map.value(QLatin1String("op")));
        const QCborValue args = map.value(QLatin1String("args"));
        if (op.isEmpty() || !args.isMap())
            continue;
        QCborMap arguments = args.toMap();
        if (op == QLatin1String("login") || op == QLatin1String("verify"))
            arguments = withProof(session, arguments);
        const EmulatorRequestHandler::Reply reply = handler.handle(session, op, arguments);
        if (!reply.ok && reply.error.isEmpty())
            FuzzApplication::finding("a request was refused without a reason");
        QCborValue result = reply.result;
        if (reply.ok && result.toCbor().size() > DeviceLink::MaxFrameSize)
            FuzzApplication::finding("a result does not fit in one frame");
    }
    EmulatorStateCheck::checkModel(model);
    return 0;
}

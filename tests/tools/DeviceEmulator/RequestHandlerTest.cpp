/*
 * Calls the request handler directly, with no socket between, and judges it by the ok flag, error
 * text and result of its replies. The tests that send requests build their own DeviceModel and
 * handler, and pass in a Session that carries the nonce, the account and the count of failed
 * proofs from one call to the next. Order matters: a hello must come before each login or verify,
 * which logIn takes care of. One test sends no request and compares the operation table with the
 * protocol document in both directions.
 */
#include "RequestHandlerTest.h"

#include "DeviceModel.h"
#include "EmulatorOperationTable.h"
#include "EmulatorRequestHandler.h"
#include "NetSdkCodec.h"

#include <QCborArray>
#include <QFile>
#include <QHash>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QtTest>

namespace {

using Handler = EmulatorRequestHandler;

// Does the whole exchange on the given session: hello for a fresh nonce, then login with an
// HMAC-SHA256 whose message is the nonce and whose key is the password. The password itself is not
// sent. Only the ok flag comes back, so a test that needs the error text must call handle itself.
bool logIn(Handler& handler, Handler::Session& session, const QString& name, const QString& password)
{
    const Handler::Reply hello = handler.handle(session, QStringLiteral("hello"), QCborMap());
    const QByteArray nonce = hello.result.toMap().value(QStringLiteral("nonce")).toByteArray();
    QCborMap args;
    args.insert(QStringLiteral("name"), name);
    args.insert(QStringLiteral("proof"),
                QMessageAuthenticationCode::hash(nonce, password.toUtf8(), QCryptographicHash::Sha256));
    return handler.handle(session, QStringLiteral("login"), args).ok;
}

// Encodes the window with the codec, so the map has the field names and types a client would send.
// Fields other than these three are not set here.
QCborMap windowArgs(int group, int id, int source)
{
    NET_SDK::_WINDOW_INFO w;
    w.groupIndex = group;
    w.id = id;
    w.source = source;
    QCborMap args;
    args.insert(QStringLiteral("window"), NetSdkCodec::toCbor(w));
    return args;
}

} // namespace

void RequestHandlerTest::beforeLogin_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<bool>("answered");
    QTest::newRow("hello") << "hello" << true;
    QTest::newRow("heartbeat") << "heartbeat" << true;
    QTest::newRow("getNetCfg") << "getNetCfg" << false;
    QTest::newRow("getInitData") << "getInitData" << false;
    QTest::newRow("openWindow") << "openWindow" << false;
    // Before login an unknown name gets the same refusal as a known one; the answer "unknown op"
    // comes only after login, as loginNeedsHello checks.
    QTest::newRow("unknown") << "frobnicate" << false;
}

void RequestHandlerTest::beforeLogin()
{
    QFETCH(QString, op);
    QFETCH(bool, answered);
    DeviceModel model;
    Handler handler(model);
    Handler::Session session;
    // The arguments are complete for openWindow, so its refusal can only come from the missing
    // login.
    const Handler::Reply reply = handler.handle(session, op, windowArgs(0, 0, 0));
    QCOMPARE(reply.ok, answered);
    if (!answered)
        QCOMPARE(reply.error, QStringLiteral("not logged in"));
    // A refusal must also leave the model alone: an openWindow that was carried out and then
    // refused would show here.
    QVERIFY(model.windows().empty());
}

void RequestHandlerTest::loginNeedsHello()
{
    DeviceModel model;
    Handler handler(model);
    Handler::Session session;
    QCborMap args;
    args.insert(QStringLiteral("name"), QStringLiteral("wexor"));
    // The password is right but the nonce is empty, as in a session that never had a hello. A
    // handler that computed its own proof over an unset nonce would let this in.
    args.insert(QStringLiteral("proof"), QMessageAuthenticationCode::hash(QByteArray(), "wexor-emu",
                                                                         QCryptographicHash::Sha256));
    QCOMPARE(handler.handle(session, QStringLiteral("login"), args).error, QStringLiteral("login refused"));
    QVERIFY(!session.loggedIn);
    // One try per hello: the nonce is used up by a refused login.
    QVERIFY(!logIn(handler, session, QStringLiteral("wexor"), QStringLiteral("wrong")));
    // Sends the proof over the empty nonce again, now that a refused login has used up a real one.
    // It would pass if using up the nonce merely left an empty one to compare with.
    const Handler::Reply replay = handler.handle(session, QStringLiteral("login"), args);
    QVERIFY(!replay.ok);
    // Refusals do not lock the session: a new hello brings a new nonce, and the right password is
    // accepted.
    QVERIFY(logIn(handler, session, QStringLiteral("wexor"), QStringLiteral("wexor-emu")));
    QVERIFY(session.loggedIn);
    const Handler::Reply data = handler.handle(session, QStringLiteral("getInitData"), QCborMap());
    QVERIFY(data.ok);
    QCOMPARE(data.result.toMap().value(QStringLiteral("maxWindowCount")).toInteger(), 16);
    QCOMPARE(handler.handle(session, QStringLiteral("frobnicate"), QCborMap()).error, QStringLiteral("unknown op"));
}

// Each row names an account, an operation and whether the account may ask for it. Where an
// operation has both an admin and a keeper row, the pair shows that being an administrator counts
// there, and not just holding the right.
void RequestHandlerTest::rightsAreChecked_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("op");
    QTest::addColumn<bool>("allowed");
    // "keeper" holds every right without being an administrator.
    QTest::newRow("operator opens a window") << "operator" << "openWindow" << true;
    QTest::newRow("web operator opens a window") << "web" << "openWindow" << true;
    QTest::newRow("operator saves a wall") << "operator" << "setScreenGroupInfo" << false;
    QTest::newRow("admin saves a wall") << "admin" << "setScreenGroupInfo" << true;
    QTest::newRow("keeper saves no wall") << "keeper" << "setScreenGroupInfo" << false;
    QTest::newRow("keeper deletes no wall") << "keeper" << "deleteScreenGroup" << false;
    QTest::newRow("keeper renames no wall") << "keeper" << "reNameScreenGroup" << false;
    QTest::newRow("keeper marks no broken port") << "keeper" << "setErrorPortList" << false;
    QTest::newRow("web renames no input") << "web" << "reNameInputCardPort" << false;
    QTest::newRow("web renames no output") << "web" << "reNameOutputCardPort" << false;
    QTest::newRow("operator renames an input") << "operator" << "reNameInputCardPort" << true;
    QTest::newRow("web switches no audio") << "web" << "setAudioOut" << false;
    QTest::newRow("operator switches audio") << "operator" << "setAudioOut" << true;
    // Being allowed to ask does not mean seeing all accounts; userListHidesPasswords checks that
    // an operator gets only its own.
    QTest::newRow("operator lists accounts") << "operator" << "getAllUser" << true;
    QTest::newRow("web lists no accounts") << "web" << "getAllUser" << false;
    QTest::newRow("operator adds no account") << "operator" << "addUser" << false;
    QTest::newRow("keeper adds no account") << "keeper" << "addUser" << false;
    QTest::newRow("keeper removes no account") << "keeper" << "removeUser" << false;
    QTest::newRow("keeper changes no role") << "keeper" << "ModifyUserRole" << false;
    QTest::newRow("operator changes a password") << "operator" << "ModifyPwd" << true;
    QTest::newRow("web changes no password") << "web" << "ModifyPwd" << false;
    QTest::newRow("operator sets no network") << "operator" << "setNetCfg" << false;
    // Here the right is enough without being an administrator, unlike reboot and restoreFactory
    // below.
    QTest::newRow("keeper sets the network") << "keeper" << "setNetCfg" << true;
    QTest::newRow("operator reboots not") << "operator" << "reboot" << false;
    QTest::newRow("keeper reboots not") << "keeper" << "reboot" << false;
    QTest::newRow("admin reboots") << "admin" << "reboot" << true;
    QTest::newRow("keeper resets not") << "keeper" << "restoreFactory" << false;
    QTest::newRow("admin resets") << "admin" << "restoreFactory" << true;
    QTest::newRow("getters need only a login") << "web" << "getInitData" << true;
    QTest::newRow("switching groups needs only a login") << "web" << "setCurrentGroupIndex" << true;
    QTest::newRow("wake up needs only a login") << "web" << "setDeviceStatus" << true;
    QTest::newRow("preview needs only a login") << "web" << "setPreviewFlag" << true;
}

void RequestHandlerTest::rightsAreChecked()
{
    QFETCH(QString, user);
    QFETCH(QString, op);
    QFETCH(bool, allowed);
    DeviceModel model;
    // The account must be in the model before logIn, which derives each password from the user
    // name. No rights are set here, so the row that allows keeper something relies on what the
    // struct or addUser fills in.
    NET_SDK::_USER_INFO keeper;
    keeper.name = QStringLiteral("keeper");
    keeper.password = QStringLiteral("keeper-emu");
    keeper.role = 1;
    QVERIFY(model.addUser(keeper).ok);
    Handler handler(model);
    Handler::Session session;
    QVERIFY(logIn(handler, session, user, user + QStringLiteral("-emu")));
    // One map serves all rows by joining the arguments of several operations. Some operations
    // still lack what they need, such as an id, which is why an allowed row does not ask for ok.
    QCborMap args = windowArgs(0, 0, 0);
    args.insert(QStringLiteral("group"), NetSdkCodec::toCbor(model.screenGroup(0)));
    args.insert(QStringLiteral("port"), 0);
    args.insert(QStringLiteral("name"), QStringLiteral("Camera"));
    const Handler::Reply reply = handler.handle(session, op, args);
    // Allowed: whatever the operation makes of these arguments, it is not a refusal of the account.
    if (allowed)
        QVERIFY2(reply.error != QLatin1String("permission denied"), qPrintable(reply.error));
    else
        QCOMPARE(reply.error, QStringLiteral("permission denied"));
}

// Keeps two sessions open on one model and changes the account of one through the other. The
// handler must look the account up at each request: the copy the session took at login would still
// be an administrator after the change.
void RequestHandlerTest::rightsFollowTheAccountNow()
{
    DeviceModel model;
    Handler handler(model);
    Handler::Session admin, wexor;
    QVERIFY(logIn(handler, admin, QStringLiteral("admin"), QStringLiteral("admin-emu")));
    QVERIFY(logIn(handler, wexor, QStringLiteral("wexor"), QStringLiteral("wexor-emu")));
    QCborMap role;
    // The id comes from the session, which login has filled in, so both logins must come first.
    role.insert(QStringLiteral("id"), admin.user.id);
    role.insert(QStringLiteral("role"), 1);
    QVERIFY(handler.handle(wexor, QStringLiteral("ModifyUserRole"), role).ok);
    QCOMPARE(handler.handle(admin, QStringLiteral("restoreFactory"), QCborMap()).error,
             QStringLiteral("permission denied"));
    QCborMap remove;
    remove.insert(QStringLiteral("id"), admin.user.id);
    QVERIFY(handler.handle(wexor, QStringLiteral("removeUser"), remove).ok);
    // getInitData needs only a login, so this refusal comes from the missing account and not from
    // a missing right.
    QCOMPARE(handler.handle(admin, QStringLiteral("getInitData"), QCborMap()).error,
             QStringLiteral("no such account"));
    // The heartbeat is answered even before login, so losing the account does not stop it.
    QVERIFY(handler.handle(admin, QStringLiteral("heartbeat"), QCborMap()).ok);
}

// A wrong password, an unknown name and a login without name or proof each add one, giving 3; the
// login that succeeds sets the count back to 0.
void RequestHandlerTest::failedProofsAreCounted()
{
    DeviceModel model;
    Handler handler(model);
    Handler::Session session;
    QVERIFY(!logIn(handler, session, QStringLiteral("wexor"), QStringLiteral("wrong")));
    QVERIFY(!logIn(handler, session, QStringLiteral("nobody"), QStringLiteral("wexor-emu")));
    QCOMPARE(handler.handle(session, QStringLiteral("login"), QCborMap()).error, QStringLiteral("login refused"));
    QCOMPARE(session.failedProofs, 3);
    QVERIFY(logIn(handler, session, QStringLiteral("wexor"), QStringLiteral("wexor-emu")));
    QCOMPARE(session.failedProofs, 0);

    // verify proves a password as the login does, and its refusals count too.
    const QByteArray nonce = handler.handle(session, QStringLiteral("hello"), QCborMap())
                                 .result.toMap().value(QStringLiteral("nonce")).toByteArray();
    QCborMap args;
    // Names another account than the one logged in. The checks below make sure that verify proves
    // its password without turning the session over to it.
    args.insert(QStringLiteral("name"), QStringLiteral("operator"));
    args.insert(QStringLiteral("proof"),
                QMessageAuthenticationCode::hash(nonce, "operator-emu", QCryptographicHash::Sha256));
    QVERIFY(handler.handle(session, QStringLiteral("verify"), args).ok);
    QVERIFY(!handler.handle(session, QStringLiteral("verify"), args).ok); // the nonce is used up
    // The count was 0 after the login and the accepted verify left it there, so the repeated proof
    // makes it exactly 1.
    QCOMPARE(session.failedProofs, 1);
    QVERIFY(session.loggedIn);
    QCOMPARE(session.user.name, QStringLiteral("wexor"));
    QVERIFY(Handler::checksProof(QStringLiteral("login")));
    QVERIFY(Handler::checksProof(QStringLiteral("verify")));
    QVERIFY(!Handler::checksProof(QStringLiteral("hello")));
}

namespace {

// The operations table of the protocol document: name -> its "right" column.
QHash<QString, QString> documentedRights()
{
    // The path comes from the build as a macro. A file that cannot be opened gives an empty table,
    // which the size check in protocolDocumentsEveryOperation turns into a failure.
    QFile file(QStringLiteral(DEVICE_PROTOCOL_FILE));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QHash<QString, QString> rights;
    const QString text = QString::fromUtf8(file.readAll());
    // The leading newline ties the match to the start of a line. The search for the next heading
    // begins one character later, or it would find this one again.
    const int start = text.indexOf(QLatin1String("\n## Operations"));
    const int end = text.indexOf(QLatin1String("\n## "), start + 1);
    // The greedy middle part makes the second capture the last cell of the row. A row "| `hello` |
    // none | before login |" gives hello and "before login"; heading and separator rows have no
    // name in backticks and do not match.
    const QRegularExpression row(QStringLiteral("^\\| `(\\w+)` \\|.*\\| ([^|]+) \\|$"),
                                 QRegularExpression::MultilineOption);
    auto it = row.globalMatch(text.mid(start, end - start));
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        rights.insert(match.captured(1), match.captured(2).trimmed());
    }
    return rights;
}

// Writes an operation's right the way the document does, since the two are compared as text. Right
// 3 for administrators only becomes "3, administrator", so a change of wording here needs the same
// change in the document. An operation open before login is written as such whatever its right.
QString rightColumn(const EmulatorOperationTable::Operation& operation)
{
    if (operation.beforeLogin())
        return QStringLiteral("before login");
    if (operation.right == EmulatorOperationTable::NoRight)
        return QStringLiteral("login");
    return QString::number(operation.right)
           + (operation.administratorOnly() ? QStringLiteral(", administrator") : QString());
}

} // namespace

// The document tells client authors what the device answers and who may ask;
// it must say what the table does.
void RequestHandlerTest::protocolDocumentsEveryOperation()
{
    const QHash<QString, QString> documented = documentedRights();
    // Reports a document that was not read or no longer parses by its row count, before the loop
    // would blame the first operation for being undocumented.
    QVERIFY2(documented.size() > 40, qPrintable(QString::number(documented.size())));
    const QStringList names = EmulatorOperationTable::names();
    // This loop finds operations that the document lacks or gives another right; the loop after it
    // finds rows the table no longer answers.
    for (const QString& op : names) {
        const EmulatorOperationTable::Operation* operation = EmulatorOperationTable::find(op);
        QVERIFY(operation && operation->handler);
        QVERIFY2(documented.contains(op), qPrintable(op + QStringLiteral(" is not documented")));
        QCOMPARE(documented.value(op), rightColumn(*operation));
    }
    for (auto it = documented.cbegin(); it != documented.cend(); ++it)
        QVERIFY2(names.contains(it.key()), qPrintable(it.key() + QStringLiteral(" is documented, not answered")));
    QVERIFY(!EmulatorOperationTable::find(QStringLiteral("frobnicate")));
}

void RequestHandlerTest::badArguments_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QCborMap>("args");
    QCborMap notMap;
    notMap.insert(QStringLiteral("window"), 5);
    QCborMap wrongType;
    // Starts from a valid window and spoils a single field, so the refusal must come from the type
    // of x.
    QCborMap window = windowArgs(0, 0, 0).value(QStringLiteral("window")).toMap();
    window.insert(QStringLiteral("x"), QStringLiteral("left"));
    wrongType.insert(QStringLiteral("window"), window);
    QCborMap groupText;
    groupText.insert(QStringLiteral("group"), QStringLiteral("one"));
    QCborMap hugeStatus;
    // A floating-point number far beyond the range of int, which must be refused and not cut down
    // to some status.
    hugeStatus.insert(QStringLiteral("status"), 1e30);
    QTest::newRow("window missing") << "openWindow" << QCborMap();
    QTest::newRow("window not a map") << "openWindow" << notMap;
    QTest::newRow("field of wrong type") << "moveWindow" << wrongType;
    QTest::newRow("group as text") << "setCurrentGroupIndex" << groupText;
    QTest::newRow("status not an int") << "setDeviceStatus" << hugeStatus;
    // The map holds neither a port nor a name, just a group this operation has no use for.
    QTest::newRow("rename without name") << "reNameInputCardPort" << groupText;
}

void RequestHandlerTest::badArguments()
{
    QFETCH(QString, op);
    QFETCH(QCborMap, args);
    DeviceModel model;
    Handler handler(model);
    Handler::Session session;
    // This account passes the administrator checks, so a refusal below is about the arguments and
    // not about rights.
    QVERIFY(logIn(handler, session, QStringLiteral("wexor"), QStringLiteral("wexor-emu")));
    const Handler::Reply reply = handler.handle(session, op, args);
    QVERIFY(!reply.ok);
    QCOMPARE(reply.error, QStringLiteral("bad arguments"));
}

void RequestHandlerTest::windowReplyCarriesGroupList()
{
    DeviceModel model;
    Handler handler(model);
    Handler::Session session;
    QVERIFY(logIn(handler, session, QStringLiteral("wexor"), QStringLiteral("wexor-emu")));
    QVERIFY(handler.handle(session, QStringLiteral("openWindow"), windowArgs(0, 0, 12)).ok);
    const Handler::Reply second = handler.handle(session, QStringLiteral("openWindow"), windowArgs(0, 1, 0));
    QVERIFY(second.ok);
    const QCborMap res = second.result.toMap();
    // The second window lies on layer 4 while the first is open, and moves to layer 0 once the
    // first is closed.
    QCOMPARE(res.value(QStringLiteral("window")).toMap().value(QStringLiteral("layer")).toInteger(), 4);
    QCOMPARE(res.value(QStringLiteral("windows")).toArray().size(), 2);
    const Handler::Reply closed = handler.handle(session, QStringLiteral("closeWindow"), windowArgs(0, 0, 12));
    QVERIFY(closed.ok);
    // The closed window itself, and the list after the close with the layers renumbered.
    QCOMPARE(closed.result.toMap().value(QStringLiteral("window")).toMap().value(QStringLiteral("source")).toInteger(), 12);
    const QCborArray after = closed.result.toMap().value(QStringLiteral("windows")).toArray();
    QCOMPARE(after.size(), 1);
    QCOMPARE(after.at(0).toMap().value(QStringLiteral("layer")).toInteger(), 0);
}

void RequestHandlerTest::userListHidesPasswords()
{
    DeviceModel model;
    Handler handler(model);
    Handler::Session admin;
    QVERIFY(logIn(handler, admin, QStringLiteral("wexor"), QStringLiteral("wexor-emu")));
    const QCborArray all = handler.handle(admin, QStringLiteral("getAllUser"), QCborMap()).result.toArray();
    // An administrator sees the model's four built-in accounts; the operator below gets a list of
    // one.
    QCOMPARE(all.size(), 4);
    // toString gives an empty string for a field that is absent too, so the check holds whether
    // the password is blanked or left out.
    for (const QCborValue& u : all)
        QVERIFY(u.toMap().value(QStringLiteral("password")).toString().isEmpty());
    Handler::Session op;
    QVERIFY(logIn(handler, op, QStringLiteral("operator"), QStringLiteral("operator-emu")));
    const QCborArray own = handler.handle(op, QStringLiteral("getAllUser"), QCborMap()).result.toArray();
    QCOMPARE(own.size(), 1);
    QCOMPARE(own.at(0).toMap().value(QStringLiteral("name")).toString(), QStringLiteral("operator"));
}

#include "RequestHandlerTest.h"

#include "DeviceModel.h"
#include "EmulatorRequestHandler.h"
#include "NetSdkCodec.h"

#include <QCborArray>
#include <QMessageAuthenticationCode>
#include <QtTest>

namespace {

using Handler = EmulatorRequestHandler;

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
    QTest::newRow("unknown") << "frobnicate" << false;
}

void RequestHandlerTest::beforeLogin()
{
    QFETCH(QString, op);
    QFETCH(bool, answered);
    DeviceModel model;
    Handler handler(model);
    Handler::Session session;
    const Handler::Reply reply = handler.handle(session, op, windowArgs(0, 0, 0));
    QCOMPARE(reply.ok, answered);
    if (!answered)
        QCOMPARE(reply.error, QStringLiteral("not logged in"));
    QVERIFY(model.windows().empty());
}

void RequestHandlerTest::loginNeedsHello()
{
    DeviceModel model;
    Handler handler(model);
    Handler::Session session;
    QCborMap args;
    args.insert(QStringLiteral("name"), QStringLiteral("wexor"));
    args.insert(QStringLiteral("proof"), QMessageAuthenticationCode::hash(QByteArray(), "wexor-emu",
                                                                         QCryptographicHash::Sha256));
    QCOMPARE(handler.handle(session, QStringLiteral("login"), args).error, QStringLiteral("login refused"));
    QVERIFY(!session.loggedIn);
    // One try per hello: the nonce is used up by a refused login.
    QVERIFY(!logIn(handler, session, QStringLiteral("wexor"), QStringLiteral("wrong")));
    const Handler::Reply replay = handler.handle(session, QStringLiteral("login"), args);
    QVERIFY(!replay.ok);
    QVERIFY(logIn(handler, session, QStringLiteral("wexor"), QStringLiteral("wexor-emu")));
    QVERIFY(session.loggedIn);
    const Handler::Reply data = handler.handle(session, QStringLiteral("getInitData"), QCborMap());
    QVERIFY(data.ok);
    QCOMPARE(data.result.toMap().value(QStringLiteral("maxWindowCount")).toInteger(), 16);
    QCOMPARE(handler.handle(session, QStringLiteral("frobnicate"), QCborMap()).error, QStringLiteral("unknown op"));
}

void RequestHandlerTest::rightsAreChecked_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("op");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("operator opens a window") << "operator" << "operator-emu" << "openWindow" << true;
    QTest::newRow("operator saves a wall") << "operator" << "operator-emu" << "setScreenGroupInfo" << false;
    QTest::newRow("web renames an input") << "web" << "web-emu" << "reNameInputCardPort" << false;
    QTest::newRow("admin saves a wall") << "admin" << "admin-emu" << "setScreenGroupInfo" << true;
}

void RequestHandlerTest::rightsAreChecked()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, op);
    QFETCH(bool, allowed);
    DeviceModel model;
    Handler handler(model);
    Handler::Session session;
    QVERIFY(logIn(handler, session, user, password));
    QCborMap args = windowArgs(0, 0, 0);
    args.insert(QStringLiteral("group"), NetSdkCodec::toCbor(model.screenGroup(0)));
    args.insert(QStringLiteral("port"), 0);
    args.insert(QStringLiteral("name"), QStringLiteral("Camera"));
    const Handler::Reply reply = handler.handle(session, op, args);
    QCOMPARE(reply.ok, allowed);
    if (!allowed)
        QCOMPARE(reply.error, QStringLiteral("permission denied"));
}

void RequestHandlerTest::badArguments_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QCborMap>("args");
    QCborMap notMap;
    notMap.insert(QStringLiteral("window"), 5);
    QCborMap wrongType;
    QCborMap window = windowArgs(0, 0, 0).value(QStringLiteral("window")).toMap();
    window.insert(QStringLiteral("x"), QStringLiteral("left"));
    wrongType.insert(QStringLiteral("window"), window);
    QCborMap groupText;
    groupText.insert(QStringLiteral("group"), QStringLiteral("one"));
    QCborMap hugeStatus;
    hugeStatus.insert(QStringLiteral("status"), 1e30);
    QTest::newRow("window missing") << "openWindow" << QCborMap();
    QTest::newRow("window not a map") << "openWindow" << notMap;
    QTest::newRow("field of wrong type") << "moveWindow" << wrongType;
    QTest::newRow("group as text") << "setCurrentGroupIndex" << groupText;
    QTest::newRow("status not an int") << "setDeviceStatus" << hugeStatus;
    QTest::newRow("rename without name") << "reNameInputCardPort" << groupText;
}

void RequestHandlerTest::badArguments()
{
    QFETCH(QString, op);
    QFETCH(QCborMap, args);
    DeviceModel model;
    Handler handler(model);
    Handler::Session session;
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
    QCOMPARE(all.size(), 4);
    for (const QCborValue& u : all)
        QVERIFY(u.toMap().value(QStringLiteral("password")).toString().isEmpty());
    Handler::Session op;
    QVERIFY(logIn(handler, op, QStringLiteral("operator"), QStringLiteral("operator-emu")));
    const QCborArray own = handler.handle(op, QStringLiteral("getAllUser"), QCborMap()).result.toArray();
    QCOMPARE(own.size(), 1);
    QCOMPARE(own.at(0).toMap().value(QStringLiteral("name")).toString(), QStringLiteral("operator"));
}

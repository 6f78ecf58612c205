// The wire format as the emulator speaks it, pinned by the golden frames the
// device library's tests check too: recorded requests sent over loopback get
// exactly the recorded replies, and the other clients exactly the recorded
// notifications. Only the nonce is the device's own choice; it is put into
// the recorded frames (and the login proof made over it) before comparing.
#include "DeviceEmulator.h"
#include "GoldenClient.h"
#include "GoldenFixture.h"

#include <QCborMap>
#include <QCborValue>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QtTest>

namespace {

#define KR_LOAD_FIXTURE(bytes, name)                                                                         \
    QString bytes##Error;                                                                                    \
    const QByteArray bytes = GoldenFixture::load(name, &bytes##Error);                                       \
    QVERIFY2(!bytes.isEmpty(), qPrintable(bytes##Error))

// Both arguments are variables: the actual frame is read once.
#define KR_COMPARE_FRAME(actual, expected)                                                                   \
    QVERIFY2(actual == expected, qPrintable(GoldenFixture::difference(actual, expected)))

QByteArray proof(const QByteArray &nonce)
{
    return QMessageAuthenticationCode::hash(nonce, GoldenFixture::accountPassword().toUtf8(),
                                            QCryptographicHash::Sha256);
}

// The device the session was recorded on: a wall with the built-in ports and
// screen groups, the golden account, and port 5800 in its network settings
// whatever port it listens on.
void startDevice(DeviceEmulator &emulator)
{
    const QJsonObject config = QJsonDocument::fromJson(QStringLiteral(
        R"({"kind": "wall", "accounts": [{"id": 5, "name": "%1", "password": "%2", "role": 0, "rights": [1, 2, 3]}]})")
        .arg(GoldenFixture::accountName(), GoldenFixture::accountPassword()).toUtf8()).object();
    QString error;
    QVERIFY2(emulator.model().loadConfig(config, &error), qPrintable(error));
    QVERIFY2(emulator.start(QHostAddress(QHostAddress::LocalHost), 0), qPrintable(emulator.errorString()));
    emulator.model().setListenAddress(QStringLiteral("127.0.0.1"), 5800);
}

// Sends the recorded hello and checks the reply against the recorded one with
// the device's nonce in place of the recorded nonce.
void hello(GoldenClient &client, QByteArray *nonce)
{
    KR_LOAD_FIXTURE(request, QStringLiteral("request_hello"));
    KR_LOAD_FIXTURE(recorded, QStringLiteral("reply_hello"));
    const QByteArray recordedNonce = QCborValue::fromCbor(recorded.mid(4))
                                         .toMap().value(QLatin1String("res")).toMap()
                                         .value(QLatin1String("nonce")).toByteArray();
    QCOMPARE(recordedNonce.size(), 16);
    client.send(request);
    const QByteArray reply = client.nextFrame();
    QVERIFY2(!reply.isEmpty(), "no reply to hello");
    *nonce = QCborValue::fromCbor(reply.mid(4)).toMap().value(QLatin1String("res")).toMap()
                 .value(QLatin1String("nonce")).toByteArray();
    QCOMPARE(nonce->size(), recordedNonce.size());
    QByteArray expected = recorded;
    expected.replace(recordedNonce, *nonce);
    KR_COMPARE_FRAME(reply, expected);
}

// The recorded login, its proof made over this device's nonce when correct.
void login(GoldenClient &client, const QByteArray &nonce, bool correct, const QString &replyFixture)
{
    KR_LOAD_FIXTURE(request, QStringLiteral("request_login"));
    KR_LOAD_FIXTURE(recordedHello, QStringLiteral("reply_hello"));
    KR_LOAD_FIXTURE(recorded, replyFixture);
    const QByteArray recordedProof = proof(QCborValue::fromCbor(recordedHello.mid(4))
                                               .toMap().value(QLatin1String("res")).toMap()
                                               .value(QLatin1String("nonce")).toByteArray());
    QVERIFY2(request.contains(recordedProof), "the recorded proof is not made over the recorded nonce");
    QByteArray sent = request;
    if (correct)
        sent.replace(recordedProof, proof(nonce));
    client.send(sent);
    const QByteArray reply = client.nextFrame();
    KR_COMPARE_FRAME(reply, recorded);
}

void logIn(GoldenClient &client)
{
    QByteArray nonce;
    hello(client, &nonce);
    if (QTest::currentTestFailed())
        return;
    login(client, nonce, true, QStringLiteral("reply_login"));
}

} // namespace

class tst_EmulatorGolden : public QObject
{
    Q_OBJECT

private slots:
    void loginExchange_data();
    void loginExchange();
    void reply_data();
    void reply();
    void notification_data();
    void notification();
};

void tst_EmulatorGolden::loginExchange_data()
{
    QTest::addColumn<bool>("correct");
    QTest::addColumn<QString>("reply");
    QTest::newRow("accepted") << true << QStringLiteral("reply_login");
    QTest::newRow("wrong proof") << false << QStringLiteral("reply_login_refused");
}

void tst_EmulatorGolden::loginExchange()
{
    QFETCH(bool, correct);
    QFETCH(QString, reply);
    DeviceEmulator emulator;
    startDevice(emulator);
    if (QTest::currentTestFailed())
        return;
    GoldenClient client;
    QVERIFY(client.connectTo(emulator.port()));
    QByteArray nonce;
    hello(client, &nonce);
    if (QTest::currentTestFailed())
        return;
    login(client, nonce, correct, reply);
}

void tst_EmulatorGolden::reply_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("reply");
    QTest::newRow("before login") << false << QStringLiteral("request_getNetCfg")
                                  << QStringLiteral("reply_getNetCfg_notLoggedIn");
    for (const char *op : {"getNetCfg", "openWindow", "setScreenGroupInfo", "reNameInputCardPort", "setDeviceStatus"})
        QTest::newRow(op) << true << QStringLiteral("request_%1").arg(QLatin1String(op))
                          << QStringLiteral("reply_%1").arg(QLatin1String(op));
}

void tst_EmulatorGolden::reply()
{
    QFETCH(bool, loggedIn);
    QFETCH(QString, request);
    QFETCH(QString, reply);
    KR_LOAD_FIXTURE(requestFrame, request);
    KR_LOAD_FIXTURE(replyFrame, reply);
    DeviceEmulator emulator;
    startDevice(emulator);
    if (QTest::currentTestFailed())
        return;
    GoldenClient client;
    QVERIFY(client.connectTo(emulator.port()));
    if (loggedIn) {
        logIn(client);
        if (QTest::currentTestFailed())
            return;
    }
    client.send(requestFrame);
    const QByteArray answer = client.nextFrame();
    KR_COMPARE_FRAME(answer, replyFrame);
}

void tst_EmulatorGolden::notification_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("notification");
    QTest::newRow("openWindow") << QStringLiteral("openWindow") << QStringLiteral("notification_syncOpenWindow");
    QTest::newRow("setScreenGroupInfo") << QStringLiteral("setScreenGroupInfo")
                                        << QStringLiteral("notification_syncSaveScreen");
    QTest::newRow("reNameInputCardPort") << QStringLiteral("reNameInputCardPort")
                                         << QStringLiteral("notification_syncInputRename");
    QTest::newRow("setDeviceStatus") << QStringLiteral("setDeviceStatus") << QStringLiteral("notification_syncStandby");
}

// One client makes the change with the recorded request; another one, logged
// in before, receives the recorded notification.
void tst_EmulatorGolden::notification()
{
    QFETCH(QString, op);
    QFETCH(QString, notification);
    KR_LOAD_FIXTURE(requestFrame, QStringLiteral("request_") + op);
    KR_LOAD_FIXTURE(replyFrame, QStringLiteral("reply_") + op);
    KR_LOAD_FIXTURE(notificationFrame, notification);
    DeviceEmulator emulator;
    startDevice(emulator);
    if (QTest::currentTestFailed())
        return;
    GoldenClient watcher;
    GoldenClient actor;
    QVERIFY(watcher.connectTo(emulator.port()));
    QVERIFY(actor.connectTo(emulator.port()));
    logIn(watcher);
    if (QTest::currentTestFailed())
        return;
    logIn(actor);
    if (QTest::currentTestFailed())
        return;
    actor.send(requestFrame);
    const QByteArray answer = actor.nextFrame();
    KR_COMPARE_FRAME(answer, replyFrame);
    const QByteArray told = watcher.nextFrame();
    KR_COMPARE_FRAME(told, notificationFrame);
}

QTEST_GUILESS_MAIN(tst_EmulatorGolden)
#include "tst_EmulatorGolden.moc"

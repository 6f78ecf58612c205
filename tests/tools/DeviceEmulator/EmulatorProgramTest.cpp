#include "EmulatorProgramTest.h"

#include "FrameClient.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QtTest>

void EmulatorProgramTest::help()
{
    QProcess program;
    program.start(QStringLiteral(DEVICE_EMULATOR_PROGRAM), {QStringLiteral("--help")});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QString text = QString::fromUtf8(program.readAllStandardOutput());
    for (const char* expected : {"--address", "--port", "--kind", "--config", "--search-port", "5800",
                                 "wexor", "wexor-emu", "stall on|off", "fail OP", "rename-input"})
        QVERIFY2(text.contains(QLatin1String(expected)), expected);
}

void EmulatorProgramTest::badOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown option") << QStringList{"--bogus"} << "bogus";
    QTest::newRow("address not loopback") << QStringList{"--address", "192.168.1.250"} << "loopback";
    QTest::newRow("port out of range") << QStringList{"--port", "70000"} << "--port";
    QTest::newRow("bad kind") << QStringList{"--kind", "router"} << "--kind";
    QTest::newRow("missing config") << QStringList{"--config", "/nonexistent/emulator.json"} << "cannot read";
    QTest::newRow("stray argument") << QStringList{"wall"} << "unexpected";
}

void EmulatorProgramTest::badOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QProcess program;
    program.start(QStringLiteral(DEVICE_EMULATOR_PROGRAM), arguments);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 2);
    QVERIFY(QString::fromUtf8(program.readAllStandardError()).contains(message));
}

void EmulatorProgramTest::runsAndTakesCommands()
{
    QTemporaryFile config;
    QVERIFY(config.open());
    config.write(R"({"kind":"matrix","accounts":[{"name":"wexor","password":"from-config","role":0}]})");
    config.close();
    QProcess program;
    // Port 1 would need privileges; the test asks for a free one through the option's 0.
    program.start(QStringLiteral(DEVICE_EMULATOR_PROGRAM),
                  {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--search-port"),
                   QStringLiteral("0"), QStringLiteral("--config"), config.fileName()});
    QVERIFY(program.waitForStarted(5000));
    QString log;
    const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
    QRegularExpressionMatch match;
    QTRY_VERIFY_WITH_TIMEOUT((log += QString::fromUtf8(program.readAllStandardError()),
                              match = listening.match(log), match.hasMatch()),
                             10000);
    const quint16 port = quint16(match.captured(1).toUInt());
    FrameClient client;
    QVERIFY(client.connectTo(port));
    QVERIFY(!client.login(QStringLiteral("wexor"), QStringLiteral("wexor-emu")));
    QVERIFY(client.login(QStringLiteral("wexor"), QStringLiteral("from-config")));
    program.write("status\nstandby\n");
    QCOMPARE(client.waitNotification(5000).value(QStringLiteral("ev")).toString(), QStringLiteral("syncStandby"));
    QString out;
    QTRY_VERIFY_WITH_TIMEOUT((out += QString::fromUtf8(program.readAllStandardOutput()),
                              out.contains(QStringLiteral("kind matrix"))),
                             5000);
    program.write("quit\n");
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitCode(), 0);
}

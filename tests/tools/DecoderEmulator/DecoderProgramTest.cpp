/*
 * Runs the emulator as a separate process and judges it by its exit code, its output streams and
 * its replies over TCP. The short cases start it, wait for its end and look for words in the text
 * it printed. The long case keeps one process alive: it learns the port from the log, talks to it
 * through RawDecoderClient, then steers it by lines on standard input until quit ends it.
 */
#include "DecoderProgramTest.h"

#include "DecoderMessageTypes.h"
#include "LoopbackHost.h"
#include "RawDecoderClient.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QtTest>

namespace types = DecoderMessageTypes;

void DecoderProgramTest::help()
{
    QProcess program;
    program.start(QStringLiteral(DECODER_EMULATOR_PROGRAM), {QStringLiteral("--help")});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QString text = QString::fromUtf8(program.readAllStandardOutput());
    for (const char* expected : {"--address", "127.0.0.2", "--port", "5000", "--user", "--password", "--config", "wexor",
                                 "journal", "fail TYPE SUBTYPE CODE", "stall on|off", "heartbeat answer|ignore|CODE",
                                 "split-header", "trickle", "next foreign-stamp", "unsolicited HEX", "drop"})
        QVERIFY2(text.contains(QLatin1String(expected)), expected);
}

// Each message is a fragment that must occur on standard error, so a row passes only when the
// program names the reason, not merely when it stops.
void DecoderProgramTest::badOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown option") << QStringList{"--bogus"} << "bogus";
    QTest::newRow("address not loopback") << QStringList{"--address", "192.168.1.250"} << "loopback";
    QTest::newRow("IPv6") << QStringList{"--address", "::1"} << "IPv4 loopback";
    QTest::newRow("port out of range") << QStringList{"--port", "70000"} << "--port";
    QTest::newRow("missing config") << QStringList{"--config", "/nonexistent/decoder.json"} << "cannot read";
    QTest::newRow("stray argument") << QStringList{"decoder"} << "unexpected";
}

void DecoderProgramTest::badOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QProcess program;
    program.start(QStringLiteral(DECODER_EMULATOR_PROGRAM), arguments);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 2);
    QVERIFY(QString::fromUtf8(program.readAllStandardError()).contains(message));
}

void DecoderProgramTest::logsLoginsSurvivesGarbageAndTakesCommands()
{
    QTemporaryFile config;
    QVERIFY(config.open());
    // Both values are looked up later: the version text in the answer to a read, window style 7 in
    // the output of the control commands.
    config.write(R"({"version": {"version": "from-config"}, "decoders": [{"decoderid": 0, "windowstyle": 7}]})");
    config.close();
    const QString host = LoopbackHost::next();
    QProcess program;
    program.start(QStringLiteral(DECODER_EMULATOR_PROGRAM),
                  {QStringLiteral("--address"), host, QStringLiteral("--port"), QStringLiteral("0"),
                   QStringLiteral("--config"), config.fileName()});
    QVERIFY(program.waitForStarted(10000));
    QString log;
    const QRegularExpression listening(QStringLiteral("listening on %1:(\\d+)").arg(QRegularExpression::escape(host)));
    QRegularExpressionMatch match;
    // Each read drains the pipe, so the pieces are added to log; a line split between two reads
    // would otherwise never match.
    QTRY_VERIFY_WITH_TIMEOUT((log += QString::fromUtf8(program.readAllStandardError()), match = listening.match(log),
                              match.hasMatch()),
                             10000);
    const quint16 port = quint16(match.captured(1).toUInt());

    {
        RawDecoderClient garbage;
        QVERIFY(garbage.connectTo(host, port));
        // Read as a header, these bytes announce a size far above the 8388608 limit that the log
        // names below, so the decoder closes the connection instead of waiting for a body.
        garbage.sendRaw(QByteArray(100, '\xff'));
        QVERIFY(garbage.waitClosed());
    }
    RawDecoderClient client;
    QVERIFY(client.connectTo(host, port));
    int code = 0;
    QVERIFY(!client.login(QStringLiteral("wexor"), QStringLiteral("not-the-password-42"), &code));
    QCOMPARE(code, 32);
    QVERIFY(client.login(QStringLiteral("wexor"), QStringLiteral("wexor")));
    QTRY_VERIFY_WITH_TIMEOUT((log += QString::fromUtf8(program.readAllStandardError()),
                              log.contains(QStringLiteral("login of \"wexor\" accepted"))),
                             10000);
    QVERIFY(log.contains(QStringLiteral("login refused (32)")));
    QVERIFY(!log.contains(QStringLiteral("not-the-password-42")));
    QVERIFY(log.contains(QStringLiteral("more than 8388608")));

    client.send(types::Read, types::Version);
    QVERIFY(client.waitFrame().body.contains("from-config"));
    // Frame #3 is the version read: the refused and the accepted login came before it, and the
    // garbage did not count. The fail command sets code 9 for type 3, subtype 7, which the next
    // version read must return.
    program.write("status\njournal 2\nfail 3 7 9\n");
    QString out;
    QTRY_VERIFY_WITH_TIMEOUT((out += QString::fromUtf8(program.readAllStandardOutput()),
                              out.contains(QStringLiteral("#3 3/7 size 0"))),
                             10000);
    QVERIFY(out.contains(QStringLiteral("window style 7")));
    QVERIFY(out.contains(QStringLiteral("heartbeat(s)")));
    client.send(types::Read, types::Version);
    QCOMPARE(int(client.waitFrame().head.MSG_RET_CODE), 9);
    program.write("quit\n");
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitCode(), 0);
}

/*
 * Runs the emulator program as a child process and checks it from outside, through its arguments,
 * log lines, exit codes and what it answers over TCP and UDP. Tests that need a running device
 * mostly go through startOnFreePort, which reads the port out of the program's log, then connect a
 * client to it and end the program by writing quit to its input. Each test owns its processes, so
 * nothing carries over from one to the next. The build has to define DEVICE_EMULATOR_PROGRAM and
 * KR_SOURCE_DIR as string literals.
 */
#include "EmulatorProgramTest.h"

#include "FrameClient.h"

#include "DeviceConfigManage.h"
#include "NetSdkCodec.h"

#include <QCborMap>
#include <QCborValue>
#include <QDir>
#include <QSet>
#include <QNetworkDatagram>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QUdpSocket>
#include <QtTest>

namespace {

// Starts the program on a free port (the option's 0) without the search, and
// reads the port it reports. Port stays 0 when it did not start. The free
// ports come last, so they win over ports the arguments name.
void startOnFreePort(QProcess &program, const QStringList &arguments, quint16 &port)
{
    program.start(QStringLiteral(DEVICE_EMULATOR_PROGRAM),
                  arguments
                      + QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--search-port"),
                                    QStringLiteral("0")});
    // A failed QVERIFY returns from this helper only, not from the test that called it. Callers
    // therefore set port to 0 beforehand and check it afterwards.
    QVERIFY(program.waitForStarted(5000));
    // Each read empties the pipe, and the line may arrive in pieces, so the text is gathered over
    // all the polls and searched as a whole.
    QString log;
    const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
    QRegularExpressionMatch match;
    // A program that refused its arguments has said why by the time it ended.
    QTRY_VERIFY_WITH_TIMEOUT((log += QString::fromUtf8(program.readAllStandardError()),
                              match = listening.match(log), match.hasMatch() || program.state() == QProcess::NotRunning),
                             10000);
    // The wait also ends well when the program has exited, so this tells the two cases apart and
    // shows the program's own words on failure.
    QVERIFY2(match.hasMatch(), qPrintable(log));
    port = quint16(match.captured(1).toUInt());
}

} // namespace

// Two programs side by side, each on ports it chose itself: nothing binds a
// port to learn that it is free and hands it on.
void EmulatorProgramTest::searchOnAFreePort()
{
    // startOnFreePort is no use here: it appends --search-port 0, which would turn the search off.
    QProcess first, second;
    const QStringList arguments{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--search-port"),
                                QStringLiteral("free")};
    first.start(QStringLiteral(DEVICE_EMULATOR_PROGRAM), arguments);
    second.start(QStringLiteral(DEVICE_EMULATOR_PROGRAM), arguments + QStringList{QStringLiteral("--kind"),
                                                                                  QStringLiteral("matrix")});
    // Both are launched before either is waited for, so they pick their ports while running at the
    // same time.
    QVERIFY(first.waitForStarted(5000));
    QVERIFY(second.waitForStarted(5000));
    const QRegularExpression search(QStringLiteral("answering the search on 127\\.0\\.0\\.1:(\\d+) \\(UDP\\)"));
    QList<quint16> ports;
    for (QProcess* program : {&first, &second}) {
        QString log;
        QRegularExpressionMatch match;
        QTRY_VERIFY_WITH_TIMEOUT((log += QString::fromUtf8(program->readAllStandardError()),
                                  match = search.match(log), match.hasMatch()),
                                 10000);
        // Checked without a further wait: the TCP line has to be in the log by the time the search
        // line is.
        QVERIFY(log.contains(QStringLiteral("listening on 127.0.0.1:")));
        ports.append(quint16(match.captured(1).toUInt()));
    }
    QVERIFY(ports.at(0) != 0 && ports.at(0) != ports.at(1));

    QUdpSocket client;
    // Port 0 lets the system choose; the answers come back to this same socket.
    QVERIFY(client.bind(QHostAddress(QHostAddress::LocalHost), 0));
    const QByteArray request = QCborValue(QCborMap{{QStringLiteral("v"), 1}, {QStringLiteral("t"), QStringLiteral("search")}}).toCbor();
    QList<int> kinds;
    for (quint16 port : ports) {
        // One program is asked at a time and its answer read before the next, so kinds keeps the
        // order of ports.
        client.writeDatagram(request, QHostAddress::LocalHost, port);
        QTRY_VERIFY_WITH_TIMEOUT(client.hasPendingDatagrams(), 10000);
        const QCborMap found = QCborValue::fromCbor(client.receiveDatagram().data()).toMap();
        QCOMPARE(found.value(QStringLiteral("t")).toString(), QStringLiteral("found"));
        NET_SDK::_NET_CFG cfg;
        QVERIFY(NetSdkCodec::fromCbor(found.value(QStringLiteral("cfg")), cfg));
        kinds.append(cfg.deviceType);
    }
    // The first program got no --kind and reports device type 0; the second was started as a
    // matrix and reports 1.
    QCOMPARE(kinds, QList<int>({0, 1}));
    for (QProcess* program : {&first, &second}) {
        program->write("quit\n");
        QVERIFY(program->waitForFinished(10000));
        QCOMPARE(program->exitCode(), 0);
    }
}

void EmulatorProgramTest::help()
{
    QProcess program;
    program.start(QStringLiteral(DEVICE_EMULATOR_PROGRAM), {QStringLiteral("--help")});
    QVERIFY(program.waitForFinished(10000));
    // An exit code means something only after a normal exit, so the status is checked first.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QString text = QString::fromUtf8(program.readAllStandardOutput());
    // A text missing from the help is named in the failure message.
    for (const char* expected : {"--address", "--port", "--kind", "--config", "--search-port", "5800",
                                 "wexor", "wexor-emu", "stall on|off", "fail OP", "rename-input"})
        QVERIFY2(text.contains(QLatin1String(expected)), expected);
}

void EmulatorProgramTest::badOptions_data()
{
    // Column names and types must match the QFETCH lines of the test. The message is a piece of
    // what the program has to print on its error output.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown option") << QStringList{"--bogus"} << "bogus";
    // The address is well formed; it is refused for not being a loopback one.
    QTest::newRow("address not loopback") << QStringList{"--address", "192.168.1.250"} << "loopback";
    // 70000 is above 65535, the highest port there is.
    QTest::newRow("port out of range") << QStringList{"--port", "70000"} << "--port";
    QTest::newRow("search port not a number") << QStringList{"--search-port", "any"} << "--search-port";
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
    // The program has to end by itself: had it accepted the arguments it would keep running, and
    // this wait would time out.
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // Refused arguments give 2, which keeps them apart from the 0 of --help and quit.
    QCOMPARE(program.exitCode(), 2);
    QVERIFY(QString::fromUtf8(program.readAllStandardError()).contains(message));
}

void EmulatorProgramTest::runsAndTakesCommands()
{
    QTemporaryFile config;
    QVERIFY(config.open());
    // The account has the usual name but another password, so the logins below show whether the
    // file's accounts replaced the built-in ones.
    config.write(R"({"kind":"matrix","accounts":[{"name":"wexor","password":"from-config","role":0}]})");
    // Closing writes the text out before the program reads it; the file itself stays until config
    // goes out of scope.
    config.close();
    QProcess program;
    quint16 port = 0;
    startOnFreePort(program, {QStringLiteral("--config"), config.fileName()}, port);
    QVERIFY(port != 0);
    FrameClient client;
    QVERIFY(client.connectTo(port));
    // The refused login must leave the connection usable, as the next one goes over the same link.
    QVERIFY(!client.login(QStringLiteral("wexor"), QStringLiteral("wexor-emu")));
    QVERIFY(client.login(QStringLiteral("wexor"), QStringLiteral("from-config")));
    // Two commands in one write: the program has to split its input by lines. The first answers on
    // standard output, the second shows as a notification to the logged-in client.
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

void EmulatorProgramTest::libraryReadsTheProgramsDevice_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("wall") << "wall";
    QTest::newRow("matrix") << "matrix";
}

// The program runs without a GUI (no font database): what it sends must
// still read back in the client, which has one.
void EmulatorProgramTest::libraryReadsTheProgramsDevice()
{
    QFETCH(QString, kind);
    QProcess program;
    quint16 port = 0;
    startOnFreePort(program, {QStringLiteral("--kind"), kind}, port);
    QVERIFY(port != 0);

    DeviceConfigManage device;
    QVERIFY(device.connectTcpServer(QStringLiteral("127.0.0.1"), port));
    QVERIFY(device.Login(QStringLiteral("wexor"), QStringLiteral("wexor-emu")));
    NET_SDK::_NET_CFG netCfg;
    QVERIFY(device.getNetCfg(netCfg));
    QVERIFY(device.getDevInfo(true));
    QVERIFY(device.getInitData());
    // Compared rather than just verified, so the wall row also checks that the client does not
    // take the device for a matrix.
    QCOMPARE(device.isMatrix(), kind == QLatin1String("matrix"));
    QVERIFY(!device.getInputCardPortList().empty());
    QVERIFY(!device.getOutputCardPortList().empty());
    device.closeConnection();

    program.write("quit\n");
    QVERIFY(program.waitForFinished(10000));
}

void EmulatorProgramTest::examplesLoad_data()
{
    QTest::addColumn<QString>("file");
    const QDir examples(QStringLiteral(KR_SOURCE_DIR "/src/tools/DeviceEmulator/examples"));
    const QStringList files = examples.entryList({QStringLiteral("*.json")}, QDir::Files);
    // A wrong path or an emptied folder would otherwise just add no rows.
    QVERIFY(!files.isEmpty());
    for (const QString& file : files)
        QTest::newRow(qPrintable(file)) << examples.filePath(file);
}

// Every example configuration the repository ships starts the emulator.
void EmulatorProgramTest::examplesLoad()
{
    QFETCH(QString, file);
    QProcess program;
    quint16 port = 0;
    startOnFreePort(program, {QStringLiteral("--config"), file}, port);
    QVERIFY(port != 0);
    FrameClient client;
    QVERIFY(client.connectTo(port));
    // This binds every example: it has to let wexor in with the password wexor-emu.
    QVERIFY(client.login(QStringLiteral("wexor"), QStringLiteral("wexor-emu")));
    program.write("quit\n");
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitCode(), 0);
}

void EmulatorProgramTest::readmeCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QFile readme(QStringLiteral(KR_SOURCE_DIR "/README.md"));
    QVERIFY(readme.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(readme.readAll());
    // Inline code, which may wrap, and the lines of indented code blocks.
    QStringList fragments;
    // simplified() turns a line break inside the backticks into one space, so a wrapped command
    // reads as a single line.
    for (auto it = QRegularExpression(QStringLiteral("`([^`]+)`")).globalMatch(text); it.hasNext();)
        fragments << it.next().captured(1).simplified();
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("    ")))
            fragments << line.simplified();
    }
    // Group 1 takes leading assignments, group 2 the program, group 3 its arguments.
    // "KR_EMULATOR_PORT=6000 scripts/run.sh --kind matrix" gives "KR_EMULATOR_PORT=6000 ",
    // "scripts/run.sh" and "--kind matrix". A folder before the program is allowed, but other
    // words before it rule the fragment out.
    const QRegularExpression command(
        QStringLiteral("^((?:[A-Z_]+=\\S*\\s+)*)\\S*?(scripts/run\\.sh|device-emulator)(?:\\s+(.*))?$"));
    QSet<QString> seen;
    for (const QString& fragment : fragments) {
        const QRegularExpressionMatch match = command.match(fragment);
        if (!match.hasMatch() || seen.contains(fragment))
            continue;
        seen.insert(fragment);
        // Without arguments group 3 is empty, and skipping empty parts gives an empty list instead
        // of one empty argument.
        QStringList arguments = match.captured(3).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (match.captured(2) == QLatin1String("scripts/run.sh")) {
            // What the run command hands the emulator.
            QString port = QStringLiteral("5800");
            // The port stays 5800 unless the line sets its own: from KR_EMULATOR_PORT=6000,
            // section() keeps what follows the first equals sign, 6000.
            for (const QString& assignment : match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                if (assignment.startsWith(QLatin1String("KR_EMULATOR_PORT=")))
                    port = assignment.section(QLatin1Char('='), 1);
            }
            arguments = QStringList{QStringLiteral("--address"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                                    port}
                        + arguments;
        }
        QTest::newRow(qPrintable(fragment)) << arguments;
    }
    // Guards the pattern itself: if it stopped matching the README, the test would otherwise pass
    // with few rows or none.
    QVERIFY2(seen.size() >= 4, "the README's command lines");
}

// Every command line the README gives starts the emulator, from the
// repository's folder as the README's paths assume (on free ports here).
void EmulatorProgramTest::readmeCommandLines()
{
    QFETCH(QStringList, arguments);
    QProcess program;
    program.setWorkingDirectory(QStringLiteral(KR_SOURCE_DIR));
    // With --help the program ends without ever listening, so startOnFreePort would report a
    // failure.
    if (arguments.contains(QLatin1String("--help"))) {
        program.start(QStringLiteral(DEVICE_EMULATOR_PROGRAM), arguments);
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitCode(), 0);
        return;
    }
    quint16 port = 0;
    startOnFreePort(program, arguments, port);
    QVERIFY(port != 0);
    program.write("quit\n");
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitCode(), 0);
}

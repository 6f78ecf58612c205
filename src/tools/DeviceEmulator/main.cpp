/*
 * Turns the command line into a running emulator. The options are checked before the emulator is
 * created, then the configuration is loaded, the ports are set and listening starts; the control
 * channel is attached to standard input last. A failure on the way prints one line on standard
 * error and ends with exit code 2, help ends with 0, and otherwise the event loop's code is
 * returned.
 */
#include "ControlChannel.h"
#include "DeviceEmulator.h"
#include "NetSdkRules.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

// The accounts are typed out as help text and not read from the emulator, so a change to the
// built-in ones has to be repeated here.
QString description()
{
    return QStringLiteral(
               "Plays a video-wall processor or a matrix switcher on loopback for the KR-ZOV client.\n"
               "The control protocol and the live preview (GET /PreviewPic.jpg) share one TCP port;\n"
               "the broadcast search is answered on a UDP port of the same address.\n"
               "The ports in use are printed on standard error (\"listening on IP:PORT\").\n"
               "\n"
               "Built-in accounts (name / password / role), unless --config gives others:\n"
               "  wexor    / wexor-emu     administrator, every right (the client's default user)\n"
               "  admin    / admin-emu     administrator, every right\n"
               "  operator / operator-emu  operator: no wall configuration, network or reset\n"
               "  web      / web-emu       web operator: switching and client options only\n"
               "\n")
           + ControlChannel::help();
}

// Returns the exit code, so main can report an error and leave in one statement.
int fail(const QString& text)
{
    std::fprintf(stderr, "device-emulator: %s\n", qPrintable(text));
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("device-emulator"));

    QCommandLineParser parser;
    parser.setApplicationDescription(description());
    parser.addHelpOption();
    const QCommandLineOption addressOption(QStringLiteral("address"),
                                           QStringLiteral("Loopback address to listen on (default 127.0.0.1)."),
                                           QStringLiteral("ip"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("TCP port of the control protocol and the preview (default 5800, 0 a free one)."),
                                        QStringLiteral("port"), QStringLiteral("5800"));
    const QCommandLineOption searchOption(
        QStringLiteral("search-port"),
        QStringLiteral("UDP port of the device search (default 48123, 0 off, \"free\" a free one, printed as "
                       "\"answering the search on IP:PORT\")."),
        QStringLiteral("port"), QString::number(NET_SDK::DefaultSearchPort));
    // Has no default value: without the option, the kind in the configuration file stays in force.
    const QCommandLineOption kindOption(QStringLiteral("kind"),
                                        QStringLiteral("Device kind: wall (video-wall processor, default) or matrix."),
                                        QStringLiteral("kind"));
    const QCommandLineOption configOption(QStringLiteral("config"),
                                          QStringLiteral("JSON file with the initial state (kind, device, network, "
                                                         "accounts, inputs, outputs, screenGroups, windows)."),
                                          QStringLiteral("file"));
    const QCommandLineOption rebootOption(QStringLiteral("reboot-ms"),
                                          QStringLiteral("How long a reboot takes no connection (default 2000 ms)."),
                                          QStringLiteral("ms"), QStringLiteral("2000"));
    parser.addOptions({addressOption, portOption, searchOption, kindOption, configOption, rebootOption});
    // parse() reports errors by its result, whereas process() would print them and exit by itself.
    // That keeps exit code 2 for bad options, but --help must then be handled by hand below.
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(parser.errorText() + QStringLiteral(" (see --help)"));
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument \"%1\" (see --help)").arg(parser.positionalArguments().first()));

    // QHostAddress parses numeric addresses and resolves no names, so "localhost" gives a null
    // address and is refused like a non-loopback one.
    const QHostAddress address(parser.value(addressOption));
    if (address.isNull() || !address.isLoopback())
        return fail(QStringLiteral("--address must be a loopback address, not \"%1\"").arg(parser.value(addressOption)));
    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    // The range is checked while the value is still a uint; cast to quint16 unchecked, 65536 would
    // turn into 0 and ask for a free port.
    if (!ok || port > 65535)
        return fail(QStringLiteral("--port must be 0..65535 (0: a free port)"));
    const bool freeSearchPort = parser.value(searchOption) == QLatin1String("free");
    // "free" is kept apart from 0, which switches the search off. In that case searchPort is a
    // placeholder that is not passed on.
    const uint searchPort = freeSearchPort ? 0 : parser.value(searchOption).toUInt(&ok);
    if (!freeSearchPort && (!ok || searchPort > 65535))
        return fail(QStringLiteral("--search-port must be 0..65535 or \"free\""));

    const int rebootMs = parser.value(rebootOption).toInt(&ok);
    // Accepts 0 up to ten minutes; text that is no number fails through ok.
    if (!ok || rebootMs < 0 || rebootMs > 600000)
        return fail(QStringLiteral("--reboot-ms must be 0..600000"));

    // Stays empty without --config and is loaded all the same, so both cases take the same path
    // through loadConfig.
    QJsonObject config;
    if (parser.isSet(configOption)) {
        QFile file(parser.value(configOption));
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
        QJsonParseError error;
        // Reads at most 4 MiB. JSON cut off at that point normally fails to parse and is reported
        // here, as are an empty file and a top-level array.
        const QJsonDocument document = QJsonDocument::fromJson(file.read(4 * 1024 * 1024), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return fail(QStringLiteral("%1 is not a JSON object: %2").arg(file.fileName(), error.errorString()));
        config = document.object();
    }
    if (parser.isSet(kindOption)) {
        const QString kind = parser.value(kindOption);
        if (kind != QLatin1String("wall") && kind != QLatin1String("matrix"))
            return fail(QStringLiteral("--kind must be wall or matrix"));
        // Inserted after the file has been read, so --kind wins over a kind given there.
        config.insert(QStringLiteral("kind"), kind);
    }

    DeviceEmulator emulator;
    QString error;
    if (!emulator.model().loadConfig(config, &error))
        return fail(QStringLiteral("bad configuration: %1").arg(error));
    // Reboot time and search port are set before start() opens the ports.
    emulator.setRebootMs(rebootMs);
    if (freeSearchPort)
        emulator.setFreeSearchPort();
    else
        emulator.setSearchPort(quint16(searchPort));
    if (!emulator.start(address, quint16(port)))
        return fail(QStringLiteral("cannot listen: %1").arg(emulator.errorString()));

    // Declared after the emulator whose address it gets, so it is destroyed first.
    ControlChannel control(&emulator);
    // Connected before standard input is attached, so quitRequested has its receiver before a
    // command can be read.
    QObject::connect(&control, &ControlChannel::quitRequested, &app, &QCoreApplication::quit);
    control.attachStandardInput();
    return app.exec();
}

/*
 * Starts the emulator from the command line and runs it until the control channel asks to quit.
 * Options are checked first, then the optional JSON state and the account go into the model, and
 * only then does listening begin, so the first client already meets the configured decoder.
 * Whatever fails before the event loop ends the process with one line on standard error and exit
 * code 2.
 */
#include "DecoderControlChannel.h"
#include "DecoderEmulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

// A configuration file larger than this is not a decoder's state.
constexpr qint64 MaxConfigBytes = 4 * 1024 * 1024;

QString description()
{
    return QStringLiteral(
               "Plays a network video decoder on a loopback address for the KR-ZOV client's decoder library:\n"
               "24-byte frames with protobuf bodies, the login, the heartbeat and every decoder operation.\n"
               "The address in use is printed on standard error (\"listening on IP:PORT\").\n"
               "Default account: wexor / wexor (the library's default login).\n"
               "\n")
           + DecoderControlChannel::help();
}

// Returns the exit code, so that main can report and leave in one statement. The text is passed as
// an argument and not as the format, which keeps a percent sign in a file name harmless.
int fail(const QString& text)
{
    std::fprintf(stderr, "decoder-emulator: %s\n", qPrintable(text));
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("decoder-emulator"));

    QCommandLineParser parser;
    parser.setApplicationDescription(description());
    parser.addHelpOption();
    const QCommandLineOption addressOption(
        QStringLiteral("address"),
        QStringLiteral("Loopback address to listen on (default %1).").arg(DecoderEmulator::defaultAddress().toString()),
        QStringLiteral("ip"), DecoderEmulator::defaultAddress().toString());
    const QCommandLineOption portOption(
        QStringLiteral("port"), QStringLiteral("TCP port (default %1, 0 a free one).").arg(DecoderEmulator::DefaultPort),
        QStringLiteral("port"), QString::number(DecoderEmulator::DefaultPort));
    const QCommandLineOption userOption(QStringLiteral("user"), QStringLiteral("Login user name (default wexor)."),
                                        QStringLiteral("name"), QStringLiteral("wexor"));
    const QCommandLineOption passwordOption(QStringLiteral("password"),
                                            QStringLiteral("Login password (default wexor)."), QStringLiteral("password"),
                                            QStringLiteral("wexor"));
    // No default value here: isSet() decides whether a file is read, and without one the model
    // keeps the state it was built with.
    const QCommandLineOption configOption(
        QStringLiteral("config"),
        QStringLiteral("JSON file with the initial state: network, version, sourceGroups, decoders, onvif "
                       "(see PROTOCOL.md)."),
        QStringLiteral("file"));
    parser.addOptions({addressOption, portOption, userOption, passwordOption, configOption});
    // parse() neither prints nor exits by itself, unlike process(), so errors can go through
    // fail() and the help option is handled by hand below.
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(parser.errorText() + QStringLiteral(" (see --help)"));
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument \"%1\" (see --help)").arg(parser.positionalArguments().first()));

    const QHostAddress address(parser.value(addressOption));
    if (address.protocol() != QAbstractSocket::IPv4Protocol || !address.isLoopback())
        return fail(QStringLiteral("--address must be an IPv4 loopback address, not \"%1\"").arg(parser.value(addressOption)));
    bool ok = false;
    // toUInt() returns 0 for text such as "abc" or "-1", which would pass for a request for a free
    // port if ok were not tested. The upper bound keeps the later cast to quint16 exact: 70000
    // would turn into 4464.
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535)
        return fail(QStringLiteral("--port must be 0..65535 (0: a free port)"));

    DecoderEmulator emulator;
    if (parser.isSet(configOption)) {
        QFile file(parser.value(configOption));
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
        if (file.size() > MaxConfigBytes)
            return fail(QStringLiteral("%1 is larger than %2 bytes").arg(file.fileName()).arg(MaxConfigBytes));
        QJsonParseError error;
        // The read is capped as well, so a file that grows after the size check cannot take more
        // memory than the limit. A top-level array parses without error but is still refused,
        // since loadConfig() takes an object.
        const QJsonDocument document = QJsonDocument::fromJson(file.read(MaxConfigBytes), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return fail(QStringLiteral("%1 is not a JSON object: %2").arg(file.fileName(), error.errorString()));
        QString problem;
        if (!emulator.model().loadConfig(document.object(), &problem))
            return fail(QStringLiteral("bad configuration: %1").arg(problem));
    }
    emulator.model().setAccount(parser.value(userOption), parser.value(passwordOption));
    if (!emulator.start(address, quint16(port)))
        return fail(QStringLiteral("cannot listen: %1").arg(emulator.errorString()));

    // Declared after the emulator it points to, so it is destroyed first. The quit signal is
    // connected before standard input is attached, so that no request from there goes unheard.
    DecoderControlChannel control(&emulator);
    QObject::connect(&control, &DecoderControlChannel::quitRequested, &app, &QCoreApplication::quit);
    control.attachStandardInput();
    return app.exec();
}

/*
 * Interprets text commands that inspect an emulated decoder or set the faults it shows to its
 * clients. execute() splits a line into words, finds the first in the command table and calls the
 * method stored there with the rest. The methods check all their arguments before they change
 * anything, then read or write the emulator's model, journal and faults, and return the answer as
 * text. onStandardInput() gathers raw bytes in m_buffer, cuts them into lines, passes these to
 * execute() and prints the answers.
 */
#include "DecoderControlChannel.h"

#include "DecoderEmulator.h"

#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

const QString Ok = QStringLiteral("ok");

// Parses a decimal number and accepts it from low to high, both included. *value is written only
// on success, so a caller's default survives a refused argument.
bool toNumber(const QString& text, int low, int high, int* value)
{
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    if (!ok || n < low || n > high)
        return false;
    *value = n;
    return true;
}

// Pairs of hexadecimal digits, nothing else.
bool fromHex(const QString& text, QByteArray* bytes)
{
    // QByteArray::fromHex() skips characters that are not digits and pads an odd count, so its
    // result alone proves nothing. Converting back and comparing finds both: "abc" becomes the
    // bytes 0a bc, which give "0abc" and not "abc". Empty text is refused too, and capital digits
    // are allowed. *bytes is overwritten even on failure.
    const QByteArray hex = text.toLatin1();
    *bytes = QByteArray::fromHex(hex);
    return !bytes->isEmpty() && bytes->toHex() == hex.toLower();
}

QString usage(const char* text)
{
    return QStringLiteral("error: usage: ") + QLatin1String(text);
}

} // namespace

// One row of the command table. The usage and description texts serve help() only; the methods
// pass their own copy of the syntax to usage(), so a change of syntax has to be made in both
// places.
struct DecoderControlChannel::Command
{
    const char* name;
    const char* usage;
    const char* description;
    // Called with the words after the command name; an empty list means that there were none.
    QString (DecoderControlChannel::*run)(const QStringList& args);
};

// The table drives both execute() and help(), so a command added here is found and listed without
// further changes. Names must be in lower case, because execute() lowers the typed word before
// comparing.
const QList<DecoderControlChannel::Command>& DecoderControlChannel::commands()
{
    static const QList<Command> table = {
        {"journal", "journal [N]", "print the last N frames received (default 20) and the heartbeat count",
         &DecoderControlChannel::journal},
        {"clear-journal", "clear-journal", "forget the frames received", &DecoderControlChannel::clearJournal},
        {"fail", "fail TYPE SUBTYPE CODE [NTH [HEX]]",
         "answer the NTH request of TYPE/SUBTYPE from now (default the next) with CODE (and the body HEX)",
         &DecoderControlChannel::fail},
        {"stall", "stall on|off", "read requests but answer none", &DecoderControlChannel::stall},
        {"heartbeat", "heartbeat answer|ignore|CODE", "answer heartbeats with 1, never, or with CODE",
         &DecoderControlChannel::heartbeat},
        {"delay", "delay MS", "delay every answer by MS milliseconds (0 none)", &DecoderControlChannel::delay},
        {"split-header", "split-header MS|off", "send each answer's header in two pieces, MS apart",
         &DecoderControlChannel::splitHeader},
        {"trickle", "trickle BYTES MS|off", "send bodies BYTES at a time, MS before each piece",
         &DecoderControlChannel::trickle},
        {"next", "next foreign-stamp|foreign-type|huge-size|bad-body|bad-utf8|cut|none",
         "spoil the next answer that is not a heartbeat's: a foreign frame first, a 1 GiB size, a body that does "
         "not parse, a string that is not UTF-8, or a close in its middle",
         &DecoderControlChannel::next},
        {"unsolicited", "unsolicited HEX", "send these bytes to every client now", &DecoderControlChannel::unsolicited},
        {"drop", "drop", "drop every client connection", &DecoderControlChannel::drop},
        {"status", "status", "print the decoder's state and faults", &DecoderControlChannel::status},
        {"help", "help", "print this list", &DecoderControlChannel::showHelp},
        {"quit", "quit", "stop the emulator", &DecoderControlChannel::quit},
    };
    return table;
}

DecoderControlChannel::DecoderControlChannel(DecoderEmulator* emulator, QObject* parent)
    : QObject(parent)
    , m_emulator(emulator)
{
}

QString DecoderControlChannel::help()
{
    QString text = QStringLiteral("Commands on standard input:\n");
    for (const Command& command : commands())
        text += QStringLiteral("  %1\n      %2\n").arg(QLatin1String(command.usage), QLatin1String(command.description));
    return text;
}

QString DecoderControlChannel::execute(const QString& line)
{
    // Runs of spaces count as one separator, so no argument is ever an empty word.
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QString();
    // Only the command name ignores case: "STALL on" works, while "stall ON" gets the usage error.
    const QString name = words.first().toLower();
    for (const Command& command : commands()) {
        if (name == QLatin1String(command.name))
            return (this->*command.run)(words.mid(1));
    }
    // The echoed name is cut to 64 characters so that a long garbage line does not come back
    // whole.
    return QStringLiteral("error: unknown command \"%1\" (try help)").arg(name.left(64));
}

QString DecoderControlChannel::showHelp(const QStringList&)
{
    return help().trimmed();
}

QString DecoderControlChannel::quit(const QStringList&)
{
    // Only asks for the stop through the signal; ending the program is up to the receiver.
    emit quitRequested();
    return Ok;
}

QString DecoderControlChannel::status(const QStringList&)
{
    const DecoderModel& model = m_emulator->model();
    const DecoderFaults& faults = m_emulator->faults();
    QStringList lines;
    lines << QStringLiteral("listening on %1:%2, %3 client(s), user \"%4\"")
                 .arg(m_emulator->address().toString())
                 .arg(m_emulator->port())
                 .arg(m_emulator->clientCount())
                 .arg(model.user());
    lines << QStringLiteral("network %1/%2 gateway %3 mac %4 port %5")
                 .arg(QString::fromStdString(model.network().hostaddr()), QString::fromStdString(model.network().submask()),
                      QString::fromStdString(model.network().gateway()), QString::fromStdString(model.network().mac()))
                 .arg(model.network().port());
    lines << QStringLiteral("version %1 (%2)")
                 .arg(QString::fromStdString(model.version().version()), QString::fromStdString(model.version().updatetime()));
    // Lists for each decoder the channels that have a source, as channelid=name with the name of
    // the channel's first source. Channels without one count in the total but are not listed as
    // bound.
    for (const auto& decoder : model.decoders().decoder()) {
        QStringList bound;
        for (const auto& channel : decoder.channel()) {
            if (channel.videosource_size() > 0)
                bound << QStringLiteral("%1=%2").arg(channel.channelid()).arg(QString::fromStdString(channel.videosource(0).name()));
        }
        lines << QStringLiteral("decoder %1: window style %2, %3 channel(s), bound: %4")
                     .arg(decoder.decoderid())
                     .arg(decoder.windowstyle())
                     .arg(decoder.channel_size())
                     .arg(bound.isEmpty() ? QStringLiteral("none") : bound.join(QLatin1Char(' ')));
    }
    lines << QStringLiteral("%1 source group(s), %2 ONVIF result(s), %3 view mode(s), %4 camera command(s)")
                 .arg(model.sourceGroups().videosourcegroup_size())
                 .arg(model.onvifResults().videosource_size())
                 .arg(model.viewModes().size())
                 .arg(model.cameraCommands().size());
    // Indexed by the integer value of the Heartbeats enumerator, so the order of these texts has
    // to follow the enumerators' values.
    const char* heartbeats[] = {"answer", "code", "ignore"};
    // A split-header time of 0 still counts as on and prints "0 ms"; only a negative value means
    // off. For trickle it is the byte count that decides, with 0 as off.
    lines << QStringLiteral("stalled %1, heartbeats %2%3, delay %4 ms, split header %5, trickle %6, next answer %7")
                 .arg(faults.stalled ? QStringLiteral("yes") : QStringLiteral("no"))
                 .arg(QLatin1String(heartbeats[int(faults.heartbeats)]))
                 .arg(faults.heartbeats == DecoderFaults::Heartbeats::Code ? QStringLiteral(" %1").arg(faults.heartbeatCode) : QString())
                 .arg(faults.delayMs)
                 .arg(faults.splitHeaderMs < 0 ? QStringLiteral("off") : QStringLiteral("%1 ms").arg(faults.splitHeaderMs))
                 .arg(faults.trickleBytes > 0 ? QStringLiteral("%1 bytes / %2 ms").arg(faults.trickleBytes).arg(faults.trickleMs)
                                              : QStringLiteral("off"))
                 .arg(DecoderFaults::mangleName(faults.next));
    return lines.join(QLatin1Char('\n'));
}

QString DecoderControlChannel::journal(const QStringList& args)
{
    // Stays at 20 when no argument is given. "journal 0" is valid and prints the summary line
    // alone.
    int count = 20;
    if (args.size() > 1 || (args.size() == 1 && !toNumber(args.at(0), 0, DecoderJournal::MaxEntries, &count)))
        return usage("journal [N]");
    const DecoderJournal& journal = m_emulator->journal();
    const QList<DecoderJournal::Entry> entries = journal.entries();
    QStringList lines;
    lines << QStringLiteral("%1 frame(s) received, %2 heartbeat(s)").arg(journal.frameCount()).arg(journal.heartbeatCount());
    const int first = qMax(0, entries.size() - count);
    // Entries are numbered by their place among all frames counted, not by their place in the
    // list. With 130 frames counted and 30 entries held, dropped is 100; the default of 20 makes
    // first 10, so the first line printed is number 111.
    const int dropped = journal.frameCount() - entries.size();
    for (int i = first; i < entries.size(); ++i)
        lines << DecoderJournal::describe(dropped + i + 1, entries.at(i));
    return lines.join(QLatin1Char('\n'));
}

QString DecoderControlChannel::clearJournal(const QStringList& args)
{
    if (!args.isEmpty())
        return usage("clear-journal");
    m_emulator->clearJournal();
    return Ok;
}

QString DecoderControlChannel::fail(const QStringList& args)
{
    // With nth at 1 and an empty body, "fail 1 2 3" answers the next request of type 1 and subtype
    // 2 with code 3.
    int type = 0, subtype = 0, code = 0, nth = 1;
    QByteArray body;
    // The word count is tested first, and the optional words only when present, so at() never
    // reaches past the list. The limit of 255 is what lets the casts to quint8 below keep the
    // value.
    if (args.size() < 3 || args.size() > 5 || !toNumber(args.at(0), 0, 255, &type) || !toNumber(args.at(1), 0, 255, &subtype)
        || !toNumber(args.at(2), 0, 255, &code) || (args.size() >= 4 && !toNumber(args.at(3), 1, 1000000, &nth))
        || (args.size() == 5 && !fromHex(args.at(4), &body)))
        return usage("fail TYPE SUBTYPE CODE [NTH [HEX]]");
    m_emulator->model().failRequest(quint8(type), quint8(subtype), quint8(code), nth, body);
    return Ok;
}

QString DecoderControlChannel::stall(const QStringList& args)
{
    if (args.size() != 1 || (args.at(0) != QLatin1String("on") && args.at(0) != QLatin1String("off")))
        return usage("stall on|off");
    m_emulator->faults().stalled = args.at(0) == QLatin1String("on");
    return Ok;
}

QString DecoderControlChannel::heartbeat(const QStringList& args)
{
    int code = 0;
    DecoderFaults& faults = m_emulator->faults();
    if (args.size() == 1 && args.at(0) == QLatin1String("answer")) {
        // The code of an earlier "heartbeat CODE" is left in heartbeatCode, but status() shows it
        // only in the Code mode.
        faults.heartbeats = DecoderFaults::Heartbeats::Answer;
    } else if (args.size() == 1 && args.at(0) == QLatin1String("ignore")) {
        faults.heartbeats = DecoderFaults::Heartbeats::Ignore;
    } else if (args.size() == 1 && toNumber(args.at(0), 0, 255, &code)) {
        faults.heartbeats = DecoderFaults::Heartbeats::Code;
        faults.heartbeatCode = quint8(code);
    } else {
        return usage("heartbeat answer|ignore|CODE");
    }
    return Ok;
}

QString DecoderControlChannel::delay(const QStringList& args)
{
    int ms = 0;
    // The upper limit, here and for the other times, is 600000 ms, which is ten minutes.
    if (args.size() != 1 || !toNumber(args.at(0), 0, 600000, &ms))
        return usage("delay MS");
    m_emulator->faults().delayMs = ms;
    return Ok;
}

QString DecoderControlChannel::splitHeader(const QStringList& args)
{
    int ms = 0;
    if (args.size() == 1 && args.at(0) == QLatin1String("off"))
        ms = -1;
    else if (args.size() != 1 || !toNumber(args.at(0), 0, 600000, &ms))
        return usage("split-header MS|off");
    m_emulator->faults().splitHeaderMs = ms;
    return Ok;
}

QString DecoderControlChannel::trickle(const QStringList& args)
{
    int bytes = 0, ms = 0;
    if (args.size() == 1 && args.at(0) == QLatin1String("off")) {
        // No accepted byte count is 0, since the minimum below is 1, so 0 can stand for off. The
        // time goes back to 0 with it.
        bytes = 0;
    } else if (args.size() != 2 || !toNumber(args.at(0), 1, 1 << 20, &bytes) || !toNumber(args.at(1), 0, 600000, &ms)) {
        return usage("trickle BYTES MS|off");
    }
    m_emulator->faults().trickleBytes = bytes;
    m_emulator->faults().trickleMs = ms;
    return Ok;
}

QString DecoderControlChannel::next(const QStringList& args)
{
    // A refused name returns before the assignment, so a fault chosen earlier stays set; the name
    // "none" is the way to withdraw it.
    DecoderFaults::Mangle mangle = DecoderFaults::Mangle::None;
    if (args.size() != 1 || !DecoderFaults::mangleFromName(args.at(0), &mangle))
        return usage("next foreign-stamp|foreign-type|huge-size|bad-body|bad-utf8|cut|none");
    m_emulator->faults().next = mangle;
    return Ok;
}

QString DecoderControlChannel::unsolicited(const QStringList& args)
{
    QByteArray bytes;
    // Joining the words allows spaces between the bytes: "01 02 ff" is sent as the three bytes of
    // "0102ff".
    if (args.isEmpty() || !fromHex(args.join(QString()), &bytes))
        return usage("unsolicited HEX");
    m_emulator->sendUnsolicited(bytes);
    return Ok;
}

QString DecoderControlChannel::drop(const QStringList& args)
{
    if (!args.isEmpty())
        return usage("drop");
    m_emulator->dropConnections();
    return Ok;
}

void DecoderControlChannel::attachStandardInput()
{
    // A second call changes nothing, so there is only one notifier on the descriptor and input is
    // not read twice.
    if (m_notifier)
        return;
    m_notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &DecoderControlChannel::onStandardInput);
}

void DecoderControlChannel::onStandardInput()
{
    char chunk[4096];
    // One read for each activation takes what is there, up to 4096 bytes, and returns to the event
    // loop. Reading the descriptor directly avoids stdio's own buffer, where waiting bytes would
    // not wake the notifier.
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n <= 0) {
        // End of input: the emulator runs on without a control channel.
        m_notifier->setEnabled(false);
        return;
    }
    m_buffer.append(chunk, int(n));
    int newline;
    // One chunk may hold several commands or just a piece of one. Whole lines are run in order,
    // and an unfinished rest stays in m_buffer for the next read.
    while ((newline = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(newline);
        m_buffer.remove(0, newline + 1);
        // This is the tail of a line already reported as too long; it is skipped, and normal
        // reading resumes with the next line.
        if (m_discarding) {
            m_discarding = false;
            continue;
        }
        const QString reply = execute(QString::fromUtf8(line).trimmed());
        if (!reply.isEmpty()) {
            std::fputs(reply.toUtf8().constData(), stdout);
            std::fputc('\n', stdout);
            // Standard output is usually block-buffered when it is a pipe, so without the flush a
            // controlling program could wait for an answer still held here.
            std::fflush(stdout);
        }
    }
    // Only the unfinished rest is left to measure. If 5000 bytes come without a newline, the first
    // 4096 are kept, and the next read passes the limit: the buffer is emptied and everything up
    // to the next newline is thrown away.
    if (m_buffer.size() > MaxLine) {
        m_buffer.clear();
        m_discarding = true;
        std::fputs("error: line too long\n", stdout);
        std::fflush(stdout);
    }
}

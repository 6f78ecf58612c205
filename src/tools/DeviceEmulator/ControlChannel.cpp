/*
 * Runs text commands against the emulated device, one a line, and prints their replies. Bytes from
 * standard input are gathered until a line is complete; execute then splits it into words, finds
 * the matching row in a command table and calls its handler, which acts on the DeviceEmulator or
 * its DeviceModel and returns the reply text. The buffer and the discard flag carry an unfinished
 * or overlong line from one read to the next. Reading starts only after attachStandardInput, while
 * execute works without it.
 */
#include "ControlChannel.h"

#include "DeviceEmulator.h"
// input clipping: status lines
#include "InputClips.h"

#include <QHash>
#include <QSocketNotifier>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

// Parses the whole word as a decimal number and writes out only on success, so a caller's default
// survives a bad word: "12x" returns false and leaves out alone. A sign is accepted, so negative
// numbers get through and any range check belongs to the caller or the device.
bool toInt(const QString& text, int* out)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (ok)
        *out = v;
    return ok;
}

// Turns a device result into the reply line, "ok" or "error: " with the reason the device gave.
QString answer(const DeviceModel::Result& result)
{
    return result ? QStringLiteral("ok") : QStringLiteral("error: %1").arg(result.error);
}

} // namespace

// The emulator is kept as a plain pointer and is not owned here, so it has to outlive the channel.
ControlChannel::ControlChannel(DeviceEmulator* emulator, QObject* parent)
    : QObject(parent)
    , m_emulator(emulator)
{
}

// Joins the fixed lines with those the device's areas supply for their own commands. The pieces
// follow each other without a separator, so each has to bring its own line end.
QString ControlChannel::help()
{
    return QStringLiteral(
        "Control commands (one a line on standard input; numbers count from 0):\n"
        "  open GROUP ID INPUT X Y W H  open a window on the device\n"
        "  move GROUP ID X Y W H        move or resize a window\n"
        "  close GROUP ID               close a window\n"
        "  top GROUP ID                 raise a window to the top of its group\n"
        "  bottom GROUP ID              lower a window to the bottom of its group\n"
        "  source GROUP ID INPUT        show another input in a window\n"
        "  lock GROUP ID on|off         lock or unlock a window (clients cannot select it)\n"
        "  clear GROUP                  close every window of a group\n"
        "  windows GROUP                send the group's window list to every client again\n"
        "  switch GROUP                 make a screen group current\n"
        "  delete-group GROUP           delete a screen group with its windows and scenes\n"
        "  rename-input PORT NAME       rename an input port\n"
        "  rename-output PORT NAME      rename an output port\n"
        "  rename-group GROUP NAME      rename a screen group\n"
        "  error-ports [PORT...]        mark these outputs faulty, every other one usable\n"
        "  signal PORT on|off           plug or unplug an input's signal\n"
        "  standby | wake               enter standby, wake up\n"
        "  kind wall|matrix             change the device kind\n"
        "  drop                         drop every client connection\n"
        "  stall on|off                 stop or resume answering (heartbeat loss)\n"
        "  delay MS                     delay every answer by MS milliseconds (0 none)\n"
        "  fail OP                      make the next request of operation OP fail\n"
        "  users                        list the accounts: id, name, role and the numbers of its rights\n"
        "  net                          print the network settings and where the device listens\n"
        "  fail OP N                    make the Nth next request of OP fail\n"
        "  drop-after OP N              drop the links at the Nth next request of OP\n"
        "  stall-after OP N             stop answering at the Nth next request of OP\n"
        "  scene-reply normal|no-line-end|line-end-inside  form of the scene query's answer\n"
        "  journal                      the requests so far, in order (no passwords)\n"
        "  upgrades                     the firmware images the device took\n"
        "  exctrl TEXT                  the control processor sends TEXT to the clients (exctrlData)\n"
        "  exctrl-log                   what went out of the external-control port: baud and bytes in hex\n"
        "  status                       print the device's state\n"
        // split layouts and the background picture
        "  layout N                     give the current group split layout N (0..9)\n"
        "  bkg open|close               show or hide the background picture on the current group\n"
        "  bkg tile-garbage on|off      answer tile downloads with bytes that are no JPEG\n"
        // subtitle and input clipping
        "  osd on|off                   show or hide the subtitle\n"
        "  clip PORT L T R B            crop input PORT by L, T, R, B pixels at its edges\n")
        // audio output and matrix audio routes
        + MatrixAudio::controlHelp()
        // matrix routing as from the front panel
        + MatrixRouting::controlHelp()
        // EDID slots and file store
        + EdidStore::controlHelp()
        // scenes and scene plans
        + SceneBook::controlHelp()
        // output resolutions
        + ResolutionBook::controlHelp() + QStringLiteral(
        "  help                         print this list\n"
        "  quit                         stop the emulator\n");
}

// Runs one command line and returns its reply, without a closing line end; a blank line gives an
// empty string. Words are separated by spaces only, and runs of spaces count as one.
QString ControlChannel::execute(const QString& line)
{
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QString();
    // Only the command word is lowered. Arguments keep their case, so "LOCK 0 1 on" works while
    // "lock 0 1 ON" gets the usage text.
    const QString command = words.first().toLower();
    const QString usage = QStringLiteral("error: usage: ");
    DeviceModel& model = m_emulator->model();
    // One row per command: its names, the word count it needs (0: any) and its handler.
    struct Row {
        QStringList names;
        // A handler with 0 here checks the count itself and can answer with its usage text. With
        // any other number, a line of a different length passes the row by and, if nothing else
        // matches, is reported as an unknown command.
        int words;
        std::function<QString()> run;
    };
    // Built anew on each call, because the handlers capture this call's words, command and line by
    // reference. Making the table static would leave them with dangling references.
    const Row commands[] = {
        {{QStringLiteral("help")}, 0, [&]() -> QString {
            // Drops the final line end, since the printing code adds one of its own.
            return help().trimmed();
        }},
        {{QStringLiteral("quit"), QStringLiteral("exit")}, 0, [&]() -> QString {
            // Only a signal: whoever is connected to it ends the program. A directly connected
            // slot runs before the "ok" is returned.
            emit quitRequested();
            return QStringLiteral("ok");
        }},
        {{QStringLiteral("open")}, 0, [&]() -> QString {
            NET_SDK::_WINDOW_INFO w;
            // The count comes first so that the indexes after it stay in range. "open 0 3 1 0 0
            // 640 480" has 8 words and gives window 3 of group 0, showing input 1, 640x480 at 0,0.
            if (words.size() != 8 || !toInt(words[1], &w.groupIndex) || !toInt(words[2], &w.id)
                || !toInt(words[3], &w.source) || !toInt(words[4], &w.x) || !toInt(words[5], &w.y)
                || !toInt(words[6], &w.width) || !toInt(words[7], &w.height))
                return usage + QStringLiteral("open GROUP ID INPUT X Y W H");
            return answer(m_emulator->openWindow(w));
        }},
        {{QStringLiteral("move")}, 0, [&]() -> QString {
            // Serves here as a carrier for group, id, position and size; source is not filled in,
            // as the command does not name one.
            NET_SDK::_WINDOW_INFO w;
            if (words.size() != 7 || !toInt(words[1], &w.groupIndex) || !toInt(words[2], &w.id)
                || !toInt(words[3], &w.x) || !toInt(words[4], &w.y) || !toInt(words[5], &w.width)
                || !toInt(words[6], &w.height))
                return usage + QStringLiteral("move GROUP ID X Y W H");
            return answer(m_emulator->moveWindow(w));
        }},
        {{QStringLiteral("close")}, 0, [&]() -> QString {
            int group = 0, id = 0;
            if (words.size() != 3 || !toInt(words[1], &group) || !toInt(words[2], &id))
                return usage + QStringLiteral("close GROUP ID");
            return answer(m_emulator->closeWindow(group, id));
        }},
        {{QStringLiteral("top"), QStringLiteral("bottom")}, 0, [&]() -> QString {
            int group = 0, id = 0;
            // The row serves two commands, so both the usage text and the call below depend on
            // which word was typed.
            if (words.size() != 3 || !toInt(words[1], &group) || !toInt(words[2], &id))
                return usage + command + QStringLiteral(" GROUP ID");
            return answer(command == QLatin1String("top") ? m_emulator->topWindow(group, id)
                                                           : m_emulator->bottomWindow(group, id));
        }},
        {{QStringLiteral("source")}, 0, [&]() -> QString {
            int group = 0, id = 0, input = 0;
            if (words.size() != 4 || !toInt(words[1], &group) || !toInt(words[2], &id) || !toInt(words[3], &input))
                return usage + QStringLiteral("source GROUP ID INPUT");
            return answer(m_emulator->changeWindowSource(group, id, input));
        }},
        {{QStringLiteral("lock")}, 0, [&]() -> QString {
            int group = 0, id = 0;
            // The third argument must be exactly "on" or "off"; once that is tested, comparing
            // with "on" alone decides the state.
            if (words.size() != 4 || !toInt(words[1], &group) || !toInt(words[2], &id)
                || (words[3] != QLatin1String("on") && words[3] != QLatin1String("off")))
                return usage + QStringLiteral("lock GROUP ID on|off");
            return answer(m_emulator->lockWindow(group, id, words[3] == QLatin1String("on")));
        }},
        {{QStringLiteral("clear"), QStringLiteral("windows")}, 0, [&]() -> QString {
            int group = 0;
            if (words.size() != 2 || !toInt(words[1], &group))
                return usage + command + QStringLiteral(" GROUP");
            return answer(command == QLatin1String("clear") ? m_emulator->clearWindow(group)
                                                             : m_emulator->announceWindows(group));
        }},
        {{QStringLiteral("switch"), QStringLiteral("delete-group")}, 0, [&]() -> QString {
            int group = 0;
            if (words.size() != 2 || !toInt(words[1], &group))
                return usage + command + QStringLiteral(" GROUP");
            return answer(command == QLatin1String("switch") ? m_emulator->switchScreen(group)
                                                              : m_emulator->deleteScreen(group));
        }},
        {{QStringLiteral("rename-input")}, 0, [&]() -> QString {
            int port = 0;
            // At least three words, as a name may contain blanks. The words after the port are
            // joined again with single spaces, so "rename-input 2 Cam   A" passes on "Cam A".
            if (words.size() < 3 || !toInt(words[1], &port))
                return usage + QStringLiteral("rename-input PORT NAME");
            return answer(m_emulator->renameInput(port, words.mid(2).join(QLatin1Char(' '))));
        }},
        {{QStringLiteral("rename-output")}, 0, [&]() -> QString {
            int port = 0;
            if (words.size() < 3 || !toInt(words[1], &port))
                return usage + QStringLiteral("rename-output PORT NAME");
            return answer(model.renameOutputPort(port, words.mid(2).join(QLatin1Char(' '))));
        }},
        {{QStringLiteral("net")}, 1, [&]() -> QString {
            // The reply's first line shows the settings held by the model, the second the address
            // and port the emulator itself reports. They come from separate sources, so neither
            // stands in for the other.
            const NET_SDK::_NET_CFG net = model.netCfg();
            return QStringLiteral("ip %1 mask %2 gateway %3 dns %4 mac %5 port %6\nlistening on %7:%8")
                .arg(net.ip, net.subnetMask, net.gateway, net.dns.isEmpty() ? QStringLiteral("-") : net.dns, net.mac)
                .arg(net.port)
                .arg(m_emulator->address().toString())
                .arg(m_emulator->port());
        }},
        {{QStringLiteral("rename-group")}, 0, [&]() -> QString {
            int group = 0;
            if (words.size() < 3 || !toInt(words[1], &group))
                return usage + QStringLiteral("rename-group GROUP NAME");
            return answer(m_emulator->renameGroup(group, words.mid(2).join(QLatin1Char(' '))));
        }},
        {{QStringLiteral("error-ports")}, 0, [&]() -> QString {
            QList<int> ports;
            for (const QString& word : words.mid(1)) {
                int port = 0;
                // Words are parsed before the emulator is touched, so one bad word refuses the
                // whole command and no part of the list is applied. With no ports given, an empty
                // list is passed on.
                if (!toInt(word, &port))
                    return usage + QStringLiteral("error-ports [PORT...]");
                ports.append(port);
            }
            return answer(m_emulator->setErrorPorts(ports));
        }},
        {{QStringLiteral("signal")}, 0, [&]() -> QString {
            int port = 0;
            if (words.size() != 3 || !toInt(words[1], &port)
                || (words[2] != QLatin1String("on") && words[2] != QLatin1String("off")))
                return usage + QStringLiteral("signal PORT on|off");
            return answer(model.setInputSignal(port, words[2] == QLatin1String("on")));
        }},
        {{QStringLiteral("standby")}, 1, [&]() -> QString {
            return answer(m_emulator->enterStandby());
        }},
        {{QStringLiteral("wake")}, 1, [&]() -> QString {
            return answer(m_emulator->wakeUp());
        }},
        {{QStringLiteral("kind")}, 0, [&]() -> QString {
            // Only "wall" and "matrix" get past this test, which is why the choice below can treat
            // everything but "matrix" as a wall.
            if (words.size() != 2 || (words[1] != QLatin1String("wall") && words[1] != QLatin1String("matrix")))
                return usage + QStringLiteral("kind wall|matrix");
            return answer(m_emulator->setKind(words[1] == QLatin1String("matrix") ? DeviceModel::Kind::Matrix
                                                                                   : DeviceModel::Kind::Wall));
        }},
        {{QStringLiteral("drop")}, 1, [&]() -> QString {
            m_emulator->dropConnections();
            return QStringLiteral("ok");
        }},
        {{QStringLiteral("stall")}, 0, [&]() -> QString {
            if (words.size() != 2 || (words[1] != QLatin1String("on") && words[1] != QLatin1String("off")))
                return usage + QStringLiteral("stall on|off");
            m_emulator->setStalled(words[1] == QLatin1String("on"));
            return QStringLiteral("ok");
        }},
        {{QStringLiteral("delay")}, 0, [&]() -> QString {
            int ms = 0;
            // Zero is valid and means no delay; a negative time is refused here.
            if (words.size() != 2 || !toInt(words[1], &ms) || ms < 0)
                return usage + QStringLiteral("delay MS");
            m_emulator->setReplyDelay(ms);
            return QStringLiteral("ok");
        }},
        {{QStringLiteral("fail"), QStringLiteral("drop-after"), QStringLiteral("stall-after")}, 0, [&]() -> QString {
            int nth = 1;
            // True only for the three-word form with a number of 1 or more, so "fail OP 0" ends in
            // the usage text. A failed parse leaves nth at 1, but it is not used then.
            const bool counted = words.size() == 3 && toInt(words[2], &nth) && nth >= 1;
            // The short form, without a number, exists for "fail" only. It has to be tested before
            // the counted check, which would otherwise refuse it; "drop-after OP" is refused
            // there.
            if (command == QLatin1String("fail") && words.size() == 2) {
                m_emulator->failNextCall(words[1]);
                return QStringLiteral("ok");
            }
            if (!counted)
                return usage + command + QStringLiteral(" OP N");
            // The row has just three names, so whatever is neither "fail" nor "drop-after" is
            // "stall-after". For example, "drop-after OP 3" sets a Drop fault with nth 3.
            const DeviceEmulator::Fault fault = command == QLatin1String("fail") ? DeviceEmulator::Fault::Fail
                                                : command == QLatin1String("drop-after") ? DeviceEmulator::Fault::Drop
                                                                                         : DeviceEmulator::Fault::Stall;
            m_emulator->setFault(words[1], nth, fault);
            return QStringLiteral("ok");
        }},
        {{QStringLiteral("exctrl")}, 0, [&]() -> QString {
            // The text as typed after the command word, inner blanks kept.
            const QString text = line.trimmed().mid(words.first().size()).trimmed();
            // The text was cut from the line rather than joined from words, so "exctrl A  B" keeps
            // both blanks. With nothing after the command word it is empty and there is nothing to
            // send.
            if (text.isEmpty())
                return usage + QStringLiteral("exctrl TEXT");
            model.externalControl().reply(text.toUtf8());
            return QStringLiteral("ok");
        }},
        {{QStringLiteral("exctrl-log")}, 1, [&]() -> QString {
            QStringList lines;
            // One line per entry: the baud rate, then the bytes as upper-case hex pairs with
            // blanks between, so the bytes 13 and 10 read "0D 0A".
            for (const ExternalControlArea::Entry& e : model.externalControl().log())
                lines << QStringLiteral("%1 %2").arg(e.baud).arg(QString::fromLatin1(e.bytes.toHex(' ').toUpper()));
            return lines.isEmpty() ? QStringLiteral("nothing sent") : lines.join(QLatin1Char('\n'));
        }},
        // audio output and matrix audio routes: read-back
        {MatrixAudio::controlCommands(), 0, [&]() -> QString {
            // The area takes the whole word list, command word included, and returns finished
            // reply text, so answer() is not used. The three rows after this one work the same
            // way. Each area also supplies the names of its commands, which keeps parsing and
            // names together.
            return model.audio().control(words);
        }},
        // matrix routing as from the front panel, and its read-back
        {MatrixRouting::controlCommands(), 0, [&]() -> QString {
            return model.matrix().control(words);
        }},
        // EDID slots and file store: knobs and read-backs
        {EdidStore::controlCommands(), 0, [&]() -> QString {
            return model.edidStore().control(words);
        }},
        // output resolutions: read-backs
        {ResolutionBook::controlCommands(), 0, [&]() -> QString {
            return model.resolutionBook().control(words);
        }},
        // scenes and scene plans, as from the front panel: every client hears of them
        {{QStringLiteral("scene")}, 0, [&]() -> QString {
            int group = 0, index = 0;
            // value() gives an empty string when there is no second word, so a bare "scene"
            // reaches the usage text instead of indexing past the list.
            const QString verb = words.value(1);
            // "scene save 0 2 Morning show" stores group 0 at index 2 under the name "Morning
            // show". A verb with a wrong count or a bad number matches none of the three tests and
            // drops to the usage text.
            if (verb == QLatin1String("save") && words.size() >= 5 && toInt(words[2], &group) && toInt(words[3], &index))
                return answer(model.sceneBook().saveOn(group, index, words.mid(4).join(QLatin1Char(' '))));
            if (verb == QLatin1String("call") && words.size() == 3 && toInt(words[2], &index))
                return answer(model.callScene(index));
            if (verb == QLatin1String("delete") && words.size() == 3 && toInt(words[2], &index))
                return answer(model.deleteScene(index));
            return usage + QStringLiteral("scene save GROUP INDEX NAME | scene call INDEX | scene delete INDEX");
        }},
        {{QStringLiteral("plan")}, 0, [&]() -> QString {
            int seconds = 0;
            QList<int> plan;
            // Collects the outcome of all the parsing. The loop goes on after a bad word, but the
            // plan is handed over only if ok is still true at the end. "plan 30 0 2" gives 30
            // seconds and the scenes 0 and 2, while "plan 30" passes an empty plan.
            bool ok = words.size() >= 2 && toInt(words[1], &seconds);
            for (const QString& word : words.mid(2)) {
                int index = 0;
                ok = ok && toInt(word, &index);
                plan.append(index);
            }
            return ok ? answer(model.pollingScene(plan, seconds)) : usage + QStringLiteral("plan SECONDS INDEX...");
        }},
        {{QStringLiteral("poll")}, 2, [&]() -> QString {
            // The row demands two words, so words[1] exists. Start and stop go to the model, but a
            // step goes through the emulator.
            const QHash<QString, std::function<DeviceModel::Result()>> verbs = {
                {QStringLiteral("start"), [&] { return model.startPollingScene(); }},
                {QStringLiteral("stop"), [&] { return model.stopPollingScene(); }},
                {QStringLiteral("step"), [&] { return m_emulator->advancePolling(); }},
            };
            const auto verb = verbs.constFind(words[1]);
            return verb == verbs.constEnd() ? usage + QStringLiteral("poll start|stop|step") : answer(verb.value()());
        }},
        {{QStringLiteral("snaps")}, 1, [&]() -> QString {
            QStringList lines;
            const QMap<QString, QByteArray> snaps = model.sceneBook().snapshots();
            // A QMap is walked in key order, so the list comes out sorted; only each snapshot's
            // size in bytes is shown.
            for (auto it = snaps.constBegin(); it != snaps.constEnd(); ++it)
                lines << QStringLiteral("%1 %2").arg(it.key()).arg(it.value().size());
            return lines.isEmpty() ? QStringLiteral("no snapshots") : lines.join(QLatin1Char('\n'));
        }},
        {{QStringLiteral("journal")}, 1, [&]() -> QString {
            // With no requests so far the reply is an empty string, and onStandardInput then
            // prints nothing at all.
            return m_emulator->journal().join(QLatin1Char('\n'));
        }},
        {{QStringLiteral("upgrades")}, 1, [&]() -> QString {
            QStringList lines;
            // Reports the size of each image, not its content.
            for (const MaintenanceArea::Upgrade& u : m_emulator->model().maintenance().upgrades())
                lines << QStringLiteral("target %1 chip %2 slot %3 mode %4: %5 bytes, tag %6")
                             .arg(u.target).arg(u.chip).arg(u.slot).arg(u.mode).arg(u.body.size()).arg(u.tag);
            return lines.isEmpty() ? QStringLiteral("no upgrades") : lines.join(QLatin1Char('\n'));
        }},
        {{QStringLiteral("scene-reply")}, 2, [&]() -> QString {
            // Can be static, unlike the table for "poll", because it holds plain values and
            // captures nothing from this call.
            static const QHash<QString, MaintenanceArea::SceneReplyForm> forms = {
                {QStringLiteral("normal"), MaintenanceArea::SceneReplyForm::Normal},
                {QStringLiteral("no-line-end"), MaintenanceArea::SceneReplyForm::NoLineEnd},
                {QStringLiteral("line-end-inside"), MaintenanceArea::SceneReplyForm::LineEndInside},
            };
            // Tested before value() is used, since value() would quietly return a default form for
            // an unknown word.
            if (!forms.contains(words[1]))
                return usage + QStringLiteral("scene-reply normal|no-line-end|line-end-inside");
            m_emulator->model().maintenance().setSceneReplyForm(forms.value(words[1]));
            return QStringLiteral("ok");
        }},
        {{QStringLiteral("users")}, 1, [&]() -> QString {
            // Never a password: what an account is, not how it logs in.
            QStringList lines;
            for (const NET_SDK::_USER_INFO& u : model.users()) {
                QStringList rights;
                // Rights are shown by their position in the array, counted from 0: with only the
                // first and third flags set, the list reads "0 2".
                for (size_t i = 0; i < u.rights.size(); ++i) {
                    if (u.rights[i])
                        rights << QString::number(i);
                }
                lines << QStringLiteral("user %1 %2 role %3 rights %4")
                             .arg(u.id)
                             .arg(u.name)
                             .arg(u.role)
                             .arg(rights.isEmpty() ? QStringLiteral("none") : rights.join(QLatin1Char(' ')));
            }
            return lines.join(QLatin1Char('\n'));
        }},
        // split layouts and the background picture
        {{QStringLiteral("layout")}, 0, [&]() -> QString {
            int layout = 0;
            if (words.size() != 2 || !toInt(words[1], &layout))
                return usage + QStringLiteral("layout N");
            // The number's range is not tested here; the model's result becomes the reply.
            return answer(model.setCurrentGroupSplitLayout(layout));
        }},
        {{QStringLiteral("bkg")}, 0, [&]() -> QString {
            // The three-word form is tried first. If its last word is neither "on" nor "off", the
            // test below refuses the line, because it wants exactly two words.
            if (words.size() == 3 && words[1] == QLatin1String("tile-garbage")
                && (words[2] == QLatin1String("on") || words[2] == QLatin1String("off"))) {
                model.background().setTileGarbage(words[2] == QLatin1String("on"));
                return QStringLiteral("ok");
            }
            if (words.size() != 2 || (words[1] != QLatin1String("open") && words[1] != QLatin1String("close")))
                return usage + QStringLiteral("bkg open|close|tile-garbage on|off");
            return answer(words[1] == QLatin1String("open") ? model.background().open() : model.background().close());
        }},
        // subtitle and input clipping, as from the front panel: every client hears of them
        {{QStringLiteral("osd")}, 0, [&]() -> QString {
            if (words.size() != 2 || (words[1] != QLatin1String("on") && words[1] != QLatin1String("off")))
                return usage + QStringLiteral("osd on|off");
            return answer(model.setScreenOSDVisible(words[1] == QLatin1String("on"), false));
        }},
        {{QStringLiteral("clip")}, 0, [&]() -> QString {
            int values[5] = {};
            bool ok = words.size() == 6;
            // Starts only if there are six words, so words[i + 1] stays in range up to words[5],
            // and stops at the first bad number. "clip 2 10 0 10 0" fills port 2, left 10, top 0,
            // right 10, bottom 0.
            for (int i = 0; ok && i < 5; ++i)
                ok = toInt(words[i + 1], &values[i]);
            if (!ok)
                return usage + QStringLiteral("clip PORT L T R B");
            return answer(model.setInputClip(values[0], values[1], values[2], values[3], values[4]));
        }},
        {{QStringLiteral("status")}, 1, [&]() -> QString {
            QStringList lines;
            // The three texts go in with one call, for %1 to %3; the port and the client count
            // follow as %4 and %5.
            lines << QStringLiteral("kind %1, %2 on %3:%4, %5 client(s)")
                         .arg(model.isMatrix() ? QStringLiteral("matrix") : QStringLiteral("wall"),
                              model.isStandby() ? QStringLiteral("standby") : QStringLiteral("awake"),
                              m_emulator->address().toString())
                         .arg(m_emulator->port())
                         .arg(m_emulator->clientCount());
            lines << QStringLiteral("stalled %1, reply delay %2 ms, search %3")
                         .arg(m_emulator->isStalled() ? QStringLiteral("yes") : QStringLiteral("no"))
                         .arg(m_emulator->replyDelay())
                         .arg(m_emulator->searchPort() ? QStringLiteral("on UDP %1").arg(m_emulator->searchPort())
                                                       : QStringLiteral("off"));
            for (const NET_SDK::_CARD_PORT_INFO& p : model.inputPorts()) {
                // Other inputs have no decoder behind them and are left out of this list.
                if (p.cardType == NET_SDK::CARD_TYPE_IP)
                    lines << QStringLiteral("IP card input %1: decoder %2").arg(p.portIndex).arg(p.ipAddress.isEmpty() ? QStringLiteral("none") : p.ipAddress);
            }
            for (const NET_SDK::_SCREEN_GROUP_INFO& g : model.screenGroups()) {
                // The fifth value is either " (current)" or empty, so a group reads as "2x3
                // (current), 4 window(s)" or "2x3, 4 window(s)", with columns before rows.
                lines << QStringLiteral("group %1 \"%2\" %3x%4%5, %6 window(s)")
                             .arg(g.index)
                             .arg(g.name)
                             .arg(g.columns)
                             .arg(g.rows)
                             .arg(g.index == model.currentGroupIndex() ? QStringLiteral(" (current)") : QString())
                             .arg(model.windows(g.index).size());
                // Listed in the order the group holds its screens, not sorted by port number.
                QStringList ports;
                for (const NET_SDK::_SCREEN_MAP_INFO& m : g.screens)
                    ports << QString::number(m.outputPort);
                lines << QStringLiteral("  screen ports: %1").arg(ports.join(QLatin1Char(' ')));
                for (const NET_SDK::_WINDOW_INFO& w : model.windows(g.index)) {
                    lines << QStringLiteral("  window %1: input %2 at %3,%4 %5x%6 layer %7")
                                 .arg(w.id)
                                 .arg(w.source)
                                 .arg(w.x)
                                 .arg(w.y)
                                 .arg(w.width)
                                 .arg(w.height)
                                 .arg(w.layer);
                }
                // split layouts
                lines << model.layouts().status(g);
            }
            // the background picture
            lines << model.background().status();
            // the subtitle and the input crops
            lines << model.subtitle().status();
            lines << InputClips::status(model.inputPorts());
            // Gathers the ports of outputs not marked usable; if there are none, the line below
            // says "none" rather than ending bare.
            QStringList faulty;
            for (const NET_SDK::_CARD_PORT_INFO& p : model.outputPorts()) {
                if (!p.portUsable)
                    faulty << QString::number(p.portIndex);
            }
            // Two separate counters: the model counts restarts of the control card, the emulator
            // counts reboots of the device.
            lines << QStringLiteral("advanced control card %1, restarted %2 time(s); device rebooted %3 time(s)%4")
                         .arg(model.hasAdvanceCtrlCard() ? QStringLiteral("present") : QStringLiteral("absent"))
                         .arg(model.ctrlCardReboots())
                         .arg(m_emulator->rebootCount())
                         .arg(m_emulator->isRebooting() ? QStringLiteral(", rebooting now") : QString());
            lines << QStringLiteral("faulty outputs: %1")
                         .arg(faulty.isEmpty() ? QStringLiteral("none") : faulty.join(QLatin1Char(' ')));
            // scenes and scene plans
            lines << model.sceneBook().statusLines();
            return lines.join(QLatin1Char('\n'));
        }},
    };
    // The first row with the right name and a fitting word count wins, so a name used in two rows
    // goes to the earlier one that fits.
    for (const Row& row : commands) {
        if (row.names.contains(command) && (row.words == 0 || row.words == words.size()))
            return row.run();
    }
    // Also reached by a known command with the wrong number of words: "drop now" has two where the
    // row wants one.
    return QStringLiteral("error: unknown command \"%1\" (try help)").arg(command);
}

// Starts listening on standard input; needs a running event loop to deliver anything. Further
// calls do nothing, and since the notifier is kept after the end of input, they do not switch it
// on again either.
void ControlChannel::attachStandardInput()
{
    if (m_notifier)
        return;
    // The channel is the notifier's parent and deletes it along with itself.
    m_notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ControlChannel::onStandardInput);
}

// Takes what one read delivers, which may be part of a line or several lines. If "sta" comes first
// and "tus\nnet\n" next, the first call only stores three bytes and the second runs "status" and
// then "net".
void ControlChannel::onStandardInput()
{
    char chunk[4096];
    // One read per activation: the notifier says that something is waiting, and a second read
    // could block the event loop. More input simply triggers the notifier again.
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n <= 0) {
        // End of input (or an error): the emulator runs on without a control channel.
        m_notifier->setEnabled(false);
        return;
    }
    // Kept as bytes until the line is complete, so a UTF-8 character split between two reads is
    // decoded whole. The cast cannot overflow, as n is at most 4096.
    m_buffer.append(chunk, int(n));
    int newline;
    while ((newline = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(newline);
        // Removed before anything is done with it, on the discard path as well, so the loop moves
        // on and no line runs twice.
        m_buffer.remove(0, newline + 1);
        // This is the tail of a line already refused as too long. Its line end closes the refused
        // line, and normal reading resumes with the next one.
        if (m_discarding) {
            m_discarding = false;
            continue;
        }
        // Trimming also takes off the carriage return left by a CR LF line end.
        const QString reply = execute(QString::fromUtf8(line).trimmed());
        if (!reply.isEmpty()) {
            std::fputs(reply.toUtf8().constData(), stdout);
            std::fputc('\n', stdout);
            // Output to a pipe is block-buffered, so without the flush a program driving the
            // emulator could wait forever for its reply.
            std::fflush(stdout);
        }
    }
    // Checked after the loop, so it measures only the unfinished rest, not the complete lines just
    // run. It keeps input without line ends from growing the buffer without limit.
    if (m_buffer.size() > MaxLine) {
        m_buffer.clear();
        // Clearing alone would not do: the rest of the long line is still to come and would be
        // taken for a command of its own.
        m_discarding = true;
        std::fputs("error: line too long\n", stdout);
        std::fflush(stdout);
    }
}

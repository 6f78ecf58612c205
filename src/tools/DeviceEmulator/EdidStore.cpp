/*
 * Keeps EDIDs for custom slots and input ports, and applies the limits of the file store that
 * lives in the shared device state. An uploaded EDID is checked in full before it replaces
 * anything, so a refusal leaves the old one in place. Renaming a slot notifies clients, while
 * uploading an EDID to a slot or port does not. Text commands reach the same slots, ports and
 * files, and can plant file content that skips the EDID check.
 */
#include "EdidStore.h"

#include "DeviceNameRule.h"

#include <QCborMap>
#include <QHash>

#include <functional>

namespace {

DeviceResult refused(const char* reason)
{
    return DeviceResult::failure(QString::fromLatin1(reason));
}

bool validSlot(int slot)
{
    return slot >= 0 && slot < EdidStore::SlotCount;
}

// Hex digits with or without blanks; false for anything else.
bool fromHex(const QString& text, QByteArray* bytes)
{
    // Blanks go first so that "00 ff" counts as four digits, two bytes. The characters are checked
    // here because QByteArray::fromHex skips those it does not know instead of failing. On failure
    // bytes stays untouched; an empty text passes as zero bytes.
    QString digits = text;
    digits.remove(QLatin1Char(' '));
    if (digits.size() % 2 != 0)
        return false;
    for (const QChar c : digits) {
        if (!c.isDigit() && !QStringLiteral("abcdefABCDEF").contains(c))
            return false;
    }
    *bytes = QByteArray::fromHex(digits.toLatin1());
    return true;
}

QString hex(const QByteArray& bytes)
{
    return bytes.isEmpty() ? QStringLiteral("empty") : QString::fromLatin1(bytes.toHex());
}

} // namespace

// The state is held by reference and must outlive the store. notify has to be callable, as
// renameSlot calls it without a test.
EdidStore::EdidStore(DeviceState& state, ChangeNotifier notify)
    : m_state(state)
    , m_notify(std::move(notify))
    , m_slotEdids(SlotCount)
{
    // Names and EDIDs are parallel lists indexed by slot, so both need SlotCount entries from the
    // start. Slots count from 0 but default names from 1: slot 0 is "EDID1".
    for (int slot = 0; slot < SlotCount; ++slot)
        m_slotNames.append(QStringLiteral("EDID%1").arg(slot + 1));
}

// The order of the tests matters: the size test guarantees whole blocks, which lets the later
// steps read bytes by position without going past the end.
DeviceResult EdidStore::checkEdid(const QByteArray& edid)
{
    if (edid.size() < BlockSize || edid.size() > MaxEdidSize || edid.size() % BlockSize != 0)
        return refused("bad EDID size");
    static const QByteArray header = QByteArray::fromHex("00ffffffffffff00");
    if (!edid.startsWith(header))
        return refused("no EDID header");
    const int blocks = edid.size() / BlockSize;
    for (int block = 0; block < blocks; ++block) {
        // The bytes of each block, checksum byte included, must add up to 0 modulo 256. The 8-bit
        // sum wraps by itself: a total of 512 passes, 513 leaves 1 and is refused.
        quint8 sum = 0;
        for (int i = 0; i < BlockSize; ++i)
            sum = quint8(sum + quint8(edid.at(block * BlockSize + i)));
        if (sum != 0)
            return refused("bad EDID checksum");
    }
    // Byte 126 of the first block is the number of extension blocks that follow. With two blocks
    // present it may be 0 or 1, while 2 is refused. Surplus blocks are accepted.
    if (quint8(edid.at(126)) > blocks - 1)
        return refused("missing EDID extension blocks");
    return DeviceResult::success();
}

DeviceResult EdidStore::checkFileName(const QString& name)
{
    // Refusing a leading dot rules out "." and ".." as well as hidden names. Path separators fail
    // the character test below, so a name cannot lead into another directory.
    if (name.isEmpty() || name.size() > MaxFileName || name.startsWith(QLatin1Char('.')))
        return refused("bad file name");
    for (const QChar c : name) {
        const ushort u = c.unicode();
        const bool allowed = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '.'
                             || u == '_' || u == '-';
        if (!allowed)
            return refused("bad file name");
    }
    return DeviceResult::success();
}

DeviceResult EdidStore::renameSlot(int slot, const QString& name)
{
    if (!validSlot(slot))
        return refused("no such EDID slot");
    // The cut name is both stored and announced, so clients show what the device really holds
    // rather than what was asked for.
    const QString stored = DeviceNameRule::cut(name);
    m_slotNames[slot] = stored;
    QCborMap args;
    args.insert(QLatin1String("slot"), slot);
    args.insert(QLatin1String("name"), stored);
    m_notify(QStringLiteral("syncCustomEdidName"), args);
    return DeviceResult::success();
}

DeviceResult EdidStore::uploadSlot(int slot, const QByteArray& edid)
{
    if (!validSlot(slot))
        return refused("no such EDID slot");
    const DeviceResult checked = checkEdid(edid);
    if (!checked)
        return checked;
    m_slotEdids[slot] = edid;
    return DeviceResult::success();
}

DeviceResult EdidStore::uploadPortEdid(int port, const QByteArray& edid)
{
    // An unknown port yields a default record with index -1. Without the test for negative
    // numbers, port -1 would match that record and pass as an existing input.
    if (port < 0 || m_state.inputPort(port).portIndex != port)
        return refused("no such input");
    const DeviceResult checked = checkEdid(edid);
    if (!checked)
        return checked;
    m_portEdids.insert(port, edid);
    return DeviceResult::success();
}

// Only judges the write and stores nothing. end is compared with the size limit, so a file of
// exactly MaxFileSize still fits.
DeviceResult EdidStore::checkUpload(const QString& name, qint64 end) const
{
    const DeviceResult named = checkFileName(name);
    if (!named)
        return named;
    if (end > MaxFileSize)
        return refused("file too large");
    // Both the forced full flag and the file count apply to new names only; a file already stored
    // can be overwritten even when the store is full.
    if (!m_state.files.contains(name) && (m_full || m_state.files.size() >= MaxFiles))
        return refused("store full");
    return DeviceResult::success();
}

DeviceResult EdidStore::download(const QString& name, QByteArray* data) const
{
    // data is written only when the name is well formed. A file that does not exist still succeeds
    // and gives empty bytes, just like a stored empty file.
    const DeviceResult named = checkFileName(name);
    if (!named)
        return named;
    *data = m_state.files.value(name);
    return DeviceResult::success();
}

QStringList EdidStore::controlCommands()
{
    // These names have to match the table in control() and the lines of controlHelp(); a new
    // command needs an entry in all three.
    return {QStringLiteral("edidfile"), QStringLiteral("edidfile-remove"), QStringLiteral("store-full"),
            QStringLiteral("files"), QStringLiteral("file"), QStringLiteral("edid-slots"),
            QStringLiteral("port-edid")};
}

QString EdidStore::controlHelp()
{
    return QStringLiteral(
        "  edidfile NAME HEX            plant a stored file (any bytes, unchecked)\n"
        "  edidfile-remove NAME         remove a stored file\n"
        "  store-full on|off            the file store refuses new files, or takes them again\n"
        "  files                        the stored files with their sizes\n"
        "  file NAME                    a stored file in hex\n"
        "  edid-slots                   the custom EDID slots: name and EDID in hex\n"
        "  port-edid PORT               the EDID of an input port in hex\n");
}

QString EdidStore::control(const QStringList& words)
{
    const QString usage = QStringLiteral("error: usage: ");
    using Command = std::function<QString()>;
    // The table is built anew on each call. Its lambdas capture words and usage by reference,
    // which works because the chosen one runs before this function returns.
    const QHash<QString, Command> commands = {
        {QStringLiteral("edidfile"), [&]() -> QString {
             QByteArray bytes;
             // The hex may be spread over several words, so everything after the name is joined:
             // "edidfile a 00 ff" plants two bytes.
             if (words.size() < 3 || !fromHex(words.mid(2).join(QString()), &bytes))
                 return usage + QStringLiteral("edidfile NAME HEX");
             plantFile(words[1], bytes);
             return QStringLiteral("ok");
         }},
        {QStringLiteral("edidfile-remove"), [&]() -> QString {
             if (words.size() != 2)
                 return usage + QStringLiteral("edidfile-remove NAME");
             return removeFile(words[1]) ? QStringLiteral("ok") : QStringLiteral("error: no such file");
         }},
        {QStringLiteral("store-full"), [&]() -> QString {
             if (words.size() != 2 || (words[1] != QLatin1String("on") && words[1] != QLatin1String("off")))
                 return usage + QStringLiteral("store-full on|off");
             setFull(words[1] == QLatin1String("on"));
             return QStringLiteral("ok");
         }},
        {QStringLiteral("files"), [&]() -> QString {
             QStringList lines;
             // The files sit in a QMap, so they are listed in order of name.
             for (auto it = m_state.files.cbegin(); it != m_state.files.cend(); ++it)
                 lines << QStringLiteral("%1 %2 bytes").arg(it.key()).arg(it.value().size());
             return lines.isEmpty() ? QStringLiteral("no files") : lines.join(QLatin1Char('\n'));
         }},
        {QStringLiteral("file"), [&]() -> QString {
             if (words.size() != 2)
                 return usage + QStringLiteral("file NAME");
             if (!m_state.files.contains(words[1]))
                 return QStringLiteral("error: no such file");
             return hex(m_state.files.value(words[1]));
         }},
        {QStringLiteral("edid-slots"), [&]() -> QString {
             QStringList lines;
             // Name and EDID go into one arg call, which fills both places at once; chained calls
             // would take a "%3" inside a slot name for a placeholder.
             for (int slot = 0; slot < SlotCount; ++slot)
                 lines << QStringLiteral("slot %1 \"%2\": %3").arg(slot).arg(m_slotNames.at(slot), hex(m_slotEdids.at(slot)));
             return lines.join(QLatin1Char('\n'));
         }},
        {QStringLiteral("port-edid"), [&]() -> QString {
             bool ok = false;
             // value(1) gives an empty string when the port is left out, so the conversion fails
             // and the usage text follows, where words[1] would be out of range.
             const int port = words.value(1).toInt(&ok);
             if (words.size() != 2 || !ok)
                 return usage + QStringLiteral("port-edid PORT");
             return hex(portEdid(port));
         }},
    };
    // Command names match in any letter case. An empty word list looks up an empty name and ends
    // as an unknown command.
    const auto command = commands.constFind(words.value(0).toLower());
    return command == commands.constEnd() ? QStringLiteral("error: unknown command") : command.value()();
}

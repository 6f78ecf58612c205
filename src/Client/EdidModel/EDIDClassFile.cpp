// The file forms of the EDID document: the members of EDIDClass that save
// and load it.

#include "EdidModel/EDIDClass.h"

#include "EdidModel/EdidFileCursor.h"
#include "EdidModel/ExtensionBlockListClass.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QSaveFile>
#include <QString>

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

constexpr uchar edidHeader[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
constexpr uchar installerMarker[4] = {0x0E, 0x55, 0x34, 0x12};
constexpr uchar installerSignature[8] = {0x71, 0x42, 0x12, 0x83, 0x54, 0x24, 0x95, 0x66};
// sizeof counts the terminating zero, so the search in PatchInstaller matches eight bytes, not
// seven.
constexpr char installerPlaceholder[] = "JWF1234";
constexpr int installerTemplateSize = 54272;
constexpr int installerNameField = 16;
constexpr int extensionCountOffset = 126;
constexpr int checksumOffset = 127;
// Without takeIdentity, bytes 0..34 of the document stay and an import replaces block 0 from byte
// 35 on, where the established timings begin.
constexpr int keptIdentityBytes = 35;
constexpr int lineBufferSize = 256;
// A line from writeInf takes 26 characters up to the flag plus 128 * 5 for the bytes, 666 in all,
// which lineBufferSize could not hold.
constexpr int infLineSize = 1024;
constexpr int searchChunk = 4096;
// A signature and the eight blocks behind it, 8 + 1024 = 1032 bytes: the least ReadInstaller must
// have in its window to judge one position.
constexpr int searchCarry = int(sizeof installerSignature) + EDIDClass::BufferSize;

// Small programs for ReadPattern, which explains each letter by its case; the part in parentheses
// repeats. LoadFile tries them in this order and stops at the first that stores a block. The one
// with "os" fits the output of writeTable: three heading lines, then an offset, the bar and
// sixteen bytes per row.
constexpr const char *loadPatterns[] = {
    "(b)",
    "(hhhhhhhhhhhhhhhh)",
    "l(hhhhhhhhhhhhhhhh)",
    "(xcxcxcxcxcxcxcxcxcxcxcxcxcxcxcxc)",
    "l(xcxcxcxcxcxcxcxcxcxcxcxcxcxcxcxc)",
    "lll(oshhhhhhhhhhhhhhhh)",
    "lll(sshhhhhhhhhh)",
};

bool hasHeader(const uchar *block)
{
    return std::memcmp(block, edidHeader, sizeof edidHeader) == 0;
}

// The explicit length lets the pattern contain zero bytes, as the EDID header does. Yields -1 when
// nothing matches at or after from.
int findBytes(const QByteArray &in, int from, const void *what, int length)
{
    return in.indexOf(QByteArray::fromRawData(static_cast<const char *>(what), length), from);
}

// Writes all of a formatted text or nothing counts as written.
class FormWriter
{
public:
    explicit FormWriter(QIODevice *file)
        : m_file(file)
    {
    }

    // snprintf returns the length the full text needs, so 256 or more means it was cut, and the
    // text is refused instead of written short. Text of unbounded length, such as the model name,
    // has to go through Raw.
    template<typename... Args>
    bool Print(const char *format, Args... args)
    {
        char text[lineBufferSize];
        const int length = std::snprintf(text, sizeof text, format, args...);
        return length > 0 && length < int(sizeof text) && Raw(text, length);
    }
    // A zero length has to count as success, because writeLines sends its blank lines through
    // here.
    bool Raw(const char *bytes, int length) { return m_file->write(bytes, length) == length; }

private:
    QIODevice *m_file;
};

bool writeBinary(FormWriter &w, const uchar *out, int n, const char *)
{
    return w.Raw(reinterpret_cast<const char *>(out), n * EDIDClass::BlockSize);
}

bool writeTable(FormWriter &w, const uchar *out, int n, const char *)
{
    const int rows = 8 * n;
    // Width of the row number without its last digit, which is the literal 0 in the format. Two
    // blocks make 16 rows, so one digit is enough and row 7 prints as 70; with three or more
    // blocks row 16 prints as 0100.
    const int width = rows <= 16 ? 1 : 3;
    if (!w.Print("EDID BYTES:\r\n") ||
        !w.Print("0x %*s 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\r\n", width, "") ||
        !w.Print("%*s   ------------------------------------------------\r\n", width, ""))
        return false;
    for (int r = 0; r < rows; ++r) {
        if (!w.Print("%0*X0 |", width, r))
            return false;
        for (int i = 0; i < 16; ++i)
            if (!w.Print(" %02X", out[16 * r + i]))
                return false;
        if (!w.Print("\r\n"))
            return false;
    }
    return true;
}

bool writeHexText(FormWriter &w, const uchar *out, int n, const char *)
{
    for (int r = 0; r < 8 * n; ++r) {
        if (!w.Print("%02X", out[16 * r]))
            return false;
        for (int i = 1; i < 16; ++i)
            if (!w.Print(" %02X", out[16 * r + i]))
                return false;
        if (!w.Print("\r\n"))
            return false;
    }
    return true;
}

// One line per block, 128 values each, unlike the sixteen-byte rows of the other text forms.
bool writeCsv(FormWriter &w, const uchar *out, int n, const char *)
{
    for (int b = 0; b < n; ++b) {
        const uchar *block = out + b * EDIDClass::BlockSize;
        if (!w.Print("%02X", block[0]))
            return false;
        for (int i = 1; i < EDIDClass::BlockSize; ++i)
            if (!w.Print(",%02X", block[i]))
                return false;
        if (!w.Print("\r\n"))
            return false;
    }
    return true;
}

// Inside MODEL="..." a quote is doubled and control bytes are dropped, so a
// file name cannot add lines to the driver.
QByteArray quotedModelName(const char *name)
{
    QByteArray quoted;
    for (const char *c = name ? name : ""; *c; ++c) {
        const uchar u = uchar(*c);
        if (u < 0x20 || u == 0x7F)
            continue;
        if (u == '"')
            quoted.append('"');
        quoted.append(char(u));
    }
    return quoted;
}

bool writeLines(FormWriter &w, std::initializer_list<const char *> lines)
{
    for (const char *line : lines)
        if (!w.Raw(line, int(std::strlen(line))) || !w.Raw("\r\n", 2))
            return false;
    return true;
}

// Lines passed to writeLines are written as they stand, so %MFR% needs single percent signs, while
// Print needs %%MODEL%% to produce %MODEL%. The [Monitor.AddReg] heading must stay last in its
// list, because the EDID lines that follow belong to that section.
bool writeInf(FormWriter &w, const uchar *out, int n, const char *modelName, const char *id)
{
    if (!writeLines(w, {"[Version]", "Signature=\"$Windows NT$\"", "Class=Monitor",
                        "ClassGUID={4d36e96e-e325-11ce-bfc1-08002be10318}", "Provider=%MFR%", "", "[Manufacturer]",
                        "%MFR%=Monitor,NTx86,NTamd64", "", "[Monitor.NTx86]"}) ||
        !w.Print("%%MODEL%%=Monitor.Install,MONITOR\\%s\r\n", id) || !writeLines(w, {"", "[Monitor.NTamd64]"}) ||
        !w.Print("%%MODEL%%=Monitor.Install,MONITOR\\%s\r\n", id) ||
        !writeLines(w, {"", "[Monitor.Install]", "DelReg=Monitor.DelReg", "", "[Monitor.Install.HW]",
                        "DelReg=Monitor.DelReg", "AddReg=Monitor.AddReg", "", "[Monitor.DelReg]", "HKR,EDID_OVERRIDE",
                        "HKR,MODES", "HKR,,DPMS", "HKR,,ICMProfile", "HKR,,MaxResolution", "HKR,,PreferredMode", "",
                        "[Monitor.AddReg]"}))
        return false;
    for (int b = 0; b < n; ++b) {
        const uchar *block = out + b * EDIDClass::BlockSize;
        // A tag-0 block inside the list keeps its place but gets no line.
        if (b > 0 && block[0] == 0)
            continue;
        // The block index is the value name and 0x01 the flag; ReadInf accepts a line only with an
        // index of 0..7 and a flag of 1.
        if (!w.Print("HKR,EDID_OVERRIDE,\"%d\",0x01", b))
            return false;
        for (int i = 0; i < EDIDClass::BlockSize; ++i)
            if (!w.Print(",0x%02X", block[i]))
                return false;
        if (!w.Raw("\r\n", 2))
            return false;
    }
    const QByteArray model = quotedModelName(modelName);
    return writeLines(w, {"", "[Strings]", "MFR=\"EDID Override\""}) && w.Raw("MODEL=\"", 7) &&
           w.Raw(model.constData(), model.size()) && w.Raw("\"\r\n", 3);
}

} // namespace

// Q_INIT_RESOURCE declares its function in the enclosing namespace, so this
// stays at file scope.
static int registerInstallerTemplate()
{
    Q_INIT_RESOURCE(InstallerTemplate);
    return 0;
}
static const int installerTemplateRegistered = registerInstallerTemplate();

// State of one reader's run, shared by its TakeBlock calls. stored says that at least one block
// reached the working buffer and is also the reader's result; baseTaken says that block 0 came
// from this file, so its own extension count stands.
struct EDIDClass::Attempt {
    bool stored = false;
    bool baseTaken = false;
};

// The entries are in the order of the format numbers 1..6 that SaveFile takes.
const char *EDIDClass::SaveFileFilter()
{
    return "BIN File (*.bin);;DAT File (*.dat);;INF File (*.inf);;TXT File (*.txt);;CSV File (*.csv);;EXE File (*.exe)";
}

// The filter only narrows the dialog; LoadFile finds the form from the content, not from the
// extension.
const char *EDIDClass::LoadFileFilter()
{
    return "EDID Files (*.bin *.dat *.inf);;TXT Files (*.txt);;CSV Files (*.csv);;EXE Files (*.exe);;All Files (*.*)";
}

// Gives an empty array when the resource cannot be opened, which the size check in WriteBody turns
// into a failed save.
QByteArray EDIDClass::InstallerTemplate()
{
    (void)installerTemplateRegistered;
    QFile file(QStringLiteral(":/edid/installer-template.exe"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool EDIDClass::SaveFile(const QString &path, int format, const char *modelName)
{
    if (format < 1 || format > 6)
        return false;
    // The old file is replaced only once the whole form is written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!WriteFile(&file, format, modelName)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool EDIDClass::WriteFile(QIODevice *file, int format, const char *modelName)
{
    if (!file || format < 1 || format > 6)
        return false;
    // The order matters: Build zeroes the checksums, identity.Write then changes bytes they cover,
    // and only after that can they be computed and the buffer compared with reference.
    Build();
    identity.Write(working.get());
    UpdateChecksums();
    const bool changed = modified || std::memcmp(working.get(), reference.get(), BufferSize) != 0 ||
                         !identity.Equals(referenceIdentity);
    // An unchanged document is saved from the pristine bytes, not from what Build made of the
    // lists.
    uchar *source = changed ? working.get() : pristine.get();
    uchar out[BufferSize];
    std::memcpy(out, source, BufferSize);
    // A header-less block 0 comes from a failed or extension-only import;
    // writing it would end as a broken EDID on a display.
    if (!hasHeader(out))
        return false;

    // n reaches up to the last block with a nonzero tag, so gaps are kept: with blocks 1 and 3 in
    // use and block 2 empty, n is 4.
    int n = 1;
    for (int i = 1; i < BlockCount; ++i)
        if (out[i * BlockSize] != 0)
            n = i + 1;
    // Byte 126 must not count a trailing block that is not written.
    if (out[extensionCountOffset] > n - 1) {
        // The checksum rises by as much as the count falls, which keeps the block's sum. With a
        // count of 3 and n = 2, the count becomes 1 and the checksum grows by 2. This line needs
        // the old count, so it comes first.
        out[checksumOffset] = uchar(out[checksumOffset] + out[extensionCountOffset] - (n - 1));
        out[extensionCountOffset] = uchar(n - 1);
    }
    const bool driverForm = format == 3 || format == 6;
    // When the identity reports extensions but the count is now 0, the driver forms carry an empty
    // CEA block as block 1. The count goes up by one and the checksum down by one, so block 0
    // still adds up. The branch requires changed, so out is a copy of working, and copying two
    // blocks back keeps the document equal to the file.
    if (driverForm && changed && out[extensionCountOffset] == 0 && identity.GetExtensionCount() != 0) {
        n += 1;
        out[extensionCountOffset] = uchar(out[extensionCountOffset] + 1);
        out[checksumOffset] = uchar(out[checksumOffset] - 1);
        extensionList->WriteEmptyCEABlock(out + BlockSize, BlockSize);
        std::memcpy(working.get(), out, 2 * BlockSize);
    }
    return WriteBody(file, format, modelName, out, n);
}

bool EDIDClass::WriteBody(QIODevice *file, int format, const char *modelName, const uchar *out, int n)
{
    using Body = bool (*)(FormWriter &, const uchar *, int, const char *);
    // Indexed by format number. Formats 3 and 6 return before the lookup, and must, since slot 3
    // is null and there is no slot 6; WriteFile has already refused numbers outside 1..6.
    static constexpr Body plainForms[] = {nullptr, writeBinary, writeTable, nullptr, writeHexText, writeCsv};
    FormWriter w(file);
    if (format == 3) {
        char id[256];
        identity.GetID(id, int(sizeof id));
        return writeInf(w, out, n, modelName, id);
    }
    if (format == 6) {
        QByteArray copy = InstallerTemplate();
        if (copy.size() != installerTemplateSize || !PatchInstaller(copy, installerName.get(), identity, out, n))
            return false;
        return w.Raw(copy.constData(), copy.size());
    }
    return plainForms[format](w, out, n, modelName);
}

// Each search starts behind the previous hit, so the template must hold the name placeholder, the
// marker and the EDID header in that order. All three places and the room for n blocks are checked
// before the first byte changes, so a false result leaves copy as it was.
bool EDIDClass::PatchInstaller(QByteArray &copy, const char *name, const PropertiesClass &identity,
                               const uchar *blocks, int n)
{
    const int placeholder = findBytes(copy, 0, installerPlaceholder, int(sizeof installerPlaceholder));
    if (placeholder < 0 || placeholder + installerNameField > copy.size())
        return false;
    const int marker = findBytes(copy, placeholder + 1, installerMarker, int(sizeof installerMarker));
    if (marker < 0)
        return false;
    const int area = findBytes(copy, marker + 1, edidHeader, int(sizeof edidHeader));
    if (area < 0 || n < 1 || n > BlockCount || area + n * BlockSize > copy.size())
        return false;
    char field[installerNameField] = {};
    // Cuts the name to 15 characters plus the zero. Only the text and its zero are copied, so "AB"
    // overwrites three bytes and the rest of the field stays.
    std::snprintf(field, sizeof field, "%s", name ? name : "");
    std::memcpy(copy.data() + placeholder, field, std::strlen(field) + 1);
    uchar id[4];
    // If the identity cannot be encoded, the marker bytes stay and the patch still succeeds.
    if (identity.EncodeID(id))
        std::memcpy(copy.data() + marker, id, sizeof id);
    std::memcpy(copy.data() + area, blocks, size_t(n) * BlockSize);
    return true;
}

void EDIDClass::TakeIdentity(const uchar *block0, bool takeIdentity)
{
    // Reads into a copy of the current identity, so that without takeIdentity the member changes
    // only through TakeSettings.
    PropertiesClass loaded = identity;
    loaded.Read(block0);
    loaded.ResetDescriptorFlags();
    if (takeIdentity)
        identity = loaded;
    else
        identity.TakeSettings(loaded);
}

// Stores one complete block. A block 0 without the EDID header is refused before anything is
// written, so an attempt that stored nothing leaves the buffer intact for the next reader.
bool EDIDClass::TakeBlock(Attempt &attempt, int index, const uchar *block, bool takeIdentity)
{
    uchar *w = working.get();
    if (index == 0) {
        if (!hasHeader(block))
            return false;
        if (takeIdentity)
            std::memcpy(w, block, BlockSize);
        else
            std::memcpy(w + keptIdentityBytes, block + keptIdentityBytes, BlockSize - keptIdentityBytes);
        // The first block stored in an attempt clears blocks 1..7, so old extensions do not mix
        // with the new ones. Later blocks must not clear again, or they would wipe those already
        // taken.
        if (!attempt.stored)
            std::memset(w + BlockSize, 0, BufferSize - BlockSize);
        TakeIdentity(block, takeIdentity);
        attempt.baseTaken = true;
    } else {
        // Without a block 0 from this file the count grows to the highest index seen: blocks 1 and
        // 3 alone give 3. If block 0 arrives later, its own byte 126 replaces this value.
        if (!attempt.baseTaken && w[extensionCountOffset] < index)
            w[extensionCountOffset] = uchar(index);
        if (!attempt.stored)
            std::memset(w + BlockSize, 0, BufferSize - BlockSize);
        std::memcpy(w + index * BlockSize, block, BlockSize);
    }
    attempt.stored = true;
    return true;
}

bool EDIDClass::LoadFile(const QString &path, bool takeIdentity)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return LoadFile(&file, takeIdentity);
}

bool EDIDClass::LoadFile(QIODevice *file, bool takeIdentity)
{
    if (!file || !file->isReadable())
        return false;
    // Brings the lists' edits into the buffer first, because Parse later rereads all of it,
    // including bytes the import did not replace. The count is then zeroed so that TakeBlock
    // counts only imported extensions.
    Build();
    working[extensionCountOffset] = 0;
    bool found = false;
    // Every reader goes back to the start of the file and returns false only if it stored nothing,
    // so the attempts can follow one another.
    for (const char *pattern : loadPatterns)
        if ((found = ReadPattern(file, takeIdentity, pattern)))
            break;
    if (!found)
        found = ReadInf(file, takeIdentity) || ReadInstaller(file, takeIdentity);
    if (!found)
        return false;
    // Has to come before Parse, so that the lists are filled from the adjusted bytes.
    Normalize(working.get());
    Parse();
    return true;
}

// Adjusts a loaded EDID in place and leaves the checksums stale; WriteFile computes them anew.
// Without a header nothing is touched.
bool EDIDClass::Normalize(uchar *edid)
{
    if (!hasHeader(edid))
        return false;
    // Clears the serial number.
    std::memset(edid + 12, 0, 4);
    // Version 1.4 stays; any other becomes 1.3. For a digital input the low bits of byte 20 are
    // cleared then, so 0x81 becomes 0x80, while an analog value is kept.
    if (!(edid[18] == 1 && edid[19] == 4)) {
        edid[18] = 1;
        edid[19] = 3;
        if (edid[20] & 0x80)
            edid[20] = 0x80;
    }
    edid[24] |= 0x02;
    const uchar *block1 = edid + BlockSize;
    // A lone CEA block with nothing but zeros in bytes 2..126 counts as no extension. Its checksum
    // is left out of the test, and only the count changes, not the block.
    if (edid[extensionCountOffset] == 1 && block1[0] == 0x02 && block1[1] == 0x03) {
        bool empty = true;
        for (int i = 2; i < checksumOffset && empty; ++i)
            empty = block1[i] == 0;
        if (empty)
            edid[extensionCountOffset] = 0;
    }
    return true;
}

// Runs the pattern one letter at a time, with q as the fill of the current block and i as its
// index. The first command that fails ends the run; blocks stored by then still make it a success,
// and a partly filled block is dropped.
bool EDIDClass::ReadPattern(QIODevice *file, bool takeIdentity, const char *pattern)
{
    EdidFileCursor cursor(file);
    if (!pattern || !cursor.Rewind())
        return false;
    Attempt attempt;
    uchar block[BlockSize];
    int q = 0;
    int i = 0;
    const char *group = pattern;
    char line[lineBufferSize];
    for (const char *command = pattern; *command; ++command) {
        quint32 v = 0;
        bool go = true;
        switch (*command) {
        case '(':
            group = command;
            break;
        case ')':
            // Goes back to the opening parenthesis; the loop's increment then steps to the first
            // command of the group.
            command = group;
            break;
        case 'b':
            // Takes whole blocks only: a 200-byte file gives one block, and its last 72 bytes are
            // ignored.
            go = cursor.Read(block + q, BlockSize - q) == BlockSize - q;
            if (go)
                q = BlockSize;
            break;
        case 'c':
            go = cursor.Get() >= 0;
            break;
        case 'h':
            go = cursor.ScanHex(&v, 2);
            if (go)
                block[q++] = uchar(v);
            break;
        case 'l':
            go = cursor.ReadLine(line, int(sizeof line));
            break;
        case 'o':
            // The printed offset must agree with the fill of the block and may not go backwards.
            // At a block start it may skip ahead: 0x100 while i is 1 sets i to 2. qMin limits the
            // value before the cast to int, and block 8 or above then fails.
            go = cursor.ScanHex(&v) && int(v % BlockSize) == q && v / BlockSize >= quint32(i);
            if (go && q == 0)
                i = int(qMin<quint32>(v / BlockSize, BlockCount));
            go = go && i < BlockCount;
            break;
        case 's':
            go = cursor.ScanWord(lineBufferSize - 1);
            break;
        case 'x':
            go = cursor.ScanHex(&v) && v <= 255;
            if (go)
                block[q++] = uchar(v);
            break;
        default:
            go = false;
            break;
        }
        if (!go)
            return attempt.stored;
        // Tested after every command, since ten-byte rows can complete a block in mid-row; q is
        // therefore below 128 whenever a byte is stored.
        if (q == BlockSize) {
            if (!TakeBlock(attempt, i, block, takeIdentity))
                return attempt.stored;
            q = 0;
            if (++i >= BlockCount)
                return attempt.stored;
        }
    }
    return attempt.stored;
}

bool EDIDClass::ReadInf(QIODevice *file, bool takeIdentity)
{
    EdidFileCursor cursor(file);
    if (!cursor.Rewind())
        return false;
    Attempt attempt;
    char line[infLineSize];
    int length = 0;
    while (cursor.ReadLine(line, int(sizeof line), &length)) {
        // The length makes the search cover the whole line, even past a zero byte. Text from
        // writeInf never has 0x7F, because quotedModelName drops it.
        if (std::memchr(line, 0x7F, size_t(length)))
            break;
        // Tokens end at the first zero byte, as a C string would.
        char *save = nullptr;
        const char *const separators = ", \"\r\n";
        // strtok_r merges adjacent separators, so quotes and empty fields vanish: HKR,,DPMS gives
        // HKR and DPMS, and is skipped below for want of more tokens.
        const char *key = strtok_r(line, separators, &save);
        const char *value = key ? strtok_r(nullptr, separators, &save) : nullptr;
        const char *indexText = value ? strtok_r(nullptr, separators, &save) : nullptr;
        const char *flagText = indexText ? strtok_r(nullptr, separators, &save) : nullptr;
        int index = -1;
        quint32 flag = 0;
        if (!flagText || qstricmp(key, "HKR") != 0 || qstricmp(value, "EDID_OVERRIDE") != 0 ||
            !EdidFileCursor::ParseDecimal(indexText, &index) || index < 0 || index >= BlockCount ||
            !EdidFileCursor::ParseHex(flagText, &flag) || flag != 1)
            continue;
        uchar block[BlockSize];
        // Once a line is known as an override it must hold exactly 128 values up to 255. A short,
        // bad or overlong line ends the reading, but blocks from earlier lines are kept.
        for (int k = 0; k < BlockSize; ++k) {
            const char *token = strtok_r(nullptr, separators, &save);
            quint32 byte = 0;
            if (!token || !EdidFileCursor::ParseHex(token, &byte) || byte > 255)
                return attempt.stored;
            block[k] = uchar(byte);
        }
        if (strtok_r(nullptr, separators, &save))
            return attempt.stored;
        if (!TakeBlock(attempt, index, block, takeIdentity))
            return attempt.stored;
    }
    return attempt.stored;
}

// Looks through an executable for the signature with an EDID header directly behind it. Nothing is
// written to the document before both match.
bool EDIDClass::ReadInstaller(QIODevice *file, bool takeIdentity)
{
    if (!file || !file->seek(0))
        return false;
    // The window: the carried tail of the last chunk and the next chunk.
    QByteArray window = file->read(searchChunk);
    if (window.size() < searchCarry || window.at(0) != 'M' || window.at(1) != 'Z')
        return false;
    int p = 0;
    for (;;) {
        // Tests only positions with all 1032 bytes in the window, so the copy below cannot read
        // past its end.
        while (p + searchCarry <= window.size()) {
            const uchar *at = reinterpret_cast<const uchar *>(window.constData()) + p;
            if (std::memcmp(at, installerSignature, sizeof installerSignature) != 0) {
                ++p;
                continue;
            }
            if (!hasHeader(at + sizeof installerSignature)) {
                p += int(sizeof installerSignature);
                continue;
            }
            const uchar *edid = at + sizeof installerSignature;
            if (takeIdentity)
                std::memcpy(working.get(), edid, BufferSize);
            else
                std::memcpy(working.get() + keptIdentityBytes, edid + keptIdentityBytes,
                            BufferSize - keptIdentityBytes);
            // All eight blocks were copied at once, so neither clearing nor counting is needed;
            // only the identity is left to take.
            TakeIdentity(edid, takeIdentity);
            return true;
        }
        // Keeps the last 1032 bytes so that a match across two chunks stays whole, and shifts p by
        // what was dropped. With the first 4096 bytes and no signature, p stops at 3065 and drop
        // is 3064, so the search resumes at 1 in a window of up to 5128 bytes.
        const int drop = window.size() - searchCarry;
        const QByteArray next = file->read(searchChunk);
        if (next.isEmpty())
            return false;
        window = window.right(searchCarry) + next;
        p -= drop;
    }
}

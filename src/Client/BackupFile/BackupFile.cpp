/*
 * Turns a Contents into bytes and back through one QDataStream. The sections carry no tags or
 * field names, so each reader has to take its fields in the order and width its writer put them,
 * and the minimum sizes below follow the same layouts: a changed field touches all three. Lists
 * start with a count that is checked before the loop, nested lists again inside their element.
 * Errors travel in the stream's status; an element is added to a list only while that is Ok, and
 * read() tests it once after the last section before handing anything over.
 */
#include "BackupFile.h"

#include <QBuffer>
#include <QIODevice>
#include <QStringList>

using namespace NET_SDK;

namespace BackupFile {

namespace {

// Smallest stored size of each element, so that a count can be checked
// against what is left before anything is looped over or reserved.
constexpr qint64 IntSize = 4;
// An empty string still stores its 4-byte length.
constexpr qint64 StringMin = 4;
// 80 bytes: 17 ints, the name's length and the 8-byte pixel clock. A minimum above what the writer
// can produce would make readCount refuse good files.
constexpr qint64 ResolutionMin = 17 * IntSize + StringMin + 8;
// 32 bytes: id and role, the lengths of name and password, and 16 one-byte flags.
constexpr qint64 UserMin = 2 * IntSize + 2 * StringMin + 16;
constexpr qint64 InputGroupMin = 2 * IntSize + StringMin;
constexpr qint64 ScreenMin = 7 * IntSize + 8;
// 67 bytes: 13 single ints and the two array counts, the name's length and three one-byte flags.
// The arrays are checked later, in readScreenGroup.
constexpr qint64 ScreenGroupMin = 15 * IntSize + StringMin + 3;
// 49 bytes, for the open windows and for those inside a scene alike, as both go through
// writeWindow.
constexpr qint64 WindowMin = 10 * IntSize + StringMin + 5;
constexpr qint64 SceneMin = 9 * IntSize + StringMin; // index, group, six carried, window count
constexpr qint64 RouteSize = 2 * IntSize;

// The user record's flags in stored order: flag 4 comes last.
constexpr int UserFlagOrder[16] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 4};

qint64 left(QDataStream &in)
{
    return in.device() ? in.device()->bytesAvailable() : 0;
}

// A count the rest of the stream can hold at elementSize bytes an element;
// zero or less reads as an empty list, one beyond the data marks the stream.
int readCount(QDataStream &in, qint64 elementSize)
{
    qint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count <= 0)
        return 0;
    // With 100 bytes left and 49-byte windows a count of 2 passes and 3 marks the stream. This is
    // only an upper bound, because elements can be longer than their minimum, so the loops still
    // test good() on each pass.
    if (qint64(count) > left(in) / elementSize) {
        in.setStatus(QDataStream::ReadCorruptData);
        return 0;
    }
    return count;
}

// Length-prefixed block whose length is checked against the data left; the
// null form (0xFFFFFFFF) reads as empty.
bool readBlock(QDataStream &in, QByteArray &bytes)
{
    quint32 length = 0;
    in >> length;
    bytes.clear();
    // An empty or null block is a success, unless the stream had already failed before or while
    // reading the length.
    if (in.status() != QDataStream::Ok || length == 0xFFFFFFFFu || length == 0)
        return in.status() == QDataStream::Ok;
    if (qint64(length) > left(in)) {
        in.setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    // Allocated only after the length has passed the check, so a damaged prefix cannot ask for
    // gigabytes.
    bytes.resize(int(length));
    if (in.readRawData(bytes.data(), int(length)) != int(length)) {
        in.setStatus(QDataStream::ReadPastEnd);
        bytes.clear();
        return false;
    }
    return true;
}

// Decodes Qt's stored string, a length in bytes followed by UTF-16 units with the high byte first:
// the bytes 00 41 become the letter A. The text is emptied at the start and stays empty on a
// failure.
void readString(QDataStream &in, QString &text)
{
    QByteArray raw;
    text.clear();
    if (!readBlock(in, raw))
        return;
    // A unit takes two bytes, so an odd length cannot belong to a string.
    if (raw.size() % 2) {
        in.setStatus(QDataStream::ReadCorruptData);
        return;
    }
    text.resize(raw.size() / 2);
    for (int i = 0; i < text.size(); ++i)
        text[i] = QChar(ushort((uchar(raw[2 * i]) << 8) | uchar(raw[2 * i + 1])));
}

// Reads a fixed 32 bits and leaves value as it was when the stream has failed, now or earlier.
void readInt(QDataStream &in, int &value)
{
    qint32 v = 0;
    in >> v;
    if (in.status() == QDataStream::Ok)
        value = v;
}

// One byte, where anything but 0 counts as true; a failed stream leaves value unchanged.
void readBool(QDataStream &in, bool &value)
{
    quint8 v = 0;
    in >> v;
    if (in.status() == QDataStream::Ok)
        value = v != 0;
}

// mode is stored after the five flags, apart from the other ints, and readWindow relies on that
// place.
QDataStream &writeWindow(QDataStream &out, const _WINDOW_INFO &w)
{
    out << qint32(w.id) << qint32(w.groupIndex) << qint32(w.layer) << w.name << qint32(w.source) << qint32(w.clip)
        << qint32(w.x) << qint32(w.y) << qint32(w.width) << qint32(w.height) << w.carriedFlag1 << w.maximized
        << w.locked << w.background << w.carriedFlag5 << qint32(w.mode);
    return out;
}

void readWindow(QDataStream &in, _WINDOW_INFO &w)
{
    readInt(in, w.id);
    readInt(in, w.groupIndex);
    readInt(in, w.layer);
    readString(in, w.name);
    readInt(in, w.source);
    readInt(in, w.clip);
    readInt(in, w.x);
    readInt(in, w.y);
    readInt(in, w.width);
    readInt(in, w.height);
    readBool(in, w.carriedFlag1);
    readBool(in, w.maximized);
    readBool(in, w.locked);
    readBool(in, w.background);
    readBool(in, w.carriedFlag5);
    readInt(in, w.mode);
}

bool good(QDataStream &in)
{
    return in.status() == QDataStream::Ok;
}

} // namespace

// Written to the file and compared in read(), both in packed form, so a change that alters the
// packed value makes earlier files come back as VersionMismatch.
QString formatVersionText()
{
    return QStringLiteral("1.0.0.4");
}

qint32 packVersion(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    quint32 packed = 0;
    for (int i = 0; i < 4; ++i) {
        const quint32 part = i < parts.size() ? parts[i].toUInt() : 0;
        // Parts have to stay within 0 to 15 to be told apart: 16 packs as 0 and 17 as 1.
        packed |= (part & 15u) << (8 * (3 - i));
    }
    return qint32(packed);
}

QString unpackVersion(qint32 packed)
{
    return QString::asprintf("V%d.%d.%d.%d", (packed >> 24) & 15, (packed >> 16) & 15, (packed >> 8) & 15, packed & 15);
}

QDataStream &writeDeviceSection(QDataStream &out, const _DEV_INFO &d)
{
    out << qint32(d.machineType) << qint32(d.machineSubType) << d.machineName << d.serialNumber
        << qint32(d.uhdInputCount) << qint32(d.hdInputCount) << qint32(d.uhdOutputCount) << qint32(d.hdOutputCount)
        << qint32(d.fanSpeed) << qint32(d.exctrlBaudRate) << d.splicingFlag << qint32(d.splicingParam1)
        << qint32(d.splicingParam2) << d.lcdText << d.lcdText2;
    return out;
}

// Does not stop at a failure: from there on ints and flags keep their values and strings become
// empty, so the caller must look at the stream's status before using d.
QDataStream &readDeviceSection(QDataStream &in, _DEV_INFO &d)
{
    readInt(in, d.machineType);
    readInt(in, d.machineSubType);
    readString(in, d.machineName);
    readString(in, d.serialNumber);
    readInt(in, d.uhdInputCount);
    readInt(in, d.hdInputCount);
    readInt(in, d.uhdOutputCount);
    readInt(in, d.hdOutputCount);
    readInt(in, d.fanSpeed);
    readInt(in, d.exctrlBaudRate);
    readBool(in, d.splicingFlag);
    readInt(in, d.splicingParam1);
    readInt(in, d.splicingParam2);
    readString(in, d.lcdText);
    readString(in, d.lcdText2);
    return in;
}

QDataStream &writeNetworkSection(QDataStream &out, const _NET_CFG &n)
{
    out << n.ip << n.mac << n.subnetMask << n.gateway << qint32(n.port);
    return out;
}

QDataStream &readNetworkSection(QDataStream &in, _NET_CFG &n)
{
    readString(in, n.ip);
    readString(in, n.mac);
    readString(in, n.subnetMask);
    readString(in, n.gateway);
    readInt(in, n.port);
    return in;
}

QDataStream &writeResolutionList(QDataStream &out, const std::set<_RESOLUTION_INFO> &list)
{
    out << qint32(list.size());
    for (const auto &r : list) {
        out << qint32(r.index) << r.name << qint32(r.timingMode) << qint32(r.hFrontPorch) << qint32(r.vFrontPorch)
            << qint32(r.hBackPorch) << qint32(r.vBackPorch) << qint32(r.hActive) << qint32(r.vActive)
            << qint32(r.hTotal) << qint32(r.vTotal) << qint32(r.hSyncWidth) << qint32(r.hSyncPolarity)
            << qint32(r.vSyncWidth) << qint32(r.vSyncPolarity) << r.pixelClock << qint32(r.refreshRate)
            << qint32(r.dClock) << qint32(r.mClock);
    }
    return out;
}

QDataStream &readResolutionList(QDataStream &in, std::set<_RESOLUTION_INFO> &list)
{
    const int count = readCount(in, ResolutionMin);
    for (int i = 0; i < count && good(in); ++i) {
        _RESOLUTION_INFO r;
        readInt(in, r.index);
        readString(in, r.name);
        // The 13 ints between the name and the pixel clock, in stored order; reordering this list
        // would swap values without any error.
        for (int *field : {&r.timingMode, &r.hFrontPorch, &r.vFrontPorch, &r.hBackPorch, &r.vBackPorch, &r.hActive,
                           &r.vActive, &r.hTotal, &r.vTotal, &r.hSyncWidth, &r.hSyncPolarity, &r.vSyncWidth,
                           &r.vSyncPolarity})
            readInt(in, *field);
        in >> r.pixelClock;
        readInt(in, r.refreshRate);
        readInt(in, r.dClock);
        readInt(in, r.mClock);
        // A record cut short is dropped. Of two records the set takes as equal, the first stays.
        if (good(in))
            list.insert(r);
    }
    return in;
}

QDataStream &writeUserList(QDataStream &out, const std::set<_USER_INFO> &list)
{
    out << qint32(list.size());
    for (const auto &u : list) {
        // The file never carries a password.
        out << qint32(u.id) << u.name << QString(QLatin1String("")) << qint32(u.role);
        // The fifth stored byte is rights[5] and the sixteenth is rights[4]. The reader walks the
        // same table, which keeps the two in step.
        for (int flag : UserFlagOrder)
            out << u.rights[size_t(flag)];
    }
    return out;
}

QDataStream &readUserList(QDataStream &in, std::set<_USER_INFO> &list)
{
    const int count = readCount(in, UserMin);
    for (int i = 0; i < count && good(in); ++i) {
        _USER_INFO u;
        QString password;
        readInt(in, u.id);
        readString(in, u.name);
        // Read only to step past the field, then dropped; it does not reach the user record.
        readString(in, password);
        readInt(in, u.role);
        for (int flag : UserFlagOrder)
            readBool(in, u.rights[size_t(flag)]);
        if (good(in))
            list.insert(u);
    }
    return in;
}

QDataStream &writeInputGroupList(QDataStream &out, const std::set<_INPUT_GROUP_INFO> &list)
{
    out << qint32(list.size());
    for (const auto &g : list) {
        out << qint32(g.index) << g.name << qint32(g.inputPorts.size());
        for (int port : g.inputPorts)
            out << qint32(port);
    }
    return out;
}

QDataStream &readInputGroupList(QDataStream &in, std::set<_INPUT_GROUP_INFO> &list)
{
    const int count = readCount(in, InputGroupMin);
    for (int i = 0; i < count && good(in); ++i) {
        _INPUT_GROUP_INFO g;
        readInt(in, g.index);
        readString(in, g.name);
        // The outer check allowed just 12 bytes a group, so the ports are checked again against
        // what is left at this point.
        const int ports = readCount(in, IntSize);
        for (int p = 0; p < ports && good(in); ++p) {
            int port = -1;
            readInt(in, port);
            if (good(in))
                g.inputPorts.insert(port);
        }
        if (good(in))
            list.insert(g);
    }
    return in;
}

QDataStream &writeScreenGroupList(QDataStream &out, const std::set<_SCREEN_GROUP_INFO> &list)
{
    out << qint32(list.size());
    for (const auto &g : list) {
        out << qint32(g.index) << g.name << g.enabled << qint32(g.carriedInt4) << qint32(g.rows) << qint32(g.columns)
            << qint32(g.logicRows) << qint32(g.logicColumns) << qint32(g.hGap) << qint32(g.vGap)
            << qint32(g.carriedInt11) << qint32(g.splitLayout) << g.carriedFlag13 << qint32(g.resolutionIndex)
            << g.carriedFlag14 << qint32(g.currentScene) << qint32(g.pollingInterval)
            << qint32(g.pollingScenes.size()) << qint32(g.screens.size());
        for (int scene : g.pollingScenes)
            out << qint32(scene);
        for (const auto &s : g.screens)
            out << qint32(s.index) << qint32(s.groupIndex) << qint32(s.outputPort) << qint32(s.x) << qint32(s.y)
                << qint32(s.width) << qint32(s.height) << s.scale;
    }
    return out;
}

// Adds to the lists in g without clearing them, so it needs a fresh record. On a failure g may be
// partly filled, and only the stream's status tells.
QDataStream &readScreenGroup(QDataStream &in, _SCREEN_GROUP_INFO &g)
{
    readInt(in, g.index);
    readString(in, g.name);
    readBool(in, g.enabled);
    for (int *field : {&g.carriedInt4, &g.rows, &g.columns, &g.logicRows, &g.logicColumns, &g.hGap, &g.vGap,
                       &g.carriedInt11, &g.splitLayout})
        readInt(in, *field);
    readBool(in, g.carriedFlag13);
    readInt(in, g.resolutionIndex);
    readBool(in, g.carriedFlag14);
    readInt(in, g.currentScene);
    readInt(in, g.pollingInterval);
    qint32 polling = 0;
    qint32 screens = 0;
    in >> polling >> screens;
    if (!good(in))
        return in;
    // Both arrays must fit in what is left, together.
    const qint64 p = qMax<qint32>(polling, 0);
    // A negative count reads as an empty array, as in readCount.
    const qint64 s = qMax<qint32>(screens, 0);
    // With 40 bytes left, 10 scenes alone or 1 screen alone would fit, but together they need 76.
    // The 64-bit operands keep the products from overflowing.
    if (p * IntSize + s * ScreenMin > left(in)) {
        in.setStatus(QDataStream::ReadCorruptData);
        return in;
    }
    for (qint64 i = 0; i < p && good(in); ++i) {
        int scene = -1;
        readInt(in, scene);
        // Appended rather than put in a set, so the polling order and repeated scenes survive.
        g.pollingScenes.append(scene);
    }
    for (qint64 i = 0; i < s && good(in); ++i) {
        _SCREEN_MAP_INFO screen;
        for (int *field : {&screen.index, &screen.groupIndex, &screen.outputPort, &screen.x, &screen.y,
                           &screen.width, &screen.height})
            readInt(in, *field);
        in >> screen.scale;
        if (good(in))
            g.screens.insert(screen);
    }
    return in;
}

QDataStream &readScreenGroupList(QDataStream &in, std::set<_SCREEN_GROUP_INFO> &list)
{
    const int count = readCount(in, ScreenGroupMin);
    for (int i = 0; i < count && good(in); ++i) {
        _SCREEN_GROUP_INFO g;
        readScreenGroup(in, g);
        if (good(in))
            list.insert(g);
    }
    return in;
}

QDataStream &writeSceneList(QDataStream &out, const std::set<_SCENE_INFO> &list)
{
    out << qint32(list.size());
    for (const auto &s : list) {
        out << qint32(s.index) << s.name << qint32(s.groupIndex);
        // Stored without a count, so changing how many there are changes the file layout and
        // SceneMin.
        for (int v : s.carriedInts)
            out << qint32(v);
        out << qint32(s.windows.size());
        for (const auto &w : s.windows)
            writeWindow(out, w);
    }
    return out;
}

QDataStream &readScene(QDataStream &in, _SCENE_INFO &s)
{
    readInt(in, s.index);
    readString(in, s.name);
    readInt(in, s.groupIndex);
    for (int &v : s.carriedInts)
        readInt(in, v);
    const int count = readCount(in, WindowMin);
    for (int i = 0; i < count && good(in); ++i) {
        _WINDOW_INFO w;
        readWindow(in, w);
        if (good(in))
            s.windows.insert(w);
    }
    return in;
}

QDataStream &readSceneList(QDataStream &in, std::set<_SCENE_INFO> &list)
{
    const int count = readCount(in, SceneMin);
    for (int i = 0; i < count && good(in); ++i) {
        // New for each pass, because readScene only adds windows and would carry over those of the
        // scene before.
        _SCENE_INFO s;
        readScene(in, s);
        if (good(in))
            list.insert(s);
    }
    return in;
}

QDataStream &writeWindowList(QDataStream &out, const std::set<_WINDOW_INFO> &list)
{
    out << qint32(list.size());
    for (const auto &w : list)
        writeWindow(out, w);
    return out;
}

QDataStream &readWindowList(QDataStream &in, std::set<_WINDOW_INFO> &list)
{
    const int count = readCount(in, WindowMin);
    for (int i = 0; i < count && good(in); ++i) {
        _WINDOW_INFO w;
        readWindow(in, w);
        if (good(in))
            list.insert(w);
    }
    return in;
}

// The size goes out twice, as an int here and as the prefix QByteArray writes for itself: three
// bytes of scene data give 3, 3, the bytes, then the route count and its pairs.
QDataStream &writeMatrixTail(QDataStream &out, const QByteArray &sceneData, const QMap<int, int> &routes)
{
    out << qint32(sceneData.size()) << sceneData << qint32(routes.size());
    for (auto it = routes.cbegin(); it != routes.cend(); ++it)
        out << qint32(it.key()) << qint32(it.value());
    return out;
}

QDataStream &readMatrixTail(QDataStream &in, QByteArray &sceneData, QMap<int, int> &routes)
{
    qint32 length = 0;
    in >> length;
    // Null scene data comes back with size 0, which still agrees with the 0 stored in front of it.
    if (!readBlock(in, sceneData))
        return in;
    // The length is stored twice; two that disagree mean a damaged file.
    if (length != sceneData.size()) {
        in.setStatus(QDataStream::ReadCorruptData);
        return in;
    }
    const int count = readCount(in, RouteSize);
    for (int i = 0; i < count && good(in); ++i) {
        int key = 0;
        int value = 0;
        readInt(in, key);
        readInt(in, value);
        // For a repeated key the first pair wins; insert alone would let the last one replace it.
        if (good(in) && !routes.contains(key))
            routes.insert(key, value);
    }
    return in;
}

// Checks the header first, then the sections in the order write() puts them. The file does not
// record which tail it has, so matrix must be the value write() was given.
ReadResult read(const QByteArray &bytes, bool matrix, Contents *contents, qint32 *version)
{
    QBuffer buffer;
    // Done before open, since QBuffer ignores setData on an open buffer.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    // Fixes how strings and byte arrays are encoded whatever Qt is in use, so it has to match the
    // setting in write().
    in.setVersion(StreamVersion);

    qint32 signature = 0;
    in >> signature;
    // Input shorter than four bytes ends here too, and *version keeps what the caller had in it.
    if (in.status() != QDataStream::Ok || signature != Signature)
        return ReadResult::NotBackup;
    qint32 fileVersion = 0;
    in >> fileVersion;
    // Set before the status is tested, so a file that ends inside its version field leaves 0 here
    // and returns Damaged.
    if (version)
        *version = fileVersion;
    if (in.status() != QDataStream::Ok)
        return ReadResult::Damaged;
    // An exact match: older and newer files are both turned away before their sections are parsed
    // with this layout.
    if (fileVersion != packVersion(formatVersionText()))
        return ReadResult::VersionMismatch;

    Contents c;
    // Every section must read whole: a stream that ran short or met a
    // count beyond its data stops here, before anything is used.
    readDeviceSection(in, c.dev);
    readNetworkSection(in, c.net);
    readResolutionList(in, c.resolutions);
    readUserList(in, c.users);
    readInputGroupList(in, c.inputGroups);
    readScreenGroupList(in, c.screenGroups);
    readSceneList(in, c.scenes);
    if (matrix)
        readMatrixTail(in, c.sceneData, c.routes);
    else
        readWindowList(in, c.windows);
    // One test is enough for all the sections, because the stream keeps its first error through
    // later reads.
    if (!good(in))
        return ReadResult::Damaged;
    // Moved out only after a full read, so with the other results the caller's contents are
    // untouched. A null pointer makes the call a mere check of the file.
    if (contents)
        *contents = std::move(c);
    return ReadResult::Ok;
}

QByteArray write(const Contents &c, bool matrix)
{
    QByteArray bytes;
    // Writes straight into bytes, which is declared first so that it outlives the buffer.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    out.setVersion(StreamVersion);
    out << Signature << packVersion(formatVersionText());
    writeDeviceSection(out, c.dev);
    writeNetworkSection(out, c.net);
    writeResolutionList(out, c.resolutions);
    writeUserList(out, c.users);
    writeInputGroupList(out, c.inputGroups);
    writeScreenGroupList(out, c.screenGroups);
    writeSceneList(out, c.scenes);
    if (matrix)
        writeMatrixTail(out, c.sceneData, c.routes);
    else
        writeWindowList(out, c.windows);
    buffer.close();
    return bytes;
}

} // namespace BackupFile

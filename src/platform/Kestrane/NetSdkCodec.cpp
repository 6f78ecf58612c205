/*
 * Converts device records to CBOR maps and back. Each record type has one visit function listing
 * its keys, members and bounds; run with Writer it fills a map, run with Reader it fills the
 * record, so both directions agree on the keys. KR_CODEC wraps this into the public toCbor and
 * fromCbor pair. Reading stops at the first bad value, when earlier fields may already be stored,
 * so a caller that must keep its old data decodes into a temporary record.
 */
#include "NetSdkCodec.h"

#include <QtMath>

#include <cmath>

using namespace NET_SDK;

namespace {

// 1048576 either way: differences such as right minus left of a rectangle stay far inside the int
// range.
constexpr qint64 Coord = 1 << 20; // bound for pixel coordinates and sizes

// The writing side of visit. Its field overloads mirror those of Reader, so a member type new to
// the records needs an overload in both classes.
class Writer
{
public:
    QCborMap map;

    // The bounds are accepted only so that the call matches Reader's, and are ignored: an
    // out-of-range value is written as it is and refused when read back.
    void field(const char *key, const int &v, qint64 = 0, qint64 = 0) { map.insert(QLatin1String(key), v); }
    void field(const char *key, const bool &v) { map.insert(QLatin1String(key), v); }
    void field(const char *key, const double &v) { map.insert(QLatin1String(key), v); }
    // Null texts stay null (CBOR null), empty ones stay empty.
    void field(const char *key, const QString &v)
    {
        map.insert(QLatin1String(key), v.isNull() ? QCborValue(nullptr) : QCborValue(v));
    }
    // Written as 0xAARRGGBB in 64 bits, because an opaque colour exceeds INT_MAX: opaque red is
    // 0xffff0000, or 4294901760.
    void field(const char *key, const QColor &v) { map.insert(QLatin1String(key), qint64(v.rgba())); }
    void field(const char *key, const QFont &v) { map.insert(QLatin1String(key), v.toString()); }
    void field(const char *key, const QRect &v)
    {
        // QRect edges are inclusive, so a 1920 x 1080 rectangle at the origin is written as [0, 0,
        // 1919, 1079]. Reader rebuilds it from the two corners, not from a size.
        map.insert(QLatin1String(key), QCborArray{v.left(), v.top(), v.right(), v.bottom()});
    }
    void field(const char *key, const QList<int> &v) { plainArray(key, v); }
    void field(const char *key, const std::set<int> &v) { plainArray(key, v); }
    template<size_t N, typename E>
    void field(const char *key, const std::array<E, N> &v) { plainArray(key, v); }
    void field(const char *key, const QMap<int, int> &v)
    {
        // An array of [key, value] pairs in ascending key order; the keys stay integers instead of
        // becoming text.
        QCborArray a;
        for (auto it = v.cbegin(); it != v.cend(); ++it)
            a.append(QCborArray{it.key(), it.value()});
        map.insert(QLatin1String(key), a);
    }
    // Sets of records. For std::set<int> the plain overload above wins, since a non-template match
    // is preferred, and the numbers go out as a flat array.
    template<typename T>
    void field(const char *key, const std::set<T> &v) { map.insert(QLatin1String(key), NetSdkCodec::toCborArray(v)); }

private:
    // A collection of plain values (ints, bools) as one array.
    template<typename C>
    void plainArray(const char *key, const C &values)
    {
        QCborArray a;
        for (const auto &e : values)
            a.append(e);
        map.insert(QLatin1String(key), a);
    }
};

// The reading side of visit. Once ok is false, take refuses each later key, so visit can run to
// its end without checks between fields. The map is held by reference and must outlive the Reader.
class Reader
{
public:
    explicit Reader(const QCborMap &m) : map(m) {}
    const QCborMap &map;
    bool ok = true;

    // Absent keys keep the target's value.
    bool take(const char *key, QCborValue &out)
    {
        if (!ok)
            return false;
        // Only a missing key counts as absent. A key present with null is passed on, and an int or
        // bool field then fails the record, while a text field becomes a null string.
        out = map.value(QLatin1String(key));
        return !out.isUndefined();
    }

    // Without explicit bounds the field takes the full int range.
    void field(const char *key, int &v, qint64 min = INT_MIN, qint64 max = INT_MAX)
    {
        QCborValue c;
        if (take(key, c))
            ok = NetSdkCodec::readInt(c, v, min, max);
    }
    void field(const char *key, bool &v)
    {
        QCborValue c;
        if (take(key, c))
            ok = NetSdkCodec::readBool(c, v);
    }
    void field(const char *key, double &v)
    {
        QCborValue c;
        if (!take(key, c))
            return;
        // A whole number may arrive as a CBOR integer, so 60 is read as 60.0. NaN and infinity are
        // refused, as they would spoil later arithmetic and comparisons.
        if (c.isInteger())
            v = double(c.toInteger());
        else if (c.isDouble() && std::isfinite(c.toDouble()))
            v = c.toDouble();
        else
            ok = false;
    }
    void field(const char *key, QString &v)
    {
        QCborValue c;
        if (!take(key, c))
            return;
        // Counterpart of Writer's null handling: null becomes a null string, whereas readText
        // returns an empty string that is not null.
        if (c.isNull())
            v = QString();
        else
            ok = NetSdkCodec::readText(c, v);
    }
    void field(const char *key, QColor &v)
    {
        QCborValue c;
        if (!take(key, c))
            return;
        // The range is tested in 64 bits before the cast to QRgb, which would silently drop higher
        // bits.
        if (!c.isInteger() || c.toInteger() < 0 || c.toInteger() > 0xffffffffLL) {
            ok = false;
            return;
        }
        // fromRgba keeps the alpha byte; constructing a QColor from a QRgb would make it opaque.
        v = QColor::fromRgba(QRgb(c.toInteger()));
    }
    void field(const char *key, QFont &v)
    {
        QCborValue c;
        if (!take(key, c))
            return;
        // The length is limited before fromString has to parse the text.
        if (!c.isString() || c.toString().size() > 1024) {
            ok = false;
            return;
        }
        QString description = c.toString();
        // A peer without a GUI font database (a console device) sends fonts
        // with an empty family, which QFont::fromString refuses.
        if (description.startsWith(QLatin1Char(','))) {
            const QString family = QFont().family();
            description.prepend(family.isEmpty() ? QStringLiteral("Sans Serif") : family);
        }
        // Parsed into a temporary, so a refused description leaves the target font alone.
        QFont font;
        if (!font.fromString(description)) {
            ok = false;
            return;
        }
        v = font;
    }
    void field(const char *key, QRect &v)
    {
        QCborValue c;
        if (!take(key, c))
            return;
        const QCborArray a = c.toArray();
        // The corners are gathered here first; the target changes only when all four numbers are
        // in range. Right may be less than left, as in the null QRect, which is written as [0, 0,
        // -1, -1].
        int p[4] = {0, 0, 0, 0};
        if (!c.isArray() || a.size() != 4) {
            ok = false;
            return;
        }
        for (int i = 0; i < 4 && ok; ++i)
            ok = NetSdkCodec::readInt(a.at(i), p[i], -Coord, Coord);
        if (ok)
            v = QRect(QPoint(p[0], p[1]), QPoint(p[2], p[3]));
    }
    void field(const char *key, QList<int> &v)
    {
        QCborValue c;
        if (take(key, c))
            ok = NetSdkCodec::readIntList(c, v);
    }
    void field(const char *key, std::set<int> &v)
    {
        QCborValue c;
        QList<int> list;
        // The assignment inside the condition is intended: it records the failure in ok and also
        // guards the copy. Repeated numbers collapse in the set.
        if (take(key, c) && (ok = NetSdkCodec::readIntList(c, list)))
            v = std::set<int>(list.cbegin(), list.cend());
    }
    // Fixed-size arrays take exactly their number of elements.
    template<size_t N, typename E>
    void field(const char *key, std::array<E, N> &v)
    {
        QCborValue c;
        if (!take(key, c))
            return;
        const QCborArray a = c.toArray();
        // A shorter or longer array fails the record instead of being padded or cut.
        if (!c.isArray() || a.size() != qsizetype(N)) {
            ok = false;
            return;
        }
        // Elements are stored in place, so those before a bad one have already changed when ok
        // turns false.
        for (size_t i = 0; i < N && ok; ++i)
            ok = readElement(a.at(qsizetype(i)), v[i]);
    }
    void field(const char *key, QMap<int, int> &v)
    {
        QCborValue c;
        if (!take(key, c))
            return;
        const QCborArray a = c.toArray();
        // The isArray test is needed on its own: toArray gives an empty array for other types,
        // which would pass the size limit and clear the map.
        if (!c.isArray() || a.size() > NetSdkCodec::MaxItems) {
            ok = false;
            return;
        }
        QMap<int, int> result;
        for (const QCborValue &pair : a) {
            const QCborArray p = pair.toArray();
            int k = 0;
            int val = 0;
            if (!pair.isArray() || p.size() != 2 || !NetSdkCodec::readInt(p.at(0), k)
                || !NetSdkCodec::readInt(p.at(1), val)) {
                ok = false;
                return;
            }
            // For a repeated key the last pair wins: [[1, 5], [1, 7]] gives 1 -> 7.
            result.insert(k, val);
        }
        v = result;
    }
    template<typename T>
    void field(const char *key, std::set<T> &v)
    {
        QCborValue c;
        if (take(key, c))
            ok = NetSdkCodec::fromCborArray(c, v);
    }

private:
    // The overload is picked by the array's element type, with no conversion between them: true is
    // not taken for 1, nor 1 for true.
    static bool readElement(const QCborValue &c, bool &out) { return NetSdkCodec::readBool(c, out); }
    static bool readElement(const QCborValue &c, int &out) { return NetSdkCodec::readInt(c, out); }
};

// One list of fields per record, shared by writing and reading.

template<typename V>
void visit(V &v, _WINDOW_INFO &r)
{
    // Ids and indexes may be -1 but nothing lower, so code using one as a position must test for
    // -1 first.
    v.field("id", r.id, -1, INT_MAX);
    v.field("groupIndex", r.groupIndex, -1, INT_MAX);
    v.field("layer", r.layer, -1, INT_MAX);
    v.field("name", r.name);
    v.field("source", r.source, -1, INT_MAX);
    v.field("clip", r.clip, -1, INT_MAX);
    // A position may be negative, a size may not. The sum of x and width is not checked against
    // any wall size.
    v.field("x", r.x, -Coord, Coord);
    v.field("y", r.y, -Coord, Coord);
    v.field("width", r.width, 0, Coord);
    v.field("height", r.height, 0, Coord);
    v.field("carriedFlag1", r.carriedFlag1);
    v.field("maximized", r.maximized);
    v.field("locked", r.locked);
    v.field("background", r.background);
    v.field("carriedFlag5", r.carriedFlag5);
    v.field("mode", r.mode);
}

template<typename V>
void visit(V &v, _SCREEN_MAP_INFO &r)
{
    v.field("index", r.index, -1, INT_MAX);
    v.field("groupIndex", r.groupIndex, -1, INT_MAX);
    v.field("outputPort", r.outputPort, -1, INT_MAX);
    v.field("x", r.x, -Coord, Coord);
    v.field("y", r.y, -Coord, Coord);
    v.field("width", r.width, 0, Coord);
    v.field("height", r.height, 0, Coord);
    v.field("scale", r.scale);
}

template<typename V>
void visit(V &v, _SCREEN_GROUP_INFO &r)
{
    v.field("index", r.index, -1, INT_MAX);
    v.field("name", r.name);
    v.field("enabled", r.enabled);
    v.field("carriedInt4", r.carriedInt4);
    // Each dimension is bounded by itself. At the limit, rows times columns is 1048576, which
    // still fits an int.
    v.field("rows", r.rows, 0, 1024);
    v.field("columns", r.columns, 0, 1024);
    v.field("logicRows", r.logicRows, 0, 1024);
    v.field("logicColumns", r.logicColumns, 0, 1024);
    // Gaps may be negative, unlike the row and column counts.
    v.field("hGap", r.hGap, -Coord, Coord);
    v.field("vGap", r.vGap, -Coord, Coord);
    v.field("carriedInt11", r.carriedInt11);
    v.field("splitLayout", r.splitLayout);
    v.field("carriedFlag13", r.carriedFlag13);
    v.field("carriedFlag14", r.carriedFlag14);
    v.field("currentScene", r.currentScene);
    v.field("pollingInterval", r.pollingInterval);
    v.field("pollingScenes", r.pollingScenes);
    // Collections take no bounds here; the Reader overload for the member's type does the
    // checking, and a failure there fails the whole group.
    v.field("screens", r.screens);
    v.field("resolutionIndex", r.resolutionIndex);
    v.field("carriedWindows20", r.carriedWindows20);
    v.field("carriedWindows21", r.carriedWindows21);
    v.field("carriedWindows22", r.carriedWindows22);
}

template<typename V>
void visit(V &v, _SCREEN_OSD_INFO &r)
{
    v.field("carriedInt1", r.carriedInt1);
    v.field("text", r.text);
    v.field("visible", r.visible);
    v.field("textColor", r.textColor);
    v.field("backgroundColor", r.backgroundColor);
    v.field("font", r.font);
    v.field("carriedInt7", r.carriedInt7);
    v.field("carriedInt8", r.carriedInt8);
    v.field("bitmapWidth", r.bitmapWidth, 0, Coord);
    v.field("bitmapHeight", r.bitmapHeight, 0, Coord);
    v.field("x", r.x, -Coord, Coord);
    v.field("y", r.y, -Coord, Coord);
    v.field("wallWidth", r.wallWidth, 0, Coord);
    v.field("screenHeight", r.screenHeight, 0, Coord);
    // Speeds 0 to 5 pass; a 6 is not clamped but makes the whole record fail.
    v.field("scrollSpeed", r.scrollSpeed, 0, 5);
}

template<typename V>
void visit(V &v, _CARD_PORT_INFO &r)
{
    // Fields listed without bounds are checked for type only, so a port or card number may be
    // negative or beyond the ports present. Code that uses one as an index must check it.
    v.field("portIndex", r.portIndex);
    v.field("cardIndex", r.cardIndex);
    v.field("cardPort", r.cardPort);
    v.field("matrixHidden", r.matrixHidden);
    v.field("cardType", r.cardType);
    v.field("carriedInt6", r.carriedInt6);
    v.field("signalPresent", r.signalPresent);
    v.field("portUsable", r.portUsable);
    v.field("carriedInt9", r.carriedInt9);
    v.field("carriedInt10", r.carriedInt10);
    v.field("carriedInt11", r.carriedInt11);
    v.field("name", r.name);
    v.field("inputWidth", r.inputWidth, 0, Coord);
    v.field("inputHeight", r.inputHeight, 0, Coord);
    v.field("audioInSelected", r.audioInSelected);
    v.field("audioMuted", r.audioMuted);
    v.field("routedInput", r.routedInput);
    v.field("audioSource", r.audioSource);
    v.field("carriedInt19", r.carriedInt19);
    v.field("carriedInt20", r.carriedInt20);
    v.field("defaultName", r.defaultName);
    v.field("carriedText22", r.carriedText22);
    v.field("carriedRect23", r.carriedRect23);
    // The clip edges are bounded one by one; nothing here requires left to be below right or top
    // below bottom.
    v.field("clipLeft", r.clipLeft, -Coord, Coord);
    v.field("clipTop", r.clipTop, -Coord, Coord);
    v.field("clipRight", r.clipRight, -Coord, Coord);
    v.field("clipBottom", r.clipBottom, -Coord, Coord);
    v.field("carriedText28", r.carriedText28);
    v.field("carriedFlag29", r.carriedFlag29);
    v.field("carriedFont30", r.carriedFont30);
    v.field("carriedFlag31", r.carriedFlag31);
    v.field("carriedFlag32", r.carriedFlag32);
    v.field("carriedInt33", r.carriedInt33);
    v.field("carriedInt34", r.carriedInt34);
    v.field("carriedInt35", r.carriedInt35);
    v.field("carriedInt36", r.carriedInt36);
    v.field("carriedColor37", r.carriedColor37);
    v.field("carriedColor38", r.carriedColor38);
    v.field("carriedFlag39", r.carriedFlag39);
    v.field("carriedInt40", r.carriedInt40);
    v.field("carriedFlag41", r.carriedFlag41);
    v.field("carriedInt42", r.carriedInt42);
    v.field("carriedText43", r.carriedText43);
    v.field("ipAddress", r.ipAddress);
}

template<typename V>
void visit(V &v, _CARD_SLOT_INFO &r)
{
    // No slot field has bounds, so a negative slotIndex can pass.
    v.field("slotIndex", r.slotIndex);
    v.field("carriedText2", r.carriedText2);
    v.field("cardType", r.cardType);
    v.field("carriedText4", r.carriedText4);
    v.field("carriedText5", r.carriedText5);
    v.field("carriedText6", r.carriedText6);
}

template<typename V>
void visit(V &v, _USER_INFO &r)
{
    v.field("id", r.id);
    v.field("name", r.name);
    v.field("password", r.password);
    // Accepts -1, 0, 1 and 2; a new role value needs a wider bound here or its users can no longer
    // be read.
    v.field("role", r.role, -1, 2);
    v.field("description", r.description);
    v.field("rights", r.rights);
}

template<typename V>
void visit(V &v, _NET_CFG &r)
{
    v.field("ip", r.ip);
    v.field("mac", r.mac);
    v.field("subnetMask", r.subnetMask);
    v.field("gateway", r.gateway);
    v.field("dns", r.dns);
    v.field("hostName", r.hostName);
    // Port 0 passes and 65536 fails.
    v.field("port", r.port, 0, 65535);
    v.field("serialNumber", r.serialNumber);
    v.field("deviceName", r.deviceName);
    v.field("deviceType", r.deviceType);
}

template<typename V>
void visit(V &v, _DEV_INFO &r)
{
    v.field("machineType", r.machineType);
    v.field("machineSubType", r.machineSubType);
    v.field("machineName", r.machineName);
    v.field("serialNumber", r.serialNumber);
    v.field("fanSpeed", r.fanSpeed);
    v.field("exctrlBaudRate", r.exctrlBaudRate, 0, INT_MAX);
    // These counts cannot be negative or above 4096, which limits the work of loops that run over
    // them; layerCount below has no such bound.
    v.field("hdInputCount", r.hdInputCount, 0, 4096);
    v.field("hdOutputCount", r.hdOutputCount, 0, 4096);
    v.field("uhdInputCount", r.uhdInputCount, 0, 4096);
    v.field("uhdOutputCount", r.uhdOutputCount, 0, 4096);
    v.field("windowCount", r.windowCount, 0, 4096);
    v.field("layerCount", r.layerCount);
    v.field("splicingFlag", r.splicingFlag);
    v.field("splicingParam1", r.splicingParam1);
    v.field("splicingParam2", r.splicingParam2);
    v.field("lcdText", r.lcdText);
    v.field("lcdText2", r.lcdText2);
    v.field("serverVersion", r.serverVersion);
    v.field("hardwareVersion", r.hardwareVersion);
    v.field("mcuVersion", r.mcuVersion);
    v.field("fpgaVersion", r.fpgaVersion);
}

template<typename V>
void visit(V &v, _RESOLUTION_INFO &r)
{
    v.field("index", r.index);
    v.field("name", r.name);
    v.field("timingMode", r.timingMode);
    v.field("hFrontPorch", r.hFrontPorch);
    v.field("vFrontPorch", r.vFrontPorch);
    v.field("hBackPorch", r.hBackPorch);
    v.field("vBackPorch", r.vBackPorch);
    // Active and total sizes are bounded separately and never compared, so a total smaller than
    // its active size is still read.
    v.field("hActive", r.hActive, 0, Coord);
    v.field("vActive", r.vActive, 0, Coord);
    v.field("hTotal", r.hTotal, 0, Coord);
    v.field("vTotal", r.vTotal, 0, Coord);
    v.field("hSyncWidth", r.hSyncWidth);
    // An integer limited to 0 or 1, not a CBOR bool: true is refused.
    v.field("hSyncPolarity", r.hSyncPolarity, 0, 1);
    v.field("vSyncWidth", r.vSyncWidth);
    v.field("vSyncPolarity", r.vSyncPolarity, 0, 1);
    v.field("pixelClock", r.pixelClock);
    v.field("refreshRate", r.refreshRate);
    v.field("dClock", r.dClock);
    v.field("mClock", r.mClock);
}

template<typename V>
void visit(V &v, _SCENE_INFO &r)
{
    // The scene's own index and group are not limited to -1 and up, unlike those of a window.
    v.field("index", r.index);
    v.field("name", r.name);
    v.field("groupIndex", r.groupIndex);
    v.field("carriedInt4", r.carriedInt4);
    v.field("carriedInts", r.carriedInts);
    v.field("windows", r.windows);
    v.field("routes", r.routes);
}

template<typename V>
void visit(V &v, _INPUT_GROUP_INFO &r)
{
    // As in each visit, a new member needs one line here to travel both ways; a map without its
    // key leaves the member's present value.
    v.field("index", r.index);
    v.field("name", r.name);
    v.field("inputPorts", r.inputPorts);
}

template<typename R>
QCborMap write(const R &record)
{
    Writer w;
    // visit takes a non-const record because Reader stores into it. Writer's overloads take const
    // references, which is what makes this cast harmless; one that changed its argument would
    // break callers passing const records.
    visit(w, const_cast<R &>(record)); // the writer only reads
    return w.map;
}

template<typename R>
bool read(const QCborValue &value, R &record)
{
    if (!value.isMap())
        return false;
    // Named, not passed as a temporary, because Reader keeps a reference to it during visit.
    const QCborMap map = value.toMap();
    Reader r(map);
    visit(r, record);
    // Keys that visit does not list are ignored, and an empty map succeeds and leaves the record
    // as it was.
    return r.ok;
}

} // namespace

// Defines both public functions for one record type. A new type needs its visit above, a line
// below and the matching declarations in the class.
#define KR_CODEC(Type)                                                                                   \
    QCborMap NetSdkCodec::toCbor(const Type &record) { return write(record); }                          \
    bool NetSdkCodec::fromCbor(const QCborValue &value, Type &record) { return read(value, record); }

KR_CODEC(_WINDOW_INFO)
KR_CODEC(_SCREEN_MAP_INFO)
KR_CODEC(_SCREEN_GROUP_INFO)
KR_CODEC(_SCREEN_OSD_INFO)
KR_CODEC(_CARD_PORT_INFO)
KR_CODEC(_CARD_SLOT_INFO)
KR_CODEC(_USER_INFO)
KR_CODEC(_NET_CFG)
KR_CODEC(_DEV_INFO)
KR_CODEC(_RESOLUTION_INFO)
KR_CODEC(_SCENE_INFO)
KR_CODEC(_INPUT_GROUP_INFO)

#undef KR_CODEC

bool NetSdkCodec::readInt(const QCborValue &value, int &out, qint64 min, qint64 max)
{
    // A double is refused even when whole: 5.0 does not pass as 5.
    if (!value.isInteger())
        return false;
    const qint64 v = value.toInteger();
    // Tested in 64 bits before narrowing, since 4294967301 would otherwise turn into 5. The int
    // limits hold even if a caller passes wider bounds.
    if (v < min || v > max || v < INT_MIN || v > INT_MAX)
        return false;
    out = int(v);
    return true;
}

bool NetSdkCodec::readBool(const QCborValue &value, bool &out)
{
    if (!value.isBool())
        return false;
    out = value.toBool();
    return true;
}

bool NetSdkCodec::readText(const QCborValue &value, QString &out)
{
    if (!value.isString())
        return false;
    const QString text = value.toString();
    // Counts UTF-16 units, not bytes or visible characters, so a character outside the basic plane
    // counts twice.
    if (text.size() > MaxTextLength)
        return false;
    // An empty text must not come back null, because null stands for CBOR null in these records.
    out = text.isNull() ? QString(QLatin1String("")) : text;
    return true;
}

bool NetSdkCodec::readIntList(const QCborValue &value, QList<int> &out)
{
    if (!value.isArray())
        return false;
    const QCborArray array = value.toArray();
    if (array.size() > MaxItems)
        return false;
    // Collected aside so that one bad item leaves the caller's list untouched.
    QList<int> result;
    result.reserve(int(array.size()));
    for (const QCborValue &item : array) {
        int v = 0;
        if (!readInt(item, v))
            return false;
        result.append(v);
    }
    out = result;
    return true;
}

QCborArray NetSdkCodec::toCborArray(const QList<int> &values)
{
    // Order and repeats are kept. The length is not limited here, but readIntList refuses more
    // than MaxItems.
    QCborArray array;
    for (int v : values)
        array.append(v);
    return array;
}

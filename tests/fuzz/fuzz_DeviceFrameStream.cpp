// The device library's side of the link: a byte stream from the peer cut
// into frames, and the frames applied to the library's cache of the device
// (notifications, and replies as the operations read them). The stream must
// cut into the same frames however its bytes arrive, and a message the cache
// refuses must leave it as it was.

#include "DeviceConfigManage.h"
#include "DeviceLink.h"
#include "DeviceStateCache.h"
#include "FuzzApplication.h"
#include "NetSdkCodec.h"

#include <QCborArray>
#include <QGuiApplication>

#include <functional>

using namespace NET_SDK;

namespace {

// What one way of cutting gives. The end stays NeedMore unless a bad frame stops the cut, and then
// the rest stays empty.
struct Cut
{
    QList<QCborMap> frames;
    DeviceLink::TakeResult end = DeviceLink::TakeResult::NeedMore;
    QByteArray rest;
};

// Feeds the stream in pieces of the given sizes (cycled), as reads deliver it.
Cut cutStream(const QByteArray &stream, const QList<int> &pieces)
{
    Cut cut;
    QByteArray buffer;
    int offset = 0;
    int piece = 0;
    while (offset < stream.size()) {
        const int length = qMin(pieces.at(piece++ % pieces.size()), stream.size() - offset);
        buffer.append(stream.constData() + offset, length);
        offset += length;
        // The loop leaves only on NeedMore or Bad, so it relies on takeFrame() removing each frame
        // it hands out from the buffer. What remains there waits for the next piece.
        for (;;) {
            QCborMap frame;
            QString error;
            const DeviceLink::TakeResult result = DeviceLink::takeFrame(buffer, frame, &error);
            if (result == DeviceLink::TakeResult::NeedMore)
                break;
            if (result == DeviceLink::TakeResult::Bad) {
                if (error.isEmpty())
                    FuzzApplication::finding("a bad frame without a reason");
                // Returns without filling the rest: how many bytes lie in the buffer at a bad
                // frame depends on the piece sizes, so comparing them would report a difference
                // that means nothing. Frames cut before the bad one are kept.
                cut.end = result;
                return cut;
            }
            cut.frames.append(frame);
        }
    }
    cut.rest = buffer;
    return cut;
}

// A small consistent device for the frames to act on: four inputs and four outputs, and two groups
// with two screens and one window each. It is encoded with the codec's own toCbor(), in the form
// applyInitData() reads.
QCborMap initialState()
{
    QCborArray inputs;
    QCborArray outputs;
    for (int i = 0; i < 4; ++i) {
        _CARD_PORT_INFO port;
        port.portIndex = i;
        // Two ports to a card: port 3 becomes card 1, port 1 on that card, and is the only one of
        // the 4K type.
        port.cardIndex = i / 2;
        port.cardPort = i % 2;
        port.cardType = i == 3 ? CARD_TYPE_4K_HDMI : CARD_TYPE_HDMI;
        port.name = QStringLiteral("port %1").arg(i + 1);
        inputs.append(NetSdkCodec::toCbor(port));
        outputs.append(NetSdkCodec::toCbor(port));
    }
    QCborArray groups;
    QCborArray windows;
    for (int g = 0; g < 2; ++g) {
        _SCREEN_GROUP_INFO group;
        group.index = g;
        group.name = QStringLiteral("wall %1").arg(g + 1);
        group.enabled = true;
        for (int s = 0; s < 2; ++s) {
            _SCREEN_MAP_INFO screen;
            screen.index = s;
            screen.groupIndex = g;
            // Gives each screen an output of its own: group 0 takes outputs 0 and 1, group 1 takes
            // 2 and 3. The screens of a group stand side by side, at x 0 and 1920.
            screen.outputPort = g * 2 + s;
            screen.x = s * 1920;
            group.screens.insert(screen);
        }
        groups.append(NetSdkCodec::toCbor(group));
        _WINDOW_INFO window;
        // Both groups hold a window with id 1, so in this state an id without its group does not
        // name one window.
        window.id = 1;
        window.groupIndex = g;
        window.layer = 0;
        window.source = g;
        windows.append(NetSdkCodec::toCbor(window));
    }
    QCborMap init;
    init.insert(QLatin1String("inputs"), inputs);
    init.insert(QLatin1String("outputs"), outputs);
    init.insert(QLatin1String("groups"), groups);
    init.insert(QLatin1String("currentGroup"), 0);
    init.insert(QLatin1String("windows"), windows);
    init.insert(QLatin1String("maxWindowCount"), 16);
    init.insert(QLatin1String("preview"), true);
    return init;
}

// Everything the getters can tell, to see whether a message changed the cache.
QCborMap snapshot(const DeviceStateCache &cache)
{
    QCborMap state;
    state.insert(QLatin1String("inputs"), NetSdkCodec::toCborArray(cache.inputPorts()));
    state.insert(QLatin1String("outputs"), NetSdkCodec::toCborArray(cache.outputPorts()));
    state.insert(QLatin1String("groups"), NetSdkCodec::toCborArray(cache.groups()));
    QCborMap windows;
    // Keyed by group number, so a group that is listed with no windows still leaves an entry, and
    // its coming or going shows in the comparison.
    for (int group : cache.windowGroups())
        windows.insert(group, NetSdkCodec::toCborArray(cache.windows(group)));
    state.insert(QLatin1String("windows"), windows);
    state.insert(QLatin1String("current"), cache.currentGroup());
    state.insert(QLatin1String("max"), cache.maxWindowCount());
    state.insert(QLatin1String("preview"), cache.previewFlag());
    state.insert(QLatin1String("matrix"), cache.isMatrix());
    return state;
}

// Rules that must hold between the cache's lists after a message: each group with a window list is
// a known group, and each window in a list names that group as its own. A group without windows is
// no fault.
void checkCache(const DeviceStateCache &cache)
{
    std::set<int> groups;
    for (const _SCREEN_GROUP_INFO &group : cache.groups())
        groups.insert(group.index);
    for (int group : cache.windowGroups()) {
        if (!groups.count(group)) {
            // The finding's text is fixed, so the numbers that tell the case apart are printed
            // before it.
            std::fprintf(stderr, "windows of group %d, %d groups known\n", group, int(groups.size()));
            FuzzApplication::finding("the cache keeps windows of a group the device does not have");
        }
        for (const _WINDOW_INFO &window : cache.windows(group)) {
            if (window.groupIndex != group)
                FuzzApplication::finding("a group's window list holds a window of another group");
        }
    }
}

using ReplyReader = std::function<bool(DeviceStateCache &, const QCborValue &)>;

// The reply readers of the operations; a reply's id picks one.
const QList<ReplyReader> &replyReaders()
{
    // The position in this list is what a reply's id selects, so inserting or reordering readers
    // changes what existing inputs exercise. With these nine, id 12 gives 12 % 9 = 3, the group
    // list.
    static const QList<ReplyReader> readers = {
        [](DeviceStateCache &c, const QCborValue &v) { return c.applyInitData(v); },
        [](DeviceStateCache &c, const QCborValue &v) { return c.applyPortList(v, true); },
        [](DeviceStateCache &c, const QCborValue &v) { return c.applyPortList(v, false); },
        [](DeviceStateCache &c, const QCborValue &v) { return c.applyGroupList(v); },
        [](DeviceStateCache &c, const QCborValue &v) { return c.applyGroup(v); },
        [](DeviceStateCache &c, const QCborValue &v) { return c.applyInputPort(v); },
        [](DeviceStateCache &c, const QCborValue &v) { return c.applyWindowList(c.currentGroup(), v); },
        [](DeviceStateCache &c, const QCborValue &v) { return c.applyGroupWindows(v, nullptr); },
        [](DeviceStateCache &c, const QCborValue &v) { return c.applyWindowResult(v, nullptr); },
    };
    return readers;
}

// Applies one frame by its "t" field: "ntf" goes to the notification handler, "rep" to one of the
// reply readers. Frames of another type, or with unusable fields, return early without touching
// the cache.
void apply(DeviceStateCache &cache, DeviceConfigManage &device, const QCborMap &frame)
{
    const QString type = frame.value(QLatin1String("t")).toString();
    const QCborMap before = snapshot(cache);
    bool applied = false;
    if (type == QLatin1String("ntf")) {
        const QCborValue event = frame.value(QLatin1String("ev"));
        const QCborValue args = frame.value(QLatin1String("args"));
        // Missing arguments are allowed and reach the cache as an empty map, which is what toMap()
        // gives for an undefined value. Arguments of another kind drop the frame.
        if (!event.isString() || !(args.isMap() || args.isUndefined()))
            return;
        DeviceStateCache::Emitter emitter;
        applied = cache.applyNotification(event.toString(), args.toMap(), &emitter);
        if (applied && !emitter)
            FuzzApplication::finding("a notification was applied without a signal");
        // The signal goes out only once the cache has taken the notification, and on the device
        // object, which is separate from the cache under test.
        if (applied)
            emitter(device);
    } else if (type == QLatin1String("rep")) {
        const QCborValue id = frame.value(QLatin1String("id"));
        // A negative id must be dropped here, because % keeps the sign: -1 % 9 is -1, which is no
        // valid index.
        if (!id.isInteger() || id.toInteger() < 0)
            return;
        const auto &readers = replyReaders();
        // The remainder is taken before the narrowing to int, so even an id beyond the range of
        // int ends up between 0 and 8.
        applied = readers.at(int(id.toInteger() % readers.size()))(cache, frame.value(QLatin1String("res")));
    } else {
        return;
    }
    // Only a refusal is held against the snapshot; an accepted message may change the cache or
    // leave it equal.
    if (!applied && snapshot(cache) != before)
        FuzzApplication::finding("a refused message changed the cache");
    checkCache(cache);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::make<QGuiApplication>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray stream = FuzzApplication::bytes(data, size);
    // The reference cut, with the whole stream in one piece. For an empty stream qMax() keeps the
    // size at 1, and the loop in cutStream() does not run.
    const Cut whole = cutStream(stream, {qMax(1, stream.size())});
    // Piece sizes from the stream itself, so that each input has its own cuts.
    QList<int> pieces;
    // Up to eight sizes from 1 to 7: a byte of 10 gives 1 + 10 % 7 = 4. Pieces this small split a
    // frame at many places.
    for (int i = 0; i < qMin(8, stream.size()); ++i)
        pieces.append(1 + uchar(stream.at(i)) % 7);
    if (pieces.isEmpty())
        pieces.append(1);
    const Cut pieced = cutStream(stream, pieces);
    if (pieced.frames != whole.frames || pieced.end != whole.end || pieced.rest != whole.rest)
        FuzzApplication::finding("the stream cuts into other frames when its bytes arrive in pieces");

    // Static inside the function, so it is built at the first input, when the application object
    // already exists, and then serves every later input. The cache is new each time, so that no
    // input depends on the one before.
    static DeviceConfigManage device;
    DeviceStateCache cache;
    if (!cache.applyInitData(initialState()))
        FuzzApplication::finding("the cache refuses a sound initial state");
    // The frames of the reference cut are enough, since the pieced cut has just been compared with
    // them. They share one cache, so each message meets the state the earlier ones left.
    for (const QCborMap &frame : whole.frames)
        apply(cache, device, frame);
    return 0;
}

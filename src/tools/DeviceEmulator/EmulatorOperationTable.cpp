/*
 * Maps the name of each request to the function that serves it, together with the right and the
 * flags its row states. A handler reads its arguments, answers badArguments() when one is missing
 * or unusable, calls the device model and packs the outcome into a Reply. The handlers here keep
 * nothing between calls: lasting state is in the DeviceModel and in the Session, where hello
 * leaves the nonce that login and verify use up. rows() holds the table, index() maps a name to a
 * position in it, and find() joins the two. Rights and flags are data for the user of a row; the
 * handlers do not look at them.
 */
#include "EmulatorOperationTable.h"

#include "NetSdkCodec.h"
#include "NetSdkRules.h"
// split layouts and the background picture
#include "WallPictureOperations.h"
// subtitle bitmap and input clipping
#include "SubtitleClipOperations.h"

#include <QCborArray>
#include <QHash>
#include <QRandomGenerator>

#include <climits>

using namespace NET_SDK;

namespace {

using Table = EmulatorOperationTable;
using Reply = Table::Reply;
using Session = Table::Session;
using Args = const QCborMap&;
using Result = DeviceModel::Result;

// The default is an empty map and not an undefined value, so an operation with nothing to tell
// still gets a "res" in its reply; EmulatorConnection leaves out an undefined one.
Reply ok(const QCborValue& result = QCborMap())
{
    Reply r;
    r.ok = true;
    r.result = result;
    return r;
}

// Carries text alone: the connection sends it as "err" and adds no "res".
Reply refuse(const QString& error)
{
    Reply r;
    r.ok = false;
    r.error = error;
    return r;
}

// value is built by the caller before this runs, even for a failed result, and is then dropped.
// C++ leaves the evaluation order of arguments open, so a handler whose value depends on the
// change must make the change in a statement of its own first and pass the stored result here.
Reply fromResult(const Result& result, const QCborValue& value = QCborMap())
{
    return result ? ok(value) : refuse(result.error);
}

// The same wording that the connection uses for a request without a usable op or args, so a client
// sees one text for both.
Reply badArguments()
{
    return refuse(QStringLiteral("bad arguments"));
}

// Argument readers: false when the key is absent or has the wrong type or range.
bool argInt(Args args, const char* key, int& out, qint64 min = INT_MIN, qint64 max = INT_MAX)
{
    // The default bounds span the whole int range, so a caller that gives none leaves the range
    // check to the model.
    return NetSdkCodec::readInt(args.value(QLatin1String(key)), out, min, max);
}

bool argBool(Args args, const char* key, bool& out)
{
    return NetSdkCodec::readBool(args.value(QLatin1String(key)), out);
}

bool argText(Args args, const char* key, QString& out)
{
    return NetSdkCodec::readText(args.value(QLatin1String(key)), out);
}

bool argIntList(Args args, const char* key, QList<int>& out)
{
    return NetSdkCodec::readIntList(args.value(QLatin1String(key)), out);
}

// Checks the type and size here. A size equal to maxSize passes: with MaxProofSize, 256 bytes are
// taken and 257 are not. On failure out keeps its old value.
bool argBytes(Args args, const char* key, QByteArray& out, int maxSize)
{
    const QCborValue v = args.value(QLatin1String(key));
    if (!v.isByteArray() || v.toByteArray().size() > maxSize)
        return false;
    out = v.toByteArray();
    return true;
}

template<typename T>
bool argRecord(Args args, const char* key, T& out)
{
    const QCborValue v = args.value(QLatin1String(key));
    // The map test comes first, so an absent key, which reads as undefined, or a list never
    // reaches fromCbor().
    return v.isMap() && NetSdkCodec::fromCbor(v, out);
}

// In bytes. Both login and verify apply it before the proof reaches the model.
constexpr int MaxProofSize = 256;

// The reply W: the window as stored and its group's whole window list.
QCborMap windowReply(const DeviceModel& m, const WINDOW_INFO& window)
{
    // The list belongs to window.groupIndex, so the record passed in decides which group the
    // caller gets to see.
    QCborMap res;
    res.insert(QStringLiteral("window"), NetSdkCodec::toCbor(window));
    res.insert(QStringLiteral("windows"), NetSdkCodec::toCborArray(m.windows(window.groupIndex)));
    return res;
}

// A group and, unless it is gone, its window list.
QCborMap groupReply(const DeviceModel& m, int group, bool withWindows)
{
    // Without windows the key is missing altogether; an empty list would look like a group that
    // exists and has no windows.
    QCborMap res;
    res.insert(QStringLiteral("group"), group);
    if (withWindows)
        res.insert(QStringLiteral("windows"), NetSdkCodec::toCborArray(m.windows(group)));
    return res;
}

// For replies of one field; the key becomes the name the client reads.
QCborMap single(const char* key, const QCborValue& value)
{
    QCborMap res;
    res.insert(QLatin1String(key), value);
    return res;
}

// matrix routing: a routing reply carries every output port as it now stands,
// so the caller's cache holds the new routes without a second request.
QCborMap withRoutes(const DeviceModel& m, QCborMap reply)
{
    // reply is a copy, so the caller's map stays as it was and only the returned one has the ports
    // added.
    reply.insert(QStringLiteral("ports"), NetSdkCodec::toCborArray(m.outputPorts()));
    return reply;
}

// ---------------------------------------------------------------- session

Reply hello(DeviceModel&, Session& session, Args)
{
    // Filled as four 32-bit values from the system's random source, 4 x 4 = 16 bytes; the size and
    // the count in the next statement have to change together.
    QByteArray nonce(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(nonce.data()), 4);
    // A second hello replaces the nonce, so a proof made for the earlier one no longer matches.
    session.nonce = nonce;
    return ok(single("nonce", nonce));
}

Reply login(DeviceModel& m, Session& session, Args args)
{
    // Copied and then cleared before the arguments are even read, so a malformed try uses the
    // nonce up as well.
    const QByteArray nonce = session.nonce;
    session.nonce.clear(); // one try per hello
    QString name;
    QByteArray proof;
    USER_INFO user;
    // A missing name or an oversized proof takes the same way as a wrong password: the same kind
    // of refusal and one more failed proof. The short circuit keeps such a request from the model,
    // and user is filled for the success path alone.
    const Result result = argText(args, "name", name) && argBytes(args, "proof", proof, MaxProofSize)
                              ? m.loginWithProof(name, nonce, proof, &user)
                              : Result::failure(QStringLiteral("login refused"));
    if (!result) {
        // EmulatorConnection::answer() compares this count before and after the call; its growth
        // is what reports a refused proof to the login throttle.
        ++session.failedProofs;
        return refuse(result.error);
    }
    // Set after the model has accepted the proof. From here the connection takes larger frames,
    // receives notifications and has its login timer stopped.
    session.loggedIn = true;
    session.user = user;
    session.failedProofs = 0;
    // Besides the account, the client learns at once whether it talks to a matrix.
    QCborMap res;
    res.insert(QStringLiteral("user"), NetSdkCodec::toCbor(user));
    res.insert(QStringLiteral("matrix"), m.isMatrix());
    return ok(res);
}

// The reply itself is the sign of life; neither the model nor the session is touched.
Reply heartbeat(DeviceModel&, Session&, Args)
{
    return ok();
}

// The password proven against this session's nonce, as at login.
Reply verify(DeviceModel& m, Session& session, Args args)
{
    QString name;
    QByteArray proof;
    // Leaves before the nonce is taken, so unlike in login a malformed request neither uses it up
    // nor counts as a failed proof.
    if (!argText(args, "name", name) || !argBytes(args, "proof", proof, MaxProofSize))
        return badArguments();
    const QByteArray nonce = session.nonce;
    session.nonce.clear();
    // No user record is asked back: the session keeps the account it logged in with.
    const Result result = m.loginWithProof(name, nonce, proof, nullptr);
    // A success leaves the count as it is; setting it back to 0 is done in login.
    if (!result)
        ++session.failedProofs;
    return fromResult(result);
}

// ---------------------------------------------------------------- device data

Reply getNetCfg(DeviceModel& m, Session&, Args)
{
    return ok(NetSdkCodec::toCbor(m.netCfg()));
}

Reply getDevInfo(DeviceModel& m, Session&, Args)
{
    return ok(NetSdkCodec::toCbor(m.devInfo()));
}

Reply getInitData(DeviceModel& m, Session&, Args)
{
    // Everything is read within one handler call, with no turn of the event loop between the
    // parts, so ports, groups, windows and scenes agree with each other. Fetched by separate
    // requests, a change could fall between two of them.
    QCborMap res;
    res.insert(QStringLiteral("inputs"), NetSdkCodec::toCborArray(m.inputPorts()));
    res.insert(QStringLiteral("outputs"), NetSdkCodec::toCborArray(m.outputPorts()));
    res.insert(QStringLiteral("groups"), NetSdkCodec::toCborArray(m.screenGroups()));
    res.insert(QStringLiteral("currentGroup"), m.currentGroupIndex());
    res.insert(QStringLiteral("windows"), NetSdkCodec::toCborArray(m.windows()));
    res.insert(QStringLiteral("maxWindowCount"), m.maxWindowCount());
    res.insert(QStringLiteral("preview"), m.previewFlag());
    res.insert(QStringLiteral("scenes"), NetSdkCodec::toCborArray(m.scenes()));
    res.insert(QStringLiteral("osd"), NetSdkCodec::toCbor(m.osdInfo()));
    res.insert(QStringLiteral("resolutions"), NetSdkCodec::toCborArray(m.resolutions()));
    res.insert(QStringLiteral("standby"), m.isStandby());
    res.insert(QStringLiteral("audioOut"), m.audioOut());
    res.insert(QStringLiteral("advanceCtrlCard"), m.hasAdvanceCtrlCard());
    // scenes: the group whose plan plays
    res.insert(QStringLiteral("pollingGroup"), m.sceneBook().pollingGroup());
    return ok(res);
}

Reply getInputCardPortList(DeviceModel& m, Session&, Args)
{
    return ok(NetSdkCodec::toCborArray(m.inputPorts()));
}

Reply getOutputCardPortList(DeviceModel& m, Session&, Args)
{
    return ok(NetSdkCodec::toCborArray(m.outputPorts()));
}

Reply getScreenGroupInfoList(DeviceModel& m, Session&, Args)
{
    return ok(NetSdkCodec::toCborArray(m.screenGroups()));
}

Reply getSceneInfoList(DeviceModel& m, Session&, Args)
{
    return ok(NetSdkCodec::toCborArray(m.scenes()));
}

Reply getScreenOSDInfo(DeviceModel& m, Session&, Args)
{
    return ok(NetSdkCodec::toCbor(m.osdInfo()));
}

Reply getFreeSceneIndex(DeviceModel& m, Session&, Args)
{
    return ok(single("index", m.freeSceneIndex()));
}

Reply getAudioOut(DeviceModel& m, Session&, Args)
{
    return ok(single("source", m.audioOut()));
}

Reply getWindowInfoList(DeviceModel& m, Session&, Args args)
{
    int group = 0;
    if (!argInt(args, "group", group))
        return badArguments();
    // An index below 0 in the returned record means that there is no such group. The test lets the
    // caller tell a missing group from one without windows.
    if (m.screenGroup(group).index < 0)
        return refuse(QStringLiteral("no such group"));
    return ok(NetSdkCodec::toCborArray(m.windows(group)));
}

// ---------------------------------------------------------------- ports

// Renames an input (or output) port; the reply carries the port as stored.
template<bool Input>
Reply renamePort(DeviceModel& m, Session&, Args args)
{
    // The -1 is a placeholder that never gets to the model, since a failed read returns first. The
    // other handlers preset their numbers in the same way.
    int port = -1;
    QString name;
    if (!argInt(args, "port", port) || !argText(args, "name", name))
        return badArguments();
    // Input is fixed at compile time, so the table gets two functions, one for each direction. The
    // rename runs before the next statement reads the port back.
    const Result result = Input ? m.renameInputPort(port, name) : m.renameOutputPort(port, name);
    return fromResult(result, single("port", NetSdkCodec::toCbor(Input ? m.inputPort(port) : m.outputPort(port))));
}

// The decoder behind an IP card input moved; the reply carries the port as stored.
Reply setIpCardNetCfg(DeviceModel& m, Session&, Args args)
{
    int port = -1;
    QString address;
    if (!argInt(args, "port", port) || !argText(args, "address", address))
        return badArguments();
    // The address is passed on as text; judging its form is left to the model.
    const Result result = m.setIpCardAddress(port, address);
    return fromResult(result, single("port", NetSdkCodec::toCbor(m.inputPort(port))));
}

// ---------------------------------------------------------------- screen groups

Reply setScreenGroupInfo(DeviceModel& m, Session&, Args args)
{
    SCREEN_GROUP_INFO group;
    if (!argRecord(args, "group", group))
        return badArguments();
    const Result result = m.setScreenGroupInfo(group);
    // Looked up by the index the caller sent, after the change, so the reply shows the stored
    // group and not the record from the request.
    return fromResult(result, single("group", NetSdkCodec::toCbor(m.screenGroup(group.index))));
}

// An operation on one group by number; the reply names the group and, unless
// the group is gone, carries its windows.
template<Result (DeviceModel::*Change)(int), bool WithWindows>
Reply groupChange(DeviceModel& m, Session&, Args args)
{
    int group = -1;
    if (!argInt(args, "group", group))
        return badArguments();
    // Change is a template argument, so every row that uses it gets a function of the common
    // handler signature. Deleting a group passes false for WithWindows; selecting or clearing one
    // passes true, and the list then shows the state after the change.
    const Result result = (m.*Change)(group);
    return fromResult(result, groupReply(m, group, WithWindows));
}

Reply reNameScreenGroup(DeviceModel& m, Session&, Args args)
{
    int group = -1;
    QString name;
    if (!argInt(args, "group", group) || !argText(args, "name", name))
        return badArguments();
    return fromResult(m.renameScreenGroup(group, name));
}

Reply setCurrentGroupSplitLayout(DeviceModel& m, Session&, Args args)
{
    int layout = 0;
    if (!argInt(args, "layout", layout))
        return badArguments();
    // Takes no group: the layout goes to whichever group is current on the device when the request
    // runs.
    return fromResult(m.setCurrentGroupSplitLayout(layout));
}

Reply setErrorPortList(DeviceModel& m, Session&, Args args)
{
    QList<int> ports;
    if (!argIntList(args, "ports", ports))
        return badArguments();
    // The caller gets no notification of its own change: the reply tells it.
    const Result result = m.setErrorPortList(ports);
    // Read after the change, so the list already shows the new state of the output ports.
    QCborMap res;
    res.insert(QStringLiteral("ports"), NetSdkCodec::toCborArray(m.outputPorts()));
    return fromResult(result, res);
}

Reply setScreenOSDInfo(DeviceModel& m, Session&, Args args)
{
    SCREEN_OSD_INFO osd;
    if (!argRecord(args, "osd", osd))
        return badArguments();
    return fromResult(m.setScreenOSDInfo(osd));
}

Reply setScreenOSDVisible(DeviceModel& m, Session&, Args args)
{
    bool visible = false;
    bool flag = false;
    // Both values are required. The presets above do not stand in for a missing one, because
    // argBool() fails on an absent key.
    if (!argBool(args, "visible", visible) || !argBool(args, "flag", flag))
        return badArguments();
    return fromResult(m.setScreenOSDVisible(visible, flag));
}

// ---------------------------------------------------------------- windows

// An operation on one window; the reply W shows the window after the change.
template<Result (DeviceModel::*Change)(const WINDOW_INFO&)>
Reply windowChange(DeviceModel& m, Session&, Args args)
{
    WINDOW_INFO window;
    // The whole record must decode, whichever of the window operations this function is
    // instantiated for.
    if (!argRecord(args, "window", window))
        return badArguments();
    const Result result = (m.*Change)(window);
    // The change takes the record as const, so the lookup uses exactly the group and id that were
    // sent. That holds for openWindow too: the new window is found under the id the caller put
    // into the record.
    return fromResult(result, windowReply(m, m.window(window.groupIndex, window.id)));
}

// The reply W of a close shows the window as it was before it closed.
Reply closeWindow(DeviceModel& m, Session&, Args args)
{
    WINDOW_INFO window;
    if (!argRecord(args, "window", window))
        return badArguments();
    // Copied first because the model no longer has the window after the close. The list is still
    // read afterwards, so the reply names the closed window in "window" while "windows" shows what
    // remains.
    const WINDOW_INFO closed = m.window(window.groupIndex, window.id);
    const Result result = m.closeWindow(window);
    return fromResult(result, windowReply(m, closed));
}

Reply setWindowAttribut(DeviceModel& m, Session&, Args args)
{
    WINDOW_INFO window;
    QString name;
    bool value = false;
    if (!argRecord(args, "window", window) || !argText(args, "name", name) || !argBool(args, "value", value))
        return badArguments();
    // Here the name merely has to be text and the value a bool; which attribute names exist is for
    // the model to say.
    const Result result = m.setWindowAttribut(window, name, value);
    return fromResult(result, windowReply(m, m.window(window.groupIndex, window.id)));
}

// ---------------------------------------------------------------- scenes

template<Result (DeviceModel::*Change)(int, const QString&)>
Reply namedScene(DeviceModel& m, Session&, Args args)
{
    int index = -1;
    QString name;
    if (!argInt(args, "index", index) || !argText(args, "name", name))
        return badArguments();
    const Result result = (m.*Change)(index, name);
    // lastChange() describes the latest change, so it is read directly after the call; another
    // scene change in between would put its own data in the reply.
    return fromResult(result, m.sceneBook().lastChange());
}

Reply deleteScene(DeviceModel& m, Session&, Args args)
{
    int index = -1;
    if (!argInt(args, "index", index))
        return badArguments();
    const Result result = m.deleteScene(index);
    return fromResult(result, m.sceneBook().lastChange());
}

// Scene plans: the reply carries what the change told the other clients.
template<Result (DeviceModel::*Change)()>
Reply pollingChange(DeviceModel& m, Session&, Args)
{
    // Has the same shape as plain() below, but answers with the recorded change. clearScene goes
    // through plain() and so answers with an empty map.
    const Result result = (m.*Change)();
    return fromResult(result, m.sceneBook().lastChange());
}

Reply uploadSceneSnap(DeviceModel& m, Session&, Args args)
{
    QString name;
    QByteArray picture;
    // A picture above SceneBook::MaxSnapBytes is refused as a bad argument and does not get to the
    // scene book.
    if (!argText(args, "name", name) || !argBytes(args, "picture", picture, SceneBook::MaxSnapBytes))
        return badArguments();
    return fromResult(m.sceneBook().storeSnapshot(name, picture));
}

// The reply carries the current group's windows as the scene left them.
Reply callScene(DeviceModel& m, Session&, Args args)
{
    int index = -1;
    if (!argInt(args, "index", index))
        return badArguments();
    const Result result = m.callScene(index);
    // Built after the recall, for the group that is current by then.
    const QCborMap reply = groupReply(m, m.currentGroupIndex(), true);
    // matrix routing: the recalled routes as well
    return fromResult(result, m.isMatrix() ? withRoutes(m, reply) : reply);
}

Reply pollingScene(DeviceModel& m, Session&, Args args)
{
    QList<int> scenes;
    int seconds = 0;
    if (!argIntList(args, "scenes", scenes) || !argInt(args, "seconds", seconds))
        return badArguments();
    // Hands on the scene numbers and the seconds as sent; the handler checks their type, and the
    // rules for a plan are the model's.
    const Result result = m.pollingScene(scenes, seconds);
    return fromResult(result, m.sceneBook().lastChange());
}

// An operation without arguments.
template<Result (DeviceModel::*Change)()>
Reply plain(DeviceModel& m, Session&, Args)
{
    // For changes whose success is the whole answer; the reply has an empty map as its result.
    return fromResult((m.*Change)());
}

// ---------------------------------------------------------------- matrix and audio

Reply switchVideo(DeviceModel& m, Session&, Args args)
{
    int input = -1;
    int type = 0;
    QList<int> outputs;
    // type must be present although it is preset to 0, since argInt() fails on an absent key.
    if (!argInt(args, "input", input) || !argInt(args, "type", type) || !argIntList(args, "outputs", outputs))
        return badArguments();
    // matrix audio: kind 2 is the audio area's; the reply carries the ports
    if (type == MATRIX_SWITCH_AUDIO) {
        // Both branches answer with the same "ports" field, so a client updates its port list in
        // one way, whether picture or sound was switched.
        const Result routed = m.audio().route(input, outputs);
        return fromResult(routed, single("ports", NetSdkCodec::toCborArray(m.outputPorts())));
    }
    // matrix routing: the reply carries the routes as they now stand
    const Result routed = m.switchVideo(input, outputs, type);
    // Starts from an empty map, so the ports are the entire reply; callScene adds them to a
    // group's window list instead.
    return fromResult(routed, withRoutes(m, QCborMap()));
}

Reply switchVideoOneByOne(DeviceModel& m, Session&, Args)
{
    const Result routed = m.switchVideoOneByOne();
    return fromResult(routed, withRoutes(m, QCborMap()));
}

Reply setAudioOut(DeviceModel& m, Session&, Args args)
{
    int source = -1;
    bool on = false;
    if (!argInt(args, "source", source) || !argBool(args, "on", on))
        return badArguments();
    // audio output: the reply carries the source as stored
    const Result stored = m.setAudioOut(source, on);
    // Read back after the call, so with on set to false the client still learns which source the
    // device now holds.
    return fromResult(stored, single("source", m.audioOut()));
}

// ---------------------------------------------------------------- device

Reply setPreviewFlag(DeviceModel& m, Session&, Args args)
{
    bool flag = false;
    if (!argBool(args, "flag", flag))
        return badArguments();
    return fromResult(m.setPreviewFlag(flag));
}

Reply setDeviceStatus(DeviceModel& m, Session&, Args args)
{
    int status = -1;
    if (!argInt(args, "status", status))
        return badArguments();
    return fromResult(m.setDeviceStatus(status));
}

Reply setNetCfg(DeviceModel& m, Session&, Args args)
{
    NET_CFG cfg;
    if (!argRecord(args, "cfg", cfg))
        return badArguments();
    // Hands the record to the model and nothing else; the row's MovesDevice flag marks the
    // operation for what has to follow the reply.
    return fromResult(m.setNetCfg(cfg));
}

// The restart itself follows the reply (the row's RestartsDevice).
Reply reboot(DeviceModel&, Session&, Args)
{
    return ok();
}

Reply rebootCtrlCard(DeviceModel& m, Session&, Args)
{
    return fromResult(m.rebootCtrlCard());
}

// ---------------------------------------------------------------- maintenance

constexpr int MaxSendData = 64 * 1024;
// Half of EmulatorConnection::MaxFrameSize (4 of 8 MiB), so a full piece and the CBOR around it
// fit into one frame. Raising it to the frame size would leave no room for the envelope.
constexpr int MaxChunk = 4 * 1024 * 1024;

Reply sendData(DeviceModel& m, Session&, Args args)
{
    QByteArray data;
    if (!argBytes(args, "data", data, MaxSendData))
        return badArguments();
    QByteArray answer;
    // answer is an output of the call and stays empty if nothing is written to it; on a refusal it
    // is dropped with the rest of the value.
    const Result result = m.maintenance().sendData(data, &answer);
    return fromResult(result, single("reply", answer));
}

// Bytes through the device to its external-control port, at the caller's baud rate.
Reply sendDataEx(DeviceModel& m, Session&, Args args)
{
    QByteArray data;
    int baud = 0;
    // A baud rate below 1 stops here as a bad argument. Whether a positive rate suits the port is
    // decided by the external-control area.
    if (!argBytes(args, "data", data, ExternalControlArea::MaxBytes) || !argInt(args, "baud", baud, 1))
        return badArguments();
    return fromResult(m.externalControl().send(data, baud));
}

Reply setRecoverFlag(DeviceModel& m, Session&, Args args)
{
    bool flag = false;
    if (!argBool(args, "flag", flag))
        return badArguments();
    return fromResult(m.maintenance().setRecoverFlag(flag));
}

Reply setSceneInfoList(DeviceModel& m, Session&, Args args)
{
    // Decoded into a std::set, so the records reach the model sorted, and two that compare equal
    // arrive as one.
    std::set<SCENE_INFO> scenes;
    if (!NetSdkCodec::fromCborArray(args.value(QLatin1String("scenes")), scenes))
        return badArguments();
    return fromResult(m.maintenance().setSceneInfoList(scenes));
}

Reply getMatrixStatus(DeviceModel& m, Session&, Args)
{
    QCborMap routes;
    const QMap<int, int> status = m.maintenance().matrixStatus();
    // The keys go out as integers, unlike the text keys of the other replies: entries 1 to 3 and 2
    // to 3 become the CBOR map {1: 3, 2: 3}.
    for (auto it = status.cbegin(); it != status.cend(); ++it)
        routes.insert(it.key(), it.value());
    return ok(single("routes", routes));
}

Reply getInputGroupList(DeviceModel& m, Session&, Args)
{
    return ok(NetSdkCodec::toCborArray(m.maintenance().inputGroups()));
}

Reply addInputGroup(DeviceModel& m, Session&, Args args)
{
    INPUT_GROUP_INFO group;
    if (!argRecord(args, "group", group))
        return badArguments();
    return fromResult(m.maintenance().addInputGroup(group));
}

Reply setInputGroupList(DeviceModel& m, Session&, Args args)
{
    // A set as in setSceneInfoList. This request hands over a whole list, while addInputGroup
    // above passes a single group.
    std::set<INPUT_GROUP_INFO> groups;
    if (!NetSdkCodec::fromCborArray(args.value(QLatin1String("groups")), groups))
        return badArguments();
    return fromResult(m.maintenance().setInputGroupList(groups));
}

// A file in pieces (upload) or the VODA image (vodaUpgrade): offset, data, last.
Reply uploadData(DeviceModel& m, Session&, Args args)
{
    QString name;
    int offset = 0;
    QByteArray data;
    bool last = false;
    // offset has a lower bound of 0, and last must be sent with every piece, not just with the
    // final one.
    if (!argText(args, "name", name) || !argInt(args, "offset", offset, 0) || !argBytes(args, "data", data, MaxChunk)
        || !argBool(args, "last", last))
        return badArguments();
    // The store's name, size and room rules hold for the files pages keep
    // there; the scene data a restore sends is the device's own, as large
    // as its scenes.
    if (name != MaintenanceArea::SceneDataFile) {
        // What counts is where this piece ends: offset 60000 with 6000 bytes reaches 66000, beyond
        // the store's 65536. The sum is made in qint64, because an offset near the top of the int
        // range plus a piece of up to 4 MiB would overflow an int.
        if (const Result room = m.edidStore().checkUpload(name, qint64(offset) + data.size()); !room)
            return refuse(room.error);
    }
    return fromResult(m.maintenance().upload(name, offset, data, last));
}

Reply vodaUpgrade(DeviceModel& m, Session&, Args args)
{
    int offset = 0;
    QByteArray data;
    bool last = false;
    // Has no name and asks nothing of the file store: the pieces of the image go straight to the
    // maintenance area.
    if (!argInt(args, "offset", offset, 0) || !argBytes(args, "data", data, MaxChunk) || !argBool(args, "last", last))
        return badArguments();
    return fromResult(m.maintenance().vodaUpgrade(offset, data, last));
}

Reply setLcdText(DeviceModel& m, Session&, Args args)
{
    int line = 0;
    QString text;
    if (!argInt(args, "line", line) || !argText(args, "text", text))
        return badArguments();
    // The line number is not limited here, so a line the display lacks is the maintenance area's
    // to judge. The fan speed and the baud rate below are passed on the same way.
    return fromResult(m.maintenance().setLcdText(line, text));
}

Reply setFanSpeed(DeviceModel& m, Session&, Args args)
{
    int speed = 0;
    if (!argInt(args, "speed", speed))
        return badArguments();
    return fromResult(m.maintenance().setFanSpeed(speed));
}

Reply setExctrlBaudRate(DeviceModel& m, Session&, Args args)
{
    int rate = 0;
    if (!argInt(args, "rate", rate))
        return badArguments();
    return fromResult(m.maintenance().setExctrlBaudRate(rate));
}

Reply setMatrixSplicing(DeviceModel& m, Session&, Args args)
{
    bool flag = false;
    int param1 = 0;
    int param2 = 0;
    if (!argBool(args, "flag", flag) || !argInt(args, "param1", param1) || !argInt(args, "param2", param2))
        return badArguments();
    return fromResult(m.maintenance().setMatrixSplicing(flag, param1, param2));
}

Reply getCardSlotList(DeviceModel& m, Session&, Args)
{
    QCborMap res;
    // Two passes through the same code; input picks both the list to read and the key to store it
    // under, so the two cannot get out of step.
    for (const bool input : {true, false}) {
        QCborArray slotArray;
        for (const CARD_SLOT_INFO& slot : m.maintenance().cardSlots(input))
            slotArray.append(NetSdkCodec::toCbor(slot));
        res.insert(input ? QStringLiteral("inputs") : QStringLiteral("outputs"), slotArray);
    }
    return ok(res);
}

// ---------------------------------------------------------------- EDID slots and file store

Reply getCustomEdidList(DeviceModel& m, Session&, Args)
{
    // Every name is added in store order, so the position in the array stands for the slot.
    // Skipping an empty name would shift the slots behind it.
    QCborArray names;
    for (const QString& name : m.edidStore().slotNames())
        names.append(name);
    return ok(single("names", names));
}

Reply setCustomEdidName(DeviceModel& m, Session&, Args args)
{
    int slot = -1;
    QString name;
    if (!argInt(args, "slot", slot) || !argText(args, "name", name))
        return badArguments();
    // Only the name changes; the EDID of a slot comes through uploadEdidCustom.
    return fromResult(m.edidStore().renameSlot(slot, name));
}

// An EDID for a custom slot ("slot") or an input port ("port").
template<DeviceResult (EdidStore::*Upload)(int, const QByteArray&)>
Reply uploadEdidTo(DeviceModel& m, Session&, Args args, const char* key)
{
    // Filled from the argument that key names. The two wrappers below fix the key and the store
    // method as a pair and have the three-parameter signature the table needs, which this template
    // lacks.
    int index = -1;
    QByteArray edid;
    // Any length gets through to the EDID check, which names a wrong size.
    if (!argInt(args, key, index) || !argBytes(args, "edid", edid, MaxChunk))
        return badArguments();
    return fromResult((m.edidStore().*Upload)(index, edid));
}

Reply uploadEdidCustom(DeviceModel& m, Session& s, Args args)
{
    return uploadEdidTo<&EdidStore::uploadSlot>(m, s, args, "slot");
}

Reply uploadEdid(DeviceModel& m, Session& s, Args args)
{
    return uploadEdidTo<&EdidStore::uploadPortEdid>(m, s, args, "port");
}

Reply downloadData(DeviceModel& m, Session&, Args args)
{
    QString name;
    if (!argText(args, "name", name))
        return badArguments();
    QByteArray data;
    // The name rules are the store's own, so the handler asks for no more than text.
    const Result result = m.edidStore().download(name, &data);
    return fromResult(result, single("data", data));
}

// ---------------------------------------------------------------- output resolutions

Reply getResolutionList(DeviceModel& m, Session&, Args)
{
    return ok(NetSdkCodec::toCborArray(m.resolutionBook().records()));
}

// Used for add and setCustom, which take the same record and differ in the rules the resolution
// book applies.
template<DeviceResult (ResolutionBook::*Store)(const RESOLUTION_INFO&)>
Reply storeResolution(DeviceModel& m, Session&, Args args)
{
    RESOLUTION_INFO record;
    if (!argRecord(args, "resolution", record))
        return badArguments();
    return fromResult((m.resolutionBook().*Store)(record));
}

Reply removeResolution(DeviceModel& m, Session&, Args args)
{
    int index = -1;
    if (!argInt(args, "index", index))
        return badArguments();
    return fromResult(m.resolutionBook().remove(index));
}

Reply setResolutionList(DeviceModel& m, Session&, Args args)
{
    const QCborValue list = args.value(QLatin1String("resolutions"));
    // The raw array is measured before anything is decoded, so an over-long list costs no work on
    // its records. Exactly MaxRecords entries are still accepted.
    if (!list.isArray() || list.toArray().size() > ResolutionBook::MaxRecords)
        return badArguments();
    std::set<RESOLUTION_INFO> records;
    if (!NetSdkCodec::fromCborArray(list, records))
        return badArguments();
    // The set folds records of one index together; the device refuses them.
    if (qsizetype(records.size()) != list.toArray().size())
        return refuse(QStringLiteral("duplicate resolution index"));
    // Reached only if the set and the array have the same size. Entries with the indexes 1, 2 and
    // 2 give a set of 2 against an array of 3 and are refused above, before the book has changed.
    return fromResult(m.resolutionBook().replaceAll(records));
}

// ---------------------------------------------------------------- accounts

// Passwords never leave the device; an account that is not an administrator
// sees only itself.
Reply getAllUser(DeviceModel& m, Session& session, Args)
{
    // Read afresh from the model, because session.user is the copy made at login and the role may
    // have changed since then.
    const USER_INFO me = m.user(session.user.name);
    QCborArray users;
    // Each u is a copy, so clearing its password leaves the stored account alone. Role 0 is the
    // administrator: with role 0 all accounts are listed, with another role just the one whose
    // name matches.
    for (USER_INFO u : m.users()) {
        if (me.role != 0 && u.name != me.name)
            continue;
        u.password.clear();
        users.append(NetSdkCodec::toCbor(u));
    }
    return ok(users);
}

Reply addUser(DeviceModel& m, Session&, Args args)
{
    USER_INFO user;
    if (!argRecord(args, "user", user))
        return badArguments();
    return fromResult(m.addUser(user));
}

Reply removeUser(DeviceModel& m, Session& session, Args args)
{
    int id = -1;
    if (!argInt(args, "id", id))
        return badArguments();
    // The acting account goes along with the id, so the model can weigh who asks against who is to
    // be removed.
    return fromResult(m.removeUser(session.user, id));
}

Reply modifyPwd(DeviceModel& m, Session& session, Args args)
{
    int id = -1;
    QString oldPassword;
    QString newPassword;
    if (!argInt(args, "id", id) || !argText(args, "old", oldPassword) || !argText(args, "new", newPassword))
        return badArguments();
    // The account to change is named by id and need not be the one logged in, so the model gets
    // both.
    return fromResult(m.modifyPassword(session.user, id, oldPassword, newPassword));
}

Reply modifyUserRole(DeviceModel& m, Session& session, Args args)
{
    int id = -1;
    int role = -1;
    if (!argInt(args, "id", id) || !argInt(args, "role", role))
        return badArguments();
    // As in removeUser, the asking account is passed too; the new role is not limited here beyond
    // being an int.
    return fromResult(m.modifyUserRole(session.user, id, role));
}

// ---------------------------------------------------------------- the table

const QVector<Table::Operation>& rows()
{
    constexpr int None = Table::NoRight;
    // Built on first use and constant from then on, which find() relies on when it hands out
    // pointers into it. A row gives the name, the handler, the right and, where needed, flags
    // joined with "|"; rows without flags leave that field at its default. The spelling of a name
    // is part of the protocol, including its capitals, as in "ModifyPwd" and "reNameScene".
    static const QVector<Table::Operation> table = {
        // session
        {QStringLiteral("hello"), hello, None, Table::BeforeLogin},
        {QStringLiteral("login"), login, None, Table::BeforeLogin | Table::ChecksProof},
        {QStringLiteral("heartbeat"), heartbeat, None, Table::BeforeLogin},
        {QStringLiteral("verify"), verify, None, Table::ChecksProof},
        // device data: a login is enough
        {QStringLiteral("getNetCfg"), getNetCfg, None},
        {QStringLiteral("getDevInfo"), getDevInfo, None},
        {QStringLiteral("getInitData"), getInitData, None},
        {QStringLiteral("getInputCardPortList"), getInputCardPortList, None},
        {QStringLiteral("getOutputCardPortList"), getOutputCardPortList, None},
        {QStringLiteral("getScreenGroupInfoList"), getScreenGroupInfoList, None},
        {QStringLiteral("getWindowInfoList"), getWindowInfoList, None},
        {QStringLiteral("getSceneInfoList"), getSceneInfoList, None},
        {QStringLiteral("getFreeSceneIndex"), getFreeSceneIndex, None},
        {QStringLiteral("getScreenOSDInfo"), getScreenOSDInfo, None},
        {QStringLiteral("getAudioOut"), getAudioOut, None},
        // ports
        {QStringLiteral("reNameInputCardPort"), renamePort<true>, RIGHT_DEVICE},
        {QStringLiteral("reNameOutputCardPort"), renamePort<false>, RIGHT_DEVICE},
        {QStringLiteral("setIpCardNetCfg"), setIpCardNetCfg, RIGHT_DEVICE},
        // screen groups: the wall's layout is the administrator's
        {QStringLiteral("setScreenGroupInfo"), setScreenGroupInfo, RIGHT_WALL_CONFIG, Table::AdministratorOnly},
        {QStringLiteral("deleteScreenGroup"), groupChange<&DeviceModel::deleteScreenGroup, false>, RIGHT_WALL_CONFIG,
         Table::AdministratorOnly},
        {QStringLiteral("reNameScreenGroup"), reNameScreenGroup, RIGHT_WALL_CONFIG, Table::AdministratorOnly},
        {QStringLiteral("setErrorPortList"), setErrorPortList, RIGHT_WALL_CONFIG, Table::AdministratorOnly},
        {QStringLiteral("setCurrentGroupIndex"), groupChange<&DeviceModel::setCurrentGroupIndex, true>, None},
        {QStringLiteral("setCurrentGroupSplitLayout"), setCurrentGroupSplitLayout, RIGHT_SWITCHING},
        {QStringLiteral("setScreenOSDInfo"), setScreenOSDInfo, RIGHT_SWITCHING},
        {QStringLiteral("setScreenOSDVisible"), setScreenOSDVisible, RIGHT_SWITCHING},
        // split layouts and the background picture
        {QStringLiteral("getVirtualScreens"), WallPictureOperations::getVirtualScreens, None},
        {QStringLiteral("setVirtualScreens"), WallPictureOperations::setVirtualScreens, RIGHT_SWITCHING},
        {QStringLiteral("uploadScreenBKG"), WallPictureOperations::uploadScreenBKG, RIGHT_SWITCHING},
        {QStringLiteral("setScreenBKGOpen"), WallPictureOperations::setScreenBKGOpen, RIGHT_SWITCHING},
        {QStringLiteral("setScreenBKGClose"), WallPictureOperations::setScreenBKGClose, RIGHT_SWITCHING},
        {QStringLiteral("downloadBKG"), WallPictureOperations::downloadBKG, None},
        // subtitle bitmap and input clipping
        {QStringLiteral("uploadScreenOSD"), SubtitleClipOperations::uploadScreenOSD, RIGHT_SWITCHING},
        {QStringLiteral("getInputCardClip"), SubtitleClipOperations::getInputCardClip, None},
        {QStringLiteral("setInputCardClip"), SubtitleClipOperations::setInputCardClip, RIGHT_SWITCHING},
        // windows
        {QStringLiteral("openWindow"), windowChange<&DeviceModel::openWindow>, RIGHT_SWITCHING},
        {QStringLiteral("moveWindow"), windowChange<&DeviceModel::moveWindow>, RIGHT_SWITCHING},
        {QStringLiteral("closeWindow"), closeWindow, RIGHT_SWITCHING},
        {QStringLiteral("changeWindowSource"), windowChange<&DeviceModel::changeWindowSource>, RIGHT_SWITCHING},
        {QStringLiteral("topWindow"), windowChange<&DeviceModel::topWindow>, RIGHT_SWITCHING},
        {QStringLiteral("bottomWindow"), windowChange<&DeviceModel::bottomWindow>, RIGHT_SWITCHING},
        {QStringLiteral("setWindowAttribut"), setWindowAttribut, RIGHT_SWITCHING},
        {QStringLiteral("clearWindow"), groupChange<&DeviceModel::clearWindow, true>, RIGHT_SWITCHING},
        // scenes, on the current group
        {QStringLiteral("saveScene"), namedScene<&DeviceModel::saveScene>, RIGHT_SWITCHING},
        {QStringLiteral("reNameScene"), namedScene<&DeviceModel::renameScene>, RIGHT_SWITCHING},
        {QStringLiteral("callScene"), callScene, RIGHT_SWITCHING},
        {QStringLiteral("deleteScene"), deleteScene, RIGHT_SWITCHING},
        {QStringLiteral("clearScene"), plain<&DeviceModel::clearScene>, RIGHT_SWITCHING},
        {QStringLiteral("pollingScene"), pollingScene, RIGHT_SWITCHING},
        {QStringLiteral("startPollingScene"), pollingChange<&DeviceModel::startPollingScene>, RIGHT_SWITCHING},
        {QStringLiteral("stopPollingScene"), pollingChange<&DeviceModel::stopPollingScene>, RIGHT_SWITCHING},
        {QStringLiteral("uploadSceneSnap"), uploadSceneSnap, RIGHT_SWITCHING},
        // matrix routing and audio
        {QStringLiteral("switchVideo"), switchVideo, RIGHT_SWITCHING},
        {QStringLiteral("switchVideoOneByOne"), switchVideoOneByOne, RIGHT_SWITCHING},
        {QStringLiteral("setAudioOut"), setAudioOut, RIGHT_AUDIO},
        // device
        {QStringLiteral("setPreviewFlag"), setPreviewFlag, None},
        {QStringLiteral("setDeviceStatus"), setDeviceStatus, None},
        {QStringLiteral("setNetCfg"), setNetCfg, RIGHT_NETWORK, Table::MovesDevice},
        {QStringLiteral("reboot"), reboot, RIGHT_RESET, Table::AdministratorOnly | Table::RestartsDevice},
        {QStringLiteral("rebootCtrlCard"), rebootCtrlCard, RIGHT_RESET, Table::AdministratorOnly},
        // a device restarts after a factory reset: the other clients lose their link
        {QStringLiteral("restoreFactory"), plain<&DeviceModel::restoreFactory>, RIGHT_RESET,
         Table::AdministratorOnly | Table::EndsOtherSessions},
        // accounts
        {QStringLiteral("getAllUser"), getAllUser, RIGHT_USERS},
        {QStringLiteral("addUser"), addUser, RIGHT_USERS, Table::AdministratorOnly},
        {QStringLiteral("removeUser"), removeUser, RIGHT_USERS, Table::AdministratorOnly},
        {QStringLiteral("ModifyPwd"), modifyPwd, RIGHT_USERS},
        {QStringLiteral("ModifyUserRole"), modifyUserRole, RIGHT_USERS, Table::AdministratorOnly},

        {QStringLiteral("sendData"), sendData, RIGHT_DEVICE},
        {QStringLiteral("sendDataEx"), sendDataEx, RIGHT_DEVICE},
        {QStringLiteral("setRecoverFlag"), setRecoverFlag, RIGHT_RESET, Table::AdministratorOnly},
        {QStringLiteral("setSceneInfoList"), setSceneInfoList, RIGHT_SWITCHING},
        {QStringLiteral("getMatrixStatus"), getMatrixStatus, None},
        {QStringLiteral("getInputGroupList"), getInputGroupList, None},
        {QStringLiteral("addInputGroup"), addInputGroup, RIGHT_SWITCHING},
        {QStringLiteral("setInputGroupList"), setInputGroupList, RIGHT_SWITCHING},
        {QStringLiteral("uploadData"), uploadData, RIGHT_DEVICE},
        {QStringLiteral("vodaUpgrade"), vodaUpgrade, RIGHT_DEVICE, Table::AdministratorOnly},
        {QStringLiteral("setLcdText"), setLcdText, RIGHT_DEVICE},
        {QStringLiteral("setFanSpeed"), setFanSpeed, RIGHT_DEVICE},
        {QStringLiteral("setExctrlBaudRate"), setExctrlBaudRate, RIGHT_DEVICE},
        {QStringLiteral("setMatrixSplicing"), setMatrixSplicing, RIGHT_DEVICE},
        {QStringLiteral("getCardSlotList"), getCardSlotList, None},
        // EDID slots and file store
        {QStringLiteral("getCustomEdidList"), getCustomEdidList, None},
        {QStringLiteral("setCustomEdidName"), setCustomEdidName, RIGHT_DEVICE},
        {QStringLiteral("uploadEdidCustom"), uploadEdidCustom, RIGHT_DEVICE},
        {QStringLiteral("uploadEdid"), uploadEdid, RIGHT_DEVICE},
        {QStringLiteral("downloadData"), downloadData, RIGHT_DEVICE},
        // output resolutions
        {QStringLiteral("getResolutionList"), getResolutionList, None},
        {QStringLiteral("addResolution"), storeResolution<&ResolutionBook::add>, RIGHT_DEVICE},
        {QStringLiteral("removeResolution"), removeResolution, RIGHT_DEVICE},
        {QStringLiteral("setResolutionList"), setResolutionList, RIGHT_DEVICE},
        {QStringLiteral("setResolutionCustom"), storeResolution<&ResolutionBook::setCustom>, RIGHT_DEVICE},
    };
    return table;
}

const QHash<QString, int>& index()
{
    // Also built once, on the first lookup, and it stores positions instead of copies of the rows.
    static const QHash<QString, int> byName = [] {
        QHash<QString, int> names;
        // insert() replaces an entry of the same name, so if a name stood in the table twice, the
        // later row would be the one found while names() would list both. Names therefore have to
        // be unique.
        for (int i = 0; i < rows().size(); ++i)
            names.insert(rows().at(i).name, i);
        return names;
    }();
    return byName;
}

} // namespace

const EmulatorOperationTable::Operation* EmulatorOperationTable::find(const QString& op)
{
    // The match is exact, upper and lower case included.
    const auto it = index().constFind(op);
    // An unknown name gives nullptr, which the caller has to test for. Otherwise the pointer leads
    // into the static table, so the caller must not delete it and may keep it while the program
    // runs.
    return it == index().constEnd() ? nullptr : &rows().at(it.value());
}

QStringList EmulatorOperationTable::names()
{
    // Follows the order of the table and not that of the hash, so the list is the same on every
    // run.
    QStringList list;
    for (const Operation& row : rows())
        list.append(row.name);
    return list;
}

/*
 * Saves, recalls and edits the scenes of screen groups, plays a group's scene plan and keeps scene
 * pictures. Scenes, windows, routes and the plan live in the shared device state; the snapshots
 * and the last change stay in this object. Most operations work on the current group, while
 * saveOn() takes its group as an argument and advancePolling() follows the playing one. A plan is
 * stored by setPolling(), switched on by startPolling() and moved on one scene by each
 * advancePolling() call, as no timer runs here.
 */
#include "SceneBook.h"

#include "DeviceNameRule.h"
#include "MatrixRouting.h"
#include "NetSdkCodec.h"

#include <QBuffer>
#include <QImageReader>
#include <QSet>

using namespace NET_SDK;

namespace {

DeviceResult noSuchScene()
{
    return DeviceResult::failure(QStringLiteral("no such scene"));
}

} // namespace

SceneBook::SceneBook(DeviceState& state, ChangeNotifier notify)
    : m_state(state)
    , m_notify(std::move(notify))
{
}

// Without a notifier the state still changes; only the message is left out.
void SceneBook::notify(const QString& signal, const QCborMap& args) const
{
    if (m_notify)
        m_notify(signal, args);
}

// Sends the changed scene together with the group's whole list, so the set must be updated before
// the call. The arguments are also kept in m_lastChange, which load() leaves alone because it
// sends its own messages.
void SceneBook::announce(const QString& signal, const SCENE_INFO& scene, int group)
{
    QCborMap args;
    args.insert(QStringLiteral("scene"), NetSdkCodec::toCbor(scene));
    args.insert(QStringLiteral("group"), group);
    args.insert(QStringLiteral("scenes"), NetSdkCodec::toCborArray(m_state.groupScenes(group)));
    m_lastChange = args;
    notify(signal, args);
}

// Scene indexes run from 0 to limit() - 1.
int SceneBook::limit() const
{
    return m_state.isMatrix() ? MatrixScenes : MaxScenes;
}

// Scenes are looked up by group and index together, so a probe with just these two fields set is
// enough. Gives end() when there is none.
std::set<SCENE_INFO>::const_iterator SceneBook::find(int group, int index) const
{
    SCENE_INFO key;
    key.index = index;
    key.groupIndex = group;
    return m_state.scenes.find(key);
}

// The lowest gap in the current group: with 0, 1 and 3 taken it is 2. Gives -1 when the group is
// full.
int SceneBook::freeIndex() const
{
    QSet<int> used;
    for (const SCENE_INFO& s : m_state.groupScenes(m_state.currentGroup))
        used.insert(s.index);
    for (int i = 0; i < limit(); ++i) {
        if (!used.contains(i))
            return i;
    }
    return -1;
}

DeviceResult SceneBook::save(int index, const QString& name)
{
    return saveOn(m_state.currentGroup, index, name);
}

DeviceResult SceneBook::saveOn(int group, int index, const QString& name)
{
    if (index < 0 || index >= limit())
        return DeviceResult::failure(QStringLiteral("bad scene index"));
    if (name.trimmed().isEmpty())
        return DeviceResult::failure(QStringLiteral("empty name"));
    // A negative index in the returned record means that the group does not exist.
    if (m_state.screenGroup(group).index < 0)
        return DeviceResult::failure(QStringLiteral("no such group"));
    SCENE_INFO scene;
    scene.index = index;
    scene.groupIndex = group;
    scene.name = DeviceNameRule::cut(name);
    // Background windows are saved along with the others; load() is where they are passed over.
    scene.windows = m_state.groupWindows(group);
    // Only a matrix switcher records routes, as output port to input, with -1 for an output that
    // shows none.
    if (m_state.isMatrix()) {
        for (const CARD_PORT_INFO& out : m_state.outputs)
            scene.routes.insert(out.portIndex, out.routedInput);
    }
    // Saving on a taken index overwrites that scene. The erase is needed because a std::set insert
    // would keep the old one.
    m_state.scenes.erase(scene);
    m_state.scenes.insert(scene);
    announce(QStringLiteral("syncSceneSave"), scene, group);
    return DeviceResult::success();
}

DeviceResult SceneBook::call(int index)
{
    return load(m_state.currentGroup, index);
}

// Replaces the group's windows and, on a matrix switcher, the routes, then marks the scene as
// current and only then tells the clients, so the messages describe the finished state.
DeviceResult SceneBook::load(int group, int index)
{
    const auto it = find(group, index);
    if (it == m_state.scenes.end())
        return noSuchScene();
    const SCENE_INFO scene = *it;
    // background picture: a scene recalls the operator's windows; the
    // background stays as it is switched, whatever the scene held
    for (const WINDOW_INFO& w : m_state.groupWindows(scene.groupIndex)) {
        if (!w.background)
            m_state.windows.erase(w);
    }
    // The old windows must be gone by now: insert would keep a window with the same key and drop
    // the scene's version of it.
    for (const WINDOW_INFO& w : scene.windows) {
        if (!w.background)
            m_state.windows.insert(w);
    }
    if (m_state.isMatrix()) {
        std::set<CARD_PORT_INFO> outputs;
        // Elements of a std::set cannot be changed in place, so each output is copied, rerouted
        // and put into a new set. An output the scene has no route for gets -1 and is
        // disconnected: with routes for ports 0 and 1 only, port 2 goes off.
        for (CARD_PORT_INFO out : m_state.outputs) {
            out.routedInput = scene.routes.value(out.portIndex, -1);
            outputs.insert(out);
        }
        m_state.outputs = outputs;
    }
    // advancePolling() finds its place in the plan by currentScene, so without this update the
    // plan would not move on. g is a copy and has to be written back.
    SCREEN_GROUP_INFO g = m_state.screenGroup(group);
    if (g.index >= 0) {
        g.currentScene = index;
        m_state.replaceGroup(g);
    }
    QCborMap args;
    args.insert(QStringLiteral("index"), index);
    args.insert(QStringLiteral("group"), scene.groupIndex);
    // Read from the state again and not taken from the scene, so that the clients also get the
    // background that stayed.
    args.insert(QStringLiteral("windows"), NetSdkCodec::toCborArray(m_state.groupWindows(scene.groupIndex)));
    notify(QStringLiteral("presetLoaded"), args);
    // matrix routing: the other clients' grids follow the recalled routes
    if (m_state.isMatrix())
        notify(QStringLiteral("syncSwitchVideo"), MatrixRouting::routeArguments(m_state));
    return DeviceResult::success();
}

DeviceResult SceneBook::remove(int index)
{
    const auto it = find(m_state.currentGroup, index);
    if (it == m_state.scenes.end())
        return noSuchScene();
    // Copied before the erase, which ends the iterator's life; the announcement still needs the
    // scene. The group's plan and currentScene are not touched.
    const SCENE_INFO scene = *it;
    m_state.scenes.erase(it);
    announce(QStringLiteral("syncSceneInfo"), scene, scene.groupIndex);
    return DeviceResult::success();
}

DeviceResult SceneBook::rename(int index, const QString& name)
{
    const auto it = find(m_state.currentGroup, index);
    if (it == m_state.scenes.end())
        return noSuchScene();
    if (name.trimmed().isEmpty())
        return DeviceResult::failure(QStringLiteral("empty name"));
    // The key stays the same and only the name changes, but a set element is read-only, so the
    // scene is taken out and put back.
    SCENE_INFO scene = *it;
    scene.name = DeviceNameRule::cut(name);
    m_state.scenes.erase(it);
    m_state.scenes.insert(scene);
    announce(QStringLiteral("syncSceneInfo"), scene, scene.groupIndex);
    return DeviceResult::success();
}

DeviceResult SceneBook::clear()
{
    for (const SCENE_INFO& s : m_state.groupScenes(m_state.currentGroup))
        m_state.scenes.erase(s);
    // No single scene stands for this change, so a default one is sent; the list sent with it
    // shows the result. Other groups keep their scenes.
    announce(QStringLiteral("syncSceneInfo"), SCENE_INFO(), m_state.currentGroup);
    return DeviceResult::success();
}

// In seconds, and 0 while no plan plays. It is read from the group each time, so a new interval
// counts without a restart.
int SceneBook::pollingInterval() const
{
    return m_state.pollingGroup < 0 ? 0 : m_state.screenGroup(m_state.pollingGroup).pollingInterval;
}

bool SceneBook::isPolling(int group) const
{
    // The first test keeps -1, the stopped state, from matching a group given as -1.
    return m_state.pollingGroup >= 0 && m_state.pollingGroup == group;
}

// Stores the plan in the current group without starting it. An empty scene list is accepted and
// clears the plan, after which startPolling() refuses.
DeviceResult SceneBook::setPolling(const QList<int>& scenes, int seconds)
{
    SCREEN_GROUP_INFO g = m_state.screenGroup(m_state.currentGroup);
    if (g.index < 0)
        return DeviceResult::failure(QStringLiteral("no such group"));
    if (seconds < MinPollingSeconds || seconds > MaxPollingSeconds)
        return DeviceResult::failure(QStringLiteral("bad polling interval %1 s: %2..%3 seconds")
                                         .arg(seconds)
                                         .arg(MinPollingSeconds)
                                         .arg(MaxPollingSeconds));
    // A scene deleted after the plan was stored stays in it and is passed
    // over while the plan plays; a new plan names stored scenes only.
    for (int index : scenes) {
        // The plan is stored only after all its scenes were found, so one missing scene leaves the
        // old plan in force.
        if (find(g.index, index) == m_state.scenes.end())
            return DeviceResult::failure(
                QStringLiteral("no such scene %1 on the current group %2 (save it first)").arg(index).arg(g.index));
    }
    g.pollingScenes = scenes;
    g.pollingInterval = seconds;
    m_state.replaceGroup(g);
    QCborMap args;
    args.insert(QStringLiteral("group"), NetSdkCodec::toCbor(g));
    m_lastChange = args;
    notify(QStringLiteral("syncScenePollingPara"), args);
    return DeviceResult::success();
}

DeviceResult SceneBook::startPolling()
{
    const SCREEN_GROUP_INFO g = m_state.screenGroup(m_state.currentGroup);
    if (g.index < 0)
        return DeviceResult::failure(QStringLiteral("no such group"));
    if (g.pollingScenes.isEmpty())
        return DeviceResult::failure(QStringLiteral("no polling plan"));
    // Only one group plays at a time, so starting here takes over from another group. No scene is
    // loaded yet; the first advancePolling() does that. Changing the current group later does not
    // move the plan.
    m_state.pollingGroup = g.index;
    QCborMap args;
    args.insert(QStringLiteral("group"), g.index);
    args.insert(QStringLiteral("running"), true);
    m_lastChange = args;
    notify(QStringLiteral("pollingStatus"), args);
    return DeviceResult::success();
}

DeviceResult SceneBook::stopPolling()
{
    // Read before the reset so that clients learn which group stopped. With nothing playing it is
    // -1, and the call still succeeds.
    const int group = m_state.pollingGroup;
    m_state.pollingGroup = -1;
    QCborMap args;
    args.insert(QStringLiteral("group"), group);
    args.insert(QStringLiteral("running"), false);
    m_lastChange = args;
    notify(QStringLiteral("pollingStatus"), args);
    return DeviceResult::success();
}

DeviceResult SceneBook::advancePolling()
{
    const SCREEN_GROUP_INFO g = m_state.screenGroup(m_state.pollingGroup);
    if (g.index < 0 || g.pollingScenes.isEmpty())
        return DeviceResult::failure(QStringLiteral("no polling plan"));
    const int count = g.pollingScenes.size();
    // Gives -1 when the current scene is not in the plan; the first step then lands on entry 0.
    const int at = g.pollingScenes.indexOf(g.currentScene);
    // With plan 4 7 9 and scene 7 current, at is 1 and step 1 tries 9; if 9 was deleted, step 2
    // wraps round to 4. The last step comes back to 7 itself, so a plan with one stored scene left
    // loads it again.
    for (int step = 1; step <= count; ++step) {
        const int next = g.pollingScenes.at((at + step) % count);
        if (find(g.index, next) != m_state.scenes.end())
            return load(g.index, next);
    }
    return DeviceResult::failure(QStringLiteral("no scene of the plan is stored"));
}

DeviceResult SceneBook::storeSnapshot(const QString& name, const QByteArray& picture)
{
    if (name.isEmpty() || name.size() > MaxSnapName)
        return DeviceResult::failure(QStringLiteral("bad snapshot name"));
    if (picture.size() > MaxSnapBytes)
        return DeviceResult::failure(QStringLiteral("snapshot too large"));
    // A JPEG starts with the SOI marker; the rest must decode as well, with
    // the picture's size checked before anything is allocated for it.
    if (!picture.startsWith(QByteArray::fromHex("ffd8")))
        return DeviceResult::failure(QStringLiteral("snapshot is not a JPEG"));
    QBuffer buffer;
    buffer.setData(picture);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    const QSize size = reader.size();
    constexpr int MaxSide = 8192;
    // The order matters: size() gives the dimensions without decoding the picture, and read() runs
    // only once both sides are known to be within 8192.
    if (!size.isValid() || size.width() > MaxSide || size.height() > MaxSide || reader.read().isNull())
        return DeviceResult::failure(QStringLiteral("snapshot does not decode"));
    // A new picture under a known name replaces the old one, so it is taken even when the store is
    // full.
    if (!m_snapshots.contains(name) && m_snapshots.size() >= MaxSnapshots)
        return DeviceResult::failure(QStringLiteral("too many snapshots"));
    // The bytes are kept as received; the decoded image served only as a test.
    m_snapshots.insert(name, picture);
    return DeviceResult::success();
}

QString SceneBook::controlHelp()
{
    return QStringLiteral(
        "  scene save GROUP INDEX NAME  save a group's windows as a scene (front panel)\n"
        "  scene call INDEX             load a scene of the current group\n"
        "  scene delete INDEX           delete a scene of the current group\n"
        "  plan SECONDS INDEX...        the current group's scene plan (saved scenes) and its interval (%1..%2 s)\n"
        "  poll start|stop|step         start or stop the plan, or load its next scene now\n"
        "  snaps                        the scene snapshots kept: name and bytes\n")
        .arg(MinPollingSeconds)
        .arg(MaxPollingSeconds);
}

// Two lines a group, the second like "group 0 plan: 4 7 9, interval 10 s, playing, current scene
// 7". The plan is printed as stored, so deleted scenes still show in it.
QStringList SceneBook::statusLines() const
{
    QStringList lines;
    for (const SCREEN_GROUP_INFO& g : m_state.groups) {
        QStringList scenes;
        for (const SCENE_INFO& s : m_state.groupScenes(g.index))
            scenes << QStringLiteral("%1 \"%2\"").arg(s.index).arg(s.name);
        lines << QStringLiteral("group %1 scenes: %2")
                     .arg(g.index)
                     .arg(scenes.isEmpty() ? QStringLiteral("none") : scenes.join(QStringLiteral(", ")));
        QStringList plan;
        for (int index : g.pollingScenes)
            plan << QString::number(index);
        lines << QStringLiteral("group %1 plan: %2, interval %3 s, %4, current scene %5")
                     .arg(g.index)
                     .arg(plan.isEmpty() ? QStringLiteral("empty") : plan.join(QLatin1Char(' ')))
                     .arg(g.pollingInterval)
                     .arg(isPolling(g.index) ? QStringLiteral("playing") : QStringLiteral("stopped"))
                     .arg(g.currentScene);
    }
    return lines;
}

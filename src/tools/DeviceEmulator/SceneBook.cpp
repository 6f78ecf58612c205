#include "SceneBook.h"

#include "DeviceNameRule.h"
#include "NetSdkCodec.h"

#include <QSet>

using namespace NET_SDK;

namespace {

DeviceResult noSuchScene()
{
    return DeviceResult::failure(QStringLiteral("no such scene"));
}

QCborMap sceneArgs(const SCENE_INFO& scene)
{
    QCborMap args;
    args.insert(QStringLiteral("scene"), NetSdkCodec::toCbor(scene));
    return args;
}

} // namespace

SceneBook::SceneBook(DeviceState& state, ChangeNotifier notify)
    : m_state(state)
    , m_notify(std::move(notify))
{
}

void SceneBook::notify(const QString& signal, const QCborMap& args) const
{
    if (m_notify)
        m_notify(signal, args);
}

int SceneBook::limit() const
{
    return m_state.isMatrix() ? MatrixScenes : MaxScenes;
}

std::set<SCENE_INFO>::const_iterator SceneBook::find(int group, int index) const
{
    SCENE_INFO key;
    key.index = index;
    key.groupIndex = group;
    return m_state.scenes.find(key);
}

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
    if (index < 0 || index >= limit())
        return DeviceResult::failure(QStringLiteral("bad scene index"));
    if (name.trimmed().isEmpty())
        return DeviceResult::failure(QStringLiteral("empty name"));
    if (m_state.screenGroup(m_state.currentGroup).index < 0)
        return DeviceResult::failure(QStringLiteral("no such group"));
    SCENE_INFO scene;
    scene.index = index;
    scene.groupIndex = m_state.currentGroup;
    scene.name = DeviceNameRule::cut(name);
    scene.windows = m_state.groupWindows(m_state.currentGroup);
    if (m_state.isMatrix()) {
        for (const CARD_PORT_INFO& out : m_state.outputs)
            scene.routes.insert(out.portIndex, out.routedInput);
    }
    m_state.scenes.erase(scene);
    m_state.scenes.insert(scene);
    notify(QStringLiteral("syncSceneSave"), sceneArgs(scene));
    return DeviceResult::success();
}

DeviceResult SceneBook::call(int index)
{
    return load(m_state.currentGroup, index);
}

DeviceResult SceneBook::load(int group, int index)
{
    const auto it = find(group, index);
    if (it == m_state.scenes.end())
        return noSuchScene();
    const SCENE_INFO scene = *it;
    for (const WINDOW_INFO& w : m_state.groupWindows(scene.groupIndex))
        m_state.windows.erase(w);
    for (const WINDOW_INFO& w : scene.windows)
        m_state.windows.insert(w);
    if (m_state.isMatrix()) {
        std::set<CARD_PORT_INFO> outputs;
        for (CARD_PORT_INFO out : m_state.outputs) {
            out.routedInput = scene.routes.value(out.portIndex, -1);
            outputs.insert(out);
        }
        m_state.outputs = outputs;
    }
    SCREEN_GROUP_INFO g = m_state.screenGroup(group);
    if (g.index >= 0) {
        g.currentScene = index;
        m_state.replaceGroup(g);
    }
    QCborMap args;
    args.insert(QStringLiteral("index"), index);
    args.insert(QStringLiteral("group"), scene.groupIndex);
    args.insert(QStringLiteral("windows"), NetSdkCodec::toCborArray(m_state.groupWindows(scene.groupIndex)));
    notify(QStringLiteral("presetLoaded"), args);
    return DeviceResult::success();
}

DeviceResult SceneBook::remove(int index)
{
    const auto it = find(m_state.currentGroup, index);
    if (it == m_state.scenes.end())
        return noSuchScene();
    const SCENE_INFO scene = *it;
    m_state.scenes.erase(it);
    notify(QStringLiteral("syncSceneInfo"), sceneArgs(scene));
    return DeviceResult::success();
}

DeviceResult SceneBook::rename(int index, const QString& name)
{
    const auto it = find(m_state.currentGroup, index);
    if (it == m_state.scenes.end())
        return noSuchScene();
    if (name.trimmed().isEmpty())
        return DeviceResult::failure(QStringLiteral("empty name"));
    SCENE_INFO scene = *it;
    scene.name = DeviceNameRule::cut(name);
    m_state.scenes.erase(it);
    m_state.scenes.insert(scene);
    notify(QStringLiteral("syncSceneInfo"), sceneArgs(scene));
    return DeviceResult::success();
}

DeviceResult SceneBook::clear()
{
    for (const SCENE_INFO& s : m_state.groupScenes(m_state.currentGroup))
        m_state.scenes.erase(s);
    notify(QStringLiteral("syncSceneInfo"), sceneArgs(SCENE_INFO()));
    return DeviceResult::success();
}

int SceneBook::pollingInterval() const
{
    return m_state.pollingGroup < 0 ? 0 : m_state.screenGroup(m_state.pollingGroup).pollingInterval;
}

bool SceneBook::isPolling(int group) const
{
    return m_state.pollingGroup >= 0 && m_state.pollingGroup == group;
}

DeviceResult SceneBook::setPolling(const QList<int>& scenes, int seconds)
{
    SCREEN_GROUP_INFO g = m_state.screenGroup(m_state.currentGroup);
    if (g.index < 0)
        return DeviceResult::failure(QStringLiteral("no such group"));
    if (seconds < MinPollingSeconds || seconds > MaxPollingSeconds)
        return DeviceResult::failure(QStringLiteral("bad polling interval"));
    for (int index : scenes) {
        if (find(g.index, index) == m_state.scenes.end())
            return noSuchScene();
    }
    g.pollingScenes = scenes;
    g.pollingInterval = seconds;
    m_state.replaceGroup(g);
    QCborMap args;
    args.insert(QStringLiteral("group"), NetSdkCodec::toCbor(g));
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
    m_state.pollingGroup = g.index;
    QCborMap args;
    args.insert(QStringLiteral("group"), g.index);
    args.insert(QStringLiteral("running"), true);
    notify(QStringLiteral("pollingStatus"), args);
    return DeviceResult::success();
}

DeviceResult SceneBook::stopPolling()
{
    const int group = m_state.pollingGroup;
    m_state.pollingGroup = -1;
    QCborMap args;
    args.insert(QStringLiteral("group"), group);
    args.insert(QStringLiteral("running"), false);
    notify(QStringLiteral("pollingStatus"), args);
    return DeviceResult::success();
}

DeviceResult SceneBook::advancePolling()
{
    const SCREEN_GROUP_INFO g = m_state.screenGroup(m_state.pollingGroup);
    if (g.index < 0 || g.pollingScenes.isEmpty())
        return DeviceResult::failure(QStringLiteral("no polling plan"));
    const int at = g.pollingScenes.indexOf(g.currentScene);
    const int next = g.pollingScenes.at((at + 1) % g.pollingScenes.size());
    return load(g.index, next);
}

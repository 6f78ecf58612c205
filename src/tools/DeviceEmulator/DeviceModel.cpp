/*
 * Holds the state of the emulated device and gives each requested change a Result. Most calls go
 * to an area object built on m_state, and areas that have changes to announce do so through the
 * notifier from forwarder(), which emits changed. Changes to the device as a whole, such as
 * standby, kind and factory reset, are made here directly. m_factory is the copy of the state that
 * restoreFactory() goes back to; replaceState() renews it on each load, and setListenAddress()
 * keeps the address in both.
 */
#include "DeviceModel.h"

#include "DeviceConfigLoader.h"
#include "DeviceDefaults.h"

using namespace NET_SDK;

// Accounts, network, layouts and subtitle get no notifier, so they cannot emit changed through
// this model. Areas that get one may keep it, but nothing is emitted by creating it.
DeviceModel::DeviceModel(QObject* parent)
    : QObject(parent)
    , m_accounts(m_state)
    , m_windows(m_state, forwarder())
    , m_groups(m_state, forwarder())
    , m_ports(m_state, forwarder())
    , m_scenes(m_state, forwarder())
    , m_matrix(m_state, forwarder())
    , m_audio(m_state, forwarder())
    , m_network(m_state)
    , m_maintenance(m_state, forwarder())
    , m_externalControl(forwarder(), this)
    , m_edidStore(m_state, forwarder())
    , m_resolutionBook(m_state, forwarder())
    // split layouts and the background picture
    , m_layouts(m_state)
    , m_background(m_state, forwarder())
    // subtitle bitmap
    , m_subtitle(m_state)
{
    // In the body, because replaceState() also resets m_layouts and m_background, which have to be
    // constructed by then.
    loadDefaults(Kind::Wall);
}

ChangeNotifier DeviceModel::forwarder()
{
    // Captures this model by pointer, so a notifier must not outlive it; the areas that hold one
    // are its members.
    return [this](const QString& signal, const QCborMap& args) { emit changed(signal, args); };
}

// Common end of loadDefaults() and loadConfig(). It emits no signal of its own, unlike setKind().
void DeviceModel::replaceState(const DeviceState& state)
{
    // Where the device listens is a fact of the running server, not of the loaded state, so a
    // known address is saved before the assignment and put back after it.
    const QString ip = m_state.netCfg.ip;
    const int port = m_state.netCfg.port;
    m_state = state;
    if (!ip.isEmpty())
        setListenAddress(ip, port);
    // Copied only once the address is back, so a later factory reset does not bring in the address
    // from the loaded state.
    m_factory = m_state;
    // split layouts and the background picture: kept beside the state, they
    // start empty with it
    m_layouts.reset();
    m_background.reset();
}

void DeviceModel::loadDefaults(Kind kind)
{
    // Accounts come from the built-in state as well, whereas setKind() keeps the present ones.
    replaceState(DeviceDefaults::state(kind));
}

bool DeviceModel::loadConfig(const QJsonObject& config, QString* error)
{
    // Built aside and swapped in whole, so a bad document changes nothing.
    DeviceState next;
    const Result loaded = DeviceConfigLoader::load(config, &next);
    if (!loaded) {
        // A caller that does not need the reason may pass null.
        if (error)
            *error = loaded.error;
        return false;
    }
    replaceState(next);
    return true;
}

// ---------------------------------------------------------------- accounts and rights

DeviceModel::Result DeviceModel::login(const QString& name, const QString& password, USER_INFO* user) const
{
    return m_accounts.login(name, password, user);
}

DeviceModel::Result DeviceModel::loginWithProof(const QString& name, const QByteArray& nonce,
                                                const QByteArray& proof, USER_INFO* user) const
{
    return m_accounts.loginWithProof(name, nonce, proof, user);
}

DeviceModel::Result DeviceModel::authorize(const USER_INFO& actor, int right, bool administratorOnly) const
{
    return m_accounts.authorize(actor, right, administratorOnly);
}

DeviceModel::Result DeviceModel::addUser(const USER_INFO& user)
{
    // No actor is passed, unlike for removal and the two modify calls, so the right to add an
    // account has to be settled by the caller beforehand, for example with authorize().
    return m_accounts.add(user);
}

DeviceModel::Result DeviceModel::removeUser(const USER_INFO& actor, int id)
{
    return m_accounts.remove(actor, id);
}

DeviceModel::Result DeviceModel::modifyPassword(const USER_INFO& actor, int id, const QString& oldPassword,
                                                const QString& newPassword)
{
    return m_accounts.modifyPassword(actor, id, oldPassword, newPassword);
}

DeviceModel::Result DeviceModel::modifyUserRole(const USER_INFO& actor, int id, int role)
{
    return m_accounts.modifyRole(actor, id, role);
}

// ---------------------------------------------------------------- windows

DeviceModel::Result DeviceModel::openWindow(const WINDOW_INFO& window)
{
    // The window area has its own notifier, so nothing is emitted here; the same goes for the
    // other calls that only pass on.
    return m_windows.open(window);
}

DeviceModel::Result DeviceModel::moveWindow(const WINDOW_INFO& window)
{
    return m_windows.move(window);
}

DeviceModel::Result DeviceModel::closeWindow(const WINDOW_INFO& window)
{
    return m_windows.close(window);
}

DeviceModel::Result DeviceModel::changeWindowSource(const WINDOW_INFO& window)
{
    return m_windows.changeSource(window);
}

DeviceModel::Result DeviceModel::topWindow(const WINDOW_INFO& window)
{
    return m_windows.top(window);
}

DeviceModel::Result DeviceModel::bottomWindow(const WINDOW_INFO& window)
{
    return m_windows.bottom(window);
}

DeviceModel::Result DeviceModel::setWindowAttribut(const WINDOW_INFO& window, const QString& name, bool value)
{
    return m_windows.setAttribute(window, name, value);
}

DeviceModel::Result DeviceModel::clearWindow(int group)
{
    return m_windows.clear(group);
}

DeviceModel::Result DeviceModel::announceWindows(int group)
{
    return m_windows.announce(group);
}

// ---------------------------------------------------------------- screen groups

DeviceModel::Result DeviceModel::setCurrentGroupIndex(int group)
{
    return m_groups.setCurrent(group);
}

DeviceModel::Result DeviceModel::setScreenGroupInfo(const SCREEN_GROUP_INFO& group)
{
    return m_groups.store(group);
}

DeviceModel::Result DeviceModel::deleteScreenGroup(int group)
{
    // The layout is forgotten only after a successful removal: a refused one leaves group and
    // layout as they were. Left behind, the layout could turn up again in a new group with the
    // same number.
    const Result result = m_groups.remove(group);
    // split layouts: the custom layout goes with its group
    if (result)
        m_layouts.forget(group);
    return result;
}

DeviceModel::Result DeviceModel::renameScreenGroup(int group, const QString& name)
{
    return m_groups.rename(group, name);
}

DeviceModel::Result DeviceModel::setCurrentGroupSplitLayout(int layout)
{
    return m_groups.setCurrentSplitLayout(layout);
}

DeviceModel::Result DeviceModel::setErrorPortList(const QList<int>& ports)
{
    return m_groups.setErrorPorts(ports);
}

DeviceModel::Result DeviceModel::setScreenOSDInfo(const SCREEN_OSD_INFO& osd)
{
    return m_groups.setOsd(osd);
}

DeviceModel::Result DeviceModel::setScreenOSDVisible(bool visible, bool flag)
{
    // The flag is accepted but has no influence on the result.
    Q_UNUSED(flag)
    return m_groups.setOsdVisible(visible);
}

// ---------------------------------------------------------------- ports

DeviceModel::Result DeviceModel::renameInputPort(int port, const QString& name)
{
    return m_ports.renameInput(port, name);
}

DeviceModel::Result DeviceModel::setIpCardAddress(int port, const QString& address)
{
    return m_ports.setIpCardAddress(port, address);
}

DeviceModel::Result DeviceModel::renameOutputPort(int port, const QString& name)
{
    return m_ports.renameOutput(port, name);
}

DeviceModel::Result DeviceModel::setInputSignal(int port, bool present)
{
    return m_ports.setInputSignal(port, present);
}

DeviceModel::Result DeviceModel::setInputClip(int port, int left, int top, int right, int bottom)
{
    return m_ports.setInputClip(port, left, top, right, bottom);
}

// ---------------------------------------------------------------- scenes

DeviceModel::Result DeviceModel::saveScene(int index, const QString& name)
{
    return m_scenes.save(index, name);
}

DeviceModel::Result DeviceModel::callScene(int index)
{
    return m_scenes.call(index);
}

DeviceModel::Result DeviceModel::deleteScene(int index)
{
    return m_scenes.remove(index);
}

DeviceModel::Result DeviceModel::renameScene(int index, const QString& name)
{
    return m_scenes.rename(index, name);
}

DeviceModel::Result DeviceModel::clearScene()
{
    return m_scenes.clear();
}

int DeviceModel::freeSceneIndex() const
{
    return m_scenes.freeIndex();
}

DeviceModel::Result DeviceModel::pollingScene(const QList<int>& scenes, int seconds)
{
    return m_scenes.setPolling(scenes, seconds);
}

DeviceModel::Result DeviceModel::startPollingScene()
{
    return m_scenes.startPolling();
}

DeviceModel::Result DeviceModel::stopPollingScene()
{
    return m_scenes.stopPolling();
}

DeviceModel::Result DeviceModel::advancePolling()
{
    return m_scenes.advancePolling();
}

int DeviceModel::pollingInterval() const
{
    // In seconds. DeviceEmulator runs its timer while this is above 0, so 5 gives a step every
    // 5000 ms, and stops it otherwise.
    return m_scenes.pollingInterval();
}

// ---------------------------------------------------------------- matrix and audio

DeviceModel::Result DeviceModel::switchVideo(int input, const QList<int>& outputs, int type)
{
    return m_matrix.switchVideo(input, outputs, type);
}

DeviceModel::Result DeviceModel::switchVideoOneByOne()
{
    return m_matrix.switchOneByOne();
}

DeviceModel::Result DeviceModel::setAudioOut(int source, bool on)
{
    // audio output: its rules are the audio area's
    return m_audio.setAudioOut(source, on);
}

// ---------------------------------------------------------------- device

DeviceModel::Result DeviceModel::setDeviceStatus(int status)
{
    // Rejected before the conversion below, which would take any value but 0 for awake, so a
    // status of 2 would wake the device.
    if (status != 0 && status != 1)
        return Result::failure(QStringLiteral("bad status"));
    const bool standby = status == 0;
    // No change, no signal: clients are told only when the device really enters or leaves standby.
    if (standby == m_state.standby)
        return Result::success();
    // Stored before the signal goes out, because a directly connected slot runs during the emit
    // and may read the model.
    m_state.standby = standby;
    emit changed(standby ? QStringLiteral("syncStandby") : QStringLiteral("syncWakeup"), QCborMap());
    return Result::success();
}

DeviceModel::Result DeviceModel::setKind(Kind kind)
{
    // Asking for the present kind is not a reset: ports, walls and windows stay as they have been
    // changed.
    if (kind == m_state.kind)
        return Result::success();
    // The new kind starts from its built-in ports, walls and windows; accounts and network stay.
    DeviceState next = DeviceDefaults::state(kind);
    next.users = m_state.users;
    const NET_CFG oldNet = m_state.netCfg;
    // Only these five fields are carried over. The rest of the network settings, the MAC address
    // among them, come with the new kind.
    next.netCfg.ip = oldNet.ip;
    next.netCfg.port = oldNet.port;
    next.netCfg.subnetMask = oldNet.subnetMask;
    next.netCfg.gateway = oldNet.gateway;
    next.netCfg.dns = oldNet.dns;
    m_state = next;
    QCborMap args;
    // Asked after the assignment, so clients learn the new kind.
    args.insert(QStringLiteral("matrix"), isMatrix());
    // DeviceEmulator also reads the polling interval again on this signal, so its timer follows
    // the new state and does not go on with the old plan.
    emit changed(QStringLiteral("syncDeviceMode"), args);
    return Result::success();
}

DeviceModel::Result DeviceModel::setNetCfg(const NET_CFG& cfg)
{
    // Concerns the settings only. The listening socket is moved by DeviceEmulator, which compares
    // these settings with its server after the reply.
    return m_network.set(cfg);
}

DeviceModel::Result DeviceModel::setNetCfgBroadcast(const NET_CFG& cfg)
{
    // Kept apart from setNetCfg() because the request arrives over UDP from a sender without a
    // login; DeviceEmulator has matched the MAC address before it calls this.
    return m_network.setByBroadcast(cfg);
}

DeviceModel::Result DeviceModel::setPreviewFlag(bool on)
{
    // Stored without a signal, so other clients are not told.
    m_state.previewFlag = on;
    return Result::success();
}

DeviceModel::Result DeviceModel::restoreFactory()
{
    // The address and port outlast the reset, so a client can still find the device where the
    // settings say. After a change of both address and mask, the address stays and the mask goes
    // back.
    const NET_CFG net = m_state.netCfg;
    // Replaces everything in the state, accounts included, with what the last load set up.
    m_state = m_factory;
    m_state.netCfg.ip = net.ip;
    m_state.netCfg.port = net.port;
    // split layouts and the background picture: a reset clears them too
    m_layouts.reset();
    m_background.reset();
    return Result::success();
}

DeviceModel::Result DeviceModel::rebootCtrlCard()
{
    if (!m_state.advanceCtrlCard)
        return Result::failure(QStringLiteral("no advanced control card"));
    // The reboot is only counted; the state and the clients' links are untouched. The counter lies
    // outside m_state, so neither a reload nor a factory reset clears it.
    ++m_ctrlCardReboots;
    return Result::success();
}

// DeviceEmulator calls this with the place it really listens at, after a start, after a move and
// when a move has failed. Writing the factory copy too keeps both states in agreement about it.
void DeviceModel::setListenAddress(const QString& ip, int port)
{
    m_state.netCfg.ip = ip;
    m_state.netCfg.port = port;
    m_factory.netCfg.ip = ip;
    m_factory.netCfg.port = port;
}

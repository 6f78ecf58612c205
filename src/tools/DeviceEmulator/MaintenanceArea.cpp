/*
 * Serves the device's upkeep requests, nearly all of them as direct edits of the shared
 * DeviceState. sendData() has two modes: it looks a text command up in commands() and calls its
 * handler, or, once openUpgrade() has opened a transfer, hands everything to takePacket() until
 * that closes. Finished images from there and from vodaUpgrade() collect in m_upgrades. The
 * setters test their whole input before the first write, so a refused call leaves the device state
 * as it was.
 */
#include "MaintenanceArea.h"

#include "DeviceNameRule.h"

#include <QStringList>
#include <QtEndian>

using namespace NET_SDK;

namespace {

DeviceResult refused(const char* why)
{
    return DeviceResult::failure(QLatin1String(why));
}

// The range is tested in 64 bits before the cast, so min and max must themselves fit an int; *out
// is written only on success.
bool number(const QString& text, qint64 min, qint64 max, int* out)
{
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok || v < min || v > max)
        return false;
    *out = int(v);
    return true;
}

} // namespace

QByteArray MaintenanceArea::seededSceneData()
{
    // Sixteen scene slots of 32 bytes, free of CR and LF like a device's.
    QByteArray data;
    for (int slot = 0; slot < 16; ++slot) {
        // Slot 3 starts with "SLOT03" and is filled to 32 bytes with the value 22. Fill values
        // leave 1 when divided by 7, which CR (13) and LF (10) do not, and that keeps both out.
        QByteArray record = QByteArray("SLOT") + QByteArray::number(slot).rightJustified(2, '0');
        record.append(32 - record.size(), char(slot * 7 + 1));
        data.append(record);
    }
    return data;
}

MaintenanceArea::MaintenanceArea(DeviceState& state, ChangeNotifier notify)
    : m_state(state)
    , m_notify(std::move(notify))
{
}

const QHash<QString, MaintenanceArea::Command>& MaintenanceArea::commands()
{
    static const QHash<QString, Command> table = {
        {QStringLiteral("Qscene"), &MaintenanceArea::sceneQuery},
        {QStringLiteral("Rename"), &MaintenanceArea::renameScene},
        {QStringLiteral("Upgrade"), &MaintenanceArea::openUpgrade},
    };
    return table;
}

DeviceResult MaintenanceArea::sendData(const QByteArray& data, QByteArray* reply)
{
    // The open transfer comes first: its packets are raw bytes that may look like a command, so no
    // command is heard until it closes.
    if (m_transfer.open)
        return takePacket(data, reply);
    // "{" name [":" arg ("," arg)*] "}" CR LF, UTF-8; a name may hold commas.
    if (!data.startsWith('{') || !data.endsWith("}\r\n"))
        return refused("not a command");
    // The 4 stands for the opening brace and the three closing bytes. "{Rename:2,5,Hall}" yields
    // the name Rename and the arguments 2, 5 and Hall; "{Qscene:}" yields one empty argument, not
    // none, and sceneQuery() refuses it.
    const QString body = QString::fromUtf8(data.mid(1, data.size() - 4));
    const int colon = body.indexOf(QLatin1Char(':'));
    const QString name = colon < 0 ? body : body.left(colon);
    const QStringList args = colon < 0 ? QStringList() : body.mid(colon + 1).split(QLatin1Char(','));
    const auto it = commands().constFind(name);
    if (it == commands().constEnd())
        return refused("unknown command");
    return (this->*it.value())(args, reply);
}

DeviceResult MaintenanceArea::sceneQuery(const QStringList& args, QByteArray* reply)
{
    if (!args.isEmpty() || !m_state.isMatrix())
        return refused("bad command");
    // The first query stores the seed in the state, whereas the sceneData() getter returns it
    // without storing.
    if (m_state.sceneData.isNull())
        m_state.sceneData = seededSceneData();
    switch (m_sceneReplyForm) {
    case SceneReplyForm::Normal:
        *reply = QByteArrayLiteral("{Qscene}\r\n") + m_state.sceneData;
        break;
    case SceneReplyForm::NoLineEnd:
        *reply = QByteArrayLiteral("{Qscene}") + m_state.sceneData;
        break;
    // The seeded 512 bytes are broken after 256, between two slots.
    case SceneReplyForm::LineEndInside:
        *reply = QByteArrayLiteral("{Qscene}\r\n") + m_state.sceneData.left(m_state.sceneData.size() / 2)
                 + QByteArrayLiteral("\r\n") + m_state.sceneData.mid(m_state.sceneData.size() / 2);
        break;
    }
    return DeviceResult::success();
}

// {Rename:2,n,name}: matrix scene n-1 takes the name (the rest of the
// text, commas included); a slot without a scene gets one.
DeviceResult MaintenanceArea::renameScene(const QStringList& args, QByteArray* reply)
{
    int kind = 0;
    int number = 0;
    // The local variable hides the helper function of the same name, hence the :: before the
    // calls.
    if (args.size() < 3 || !::number(args[0], 2, 2, &kind) || !::number(args[1], 1, 16, &number)
        || !m_state.isMatrix())
        return refused("bad command");
    // "{Rename:2,3,Hall,east}" arrives with its name split at the comma; joining from the third
    // argument on restores "Hall,east", meant for index 2.
    const QString name = QStringList(args.mid(2)).join(QLatin1Char(','));
    if (name.isEmpty())
        return refused("empty name");
    SCENE_INFO scene;
    for (const SCENE_INFO& s : m_state.scenes) {
        if (s.groupIndex == 0 && s.index == number - 1)
            scene = s;
    }
    // Elements of a std::set cannot be changed in place, so the copy is taken out under its old
    // key and put back renamed, with its other fields kept.
    m_state.scenes.erase(scene);
    scene.index = number - 1;
    scene.groupIndex = 0;
    scene.name = DeviceNameRule::cut(name);
    m_state.scenes.insert(scene);
    *reply = QByteArrayLiteral("{Rename:ok}\r\n");
    return DeviceResult::success();
}

DeviceResult MaintenanceArea::openUpgrade(const QStringList& args, QByteArray* reply)
{
    // Filled locally and copied to m_transfer only after the last test, so a refused request opens
    // nothing.
    Transfer t;
    int length = 0;
    if (args.size() != 5 || !number(args[0], 1, 2, &t.image.chip) || !number(args[1], 1, 4, &t.image.target)
        || !number(args[2], 0, 255, &t.image.mode) || !number(args[3], 0, 254, &t.image.slot)
        || !number(args[4], 1, MaxImage, &length))
        return refused("bad command");
    if (t.image.mode != 0 && t.image.mode != 255)
        return refused("bad mode");
    const bool card = t.image.target == 2 || t.image.target == 3;
    // A forced upgrade goes to a card address and is not matched against the known slots; a normal
    // one must name a present card, or slot 0 when the target is no card.
    if (t.image.mode == 255) {
        if (!card || t.image.slot < 1 || t.image.slot > 253)
            return refused("bad address");
    } else if (card) {
        bool found = false;
        // The request counts slots from 1 and slotIndex from 0: slot 3 looks for slotIndex 2.
        for (const CARD_SLOT_INFO& s : cardSlots(t.image.target == 2))
            found = found || s.slotIndex == t.image.slot - 1;
        if (!found)
            return refused("no such card");
    } else if (t.image.slot != 0) {
        return refused("bad slot");
    }
    t.open = true;
    t.length = length;
    // Rounds up: a length of 5000 gives (5000 + 1023) / 1024 = 5 packets, the last one only partly
    // image.
    t.packets = int((length + PacketSize - 1) / PacketSize);
    m_transfer = t;
    *reply = QByteArrayLiteral("{Upgrade:ready}\r\n");
    return DeviceResult::success();
}

DeviceResult MaintenanceArea::takePacket(const QByteArray& data, QByteArray* reply)
{
    Transfer& t = m_transfer;
    if (t.received < t.packets) {
        // Every packet must be full size, the last included. A wrong size drops the whole
        // transfer, and the client has to start again with an Upgrade command.
        if (data.size() != PacketSize) {
            t = Transfer();
            return refused("bad packet");
        }
        t.image.body.append(data);
        ++t.received;
        *reply = QByteArrayLiteral("ok");
        return DeviceResult::success();
    }
    const auto* trailer = reinterpret_cast<const uchar*>(data.constData());
    // The size test stands first so that the reads at offsets 0 and 12 stay inside the data. The
    // length repeated in the trailer must equal the one announced when the transfer was opened.
    const bool sound = data.size() == TrailerSize && qFromBigEndian<quint32>(trailer) == 0x76627168u
                       && qint64(qFromBigEndian<quint32>(trailer + 12)) == t.length;
    Upgrade image = t.image;
    const qint64 length = t.length;
    // t refers to m_transfer, so image and length are copied out before this reset. It comes ahead
    // of the verdict: with a good or a bad trailer, the next sendData() is a command again.
    t = Transfer();
    if (!sound)
        return refused("bad trailer");
    // Cuts the filling of the last packet: five packets bring 5120 bytes, of which 5000 are kept.
    image.body.truncate(int(length));
    image.trailer = data;
    // The tag takes bytes 40 to 67 of the trailer and ends at the first NUL, or fills all 28 bytes
    // when there is none.
    const QByteArray tag = data.mid(40, 28);
    image.tag = QString::fromUtf8(tag.left(tag.indexOf('\0') < 0 ? tag.size() : tag.indexOf('\0')));
    m_upgrades.append(image);
    *reply = QByteArrayLiteral("ok");
    return DeviceResult::success();
}

DeviceResult MaintenanceArea::setRecoverFlag(bool flag)
{
    if (!flag)
        return DeviceResult::success();
    // A matrix switcher keeps its routes and its one output grid: they are
    // the outputs, not configuration; a restore never sends that grid back.
    if (m_state.isMatrix()) {
        std::set<NET_SDK::_SCREEN_GROUP_INFO> grids;
        // Works on copies because set elements are const; the emptied pollingScenes go together
        // with the scenes cleared below. The windows stay untouched here, since matrixStatus()
        // reads the routes from them.
        for (NET_SDK::_SCREEN_GROUP_INFO g : m_state.groups) {
            g.pollingScenes.clear();
            grids.insert(g);
        }
        m_state.groups = grids;
    } else {
        m_state.groups.clear();
        m_state.windows.clear();
    }
    m_state.scenes.clear();
    m_state.inputGroups.clear();
    m_state.pollingGroup = -1;
    return DeviceResult::success();
}

DeviceResult MaintenanceArea::setSceneInfoList(const std::set<SCENE_INFO>& scenes)
{
    std::set<int> groups;
    for (const SCENE_INFO& s : scenes) {
        if (s.index < 0 || s.groupIndex < 0)
            return refused("bad scene");
        groups.insert(s.groupIndex);
    }
    // Replaces group by group: a list with scenes of group 1 alone drops the old scenes of group 1
    // and leaves group 0 as it is. An empty list therefore changes nothing.
    for (auto it = m_state.scenes.begin(); it != m_state.scenes.end();)
        it = groups.count(it->groupIndex) ? m_state.scenes.erase(it) : std::next(it);
    for (SCENE_INFO s : scenes) {
        s.name = DeviceNameRule::cut(s.name);
        m_state.scenes.insert(s);
    }
    return DeviceResult::success();
}

QMap<int, int> MaintenanceArea::matrixStatus() const
{
    QMap<int, int> routes;
    if (!m_state.isMatrix())
        return routes;
    // On a matrix switcher a window's id is the output number and its source the routed input, as
    // MatrixRouting::storeRoute() writes them.
    for (const WINDOW_INFO& w : m_state.windows)
        routes.insert(w.id, w.source);
    return routes;
}

DeviceResult MaintenanceArea::addInputGroup(const INPUT_GROUP_INFO& group)
{
    // Works once and is tested first, so even an add that would fail anyway uses it up.
    if (m_refuseGroup) {
        m_refuseGroup = false;
        return refused("group refused");
    }
    if (group.index < 0 || m_state.inputGroups.count(group))
        return refused("bad group index");
    INPUT_GROUP_INFO stored = group;
    stored.name = DeviceNameRule::cut(group.name);
    m_state.inputGroups.insert(stored);
    return DeviceResult::success();
}

// Replaces all groups at once, so an empty list removes them; one negative index refuses the list
// and keeps the old groups.
DeviceResult MaintenanceArea::setInputGroupList(const std::set<INPUT_GROUP_INFO>& groups)
{
    for (const INPUT_GROUP_INFO& g : groups) {
        if (g.index < 0)
            return refused("bad group index");
    }
    m_state.inputGroups = groups;
    return DeviceResult::success();
}

DeviceResult MaintenanceArea::upload(const QString& name, int offset, const QByteArray& data, bool last)
{
    if (name.isEmpty() || name.size() > 64)
        return refused("bad name");
    // The first piece creates the entry. Files are kept apart by name, so uploads of different
    // names may interleave.
    QByteArray& part = m_uploads[name];
    // Pieces must arrive in order without gaps: after 1000 bytes the next offset is 1000. A
    // mismatch throws away what was collected, and the upload has to start over at offset 0.
    if (offset != part.size() || part.size() + qint64(data.size()) > MaxImage) {
        m_uploads.remove(name);
        return refused("bad offset");
    }
    part.append(data);
    if (!last)
        return DeviceResult::success();
    const QByteArray whole = m_uploads.take(name);
    m_state.files.insert(name, whole);
    // The scene file of a matrix switcher is its scene data.
    if (name == SceneDataFile && m_state.isMatrix())
        m_state.sceneData = whole;
    return DeviceResult::success();
}

// Follows the offset rule of upload(), but with one unnamed buffer, so only one such image can be
// on its way. The finished image has no trailer or tag.
DeviceResult MaintenanceArea::vodaUpgrade(int offset, const QByteArray& data, bool last)
{
    if (!m_state.advanceCtrlCard)
        return refused("no advanced control card");
    if (offset != m_voda.size() || m_voda.size() + qint64(data.size()) > MaxImage) {
        m_voda.clear();
        return refused("bad offset");
    }
    m_voda.append(data);
    if (last) {
        Upgrade image;
        image.chip = 3;
        image.target = 1;
        image.body = m_voda;
        m_voda.clear();
        m_upgrades.append(image);
    }
    return DeviceResult::success();
}

DeviceResult MaintenanceArea::setLcdText(int line, const QString& text)
{
    if (line == 1)
        m_state.devInfo.lcdText = text;
    else if (line == 2)
        m_state.devInfo.lcdText2 = text;
    else
        return refused("bad line");
    return DeviceResult::success();
}

DeviceResult MaintenanceArea::setFanSpeed(int speed)
{
    if (speed < FAN_SPEED_LOW || speed > FAN_SPEED_AUTO)
        return refused("bad fan speed");
    m_state.devInfo.fanSpeed = speed;
    return DeviceResult::success();
}

DeviceResult MaintenanceArea::setExctrlBaudRate(int rate)
{
    static const QList<int> rates = {2400, 4800, 9600, 19200, 38400, 57600, 115200};
    // Only the listed rates are accepted. The value is just stored: ExternalControlArea::send()
    // uses the rate passed with each call.
    if (!rates.contains(rate))
        return refused("bad baud rate");
    m_state.devInfo.exctrlBaudRate = rate;
    return DeviceResult::success();
}

DeviceResult MaintenanceArea::setMatrixSplicing(bool flag, int param1, int param2)
{
    // Both numbers are checked and stored even when flag is false.
    if (param1 < 1 || param2 < 1 || param1 > 64 || param2 > 64)
        return refused("bad splicing");
    m_state.devInfo.splicingFlag = flag;
    m_state.devInfo.splicingParam1 = param1;
    m_state.devInfo.splicingParam2 = param2;
    return DeviceResult::success();
}

QList<CARD_SLOT_INFO> MaintenanceArea::cardSlots(bool input) const
{
    const QList<CARD_SLOT_INFO>& stated = input ? m_state.inputSlots : m_state.outputSlots;
    if (!stated.isEmpty())
        return stated;
    // Derives the slots from the ports: the first port of a card supplies its type, and the map
    // puts the cards in ascending order. Ports on cards 1, 0, 1 give slots 0 and 1.
    QMap<int, CARD_SLOT_INFO> cards;
    for (const CARD_PORT_INFO& port : input ? m_state.inputs : m_state.outputs) {
        if (port.cardIndex < 0 || cards.contains(port.cardIndex))
            continue;
        CARD_SLOT_INFO slot;
        slot.slotIndex = port.cardIndex;
        slot.cardType = port.cardType;
        cards.insert(port.cardIndex, slot);
    }
    return cards.values();
}

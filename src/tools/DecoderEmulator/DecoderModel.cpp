/*
 * Answers requests as a decoder would, from state held in memory. handle() first lets a planned
 * failure take the request, then looks up its type and subtype in the rule table, checks the login
 * and calls that row's handler. Reads serialize m_state, writes change it once the body has passed
 * its checks, and commands are counted or recorded, with factoryReset() also copying m_configured
 * back. The reply carries a code, a body and a note, and after new network settings also the order
 * to close and move. The login lives in the caller's Session, so one model can serve several
 * connections.
 */
#include "DecoderModel.h"

#include "DecoderBodies.h"
#include "DecoderConfigLoader.h"
#include "DecoderMessageTypes.h"

#include <QHostAddress>

namespace pb = com::qz::protobuf;
namespace types = DecoderMessageTypes;

namespace {

// Serves as both user name and password until setAccount() replaces them.
const char* const DefaultAccount = "wexor";

pb::VideoSource source(const char* name, pb::DeviceType type, const char* addr, const char* user,
                       const char* password)
{
    pb::VideoSource s;
    s.set_name(name);
    s.set_devicetype(type);
    s.set_addr(addr);
    s.set_username(user);
    s.set_password(password);
    s.set_mediaport(554);
    s.set_onvifport(80);
    s.set_mainstreamuri(std::string("rtsp://") + addr + ":554/main");
    s.set_substreamuri(std::string("rtsp://") + addr + ":554/sub");
    return s;
}

// A decoder's view of an address change: only loopback, so that nothing the
// emulator is told to do ever leaves the machine.
bool isLoopbackV4(const std::string& text)
{
    QHostAddress address;
    // setAddress() takes literal addresses and looks up no names, so a host name is refused; the
    // protocol check refuses the IPv6 loopback address too.
    return address.setAddress(QString::fromStdString(text)) && address.protocol() == QAbstractSocket::IPv4Protocol
           && address.isLoopback();
}

DecoderModel::Reply refusal(quint8 code, const QString& note)
{
    DecoderModel::Reply reply;
    reply.code = code;
    reply.note = note;
    return reply;
}

DecoderModel::Reply answer(const google::protobuf::MessageLite& message)
{
    DecoderModel::Reply reply;
    if (!DecoderBodies::serialize(message, &reply.body))
        return refusal(DecoderModel::Refused, QStringLiteral("answer too large for one frame"));
    return reply;
}

} // namespace

// m_configured copies m_state, so m_state has to be declared ahead of it: members are initialized
// in the order of their declaration.
DecoderModel::DecoderModel()
    : m_state(builtInState())
    , m_configured(m_state)
    , m_user(QLatin1String(DefaultAccount))
    , m_password(QLatin1String(DefaultAccount))
{
}

DecoderModel::State DecoderModel::builtInState()
{
    State state;
    state.network.set_hostaddr("127.0.0.2");
    state.network.set_submask("255.0.0.0");
    state.network.set_gateway("127.0.0.1");
    state.network.set_mac("00:D8:61:35:66:FE");
    state.network.set_port(5000);
    state.version.set_version("MDC-EMU 1.0.0");
    state.version.set_updatetime("2024-01-01 00:00:00");

    pb::VideoSourceGroup* lobby = state.groups.add_videosourcegroup();
    lobby->set_groupname("Lobby");
    *lobby->add_videosource() = source("Entrance", pb::ONVIF, "127.0.10.1", "admin", "cam-1");
    *lobby->add_videosource() = source("Desk", pb::HIKVISION, "127.0.10.2", "admin", "cam-2");
    pb::VideoSourceGroup* yard = state.groups.add_videosourcegroup();
    yard->set_groupname("Yard");
    *yard->add_videosource() = source("Gate", pb::DAHUA, "127.0.10.3", "", "");
    // Sources kept outside any group travel in a group without a name.
    pb::VideoSourceGroup* loose = state.groups.add_videosourcegroup();
    loose->set_groupname("");
    *loose->add_videosource() = source("Hall", pb::ONVIF, "127.0.10.4", "admin", "cam-4");

    // The lobby pointer is still valid below, since adding to a repeated message field leaves its
    // elements in place. Channel 0 gets a copy, so later writes to the groups do not reach it.
    pb::Decoder* decoder = state.decoders.add_decoder();
    decoder->set_decoderid(0);
    decoder->set_windowstyle(2);
    for (int id = 0; id < 4; ++id)
        decoder->add_channel()->set_channelid(id);
    *decoder->mutable_channel(0)->add_videosource() = lobby->videosource(0);

    // What a search finds on the network: makers mixed, some without an account.
    state.onvif.set_groupname("ONVIF");
    *state.onvif.add_videosource() = source("IPC-A", pb::ONVIF, "127.0.20.1", "admin", "onvif-a");
    *state.onvif.add_videosource() = source("IPC-B", pb::ONVIF, "127.0.20.2", "", "");
    *state.onvif.add_videosource() = source("IPC-C", pb::UNIVIEW, "127.0.20.3", "", "");
    return state;
}

// Loads into a fresh built-in state, so that a second load does not build on the first and a
// failed one leaves the model as it was.
bool DecoderModel::loadConfig(const QJsonObject& config, QString* error)
{
    State state = builtInState();
    // The current address is carried over, because the built-in one may not be where the decoder
    // listens.
    state.network.set_hostaddr(m_state.network.hostaddr());
    state.network.set_port(m_state.network.port());
    const DecoderConfigLoader::Target target{&state.network, &state.version, &state.groups, &state.decoders,
                                             &state.onvif};
    if (!DecoderConfigLoader::load(config, target, error))
        return false;
    m_state = state;
    m_configured = state;
    return true;
}

void DecoderModel::setAccount(const QString& user, const QString& password)
{
    m_user = user;
    m_password = password;
}

// Both states get the address, so that a factory reset does not bring back an earlier one.
void DecoderModel::setListenAddress(const QString& host, int port)
{
    for (State* state : {&m_state, &m_configured}) {
        state->network.set_hostaddr(host.toStdString());
        state->network.set_port(port);
    }
}

// nth counts matching requests from now on, and anything below 1 means the next one. Planned
// failures add up, and each is used once.
void DecoderModel::failRequest(quint8 type, quint8 subtype, quint8 code, int nth, const QByteArray& body)
{
    m_failures.append(Failure{type, subtype, code, qMax(1, nth), body});
}

// Counts this request against each planned failure of its type and subtype, but takes at most one.
// With nth 3, remaining goes 2, 1, 0 and the third request fails. Of two failures with nth 1, the
// first takes this request; the other drops to 0 but stays, and fires at the next match.
bool DecoderModel::takeFailure(const _DECODER_MSG_HEAD_T& head, Failure* taken)
{
    bool failed = false;
    for (int i = 0; i < m_failures.size();) {
        Failure& failure = m_failures[i];
        if (failure.type != head.MSG_TYPE || failure.subtype != head.MSG_SUBTYPE) {
            ++i;
            continue;
        }
        if (--failure.remaining > 0 || failed) {
            ++i;
            continue;
        }
        // failure refers into the list, so it is copied out before removeAt(). The next entry then
        // moves to i, which must not advance.
        failed = true;
        *taken = failure;
        m_failures.removeAt(i);
    }
    return failed;
}

// Subtype ranges are inclusive, and the camera commands share one row. Login is the only row open
// to a session that has not logged in. A new request needs a row here and a handler with the
// common signature.
const QList<DecoderModel::Rule>& DecoderModel::rules()
{
    static const QList<Rule> table = {
        {types::Login, 0, 0, false, &DecoderModel::login},
        {types::Heartbeat, 0, 0, true, &DecoderModel::heartbeat},
        {types::Command, types::CommandReboot, types::CommandReboot, true, &DecoderModel::reboot},
        {types::Command, types::CommandFactory, types::CommandFactory, true, &DecoderModel::factoryReset},
        {types::Command, types::CommandViewMode, types::CommandViewMode, true, &DecoderModel::viewMode},
        {types::Command, types::CommandCameraFirst, types::CommandCameraLast, true, &DecoderModel::camera},
        {types::Read, types::Network, types::Network, true, &DecoderModel::readNetwork},
        {types::Read, types::OnvifSearch, types::OnvifSearch, true, &DecoderModel::readOnvif},
        {types::Read, types::VideoSources, types::VideoSources, true, &DecoderModel::readSources},
        {types::Read, types::DecoderConfig, types::DecoderConfig, true, &DecoderModel::readDecoders},
        {types::Read, types::Version, types::Version, true, &DecoderModel::readVersion},
        {types::Write, types::Network, types::Network, true, &DecoderModel::writeNetwork},
        {types::Write, types::VideoSources, types::VideoSources, true, &DecoderModel::writeSources},
        {types::Write, types::DecoderConfig, types::DecoderConfig, true, &DecoderModel::writeDecoders},
        {types::Write, types::CloseChannel, types::CloseChannel, true, &DecoderModel::closeChannels},
    };
    return table;
}

DecoderModel::Reply DecoderModel::handle(Session& session, const _DECODER_MSG_HEAD_T& head, const QByteArray& body)
{
    Failure failure;
    // Comes before the login check and the handler, so a request that fails as asked changes no
    // session or decoder state, and requests sent before the login count as well.
    if (takeFailure(head, &failure)) {
        Reply reply = refusal(failure.code, QStringLiteral("%1/%2 fails with %3 as asked")
                                                .arg(head.MSG_TYPE)
                                                .arg(head.MSG_SUBTYPE)
                                                .arg(failure.code));
        reply.body = failure.body;
        return reply;
    }
    // NotLoggedIn is given only once a row matches, so an unknown request is told so even before
    // the login. A login with subtype 1 fits no row and ends as UnknownRequest.
    for (const Rule& rule : rules()) {
        if (rule.type != head.MSG_TYPE || head.MSG_SUBTYPE < rule.firstSubtype || head.MSG_SUBTYPE > rule.lastSubtype)
            continue;
        if (rule.needsLogin && !session.loggedIn)
            return refusal(NotLoggedIn, QStringLiteral("%1/%2 refused: not logged in").arg(head.MSG_TYPE).arg(head.MSG_SUBTYPE));
        return (this->*rule.handler)(session, head, body);
    }
    return refusal(UnknownRequest, QStringLiteral("%1/%2 is no request of a decoder").arg(head.MSG_TYPE).arg(head.MSG_SUBTYPE));
}

// The user is checked before the password, so the code tells which of them was wrong. The session
// changes only after both match; a refused second login leaves an earlier one in force.
DecoderModel::Reply DecoderModel::login(Session& session, const _DECODER_MSG_HEAD_T&, const QByteArray& body)
{
    pb::LoginRequest request;
    if (!DecoderBodies::parse(body, &request))
        return refusal(BadBody, QStringLiteral("login refused: the body does not parse"));
    const QString user = QString::fromStdString(request.username());
    // The user names only: a password never reaches the log.
    if (user != m_user)
        return refusal(types::UnknownUser, QStringLiteral("login refused (%1): no user \"%2\"").arg(types::UnknownUser).arg(user));
    if (QString::fromStdString(request.password()) != m_password)
        return refusal(types::WrongPassword,
                       QStringLiteral("login refused (%1): wrong password for \"%2\"").arg(types::WrongPassword).arg(user));
    session.loggedIn = true;
    session.user = user;
    Reply reply;
    reply.note = QStringLiteral("login of \"%1\" accepted").arg(user);
    return reply;
}

// The model gives a plain success; other heartbeat codes, or silence, come from
// DecoderFaults::shape().
DecoderModel::Reply DecoderModel::heartbeat(Session&, const _DECODER_MSG_HEAD_T&, const QByteArray&)
{
    return Reply();
}

DecoderModel::Reply DecoderModel::reboot(Session&, const _DECODER_MSG_HEAD_T&, const QByteArray&)
{
    ++m_reboots;
    Reply reply;
    reply.note = QStringLiteral("reboot asked for");
    return reply;
}

// Restores everything held in State, the network settings included; logins and the account are
// kept elsewhere and stay.
DecoderModel::Reply DecoderModel::factoryReset(Session&, const _DECODER_MSG_HEAD_T&, const QByteArray&)
{
    ++m_factoryResets;
    m_state = m_configured;
    Reply reply;
    reply.note = QStringLiteral("factory settings restored");
    return reply;
}

DecoderModel::Reply DecoderModel::viewMode(Session&, const _DECODER_MSG_HEAD_T&, const QByteArray& body)
{
    if (body.size() != types::ViewModeBodySize)
        return refusal(BadBody, QStringLiteral("view mode refused: %1 bytes, not 3").arg(body.size()));
    m_viewModes.append(body);
    return Reply();
}

// One handler serves the whole range of camera commands, so the subtype is stored as the code that
// tells them apart.
DecoderModel::Reply DecoderModel::camera(Session&, const _DECODER_MSG_HEAD_T& head, const QByteArray& body)
{
    CameraCommand command;
    command.code = head.MSG_SUBTYPE;
    if (!DecoderBodies::parse(body, &command.source))
        return refusal(BadBody, QStringLiteral("camera control refused: the body does not parse"));
    m_cameraCommands.append(command);
    return Reply();
}

// Like the other reads, answers from m_state at the time of the call, so a write shows in the next
// read.
DecoderModel::Reply DecoderModel::readNetwork(Session&, const _DECODER_MSG_HEAD_T&, const QByteArray&)
{
    return answer(m_state.network);
}

// No search takes place: the list comes from the built-in state or the loaded configuration, and
// no write request touches it.
DecoderModel::Reply DecoderModel::readOnvif(Session&, const _DECODER_MSG_HEAD_T&, const QByteArray&)
{
    return answer(m_state.onvif);
}

DecoderModel::Reply DecoderModel::readSources(Session&, const _DECODER_MSG_HEAD_T&, const QByteArray&)
{
    return answer(m_state.groups);
}

DecoderModel::Reply DecoderModel::readDecoders(Session&, const _DECODER_MSG_HEAD_T&, const QByteArray&)
{
    return answer(m_state.decoders);
}

DecoderModel::Reply DecoderModel::readVersion(Session&, const _DECODER_MSG_HEAD_T&, const QByteArray&)
{
    return answer(m_state.version);
}

DecoderModel::Reply DecoderModel::writeNetwork(Session&, const _DECODER_MSG_HEAD_T&, const QByteArray& body)
{
    pb::NetworkConfig config;
    if (!DecoderBodies::parse(body, &config))
        return refusal(BadBody, QStringLiteral("network settings refused: the body does not parse"));
    if (!isLoopbackV4(config.hostaddr()))
        return refusal(Refused, QStringLiteral("network settings refused: %1 is no loopback address")
                                    .arg(QString::fromStdString(config.hostaddr())));
    // The message replaces the old settings whole, so a field it leaves out falls back to its
    // protobuf default.
    m_state.network = config;
    Reply reply;
    // The success answer still goes out on the old connection, which then closes and has the
    // emulator move.
    reply.closeAfter = true;
    reply.moveTo = QString::fromStdString(config.hostaddr());
    reply.note = QStringLiteral("network settings written, moving to %1").arg(reply.moveTo);
    return reply;
}

DecoderModel::Reply DecoderModel::writeSources(Session&, const _DECODER_MSG_HEAD_T&, const QByteArray& body)
{
    pb::VideoSourceGroupManage groups;
    if (!DecoderBodies::parse(body, &groups))
        return refusal(BadBody, QStringLiteral("video sources refused: the body does not parse"));
    // Replaces all groups without merging. Channels keep the copies bound to them, even of a
    // source that is gone from the groups.
    m_state.groups = groups;
    return Reply();
}

// Points into m_state, so changes through it take effect at once; do not keep the pointer across a
// reset or load, which assign the state anew. Returns nullptr when no decoder has the id.
pb::Decoder* DecoderModel::findDecoder(int id)
{
    for (pb::Decoder& decoder : *m_state.decoders.mutable_decoder()) {
        if (decoder.decoderid() == id)
            return &decoder;
    }
    return nullptr;
}

namespace {

pb::Channel* findChannel(pb::Decoder* decoder, int id)
{
    for (pb::Channel& channel : *decoder->mutable_channel()) {
        if (channel.channelid() == id)
            return &channel;
    }
    return nullptr;
}

} // namespace

// Merges the request into the state, unlike writeSources(): decoders and channels it does not name
// stay as they are. An unknown decoder is refused, while an unknown channel is created.
DecoderModel::Reply DecoderModel::writeDecoders(Session&, const _DECODER_MSG_HEAD_T&, const QByteArray& body)
{
    pb::DecoderManage request;
    if (!DecoderBodies::parse(body, &request))
        return refusal(BadBody, QStringLiteral("decoder configuration refused: the body does not parse"));
    // Checked whole first: a refused request changes nothing.
    for (const pb::Decoder& wanted : request.decoder()) {
        if (!findDecoder(wanted.decoderid()))
            return refusal(Refused, QStringLiteral("decoder configuration refused: no decoder %1").arg(wanted.decoderid()));
        for (const pb::Channel& channel : wanted.channel()) {
            if (channel.channelid() < 0)
                return refusal(Refused, QStringLiteral("decoder configuration refused: channel %1").arg(channel.channelid()));
        }
    }
    // The first pass has found each of these decoders, so the pointer below is not null.
    for (const pb::Decoder& wanted : request.decoder()) {
        pb::Decoder* decoder = findDecoder(wanted.decoderid());
        // A layout of 0 binds sources and leaves the layout as it is.
        if (wanted.windowstyle() != 0)
            decoder->set_windowstyle(wanted.windowstyle());
        for (const pb::Channel& channel : wanted.channel()) {
            pb::Channel* bound = findChannel(decoder, channel.channelid());
            // With channels 0 to 3, a request for channel 5 adds a fifth entry with id 5; a second
            // mention of 5 in that request finds it and overwrites its sources.
            if (!bound) {
                bound = decoder->add_channel();
                bound->set_channelid(channel.channelid());
            }
            *bound->mutable_videosource() = channel.videosource();
        }
    }
    return Reply();
}

// Looks up all decoders before changing one, as writeDecoders() does, so a refusal closes nothing.
DecoderModel::Reply DecoderModel::closeChannels(Session&, const _DECODER_MSG_HEAD_T&, const QByteArray& body)
{
    pb::DecoderManage request;
    if (!DecoderBodies::parse(body, &request))
        return refusal(BadBody, QStringLiteral("close channel refused: the body does not parse"));
    for (const pb::Decoder& wanted : request.decoder()) {
        if (!findDecoder(wanted.decoderid()))
            return refusal(Refused, QStringLiteral("close channel refused: no decoder %1").arg(wanted.decoderid()));
    }
    for (const pb::Decoder& wanted : request.decoder()) {
        pb::Decoder* decoder = findDecoder(wanted.decoderid());
        for (const pb::Channel& channel : wanted.channel()) {
            // An id without a channel is passed over. A channel that is found loses its sources
            // but keeps its entry, so a later read still lists it.
            if (pb::Channel* bound = findChannel(decoder, channel.channelid()))
                bound->clear_videosource();
        }
    }
    return Reply();
}

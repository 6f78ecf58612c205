#pragma once

#include "DecoderProto.pb.h"
#include "LoginRequestProto.pb.h"
#include "Mirandel/DecoderMessageHead.h"
#include "NetworkConfigProto.pb.h"
#include "VideoSourceProto.pb.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// A network video decoder's state and rules, without any I/O: a request
// (header and body) goes in, the answer's code and body come out. The server
// around it moves the bytes; the tests and the fuzz harness call it directly.
class DecoderModel
{
public:
    // Codes of the emulated decoder besides the protocol's own 1, 31 and 32.
    static constexpr quint8 UnknownRequest = 2;
    static constexpr quint8 BadBody = 3;
    static constexpr quint8 Refused = 4;
    static constexpr quint8 NotLoggedIn = 30;

    // One client connection's standing.
    struct Session
    {
        bool loggedIn = false;
        QString user;
    };

    struct Reply
    {
        quint8 code = 1;
        QByteArray body;
        // The connection closes once the answer is out, and the decoder
        // listens at moveTo from then on (the network settings were written).
        bool closeAfter = false;
        QString moveTo;
        // What the server logs about this request; empty for nothing.
        QString note;
    };

    struct CameraCommand
    {
        int code = 0;
        com::qz::protobuf::VideoSource source;
    };

    DecoderModel();

    // Replaces the whole state with the built-in one and then the file's
    // parts; the state is unchanged when the file is refused.
    bool loadConfig(const QJsonObject& config, QString* error);
    void setAccount(const QString& user, const QString& password);
    QString user() const { return m_user; }
    // The address and port the server listens on, reported in the network settings.
    void setListenAddress(const QString& host, int port);

    Reply handle(Session& session, const _DECODER_MSG_HEAD_T& head, const QByteArray& body);

    // The nth request of that type and subtype from now (1: the next one) is
    // answered with code (and body, when given), without effect.
    void failRequest(quint8 type, quint8 subtype, quint8 code, int nth = 1, const QByteArray& body = QByteArray());

    const com::qz::protobuf::NetworkConfig& network() const { return m_state.network; }
    const com::qz::protobuf::VersionInfo& version() const { return m_state.version; }
    const com::qz::protobuf::VideoSourceGroupManage& sourceGroups() const { return m_state.groups; }
    const com::qz::protobuf::DecoderManage& decoders() const { return m_state.decoders; }
    const com::qz::protobuf::VideoSourceGroup& onvifResults() const { return m_state.onvif; }
    // The three raw bytes of every view-mode request, in order.
    QList<QByteArray> viewModes() const { return m_viewModes; }
    QList<CameraCommand> cameraCommands() const { return m_cameraCommands; }
    int rebootCount() const { return m_reboots; }
    int factoryResetCount() const { return m_factoryResets; }

private:
    struct State
    {
        com::qz::protobuf::NetworkConfig network;
        com::qz::protobuf::VersionInfo version;
        com::qz::protobuf::VideoSourceGroupManage groups;
        com::qz::protobuf::DecoderManage decoders;
        com::qz::protobuf::VideoSourceGroup onvif;
    };

    struct Failure
    {
        quint8 type;
        quint8 subtype;
        quint8 code;
        int remaining;
        QByteArray body;
    };

    using Handler = Reply (DecoderModel::*)(Session&, const _DECODER_MSG_HEAD_T&, const QByteArray&);
    struct Rule
    {
        quint8 type;
        quint8 firstSubtype;
        quint8 lastSubtype;
        bool needsLogin;
        Handler handler;
    };
    static const QList<Rule>& rules();

    static State builtInState();
    bool takeFailure(const _DECODER_MSG_HEAD_T& head, Failure* failure);
    com::qz::protobuf::Decoder* findDecoder(int id);

    Reply login(Session&, const _DECODER_MSG_HEAD_T&, const QByteArray&);
    Reply heartbeat(Session&, const _DECODER_MSG_HEAD_T&, const QByteArray&);
    Reply reboot(Session&, const _DECODER_MSG_HEAD_T&, const QByteArray&);
    Reply factoryReset(Session&, const _DECODER_MSG_HEAD_T&, const QByteArray&);
    Reply viewMode(Session&, const _DECODER_MSG_HEAD_T&, const QByteArray&);
    Reply camera(Session&, const _DECODER_MSG_HEAD_T&, const QByteArray&);
    Reply readNetwork(Session&, const _DECODER_MSG_HEAD_T&, const QByteArray&);
    Reply readOnvif(Session&, const _DECODER_MSG_HEAD_T&, const QByteArray&);
    Reply readSources(Session&, const _DECODER_MSG_HEAD_T&, const QByteArray&);
    Reply readDecoders(Session&, const _DECODER_MSG_HEAD_T&, const QByteArray&);
    Reply readVersion(Session&, const _DECODER_MSG_HEAD_T&, const QByteArray&);
    Reply writeNetwork(Session&, const _DECODER_MSG_HEAD_T&, const QByteArray&);
    Reply writeSources(Session&, const _DECODER_MSG_HEAD_T&, const QByteArray&);
    Reply writeDecoders(Session&, const _DECODER_MSG_HEAD_T&, const QByteArray&);
    Reply closeChannels(Session&, const _DECODER_MSG_HEAD_T&, const QByteArray&);

    State m_state;
    // What a factory reset goes back to: the state as configured.
    State m_configured;
    QString m_user;
    QString m_password;
    QList<Failure> m_failures;
    QList<QByteArray> m_viewModes;
    QList<CameraCommand> m_cameraCommands;
    int m_reboots = 0;
    int m_factoryResets = 0;
};

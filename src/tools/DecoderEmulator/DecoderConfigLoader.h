#pragma once

#include "DecoderProto.pb.h"
#include "LoginRequestProto.pb.h"
#include "NetworkConfigProto.pb.h"
#include "VideoSourceProto.pb.h"

#include <QJsonObject>
#include <QString>

// Reads the emulator's --config file (a JSON object) into the decoder's
// state. Keys are the message fields' own names; every key and type is
// checked, so that a misspelt key is an error rather than a silent default:
//
//   {"network": {"hostaddr", "submask", "gateway", "mac", "port"},
//    "version": {"version", "updateTime"},
//    "sourceGroups": [{"groupname", "videosource": [SOURCE...]}],
//    "decoders": [{"decoderid", "windowstyle", "channel": [{"channelid", "videosource": [SOURCE...]}]}],
//    "onvif": [SOURCE...]}
//
// SOURCE: {"name", "devicetype" (number or name such as "HIKVISION"), "addr",
// "username", "password", "mediaport", "onvifport", "param8", "transfermode",
// "mainstreamuri", "substreamuri", "param12", "param13"}. A part that is
// missing keeps what the target held.
class DecoderConfigLoader
{
public:
    struct Target
    {
        com::qz::protobuf::NetworkConfig* network;
        com::qz::protobuf::VersionInfo* version;
        com::qz::protobuf::VideoSourceGroupManage* groups;
        com::qz::protobuf::DecoderManage* decoders;
        com::qz::protobuf::VideoSourceGroup* onvif;
    };

    // On false the error names the offending key, and the target may be
    // half written: load into a copy.
    static bool load(const QJsonObject& config, const Target& target, QString* error);

    DecoderConfigLoader() = delete;
};

#include "Decoder/StreamUriTemplates.h"

#include <QUrl>

namespace {

struct TemplatePair
{
    const char* name;
    const char* main;
    const char* sub;
    // The account goes into the path's query-like part, not the userinfo.
    bool accountInPath;
};

// Index = devicetype value.
const TemplatePair Templates[] = {
    {"ONVIF", nullptr, nullptr, false},
    {"HIKVISION", "rtsp://%2:%3@%1:%4/h264/ch1/main/av_stream", "rtsp://%2:%3@%1:%4/h264/ch1/sub/av_stream", false},
    {"DAHUA", "rtsp://%2:%3@%1:%4/cam/realmonitor?channel=1&subtype=0",
     "rtsp://%2:%3@%1:%4/cam/realmonitor?channel=1&subtype=1", false},
    {"UNIVIEW", "rtsp://%2:%3@%1:%4/video1", "rtsp://%2:%3@%1:%4/video2", false},
    {"INFINOVA", "rtsp://%2:%3@%1:%4/1/h264major", "rtsp://%2:%3@%1:%4/1/h264minor", false},
    {"TIANDY", "rtsp://%2:%3@%1:%4/1/1", "rtsp://%2:%3@%1:%4/1/2", false},
    {"HUAWEI", "rtsp://%2:%3@%1:%4/LiveMedia/ch1/Media1", "rtsp://%2:%3@%1:%4/LiveMedia/ch1/Media2", false},
    {"XIONGMAI", "rtsp://%1:%4/user=%2&password=%3&channel=1&stream=0.sdp?real_stream",
     "rtsp://%1:%4/user=%2&password=%3&channel=1&stream=1.sdp?real_stream", true},
    {"SUNELL", "rtsp://%2:%3@%1:%4/snl/live/1/1", "rtsp://%2:%3@%1:%4/snl/live/1/2", false},
    {"TOPSEE", "rtsp://%2:%3@%1:%4/mpeg4", "rtsp://%2:%3@%1:%4/mpeg4cif", false},
    {"SAMSUNG", "rtsp://%2:%3@%1:%4/profile2/media.smp", "rtsp://%2:%3@%1:%4/profile3/media.smp", false},
    {"SONY", "rtsp://%2:%3@%1:%4/media/video1", "rtsp://%2:%3@%1:%4/media/video2", false},
    {"OTHER", nullptr, nullptr, false},
};

constexpr int TypeCount = int(sizeof(Templates) / sizeof(Templates[0]));

// RFC 3986 userinfo: unreserved and sub-delims stay, ":" only in the password's
// separator role, so it is encoded inside a name or password, as are "@", "/", "?", "#".
QString encodeUserInfo(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!$&'()*+,;="));
}

// Inside "user=..&password=..": "&", "=", "?" and "#" would start another
// parameter or end the part, so they are encoded as well.
QString encodePathParameter(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!$'()*+,;"));
}

} // namespace

int StreamUriTemplates::deviceTypeCount()
{
    return TypeCount;
}

QString StreamUriTemplates::deviceTypeName(int type)
{
    return type >= 0 && type < TypeCount ? QString::fromLatin1(Templates[type].name) : QString::number(type);
}

bool StreamUriTemplates::hasTemplates(int type)
{
    return type >= 0 && type < TypeCount && Templates[type].main;
}

QString StreamUriTemplates::build(int type, bool mainStream, const Camera& camera)
{
    if (!hasTemplates(type))
        return QString();
    const TemplatePair& pair = Templates[type];
    const auto encode = pair.accountInPath ? encodePathParameter : encodeUserInfo;
    // One pass, so that a "%3" typed into the user name is never replaced again.
    return QString::fromLatin1(mainStream ? pair.main : pair.sub)
        .arg(camera.address, encode(camera.user), encode(camera.password), QString::number(camera.mediaPort));
}

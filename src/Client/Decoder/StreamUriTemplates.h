#pragma once

#include <QString>

// The RTSP addresses of the main and sub stream of a camera of a known maker,
// built from its address, account and media port.
class StreamUriTemplates
{
public:
    StreamUriTemplates() = delete;

    struct Camera
    {
        QString address;
        QString user;
        QString password;
        int mediaPort = 0;
    };

    // The device types whose names the editor lists, in value order (ONVIF .. OTHER).
    static int deviceTypeCount();
    static QString deviceTypeName(int type);

    // Whether the type has templates (ONVIF and OTHER have none).
    static bool hasTemplates(int type);
    // The built address; empty for a type without templates. The user name
    // and password are percent-encoded, so that no character of theirs can
    // change where the address points or add parameters to it.
    static QString build(int type, bool mainStream, const Camera& camera);
};

#pragma once

#include <QString>

// Logs the decoder library in to a decoder with the client's decoder
// account: the name from the settings store (Decoder/UserName), the password
// from the desktop secret store the login uses; both default to "wexor".
// The decoder port is Decoder/Port (default 5000), so that a decoder played
// on a free port of this machine can be reached.
class DecoderLogin
{
public:
    DecoderLogin() = delete;

    static QString defaultAccount();
    static QString userName();
    static quint16 port();
    // Closes any previous connection; true when logged in. The password is never logged.
    static bool connect(const QString& host);

private:
    static QString password();
};

#pragma once

#include "DecoderPeer.h"

#include <QStringList>

class DecoderCommunication;

// A test's decoder: the emulator on its own loopback host and the library's
// instance logged in to it. The library is left closed with its default
// account when the test ends, whatever happened.
class DecoderLink
{
public:
    DecoderLink();
    ~DecoderLink();
    DecoderLink(const DecoderLink&) = delete;
    DecoderLink& operator=(const DecoderLink&) = delete;

    // Starts the emulator, gives it the control commands, and logs in.
    bool open(const QStringList& commands = {});
    // Starts the emulator only.
    bool startPeer(const QStringList& commands = {});
    bool login();

    DecoderPeer& peer() { return m_peer; }
    DecoderCommunication* decoder() const { return m_decoder; }

private:
    DecoderPeer m_peer;
    DecoderCommunication* m_decoder;
};
